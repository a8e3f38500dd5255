// The reference-data client: request fields, parse rules, element drops and the
// refresh of the public reference tables; the reference models' required keys.

#include "ReferenceFixture.h"

#include <future>

#include "../../sandbox/lib/SandboxServer.h"
#include "BaseDatas/Adapter/AreaDataAdapter.h"
#include "BaseDatas/Adapter/GradeDataAdapter.h"
#include "BaseDatas/Adapter/SectionDataAdapter.h"
#include "BaseDatas/Adapter/SubjectDataAdapter.h"
#include "BaseDatas/Model/CityModel.h"
#include "BaseDatas/Model/GradeModel.h"
#include "BaseDatas/Model/ProvinceModel.h"
#include "BaseDatas/Model/QQGroupModel.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "BaseDatas/Model/SchoolParameters.h"
#include "BaseDatas/Model/SchoolResultModel.h"
#include "BaseDatas/Model/SearchParams.h"
#include "BaseDatas/Model/SectionModel.h"
#include "BaseDatas/Model/SectionWithGradeNSubjectModel.h"
#include "BaseDatas/Model/SubjectModel.h"

namespace kvr::testing {
namespace {

using ReferenceClient = ReferenceFixture;
template <class T>
using List = std::vector<std::shared_ptr<T>>;

json school(const std::string& code, const std::string& name) {
    return {{"provinceCode", "110000"}, {"provinceName", "北京市"}, {"areaCode", "110100"},
            {"areaName", "北京市"},     {"schoolCode", code},         {"schoolName", name}};
}

json province(const std::string& code, const std::string& name, json cities) {
    return {{"provinceCode", code}, {"provinceName", name}, {"areaList", std::move(cities)}};
}

std::shared_ptr<GradeModel> grade(std::int64_t section, std::int64_t id, const std::string& name) {
    auto g = GradeModel::create();
    g->setSectionId(section);
    g->setGradeId(id);
    g->setName(name);
    return g;
}

// Without an argument this reads section 0, which stands for every section, so the result covers
// the whole grade table.
std::vector<std::int64_t> gradeIds(std::int64_t section = 0) {
    std::vector<std::int64_t> ids;
    for (auto& g : GradeDataAdapter::getGradeListBySectionId(section)) ids.push_back(g->gradeId());
    return ids;
}

// Walks the two levels of the area table: rows with parent "0" are provinces, and the cities of a
// province follow it directly. Province 110000 with cities 110100 and 110200, then province
// 310000, gives those four codes in that order; a city filed under the wrong parent would show up
// elsewhere or not at all.
std::vector<std::string> areaRows() {
    std::vector<std::string> out;
    for (auto& p : AreaDataAdapter::getAreaByPareCode(std::string("0"))) {
        out.push_back(*p->areaCode());
        for (auto& c : AreaDataAdapter::getAreaByPareCode(p->areaCode())) out.push_back(*c->areaCode());
    }
    return out;
}

TEST_F(ReferenceClient, OneInstanceAndPathsWithNothingBetween) {
    // The factory gives null, so no second client can be made this way; callers use the shared
    // instance.
    EXPECT_EQ(CommonalityModuleData::create(), nullptr);
    EXPECT_EQ(client_->getRequstPath("getSection"), "baseData/getSection");
    EXPECT_EQ(client_->getRequstPath("getGrade"), "baseData/getGrade");
}

TEST_F(ReferenceClient, ModelsRequireTheirKeys) {
    struct Case {
        const char* name;
        bool maps;
        std::function<bool(const json&)> map;
        json object;
    };
    // The argument serves only to carry a type: decltype turns it into T, and the returned check
    // reports whether an object maps to T. This lets one table of cases hold checks for different
    // model classes.
    auto as = [](auto tag) {
        using T = decltype(tag);
        return [](const json& o) { return BaseModel::modelWithJson<T>(o) != nullptr; };
    };
    // The key is erased, not set to null, because a missing key and a null value are separate ways
    // to fail; null has its own case below.
    json noCode = school("S1", "a");
    noCode.erase("schoolCode");
    json noAreaList = province("110000", "北京市", json::array());
    noAreaList.erase("areaList");
    // A required list may be empty but not absent: a province maps with an empty areaList and is
    // refused without the key. A city is looser and maps here with a name and no area code.
    std::vector<Case> cases = {
        {"id/name", true, as(NameValueModel()), {{"id", 5}, {"name", "全部"}}},
        {"id/name without name", false, as(NameValueModel()), {{"id", 5}}},
        {"id/name with null name", false, as(NameValueModel()), {{"id", 5}, {"name", nullptr}}},
        {"province with empty areaList", true, as(ProvinceModel()), province("110000", "北京市", json::array())},
        {"province without areaList", false, as(ProvinceModel()), noAreaList},
        {"city with only a name", true, as(CityModel()), {{"areaName", "杭州市"}}},
        {"school", true, as(SchoolModel()), school("S1", "a")},
        {"school without code", false, as(SchoolModel()), noCode},
        {"QQ group without number", false, as(QQGroupModel()), {{"qunInfo", "群"}}},
    };
    for (auto& c : cases) EXPECT_EQ(c.map(c.object), c.maps) << c.name;

    auto item = BaseModel::modelWithJson<NameValueModel>(json{{"id", 5}, {"name", "全部"}});
    ASSERT_TRUE(item);
    // The JSON key id is held as modelId, and toDictionary writes it back under id, so a round
    // trip gives the same object.
    EXPECT_EQ(item->modelId(), 5);
    EXPECT_EQ(item->toDictionary(), (json{{"id", 5}, {"name", "全部"}}));
}

// School searches are lenient about single elements: S1 and S2 arrive although the school between
// them has no schoolCode. An empty page is a success too. The province and section lists fail as a
// whole instead.
TEST_F(ReferenceClient, SchoolSearchesDropBrokenElementsAndReadIsLast) {
    json broken = school("S3", "c");
    broken.erase("schoolCode");
    struct Case {
        const char* name;
        bool byCity;
        json bizData;
        bool isLast;
        std::vector<std::string> codes;
    };
    // A missing isLast reads as false. The name search is given the text "true" and the city
    // search the numbers 1 and 0, so the flag is tested in more than one JSON type.
    std::vector<Case> cases = {
        {"no isLast", false, {{"items", {school("S1", "a"), broken, school("S2", "b")}}}, false, {"S1", "S2"}},
        {"empty items", false, {{"items", json::array()}, {"isLast", true}}, true, {}},
        {"name search reads truth", false, {{"items", json::array()}, {"isLast", "true"}}, true, {}},
        {"city search reads integer", true, {{"items", {school("S1", "a")}}, {"isLast", 1}}, true, {"S1"}},
        {"city search zero", true, {{"items", json::array()}, {"isLast", 0}}, false, {}},
    };
    for (auto& c : cases) {
        const char* endpoint = c.byCity ? "baseData/getSchoolByAreaCode" : "baseData/getSchoolByName";
        route(endpoint, replyJson("0000000", c.bizData));
        auto h = heard<std::shared_ptr<SchoolResultModel>>();
        if (c.byCity) {
            auto params = SchoolParameters::create();
            params->setAreaCode(std::string("110100"));
            client_->requestSchoolWithCityCodeStartSuccessFailure(params, onStart(h), onSuccess(h), onFailure(h));
        } else {
            client_->requestSchoolWithNameStartSuccessFailure(SearchParams::create(), onStart(h), onSuccess(h),
                                                              onFailure(h));
        }
        // This check has to stand before settle; after it, a start callback that came late would
        // pass as well.
        EXPECT_EQ(h->starts, 1) << c.name << ": start runs at once";
        ASSERT_TRUE(settle(h)) << c.name;
        ASSERT_EQ(h->successes, 1) << c.name << " " << h->failure;
        EXPECT_EQ(h->value->isLast(), c.isLast) << c.name;
        std::vector<std::string> codes;
        for (auto& s : h->value->schoolList()) codes.push_back(s->schoolCode());
        EXPECT_EQ(codes, c.codes) << c.name;
    }
    // Unset texts stay out; the page numbers always go.
    auto fields = seenAt("baseData/getSchoolByName").at(0).fields;
    EXPECT_FALSE(fields.contains("schoolName"));
    EXPECT_FALSE(fields.contains("gradeId"));
    EXPECT_TRUE(fields.contains("pageNo"));
    EXPECT_TRUE(fields.contains("pageSize"));
    EXPECT_EQ(seenAt("baseData/getSchoolByAreaCode").at(0).fields.value("areaCode", ""), "110100");
}

// Two searches overlap: the older one for 启明 is held at the server until the newer one for 育才 has
// been delivered. The late answer must then be dropped without a success or a failure, or old
// results would overwrite the ones last asked for.
TEST_F(ReferenceClient, ALateSchoolPageNeverReplacesTheNewestSearch) {
    std::promise<void> release;
    auto released = release.get_future().share();
    // Atomic because the route handler sets it while the test polls it. The handler blocks in
    // wait(), so it cannot be running on the test's own thread.
    std::atomic<bool> slowAnswered{false};
    route("baseData/getSchoolByName", [&](const SeenRequest& r) {
        if (r.fields.value("schoolName", "") == "启明") {
            // Holds this reply back until release.set_value(), which fixes the order of the
            // answers instead of leaving it to timing.
            released.wait();
            slowAnswered = true;
            return Reply{200, replyJson("0000000", json{{"items", {school("S1001", "启明实验中学")}}})};
        }
        return Reply{200, replyJson("0000000", json{{"items", {school("S2002", "育才小学")}}})};
    });
    auto search = [this](const std::string& name, const std::shared_ptr<Heard<std::shared_ptr<SchoolResultModel>>>& h) {
        auto params = SearchParams::create();
        params->setSchoolName(name);
        params->setPageNo(1);
        client_->requestSchoolWithNameStartSuccessFailure(params, nullptr, onSuccess(h), onFailure(h));
    };
    auto older = heard<std::shared_ptr<SchoolResultModel>>();
    auto newer = heard<std::shared_ptr<SchoolResultModel>>();
    search("启明", older);
    // The first request must have reached the server before the second is sent; otherwise 育才 might
    // arrive first and the wrong overlap would be tested.
    ASSERT_TRUE(waitFor([this] { return seenAt("baseData/getSchoolByName").size() == 1; }));
    search("育才", newer);
    ASSERT_TRUE(settle(newer));
    release.set_value();
    ASSERT_TRUE(waitFor([&] { return slowAnswered.load(); }));
    // slowAnswered is set just before the reply is returned, so the reply may still be on its way.
    // The half second gives it time to arrive and be ignored; the test passes when the wait runs
    // out.
    EXPECT_FALSE(pf::testing::runUntil([&] { return older->done(); }, 0.5));
    EXPECT_EQ(newer->value->schoolList().at(0)->schoolCode(), "S2002");
}

TEST_F(ReferenceClient, SchoolPagesWhoseItemsAreNotAListFail) {
    // A string, an object and a number stand where the list belongs, and both searches run with
    // each, which makes six requests. isLast is valid, so only the items can cause the failure. A
    // wrong shape is an error, unlike an empty list or a broken element.
    for (const json& items : {json("S1"), json{{"schoolCode", "S1"}}, json(3)}) {
        for (bool byCity : {false, true}) {
            route(byCity ? "baseData/getSchoolByAreaCode" : "baseData/getSchoolByName",
                  replyJson("0000000", {{"items", items}, {"isLast", 1}}));
            auto h = heard<std::shared_ptr<SchoolResultModel>>();
            if (byCity)
                client_->requestSchoolWithCityCodeStartSuccessFailure(SchoolParameters::create(), nullptr,
                                                                      onSuccess(h), onFailure(h));
            else
                client_->requestSchoolWithNameStartSuccessFailure(SearchParams::create(), nullptr, onSuccess(h),
                                                                  onFailure(h));
            ASSERT_TRUE(settle(h)) << items.dump();
            EXPECT_EQ(h->successes, 0) << items.dump();
            EXPECT_EQ(h->failure, "读取数据异常") << items.dump();
        }
    }
}

// Two messages are told apart. 数据解析失败 is reported when a province or section object lacks a
// required key, even if the entry before it is good. 读取数据异常 covers replies with no usable entry or
// with the wrong shape, such as a number where an object belongs.
TEST_F(ReferenceClient, FailuresOfStrictListsAndEmptyReplies) {
    json noAreaList = province("310000", "上海市", json::array());
    noAreaList.erase("areaList");
    struct Case {
        const char* name;
        const char* endpoint;
        json bizData;
        std::string failure;
    };
    // QQ groups are dropped one by one, so the entry without a number leaves an empty list, and it
    // is the empty list that fails.
    std::vector<Case> cases = {
        {"province lacking areaList", "baseData/getAreaByCode",
         {{"items", {province("110000", "北京市", json::array()), noAreaList}}}, "数据解析失败"},
        {"no province", "baseData/getAreaByCode", {{"items", json::array()}}, "读取数据异常"},
        {"element not an object", "baseData/getAreaByCode", {{"items", {1}}}, "读取数据异常"},
        {"section lacking name", "baseData/getSection", {{"items", {{{"id", 1}, {"name", "小学"}}, {{"id", 2}}}}},
         "数据解析失败"},
        {"no textbook", "baseData/getTextbook", {{"items", json::array()}}, "读取数据异常"},
        {"no QQ group that maps", "baseData/getQqun", {{"items", {{{"qunInfo", "x"}}}}}, "读取数据异常"},
        {"no subject", "baseData/getSubjectBySection", {{"items", json::array()}}, "读取数据异常"},
        {"items not a list", "baseData/getTextbook", {{"items", {{"id", 1}}}}, "读取数据异常"},
        {"data not an object", "baseData/getSubjectBySection", json::array({1, 2}), "读取数据异常"},
        {"section not an object", "baseData/getSubjectBySection", {{"items", {"小学"}}}, "读取数据异常"},
    };
    // An old section is stored up front so that the end of the test can see whether the failed
    // section reply cleared the table.
    SectionDataAdapter::batchInserSectionList({SectionModel::initWithIdName(9, "旧")});
    for (auto& c : cases) {
        route(c.endpoint, replyJson("0000000", c.bizData));
        auto h = heard<int>();
        // The requests deliver different types, so this callback takes any argument and only
        // counts. The int in heard<int>() is not filled here.
        auto ok = [h](const auto&) { ++h->successes; };
        std::string endpoint = c.endpoint;
        if (endpoint == "baseData/getAreaByCode")
            client_->requestProvinceWithAreaCodeSearchAllStartSuccessFailure("0", 1, nullptr, ok, onFailure(h));
        else if (endpoint == "baseData/getSection")
            client_->requestSectionStartSuccessFailure(nullptr, ok, onFailure(h));
        else if (endpoint == "baseData/getTextbook")
            client_->requestTextBookSectionIdSubjectIdStartSuccessFailure(2, 202, nullptr, ok, onFailure(h));
        else if (endpoint == "baseData/getQqun")
            client_->requestQQGroupInfoWithSectionIdStartSuccessFailure(json(), nullptr, ok, onFailure(h));
        else
            client_->requestSubjectWithSectionStartSuccessFailure(2, nullptr, ok, onFailure(h));
        ASSERT_TRUE(settle(h)) << c.name;
        EXPECT_EQ(h->successes, 0) << c.name;
        EXPECT_EQ(h->failure, c.failure) << c.name;
    }
    ASSERT_EQ(SectionDataAdapter::getSectionList().size(), 1u) << "a failed section reply stores nothing";
    // A null section id was passed for the QQ request, and null means that the field is left out.
    EXPECT_FALSE(seenAt("baseData/getQqun").at(0).fields.contains("sectionId"));
}

TEST_F(ReferenceClient, TextbooksAndQQGroupsAreDeliveredNotStored) {
    route("baseData/getTextbook", items({{{"id", 9001}, {"name", "人教版"}}, {{"id", 9002}, {"name", "北师大版"}}}));
    route("baseData/getQqun", items({{{"qunInfo", "家长群"}, {"qunNumber", "612345678"}}, {{"qunNumber", "1"}}}));
    auto books = heard<List<NameValueModel>>();
    client_->requestTextBookSectionIdSubjectIdStartSuccessFailure(2, 202, nullptr, onSuccess(books),
                                                                  onFailure(books));
    auto groups = heard<List<QQGroupModel>>();
    client_->requestQQGroupInfoWithSectionIdStartSuccessFailure("2", nullptr, onSuccess(groups), onFailure(groups));
    ASSERT_TRUE(settle(books));
    ASSERT_TRUE(settle(groups));
    ASSERT_EQ(books->value.size(), 2u);
    EXPECT_EQ(books->value[1]->modelId(), 9002);
    ASSERT_EQ(groups->value.size(), 1u) << "the group without info is dropped";
    EXPECT_EQ(groups->value[0]->qunNumber(), "612345678");
    auto sent = seenAt("baseData/getTextbook").at(0).fields;
    EXPECT_EQ(sent["sectionId"], 2);
    EXPECT_EQ(sent["subjectId"], 202);
    EXPECT_EQ(seenAt("baseData/getQqun").at(0).fields["sectionId"], "2") << "sent as the caller gave it";
    EXPECT_TRUE(SectionDataAdapter::getSectionList().empty());
}

// The first request goes to the server and fills the area table; the second is answered from the
// table alone. Callers must allow for a success that arrives without a start callback before it.
TEST_F(ReferenceClient, AllProvincesComeFromTheTableWhenItHoldsOne) {
    route("baseData/getAreaByCode",
          items({province("110000", "北京市", {{{"areaCode", "110100"}, {"areaName", "北京市"}},
                                               {{"areaCode", "110200"}, {"areaName", "县"}}}),
                 province("310000", "上海市", json::array())}));
    auto first = heard<List<ProvinceModel>>();
    client_->requestAllProvinceStartSuccessFailure(onStart(first), onSuccess(first), onFailure(first));
    ASSERT_TRUE(settle(first));
    EXPECT_EQ(first->starts, 1);
    ASSERT_EQ(first->value.size(), 2u);
    auto sent = seenAt("baseData/getAreaByCode").at(0).fields;
    EXPECT_EQ(sent["areaCode"], "0");
    EXPECT_EQ(sent["isAll"], 1);
    EXPECT_EQ(areaRows(), (std::vector<std::string>{"110000", "110100", "110200", "310000"}));
    EXPECT_EQ(client_->getAreaDataCount(), 4);

    auto second = heard<List<ProvinceModel>>();
    client_->requestAllProvinceStartSuccessFailure(onStart(second), onSuccess(second), onFailure(second));
    ASSERT_TRUE(settle(second));
    EXPECT_EQ(second->starts, 0) << "nothing requested, no start";
    EXPECT_EQ(seenAt("baseData/getAreaByCode").size(), 1u);
    // This list is rebuilt from flat rows, so the names and the nesting have to match what the
    // server sent. A province without cities comes back with an empty list.
    ASSERT_EQ(second->value.size(), 2u);
    EXPECT_EQ(second->value[0]->provinceName(), "北京市");
    ASSERT_EQ(second->value[0]->cityList().size(), 2u);
    EXPECT_EQ(second->value[0]->cityList()[1]->areaName().value_or(""), "县");
    EXPECT_TRUE(second->value[1]->cityList().empty());

    // Storing the same list again adds nothing.
    client_->batchInserAreaList(first->value);
    EXPECT_EQ(client_->getAreaDataCount(), 4);
}

TEST_F(ReferenceClient, LocalProvincesNeedAProvinceRow) {
    // The only row is a city whose province 110000 is absent. Local provinces are built from rows
    // with parent "0", so the table holds a row and the result is still empty.
    auto city = AreaModel::create();
    city->setAreaCode(std::string("110100"));
    city->setPAreaCode(std::string("110000"));
    city->setAreaName(std::string("北京市"));
    AreaDataAdapter::batchInserAreaList({city});
    EXPECT_TRUE(client_->LoadLocalAreaList().empty());
}

TEST_F(ReferenceClient, GradeRefreshReplacesItsSectionOnly) {
    GradeDataAdapter::batchInserMessageList({grade(1, 1, "一年级"), grade(3, 10, "高一"), grade(3, 11, "高二")});
    // Sends the section id as text, because a check below expects it to be read as a number, and
    // adds an entry without an id that has to be skipped.
    auto gradeReply = [](std::int64_t section, std::vector<std::pair<int, const char*>> list) {
        json entries = json::array();
        for (auto& [id, name] : list) entries.push_back({{"id", id}, {"name", name}});
        entries.push_back({{"name", "无编号"}});  // does not map: skipped
        return items({{{"sectionId", std::to_string(section)}, {"gradeList", entries}}});
    };

    // Grades 10 and 11 are deleted and 12 is stored. Grade 1 is offered for section 3 but already
    // belongs to section 1, and a batch keeps the stored row, so the table ends with 1 and 12. The
    // caller still receives both grades of the reply: the delivered and the stored list can
    // differ.
    route("baseData/getGrade", gradeReply(3, {{12, "高三"}, {1, "被占用"}}));
    auto h = heard<List<GradeModel>>();
    client_->requestGradeWithSectionIdStartSuccessFailure(3, nullptr, onSuccess(h), onFailure(h));
    ASSERT_TRUE(settle(h));
    ASSERT_EQ(h->value.size(), 2u) << h->failure;
    EXPECT_EQ(h->value[0]->sectionId(), 3) << "the section id is read whatever its JSON type";
    EXPECT_EQ(gradeIds(), (std::vector<std::int64_t>{1, 12})) << "grade 1 stays under section 1";
    EXPECT_EQ(gradeIds(1), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(seenAt("baseData/getGrade").at(0).fields["sectionId"], 3);

    // The section of the request decides what is deleted, not the one in the reply: the request
    // says 0, so grades 1 and 12 go although the reply names section 2.
    route("baseData/getGrade", gradeReply(2, {{7, "七年级"}}));
    auto all = heard<List<GradeModel>>();
    client_->requestGradeWithSectionIdStartSuccessFailure(0, nullptr, onSuccess(all), onFailure(all));
    ASSERT_TRUE(settle(all));
    EXPECT_EQ(gradeIds(), (std::vector<std::int64_t>{7})) << "section 0 replaces every grade";

    // The reply does list a section, but one without grades, and that counts as empty. Old grades
    // may be deleted only once the reply has brought new ones, or grade 7 would be lost here.
    route("baseData/getGrade", items({{{"sectionId", 2}, {"gradeList", json::array()}}}));
    auto empty = heard<List<GradeModel>>();
    client_->requestGradeWithSectionIdStartSuccessFailure(0, nullptr, onSuccess(empty), onFailure(empty));
    ASSERT_TRUE(settle(empty));
    EXPECT_EQ(empty->failure, "读取数据异常");
    EXPECT_EQ(gradeIds(), (std::vector<std::int64_t>{7})) << "an empty reply leaves the table";
}

TEST_F(ReferenceClient, SectionReplyReplacesTheSectionTable) {
    // Section 9 is not in the reply and must be gone afterwards; merging the reply into the table
    // would leave three rows.
    SectionDataAdapter::batchInserSectionList({SectionModel::initWithIdName(9, "旧")});
    route("baseData/getSection", items({{{"id", 1}, {"name", "小学"}}, {{"id", 2}, {"name", "初中"}}}));
    auto h = heard<List<NameValueModel>>();
    client_->requestSectionStartSuccessFailure(nullptr, onSuccess(h), onFailure(h));
    ASSERT_TRUE(settle(h));
    ASSERT_EQ(h->value.size(), 2u);
    auto rows = client_->loadLocalSection();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->name(), "初中");
    EXPECT_EQ(client_->loadSectionNameById(1).value_or(""), "小学");
    EXPECT_FALSE(client_->loadSectionNameById(9));
}

// Ids come as text and as numbers: section "1" beside 2 and subject "102" beside 103 must be read
// as integers alike. The second section has an empty subject list, which is valid here.
json allSectionsReply() {
    return json{{"items",
                 {{{"sectionId", "1"},
                   {"sectionName", "小学"},
                   {"grades", {{{"id", 5}, {"name", "五年级"}}}},
                   {"subjects", {{{"id", "102"}, {"name", "数学"}}, {{"id", 103}, {"name", "英语"}}}}},
                  {{"sectionId", 2},
                   {"sectionName", "初中"},
                   {"grades", {{{"id", 7}, {"name", "七年级"}}}},
                   {"subjects", json::array()}}}}};
}

TEST_F(ReferenceClient, AllSectionsReplaceTheThreeTables) {
    // One old row goes into each of the three tables, under section 9, which the reply does not
    // contain. If a table were added to instead of replaced, its count below would be one too
    // high.
    SectionDataAdapter::batchInserSectionList({SectionModel::initWithIdName(9, "旧")});
    GradeDataAdapter::batchInserMessageList({grade(9, 99, "旧")});
    SubjectDataAdapter::batchInserSubjectList({SubjectModel::initWithSectionIdSubjectIdName(9, 999, "旧")});
    route("baseData/getSectionGradeAndSubject", replyJson("0000000", allSectionsReply()));

    auto h = heard<List<SectionWithGradeNSubjectModel>>();
    client_->requestAllSectionNGradeNSubjectStartSuccessFailure(nullptr, onSuccess(h), onFailure(h));
    ASSERT_TRUE(settle(h));
    ASSERT_EQ(h->value.size(), 2u) << h->failure;
    EXPECT_EQ(h->value[0]->modelId(), 1);
    EXPECT_EQ(h->value[0]->name(), "小学");
    ASSERT_EQ(h->value[0]->subjects().size(), 2u);
    EXPECT_EQ(h->value[0]->subjects()[0]->subjectId(), 102);
    // The subject object carries no section id of its own; it takes 1 from the section around it.
    EXPECT_EQ(h->value[0]->subjects()[0]->sectionId(), 1);
    EXPECT_EQ(h->value[1]->grades().at(0)->gradeId(), 7);

    EXPECT_EQ(gradeIds(), (std::vector<std::int64_t>{5, 7}));
    EXPECT_EQ(SubjectDataAdapter::getSubjectListBySectionId(0).size(), 2u);
    // This list is put together from the three tables without a request, joining grades and
    // subjects to their section by section id.
    auto local = client_->localAllSectionNGradeNSubject();
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[1]->name(), "初中");
    EXPECT_EQ(local[0]->subjects().size(), 2u);
    EXPECT_EQ(local[1]->grades().size(), 1u);
    ASSERT_EQ(client_->loadSectionByGradeId(7).size(), 1u);
    EXPECT_EQ(client_->loadSectionByGradeId(7)[0]->modelId(), 2);

    // An empty reply fails and leaves the tables.
    route("baseData/getSectionGradeAndSubject", items(json::array()));
    auto empty = heard<List<SectionWithGradeNSubjectModel>>();
    client_->requestAllSectionNGradeNSubjectStartSuccessFailure(nullptr, onSuccess(empty), onFailure(empty));
    ASSERT_TRUE(settle(empty));
    EXPECT_EQ(empty->failure, "读取数据异常");
    EXPECT_EQ(client_->loadLocalSection().size(), 2u);
    EXPECT_EQ(gradeIds(), (std::vector<std::int64_t>{5, 7}));
}

TEST_F(ReferenceClient, BrokenAllSectionsReplyLeavesTheTables) {
    SectionDataAdapter::batchInserSectionList({SectionModel::initWithIdName(9, "旧")});
    json reply = allSectionsReply();
    // The bad entry sits in the second section, after a complete first one. The whole reply has to
    // be read before a table is touched; storing while reading would already have replaced section
    // 9 with section 1.
    reply["items"][1]["grades"].push_back("not an object");
    route("baseData/getSectionGradeAndSubject", replyJson("0000000", reply));
    auto h = heard<List<SectionWithGradeNSubjectModel>>();
    client_->requestAllSectionNGradeNSubjectStartSuccessFailure(nullptr, onSuccess(h), onFailure(h));
    ASSERT_TRUE(settle(h));
    EXPECT_EQ(h->failure, "读取数据异常");
    ASSERT_EQ(client_->loadLocalSection().size(), 1u);
    EXPECT_EQ(client_->loadLocalSection()[0]->modelId(), 9);
}

TEST_F(ReferenceClient, SectionZeroGetsEveryGradeAndSubject) {
    // Section 0 is a row of its own here and collects grades 5 and 7, although section 2 of grade
    // 7 has no row. Section 1 gets only grade 5.
    SectionDataAdapter::batchInserSectionList({SectionModel::initWithIdName(0, "全部"), SectionModel::initWithIdName(1, "小学")});
    GradeDataAdapter::batchInserMessageList({grade(1, 5, "五年级"), grade(2, 7, "七年级")});
    auto local = client_->localAllSectionNGradeNSubject();
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0]->grades().size(), 2u);
    EXPECT_EQ(local[1]->grades().size(), 1u);
    GradeDataAdapter::cleanTableData();
    SectionDataAdapter::cleanTableData();
    EXPECT_TRUE(client_->localAllSectionNGradeNSubject().empty());
}

TEST_F(ReferenceClient, RequestsWithoutCallbacksStillRefresh) {
    route("baseData/getSectionGradeAndSubject", replyJson("0000000", allSectionsReply()));
    client_->requestAllSectionNGradeNSubjectStartSuccessFailure(nullptr, nullptr, nullptr);
    // Without callbacks there is no record to settle, so the test watches the table instead. This
    // also shows that the client stores the reply itself and does not leave that to the success
    // callback.
    ASSERT_TRUE(waitFor([this] { return client_->loadLocalSection().size() == 2; }));
}

// The client against the sandbox's reference endpoints.
TEST_F(ReferenceClient, SandboxServesTheSampleReferenceData) {
    kvr::sandbox::SandboxOptions options;
    options.dataDirectory = pf::testing::freshDirectory("BaseDatas/ReferenceClient.sandbox");
    options.configText = pf::Config::shared().text();
    auto sandbox = kvr::sandbox::SandboxServer::create(options);
    std::string error;
    ASSERT_TRUE(sandbox->start(0, &error)) << error;
    // The sandbox's settings are merged after it has started and before the first request, so that
    // the client's calls go to the sandbox.
    ASSERT_TRUE(pf::Config::shared().mergeText(sandbox->clientConfigText()));

    auto all = heard<List<SectionWithGradeNSubjectModel>>();
    client_->requestAllSectionNGradeNSubjectStartSuccessFailure(nullptr, onSuccess(all), onFailure(all));
    auto provinces = heard<List<ProvinceModel>>();
    client_->requestAllProvinceStartSuccessFailure(nullptr, onSuccess(provinces), onFailure(provinces));
    auto schools = heard<std::shared_ptr<SchoolResultModel>>();
    auto params = SearchParams::create();
    params->setSchoolName(std::string("育才"));
    params->setPageNo(1);
    params->setPageSize(10);
    client_->requestSchoolWithNameStartSuccessFailure(params, nullptr, onSuccess(schools), onFailure(schools));
    ASSERT_TRUE(settle(all));
    ASSERT_TRUE(settle(provinces));
    ASSERT_TRUE(settle(schools));
    // Stopped only after the three records have settled; the checks below use delivered values and
    // local tables and need no server.
    sandbox->stop();

    ASSERT_EQ(all->successes, 1) << all->failure;
    EXPECT_FALSE(client_->loadGradeBySectionId(2).empty());
    bool hasG7 = false;
    for (auto& g : client_->loadGradeBySectionId(0)) hasG7 = hasG7 || (g->gradeId() == 7 && g->name() == "七年级");
    EXPECT_TRUE(hasG7);
    ASSERT_EQ(provinces->successes, 1) << provinces->failure;
    ASSERT_FALSE(client_->LoadLocalAreaList().empty());
    EXPECT_EQ(client_->LoadLocalAreaList()[0]->provinceCode(), "110000");
    EXPECT_EQ(client_->LoadLocalAreaList()[0]->cityList().at(0)->areaCode().value_or(""), "110100");
    ASSERT_EQ(schools->successes, 1) << schools->failure;
    // One match on a page of ten entries also means that this page is the last.
    ASSERT_EQ(schools->value->schoolList().size(), 1u);
    EXPECT_EQ(schools->value->schoolList()[0]->schoolCode(), "S2002");
    EXPECT_TRUE(schools->value->isLast());
}

}  // namespace
}  // namespace kvr::testing
