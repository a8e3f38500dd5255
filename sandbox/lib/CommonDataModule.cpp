// The edition's "baseData/" calls: ads (1 course-home banners, 2 booking-page banners,
// 3 the launch ad), the grade and subject lists of the filter menus, and help pages.

#include <nlohmann/json.hpp>

#include "SandboxEndpoints.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

// Sample pictures and pages are stored as paths and answered under the server's address.
std::string address(EndpointCall& call, const json& path) {
    // A null or empty path gives an empty string and not the bare server address, so the client
    // can tell there is no page: the ad AD2002 gets an empty adUrl. Stored paths have no leading
    // slash, since one is added here.
    if (!path.is_string() || path.get<std::string>().empty()) return "";
    return call.ctx.baseUrl() + "/" + path.get<std::string>();
}

void adlist(EndpointCall& call) {
    // A missing type becomes 0 and is turned away by the range check below.
    const std::int64_t type = intField(call.fields, "type", 0);
    if (type < 1 || type > 3) {
        call.fail(kCodeBadRequest, "广告类型无效");
        return;
    }
    // Ads of section 0 are for every section; a signed-out request sees only those.
    const std::int64_t section = intField(call.fields, "sectionId", 0);
    json items = json::array();
    // For type 1 and section 2 this gives AD1001, which is for all, and AD1002, but not AD1003 of
    // section 1.
    for (const auto& row : call.ctx.store.query(
             "SELECT * FROM cdAds WHERE adType = ? AND (sectionId = 0 OR sectionId = ?) ORDER BY ord",
             json::array({type, section}))) {
        // A pad is given the picture drawn for its screen where the ad has one.
        const bool pad = textField(call.fields, "model") == "pad";
        // imgPathPad is NULL for an ad without a pad picture, and the string test then falls back
        // to the ordinary one.
        const json& picture = pad && row["imgPathPad"].is_string() ? row["imgPathPad"] : row["imgPath"];
        json ad = {{"adId", row["adId"]},
                   {"adUrl", address(call, row["adPath"])},
                   {"imgUrl", address(call, picture)},
                   {"status", row["status"]}};
        // Only the launch ad carries a duration and a skip flag. The flag is stored as an integer
        // and sent as true or false.
        if (type == 3) {
            ad["duration"] = row["duration"];
            ad["canSkip"] = row["canSkip"] != 0;
        }
        items.push_back(ad);
    }
    call.succeed({{"items", items}});
}

void gradeAndSubject(EndpointCall& call) {
    auto& store = call.ctx.store;
    // These lists do not depend on a section and number subjects from 1 to 9. Their ids are not
    // those of sbSubjects: 数学 is 2 here but 202 there for section 2.
    call.succeed({{"grades", store.query("SELECT id, name FROM cdGrades ORDER BY id", json::array())},
                  {"subjects", store.query("SELECT id, name FROM cdSubjects ORDER BY id", json::array())}});
}

void helpurl(EndpointCall& call) {
    json row = call.ctx.store.queryOne("SELECT path FROM cdHelpPages WHERE type = ?",
                                       json::array({intField(call.fields, "type", 0)}));
    // No row means an unknown type. The seeded types are 1 and 2, so a request without a type,
    // read as 0, fails here too.
    if (row.is_null()) {
        call.fail(kCodeBadRequest, "帮助页类型无效");
        return;
    }
    call.succeed({{"url", address(call, row["path"])}});
}

}  // namespace

void registerCommonDataModule(EndpointTable& table) {
    // Ads and lists are shown before sign-in too; the client adds the section when it has one.
    table.push_back({"baseData/adlist", Access::Public, Style::Any, Sign::None, adlist});
    table.push_back({"baseData/getCommonGradeAndSubject", Access::Public, Style::Any, Sign::None, gradeAndSubject});
    table.push_back({"baseData/helpurl", Access::Public, Style::Any, Sign::None, helpurl});
}

// Creates the tables one by one, then adds the rows in a single transaction. The tables must not
// exist yet, as CREATE TABLE fails on a name already taken.
bool seedCommonDataModule(SandboxContext& ctx, std::string* error) {
    auto& store = ctx.store;
    for (const char* sql : {
             "CREATE TABLE cdAds (adId TEXT PRIMARY KEY, adType INTEGER NOT NULL, sectionId INTEGER NOT NULL, "
             "adPath TEXT, imgPath TEXT, status INTEGER, duration INTEGER, canSkip INTEGER, ord INTEGER, imgPathPad TEXT)",
             "CREATE TABLE cdGrades (id INTEGER PRIMARY KEY, name TEXT NOT NULL)",
             "CREATE TABLE cdSubjects (id INTEGER PRIMARY KEY, name TEXT NOT NULL)",
             "CREATE TABLE cdHelpPages (type INTEGER PRIMARY KEY, path TEXT NOT NULL)",
         })
        if (!store.execute(sql, json(nullptr), error)) return false;

    struct SeedAd {
        const char* adId;
        int type;
        int section;
        const char* page;
        const char* picture;
        int status;
        int duration;
        int canSkip;
        // An ad that leaves this out keeps the null pointer, which is stored as SQL NULL; adlist
        // relies on that to choose the ordinary picture.
        const char* padPicture = nullptr;
    };
    const SeedAd ads[] = {
        {"AD1001", 1, 0, "h5/activity/summer-class.html", "sample/ads/banner-summer.jpg", 1, 0, 0},
        {"AD1002", 1, 2, "h5/activity/junior-math.html", "sample/ads/banner-junior-math.jpg", 1, 0, 0},
        {"AD1003", 1, 1, "h5/activity/primary-reading.html", "sample/ads/banner-primary-reading.jpg", 1, 0, 0},
        {"AD2001", 2, 0, "h5/activity/trial-lesson.html", "sample/ads/booking-trial.jpg", 1, 0, 0},
        {"AD2002", 2, 0, "", "sample/ads/booking-teachers.jpg", 1, 0, 0},
        {"AD3001", 3, 0, "h5/activity/new-term.html", "sample/ads/launch-new-term.jpg", 1, 5, 1,
         "sample/ads/launch-new-term-pad.jpg"},
    };
    const char* grades[] = {"一年级", "二年级", "三年级", "四年级", "五年级", "六年级",
                            "七年级", "八年级", "九年级", "高一",   "高二",   "高三"};
    const char* subjects[] = {"语文", "数学", "英语", "物理", "化学", "生物", "历史", "地理", "政治"};
    // The lambda returns false at the first insert that fails, so the later ones are not tried.
    return store.transaction([&] {
        // Numbers the ads in array order, and adlist sorts by it; reordering the array reorders
        // the banners.
        int ord = 0;
        for (const auto& a : ads)
            if (!store.execute("INSERT INTO cdAds VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               json::array({a.adId, a.type, a.section, a.page, a.picture, a.status, a.duration,
                                            a.canSkip, ++ord, a.padPicture ? json(a.padPicture) : json(nullptr)}),
                               error))
                return false;
        // The bound must equal the length of grades, just as the 9 below must equal that of
        // subjects. Ids start at 1 while the arrays start at 0, so 七年级 at index 6 gets id 7.
        for (int i = 0; i < 12; ++i)
            if (!store.execute("INSERT INTO cdGrades VALUES(?, ?)", json::array({i + 1, grades[i]}), error))
                return false;
        for (int i = 0; i < 9; ++i)
            if (!store.execute("INSERT INTO cdSubjects VALUES(?, ?)", json::array({i + 1, subjects[i]}), error))
                return false;
        // Type is the primary key, so each help type has one page, and adding a row here is enough
        // for helpurl to accept a new type.
        return store.execute("INSERT INTO cdHelpPages VALUES(1, 'h5/help/device-test.html'), "
                             "(2, 'h5/help/invite-code.html')",
                             json(nullptr), error);
    });
}

}  // namespace kvr::sandbox
