// "baseData/": regions, schools, sections with their grades and subjects, textbooks,
// QQ groups, the update check and the pop-up notices; and "upload/video", the
// recording information of a lesson.

#include <nlohmann/json.hpp>

#include "SandboxEndpoints.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

// Answers the catalogue calls from SQLite tables that the seed function fills, and stores lesson
// recording reports. A handler reads its fields from the call, queries the store through small
// shared helpers and ends in succeed or fail, unless a require helper gives nothing and it just
// returns. School searches build a WHERE text and its parameters side by side, then share one
// paging routine. The tables have to be seeded before a handler runs, since the handlers query
// them by name. This version number feeds both the update check and the seeded upgrade notice, so
// the two agree.
constexpr const char* kLatestVersion = "3.2.0";

json rows(EndpointCall& call, const std::string& sql, const json& params = json::array()) {
    return call.ctx.store.query(sql, params);
}

// One page of a school query; the caller's page numbers start at 1.
void schoolPage(EndpointCall& call, const std::string& where, json params, bool isLastAsInteger) {
    // Without a page the function returns and adds no reply of its own.
    auto page = requirePage(call, {20, 100, false});
    if (!page) return;
    // The query reads every match and the page is cut afterwards, because isLast needs the full
    // count. Ordering by the unique school code keeps rows from moving between pages. Both joins
    // are inner, so a school appears only if its city and that city's parent province exist in
    // sbAreas.
    json all = rows(call,
                    "SELECT s.code AS schoolCode, s.name AS schoolName, s.areaCode AS areaCode, c.name AS areaName, "
                    "p.code AS provinceCode, p.name AS provinceName FROM sbSchools s "
                    "JOIN sbAreas c ON c.code = s.areaCode JOIN sbAreas p ON p.code = c.parent " +
                        where + " ORDER BY s.code",
                    params);
    json items = pageSlice(all, *page);
    // With 24 matches and a limit of 20, offset 0 leaves 24 rows, more than 20, so the page is not
    // the last; offset 20 leaves 4, so it is.
    bool last = static_cast<std::int64_t>(all.size()) - page->offset <= page->limit;
    // The two school calls differ in the type of isLast: the search by name sends true or false,
    // the search by area sends 1 or 0.
    call.succeed({{"items", items}, {"isLast", isLastAsInteger ? json(last ? 1 : 0) : json(last)}});
}

// The section of a grade given by its id ("7") or code ("G7"); 0 when unknown.
std::int64_t sectionOfGrade(EndpointCall& call, const std::string& grade) {
    // The id is cast to text because the grade arrives as text. "7" matches by id and "G7" by
    // code; both reach the same row and give section 2.
    json row = call.ctx.store.queryOne("SELECT sectionId FROM sbGrades WHERE CAST(id AS TEXT) = ? OR code = ?",
                                       json::array({grade, grade}));
    // No match gives something other than an object, and then 0, which no seeded section uses.
    return row.is_object() ? row.value("sectionId", std::int64_t(0)) : 0;
}

// Adds conditions to a WHERE clause the caller has already begun. Placeholders bind by position,
// so each added "?" must be matched by a push to params in the same order. The request's text goes
// only into params, not into the SQL.
void schoolFilters(EndpointCall& call, std::string& where, json& params) {
    std::string name = textField(call.fields, "schoolName");
    // instr looks for the text anywhere in the name, and unlike with LIKE, "%" and "_" stand for
    // themselves.
    if (!name.empty()) {
        where += " AND instr(s.name, ?) > 0";
        params.push_back(name);
    }
    std::string grade = textField(call.fields, "gradeId");
    if (!grade.empty()) {
        where += " AND s.sectionId = ?";
        // An unknown grade binds section 0, so the list comes back empty instead of unfiltered.
        params.push_back(sectionOfGrade(call, grade));
    }
}

void getSchoolByName(EndpointCall& call) {
    // The condition is true for every row; it is there so that the filters can start with AND.
    // With no filter given, all schools are listed.
    std::string where = "WHERE 1 = 1";
    json params = json::array();
    schoolFilters(call, where, params);
    schoolPage(call, where, params, false);
}

void getSchoolByAreaCode(EndpointCall& call) {
    std::string area = textField(call.fields, "areaCode");
    if (area.empty()) return call.fail(kCodeBadRequest, "地区编码不能为空");
    // The code is compared with the school's own city. A province code such as 330000 finds
    // nothing in the seeded data, where schools carry city codes such as 330100.
    std::string where = "WHERE s.areaCode = ?";
    // The area must be the first parameter, because its placeholder stands before those that
    // schoolFilters adds.
    json params = json::array({area});
    schoolFilters(call, where, params);
    schoolPage(call, where, params, true);
}

// Cities are the rows whose parent is the province's code. They come in seeding order, not in
// order of code.
json citiesOf(EndpointCall& call, const std::string& province) {
    return rows(call, "SELECT code AS areaCode, name AS areaName FROM sbAreas WHERE parent = ? ORDER BY ord",
                json::array({province}));
}

// "0": every province; a province's code: that province. Cities only with "isAll" 1.
void getAreaByCode(EndpointCall& call) {
    std::string code = textField(call.fields, "areaCode");
    bool withCities = intField(call.fields, "isAll") == 1;
    // An empty code counts as "0". The parent = '0' test stays in the single lookup too, so a
    // city's code gives an empty list and not a province.
    json provinces = code.empty() || code == "0"
                         ? rows(call, "SELECT code, name FROM sbAreas WHERE parent = '0' ORDER BY ord")
                         : rows(call, "SELECT code, name FROM sbAreas WHERE parent = '0' AND code = ?",
                                json::array({code}));
    json items = json::array();
    for (const auto& p : provinces) {
        std::string provinceCode = p.value("code", "");
        // areaList is present in both cases and is an empty array when cities were not asked for.
        // With cities, one more query runs for each province.
        items.push_back({{"provinceCode", provinceCode},
                         {"provinceName", p.value("name", "")},
                         {"areaList", withCities ? citiesOf(call, provinceCode) : json::array()}});
    }
    call.succeed({{"items", items}});
}

// Section 0 stands for all sections; another id gives one row, or an empty array when it is
// unknown.
json sectionsOf(EndpointCall& call, std::int64_t sectionId) {
    return sectionId == 0 ? rows(call, "SELECT id, name FROM sbSections ORDER BY id")
                          : rows(call, "SELECT id, name FROM sbSections WHERE id = ?", json::array({sectionId}));
}

// A table name cannot be a bound parameter, so it is joined into the SQL. Pass only names written
// in the code, as the callers do, and never request text. The table needs the columns id, name and
// sectionId.
json itemsOfSection(EndpointCall& call, const char* table, std::int64_t sectionId) {
    return rows(call, std::string("SELECT id, name FROM ") + table + " WHERE sectionId = ? ORDER BY id",
                json::array({sectionId}));
}

// Per section: {"sectionId", <listKey>: [{"id", "name"}]}.
void perSection(EndpointCall& call, const char* table, const char* listKey) {
    // For section 2 with sbGrades and "gradeList" this gives one item holding grades 7, 8 and 9.
    // An unknown section gives an empty items array, not an error.
    json items = json::array();
    for (const auto& s : sectionsOf(call, intField(call.fields, "sectionId"))) {
        std::int64_t id = s.value("id", std::int64_t(0));
        items.push_back({{"sectionId", id}, {listKey, itemsOfSection(call, table, id)}});
    }
    call.succeed({{"items", items}});
}

void getSection(EndpointCall& call) { call.succeed({{"items", sectionsOf(call, 0)}}); }

// Both ids must match: section 2 with subject 202 gives books 9001 and 9002. The version column is
// stored but not sent.
void getTextbook(EndpointCall& call) {
    call.succeed({{"items", rows(call,
                                 "SELECT id, name FROM sbTextbooks WHERE sectionId = ? AND subjectId = ? ORDER BY id",
                                 json::array({intField(call.fields, "sectionId"), intField(call.fields, "subjectId")}))}});
}

void getQqun(EndpointCall& call) {
    // Presence of the field decides, not its value: a section without groups gives an empty list,
    // while leaving the field out gives the groups of all sections.
    json items = hasField(call.fields, "sectionId")
                     ? rows(call, "SELECT qunInfo, qunNumber FROM sbQqGroups WHERE sectionId = ? ORDER BY qunNumber",
                            json::array({intField(call.fields, "sectionId")}))
                     : rows(call, "SELECT qunInfo, qunNumber FROM sbQqGroups ORDER BY qunNumber");
    call.succeed({{"items", items}});
}

void getSectionGradeAndSubject(EndpointCall& call) {
    json items = json::array();
    // Each section costs two further queries, so the three seeded sections take seven in all.
    for (const auto& s : sectionsOf(call, 0)) {
        std::int64_t id = s.value("id", std::int64_t(0));
        items.push_back({{"sectionId", id},
                         {"sectionName", s.value("name", "")},
                         {"grades", itemsOfSection(call, "sbGrades", id)},
                         {"subjects", itemsOfSection(call, "sbSubjects", id)}});
    }
    call.succeed({{"items", items}});
}

// Numbers compared part by part: "3.1.9" < "3.2.0".
bool olderVersion(const std::string& version, const std::string& than) {
    auto parts = [](const std::string& text) {
        std::vector<long> out;
        long value = 0;
        bool any = false;
        // The added dot closes the last part, which would otherwise not be pushed: "3.1.9" becomes
        // 3, 1, 9. Characters other than digits and dots are skipped, so "3.2.0b" reads as 3, 2,
        // 0.
        for (char c : text + ".") {
            if (c >= '0' && c <= '9') {
                value = value * 10 + (c - '0');
                any = true;
            } else if (c == '.') {
                // A part without digits counts as 0, so "3..1" becomes 3, 0, 1.
                out.push_back(any ? value : 0);
                value = 0;
                any = false;
            }
        }
        return out;
    };
    // Vectors compare from the left by number, so 3.10.0 is newer than 3.2.0 although it sorts
    // earlier as text. When one is the beginning of the other, the shorter is less: "3.2" counts
    // as older than "3.2.0".
    return parts(version) < parts(than);
}

void checkNewVersion(EndpointCall& call) {
    std::string version = textField(call.fields, "appVersion");
    // A request that names no version is told there is a new one.
    bool hasNew = version.empty() || olderVersion(version, kLatestVersion);
    // The title, link and text are sent even when hasNew is false, so hasNew is the field that
    // tells whether an update exists.
    call.succeed({{"hasNew", hasNew},
                  {"needForce", false},
                  {"title", std::string("发现新版本 ") + kLatestVersion},
                  {"downloadUrl", call.ctx.baseUrl() + "/download/kvr-" + kLatestVersion},
                  {"content", "1. 课堂白板更流畅\n2. 修复已知问题"}});
}

void getNotice(EndpointCall& call) {
    json items = json::array();
    for (const auto& row : rows(call, "SELECT body FROM sbNotices ORDER BY ord")) {
        // Each body is JSON kept as text. One that does not parse becomes null and is left out, so
        // a bad row does not fail the whole list.
        json notice = parseJson(row.value("body", "{}")).value_or(json());
        if (notice.is_object()) items.push_back(notice);
    }
    call.succeed({{"items", items}});
}

// Status 1 registers the recording at class start, 2 reports the uploaded file.
void uploadVideo(EndpointCall& call) {
    // Only the lesson's own teacher records it.
    const json lesson = requireLesson(call, LessonRole::Teacher);
    // Null means there is no lesson to record for; nothing is stored, and no further reply is
    // added here.
    if (lesson.is_null()) return;
    const std::string courseId = lesson["courseId"].get<std::string>();
    std::int64_t status = intField(call.fields, "status");
    if (status != 1 && status != 2) return call.fail(kCodeBadRequest, "状态不正确");
    // The address and id are demanded only for status 2, since at status 1 there is no uploaded
    // file to name.
    if (status == 2 && (textField(call.fields, "videoUrl").empty() || textField(call.fields, "videoId").empty()))
        return call.fail(kCodeBadRequest, "视频地址不能为空");
    // A lesson may have several recordings, told apart by this number. A request without one means
    // recording 1.
    std::int64_t order = intField(call.fields, "videoOrder", 1);
    // The primary key is courseId with videoOrder, so the status 2 report takes the place of the
    // status 1 row when both use the same order. The row is replaced whole: a name or remark sent
    // at registration is not carried over and must be sent again to be kept.
    call.ctx.store.execute(
        "INSERT OR REPLACE INTO sbLessonVideos (courseId, videoOrder, uid, status, videoName, videoUrl, videoId, "
        "remark, at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        json::array({courseId, order, call.user->uid, status, textField(call.fields, "videoName"),
                     textField(call.fields, "videoUrl"), textField(call.fields, "videoId"),
                     textField(call.fields, "remark"), call.ctx.serverTimeMillis()}));
    call.succeed({{"alert", status == 1 ? "课堂录像已登记" : "课堂录像已上传"}});
}

// Enough middle schools in one city for a school list of more than one page of 20.
bool seedPagedCitySchools(SandboxStore& store, std::string* error) {
    for (int n = 1; n <= 24; ++n) {
        // The prefix changes at 10 to keep the codes equally long: 9 gives S4009 and 10 gives
        // S4010. As text they therefore sort in number order, which the school list relies on.
        const std::string code = (n < 10 ? "S400" : "S40") + std::to_string(n);
        if (!store.execute("INSERT INTO sbSchools VALUES (?, ?, ?, ?)",
                           json::array({code, "杭州市第" + std::to_string(n) + "中学", "330100", 2}), error))
            return false;
    }
    return true;
}

}  // namespace

// Ties each path to its handler. The baseData paths are public, so their handlers must not count
// on a signed-in user. The lambda holds the table by reference and is used only within this call.
void registerBaseDataModule(EndpointTable& table) {
    auto add = [&table](const std::string& name, EndpointHandler handler) {
        table.push_back({"baseData/" + name, Access::Public, Style::Any, Sign::None, std::move(handler)});
    };
    add("getSchoolByName", getSchoolByName);
    add("getSchoolByAreaCode", getSchoolByAreaCode);
    add("getAreaByCode", getAreaByCode);
    // Grades and subjects share one handler body; only the table and the key of the inner list
    // differ.
    add("getGrade", [](EndpointCall& call) { perSection(call, "sbGrades", "gradeList"); });
    add("getSection", getSection);
    add("getSubjectBySection", [](EndpointCall& call) { perSection(call, "sbSubjects", "subjectList"); });
    add("getTextbook", getTextbook);
    add("getQqun", getQqun);
    add("getSectionGradeAndSubject", getSectionGradeAndSubject);
    add("checkNewVersion", checkNewVersion);
    add("getNotice", getNotice);
    // The handler reads call.user->uid, so this entry needs signed-in access, unlike those above.
    table.push_back({"upload/video", Access::SignedIn, Style::Any, Sign::None, uploadVideo});
}

// Creates the tables, then fills them, and gives false at the first statement that fails, with
// error handed to the store for the reason. The statements are plain CREATE TABLE, so the store
// must not hold these tables yet.
bool seedBaseDataModule(SandboxContext& ctx, std::string* error) {
    auto& store = ctx.store;
    // The inserts below name no columns, so a change in column order or count here must be made in
    // them as well.
    const char* tables[] = {
        "CREATE TABLE sbAreas (code TEXT PRIMARY KEY, parent TEXT NOT NULL, name TEXT NOT NULL, ord INTEGER)",
        "CREATE TABLE sbSchools (code TEXT PRIMARY KEY, name TEXT NOT NULL, areaCode TEXT NOT NULL, "
        "sectionId INTEGER NOT NULL)",
        "CREATE TABLE sbSections (id INTEGER PRIMARY KEY, name TEXT NOT NULL)",
        "CREATE TABLE sbGrades (id INTEGER PRIMARY KEY, sectionId INTEGER NOT NULL, code TEXT, name TEXT NOT NULL)",
        "CREATE TABLE sbSubjects (id INTEGER PRIMARY KEY, sectionId INTEGER NOT NULL, name TEXT NOT NULL)",
        "CREATE TABLE sbTextbooks (id INTEGER PRIMARY KEY, sectionId INTEGER, subjectId INTEGER, name TEXT, "
        "version TEXT)",
        "CREATE TABLE sbQqGroups (qunNumber TEXT PRIMARY KEY, sectionId INTEGER, qunInfo TEXT)",
        "CREATE TABLE sbNotices (noticeId TEXT PRIMARY KEY, ord INTEGER, body TEXT NOT NULL)",
        "CREATE TABLE sbLessonVideos (courseId TEXT, videoOrder INTEGER, uid TEXT, status INTEGER, videoName TEXT, "
        "videoUrl TEXT, videoId TEXT, remark TEXT, at INTEGER, PRIMARY KEY (courseId, videoOrder))",
    };
    for (const char* sql : tables)
        if (!store.execute(sql, nullptr, error)) return false;

    auto insert = [&](const char* sql, const json& values) { return store.execute(sql, values, error); };
    struct Area {
        const char *code, *parent, *name;
    };
    // Parent "0" marks a province, and a city names its province's code. School queries climb
    // exactly these two levels, so a deeper level would need other SQL.
    const Area areas[] = {
        {"110000", "0", "北京市"},   {"110100", "110000", "北京市"},   {"310000", "0", "上海市"},
        {"310100", "310000", "上海市"}, {"440000", "0", "广东省"},    {"440100", "440000", "广州市"},
        {"440300", "440000", "深圳市"}, {"330000", "0", "浙江省"},    {"330100", "330000", "杭州市"},
        {"330200", "330000", "宁波市"},
    };
    // The counter runs on through the whole array, so moving an entry changes where it appears in
    // the area lists.
    int ord = 0;
    for (const auto& a : areas)
        if (!insert("INSERT INTO sbAreas VALUES (?, ?, ?, ?)", json::array({a.code, a.parent, a.name, ++ord})))
            return false;

    struct Section {
        int id;
        const char* name;
    };
    for (const auto& s : {Section{1, "小学"}, Section{2, "初中"}, Section{3, "高中"}})
        if (!insert("INSERT INTO sbSections VALUES (?, ?)", json::array({s.id, s.name}))) return false;
    const char* gradeNames[] = {"一年级", "二年级", "三年级", "四年级", "五年级", "六年级",
                                "七年级", "八年级", "九年级", "高一",   "高二",   "高三"};
    for (int g = 1; g <= 12; ++g) {
        // Grades 1 to 6 fall in section 1, 7 to 9 in section 2 and 10 to 12 in section 3.
        int section = g <= 6 ? 1 : g <= 9 ? 2 : 3;
        if (!insert("INSERT INTO sbGrades VALUES (?, ?, ?, ?)",
                    json::array({g, section, "G" + std::to_string(g), gradeNames[g - 1]})))
            return false;
    }
    struct Subject {
        int id, section;
        const char* name;
    };
    // The id is unique across sections, so one subject has a row and an id in each: 102, 202 and
    // 302 are all 数学. Textbooks refer to these ids.
    const Subject subjects[] = {{101, 1, "语文"}, {102, 1, "数学"}, {103, 1, "英语"}, {201, 2, "语文"},
                                {202, 2, "数学"}, {203, 2, "英语"}, {204, 2, "物理"}, {301, 3, "语文"},
                                {302, 3, "数学"}, {303, 3, "英语"}, {304, 3, "物理"}, {305, 3, "化学"}};
    for (const auto& s : subjects)
        if (!insert("INSERT INTO sbSubjects VALUES (?, ?, ?)", json::array({s.id, s.section, s.name}))) return false;
    struct Textbook {
        int id, section, subject;
        const char *name, *version;
    };
    const Textbook textbooks[] = {{9001, 2, 202, "人教版七年级数学", "2024"},
                                  {9002, 2, 202, "北师大版七年级数学", "2024"},
                                  {9003, 2, 203, "外研版七年级英语", "2024"},
                                  {9004, 1, 102, "人教版五年级数学", "2023"}};
    for (const auto& t : textbooks)
        if (!insert("INSERT INTO sbTextbooks VALUES (?, ?, ?, ?, ?)",
                    json::array({t.id, t.section, t.subject, t.name, t.version})))
            return false;
    struct School {
        const char *code, *name, *area;
        int section;
    };
    // The area must be a city code from the list above; with any other code the school is stored
    // but drops out of the joined queries.
    const School schools[] = {{"S1001", "启明实验中学", "110100", 2}, {"S1002", "北京市第八十中学", "110100", 2},
                              {"S2002", "育才小学", "110100", 1},     {"S2003", "实验小学", "310100", 1},
                              {"S3001", "华南师范大学附属中学", "440100", 3}, {"S3002", "深圳中学", "440300", 3}};
    for (const auto& s : schools)
        if (!insert("INSERT INTO sbSchools VALUES (?, ?, ?, ?)", json::array({s.code, s.name, s.area, s.section})))
            return false;
    // The added codes start with S40, clear of the ones above, because code is the primary key.
    if (!seedPagedCitySchools(store, error)) return false;
    if (!insert("INSERT INTO sbQqGroups VALUES (?, ?, ?)", json::array({"612345678", 2, "初中家长交流群"})) ||
        !insert("INSERT INTO sbQqGroups VALUES (?, ?, ?)", json::array({"698765432", 1, "小学家长交流群"})))
        return false;

    // Read once, so both notices carry the same time.
    const std::int64_t now = ctx.serverTimeMillis();
    const json upgrade = {{"noticeId", "N1001"},
                          {"type", 1},
                          {"title", std::string("新版本 ") + kLatestVersion + " 上线"},
                          {"content", "课堂白板更流畅，建议升级。"},
                          {"dt", now},
                          {"canClose", 1},
                          {"buttons", json::array({{{"action", 1}}, {{"action", 3}, {"link", ctx.baseUrl() + "/download"}}})}};
    const json ordinary = {{"noticeId", "N2001"},
                           {"type", 3},
                           {"title", "期中复习专题课开课啦"},
                           {"content", "七年级数学期中复习，每周六上午开讲。"},
                           {"image", ctx.baseUrl() + "/static/notice-2001.png"},
                           // The picture the pop-up shows, its buttons drawn on its bottom band.
                           {"bgUrl", ctx.baseUrl() + "/static/notice-2001.png"},
                           {"topScale", 30},
                           {"bottomScale", 25},
                           {"dt", now},
                           {"canClose", 1},
                           {"buttons", json::array({{{"action", 1}},
                                                    {{"action", 2}, {"link", ctx.baseUrl() + "/h5/activity/mid-term-review.html"}}})}};
    // The notice is stored as text because getNotice parses it back. The number after the id is
    // its place in the list, so the upgrade notice comes first. The second insert is not tried if
    // the first fails.
    return insert("INSERT INTO sbNotices VALUES (?, ?, ?)", json::array({"N1001", 1, upgrade.dump()})) &&
           insert("INSERT INTO sbNotices VALUES (?, ?, ?)", json::array({"N2001", 2, ordinary.dump()}));
}

}  // namespace kvr::sandbox
