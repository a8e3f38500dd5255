// The phone school pick against the sandbox, from the profile screen: search by name with
// paged results and stale answers dropped, province, city and the paged school list of the
// city, the grade list's two modes, and the located city.

#include <nlohmann/json.hpp>
#include <string>

#include "Base/Refresh/RefreshDrive.h"
#include "Base/Routing/RouteHelper.h"
#include "Base/Overlays/SystemAlertView.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/CityModel.h"
#include "BaseDatas/Model/GradeModel.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "BaseDatas/Model/ProvinceModel.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "BaseDatas/Model/SearchParams.h"
#include "BaseDatas/Model/SchoolParameters.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "LoginFormsFixture.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "TAVLoginPhone/ChooseCurrentSchoolViewController.h"
#include "TAVLoginPhone/ChooseSchoolViewControllerFor_iPhone.h"
#include "TAVLoginPhone/CitySelectionViewController.h"
#include "TAVLoginPhone/ProvinceListCell.h"
#include "TAVLoginPhone/SearchSchoolViewControllerFor_iPhone.h"
#include "TAVLoginPhone/SelectedGradeOrAreaViewControllerFor_iPhone.h"
#include "UserInformation/MyDetailedInformationViewController.h"

namespace {

using kvr::ChooseSchoolViewControllerFor_iPhone;
using kvr::SearchSchoolViewControllerFor_iPhone;
using kvr::SelectedGradeOrAreaViewControllerFor_iPhone;

// Told the grade of the grade list.
class GradeListener : public kvr::BaseViewController, public kvr::SelectedGradeOrAreaViewControllerDelegate {
public:
    // The constructor is protected, so listeners are made here and held by a shared pointer, which
    // is also the form in which the delegate is passed.
    static std::shared_ptr<GradeListener> create() { return ui::make<GradeListener>(); }
    KVR_CLASS_NAME(GradeListener)
    void selectedLearnStagesWithGradeModelSelectedInfoType(const std::shared_ptr<kvr::GradeModel>& grade,
                                                           std::int64_t type) override {
        // A null grade is noted with an empty name, so an unexpected call fails the comparison
        // instead of crashing the test.
        chosen.emplace_back(grade ? grade->name().value_or("") : "", type);
    }
    std::vector<std::pair<std::string, std::int64_t>> chosen;

protected:
    GradeListener() = default;
};

// Pushes the profile screen first, because the search is opened from it and the chosen school ends
// up in it. The helpers read tables through their data source and send taps through real cells,
// and the request and report helpers show what went to the server and into the log.
class SchoolPickTest : public loginforms::FormsTest {
protected:
    // The routes have to be registered before a test opens the search by its name. Location is
    // switched on explicitly, since the search screen behaves differently on opening when it is
    // off.
    void SetUp() override {
        FormsTest::SetUp();
        kvr::KVRRoutes::registerAll();
        pf::Permissions::setLocationServicesEnabled(true);
        profile = kvr::MyDetailedInformationViewController::create();
        push(profile);
    }
    // The permission is static state that outlives the fixture, and one test switches it off, so
    // it is restored for the tests that follow.
    void TearDown() override {
        pf::Permissions::setLocationServicesEnabled(true);
        FormsTest::TearDown();
    }
    // What the profile screen does: the search by route with the grade and the flag.
    std::shared_ptr<SearchSchoolViewControllerFor_iPhone> openSearch() {
        kvr::RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
            profile, "SearchSchoolViewControllerFor_iPhone", [](kvr::RouteParameters& p) {
                p["gradeId"] = std::string("7");
                p["isPerfect"] = true;
            });
        pf::testing::runFor(1);
        // Gives null when another screen is on top. The callers check for that before using the
        // result.
        auto search = std::dynamic_pointer_cast<SearchSchoolViewControllerFor_iPhone>(nav->topViewController());
        EXPECT_TRUE(search);
        // The expectation above does not stop the helper, so the null case is guarded before the
        // provinces are awaited.
        if (search) {
            EXPECT_TRUE(pf::testing::runUntil([&] { return !search->dataSources().empty(); }, 20));
        }
        pf::testing::runFor(1);  // the spinner fades out
        return search;
    }
    // Null when the top screen has another type, so callers assert the result. It looks at the
    // fixture's own navigation controller and does not see a screen inside a presented one.
    template <class Screen>
    std::shared_ptr<Screen> top() {
        return std::dynamic_pointer_cast<Screen>(nav->topViewController());
    }
    // Asks the data source, so the count covers rows that are not on screen.
    static long rows(ui::TableView& table) { return table.dataSource()->tableViewNumberOfRowsInSection(table, 0); }
    // Gets the cell from the data source, not from the table, which makes rows outside the visible
    // part readable, such as row 23 of 24.
    static std::string rowText(ui::TableView& table, long row) {
        auto cell = table.dataSource()->tableViewCellForRowAtIndexPath(table, {0, row});
        return cell ? cell->textLabel()->text() : "";
    }
    // A finger on the row's cell.
    void tapRow(ui::TableView& table, long row) {
        pf::testing::runFor(0.5);  // a spinner that has just been hidden fades out first
        // The table hands out cells for visible rows, so the row is scrolled in and laid out
        // before its cell is fetched.
        table.scrollToRowAtIndexPathAtScrollPositionAnimated({0, row}, ui::TableViewScrollPosition::None, false);
        table.layoutIfNeeded();
        auto cell = table.cellForRowAtIndexPath({0, row});
        // Ends this helper alone. The calling test carries on, and its next checks fail in turn.
        ASSERT_TRUE(cell) << "row " << row << " not shown";
        pf::testing::tap(cell);
        pf::testing::runFor(1);
    }
    // A table without a footer reads as idle, so a check for the no-more-data state fails on it.
    static ui::RefreshState footerState(ui::TableView& table) {
        auto footer = kvr::RefreshDrive::footer(table);
        return footer ? footer->state() : ui::RefreshState::Idle;
    }
    // Typing alone sends nothing. The return key starts the search, and it goes to the field that
    // the replacement has just put into editing.
    void search(SearchSchoolViewControllerFor_iPhone& screen, const std::string& text) {
        auto field = screen.mainSearchBar()->searchTextField();
        pf::testing::runFor(0.5);
        replaceText(field, text);
        pf::testing::pressReturn();
    }
    // Gives a null JSON value when the path has had no request. Reading a field of that throws, so
    // the tests first wait for an effect of the request.
    nlohmann::json lastFields(const std::string& path) {
        auto seen = server_->requestsTo(path);
        return seen.empty() ? nlohmann::json() : nlohmann::json::parse(seen.back().fieldsJson);
    }
    // Filters by keyword as well as id, because id 5000004 is shared by schools picked from the
    // search results and from a city's list.
    std::vector<std::string> reports(std::uint64_t id, const std::string& keyword) {
        std::vector<std::string> out;
        for (const auto& row : kvr::LogService::getAllLocalLog())
            if (row->reportId() == id && row->keyword() == keyword) out.push_back(row->content().value_or(""));
        return out;
    }

    std::shared_ptr<kvr::MyDetailedInformationViewController> profile;
};

TEST_F(SchoolPickTest, SearchByNamePagesTheResultsAndHandsTheSchoolToTheProfile) {
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    auto& table = *screen->tableView();
    // Before a search the table lists the provinces. They come in one piece, hence the footer's
    // no-more-data state.
    EXPECT_EQ(rows(table), 4);
    EXPECT_EQ(rowText(table, 0), "北京市");
    EXPECT_EQ(footerState(table), ui::RefreshState::NoMoreData);
    EXPECT_TRUE(nav->isNavigationBarHidden());

    // Typing empties the list and asks nothing.
    typeInto(screen->mainSearchBar()->searchTextField(), "杭");
    EXPECT_TRUE(screen->isBeingSearched());
    // The first character already switches the table to the search results, which are still empty.
    EXPECT_EQ(rows(table), 0);
    settle();
    EXPECT_EQ(requests("baseData/getSchoolByName"), 0u);

    search(*screen, "杭州");
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 20; }, 20));
    auto fields = lastFields("baseData/getSchoolByName");
    EXPECT_EQ(fields.value("schoolName", ""), "杭州");
    EXPECT_EQ(fields.value("gradeId", ""), "7");
    EXPECT_EQ(fields.value("pageNo", 0), 1);
    EXPECT_EQ(fields.value("pageSize", 0), 20);
    // The parameters hold the page to ask for next: 2, once the full first page of 20 has arrived.
    EXPECT_EQ(screen->searchParams()->pageNo(), 2);
    EXPECT_NE(footerState(table), ui::RefreshState::NoMoreData);

    // A failed pull-up keeps the page; the next asks for the same page and appends it.
    server_->setFault("baseData/getSchoolByName", {.httpStatus = 500, .count = 1});
    // Starts the footer's loading directly, in place of a pull.
    screen->footerBeginRefreshing();
    ASSERT_TRUE(waitForRequests("baseData/getSchoolByName", 2));
    settle();
    EXPECT_EQ(rows(table), 20);
    // The page number moves on with a successful answer, not with the request. Otherwise the retry
    // would skip page 2.
    EXPECT_EQ(screen->searchParams()->pageNo(), 2);
    screen->footerBeginRefreshing();
    // Page 2 brings 4 more schools: 20 + 4 = 24. Being shorter than 20, it also ends the paging.
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 24; }, 20));
    EXPECT_EQ(lastFields("baseData/getSchoolByName").value("pageNo", 0), 2);
    EXPECT_EQ(rowText(table, 23), "杭州市第24中学");
    EXPECT_EQ(footerState(table), ui::RefreshState::NoMoreData);
    // One report for each request: page 1, the failed page 2 and its retry.
    EXPECT_EQ(reports(5000005, "查询学校"), (std::vector<std::string>(3, "杭州")));

    // Nothing found: the tip with the name highlighted, as the table's header.
    search(*screen, "无此学校");
    // Compares the view itself, so another header in its place would not pass.
    ASSERT_TRUE(pf::testing::runUntil([&] { return table.tableHeaderView() == screen->searchHeaderView(); }, 20));
    EXPECT_EQ(rows(table), 0);
    auto tip = screen->notSearchDataTipsInfoLabel()->attributedText();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->string(), "未找到“无此学校”相关学校，请尝试输入其他关键词搜索或简单定位学校所在地区");
    // The name starts at index 4, after three characters and the opening quote. Index 0 lies in
    // the plain part of the tip.
    EXPECT_EQ(tip->attributesAtIndexEffectiveRange(4).foregroundColor, ui::Color::rgb255(218, 117, 51));
    EXPECT_EQ(tip->attributesAtIndexEffectiveRange(0).foregroundColor, ui::Color::rgb255(117, 118, 119));

    // Found again: the header goes; a tap hands the school to the profile screen.
    search(*screen, "第八十");
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 1; }, 20));
    EXPECT_EQ(table.tableHeaderView(), nullptr);
    tapRow(table, 0);
    pf::testing::runFor(1);
    EXPECT_EQ(nav->topViewController(), profile);
    // Has to stop the test when no school was handed over, as the next line reads from it.
    ASSERT_TRUE(profile->schoolModel());
    EXPECT_EQ(profile->schoolModel()->schoolName(), "北京市第八十中学");
    EXPECT_EQ(reports(5000004, "搜索结果-选择学校"), std::vector<std::string>{"北京市第八十中学"});
}

TEST_F(SchoolPickTest, EmptyingTheTextBringsBackTheProvincesAndLateAnswersAreDropped) {
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    auto& table = *screen->tableView();

    // A next page still on its way when a new search is made: the new answer stays.
    search(*screen, "杭州");
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 20; }, 20));
    pf::testing::runFor(1);
    // Holds back one answer by a second, long enough for the next search to overtake it.
    server_->setFault("baseData/getSchoolByName", {.delaySeconds = 1.0, .count = 1});
    screen->footerBeginRefreshing();
    // The delayed request must have reached the server before the new search is made, or the delay
    // could fall on the new one.
    ASSERT_TRUE(waitForRequests("baseData/getSchoolByName", 2));
    search(*screen, "第八十");
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 1; }, 20));
    // Waits until the late answer has come in. If it were taken, the 4 schools of the old page 2
    // would join the one found.
    settle();
    EXPECT_EQ(rows(table), 1);
    EXPECT_EQ(rowText(table, 0), "北京市第八十中学");
    // One result is short of a full page, so the page stays at 1 and the footer reports the end.
    // The late answer may change neither.
    EXPECT_EQ(screen->searchParams()->pageNo(), 1);
    EXPECT_EQ(footerState(table), ui::RefreshState::NoMoreData);

    // One on its way when the text changes is dropped too.
    search(*screen, "杭州");
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 20; }, 20));
    pf::testing::runFor(1);
    server_->setFault("baseData/getSchoolByName", {.delaySeconds = 1.0, .count = 1});
    screen->footerBeginRefreshing();
    // Counted over the whole test: two for the first search and its next page, one for the second
    // search, two for the repeated one.
    ASSERT_TRUE(waitForRequests("baseData/getSchoolByName", 5));
    typeInto(screen->mainSearchBar()->searchTextField(), "中");
    settle();
    EXPECT_TRUE(screen->searchResultDataSources().empty());
    EXPECT_EQ(rows(table), 0);
    // The first page had moved this to 2. The changed text sets it back to 1, so the next search
    // starts from the beginning.
    EXPECT_EQ(screen->searchParams()->pageNo(), 1);

    // Emptied: the provinces again, with the footer in its no-more-data state.
    replaceText(screen->mainSearchBar()->searchTextField(), "");
    EXPECT_FALSE(screen->isBeingSearched());
    // Checked without waiting: the provinces are still held by the screen and need no new request.
    EXPECT_EQ(rows(table), 4);
    EXPECT_EQ(footerState(table), ui::RefreshState::NoMoreData);
    EXPECT_EQ(table.tableHeaderView(), nullptr);
}

TEST_F(SchoolPickTest, ProvinceThenCityThenThePagedSchoolsOfTheCity) {
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    // Row 3 is the last of the four provinces.
    tapRow(*screen->tableView(), 3);
    auto cities = top<SelectedGradeOrAreaViewControllerFor_iPhone>();
    ASSERT_TRUE(cities);
    EXPECT_EQ(reports(5000002, "选择省份"), std::vector<std::string>{"浙江省"});
    // Type 2 makes this screen a city list. Type 1 makes it the grade list.
    EXPECT_EQ(cities->selectedInfoType(), 2);
    EXPECT_EQ(cities->title(), "浙江省");
    // The grade and the flag given to the route are handed from screen to screen. Here and at the
    // school list the test checks that neither is lost on the way.
    EXPECT_EQ(cities->currentGradeId(), "7");
    EXPECT_TRUE(cities->isPerfectStudentInformationViewControllerFor_iPhone());
    auto& cityTable = *cities->tableView();
    ASSERT_EQ(rows(cityTable), 2);
    EXPECT_EQ(rowText(cityTable, 0), "杭州市");
    EXPECT_EQ(rowText(cityTable, 1), "宁波市");
    // Without a layout pass the table may have no cell yet for the row asked for next.
    cityTable.layoutIfNeeded();
    EXPECT_EQ(cityTable.cellForRowAtIndexPath({0, 1})->accessoryType(),
              ui::TableViewCellAccessoryType::DisclosureIndicator);

    tapRow(cityTable, 0);
    EXPECT_EQ(reports(5000003, "选择城市"), std::vector<std::string>{"杭州市"});
    auto schools = top<ChooseSchoolViewControllerFor_iPhone>();
    ASSERT_TRUE(schools);
    EXPECT_EQ(schools->title(), "杭州市");
    // The province's code travels beside the city. The school request uses the city's own code,
    // 330100.
    EXPECT_EQ(schools->provinceCode(), "330000");
    EXPECT_EQ(schools->currentGradeId(), "7");
    EXPECT_TRUE(schools->isPerfectStudentInformationViewControllerFor_iPhone());

    // Page 1 loads as the list opens.
    auto& table = *schools->tableView();
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 20; }, 20));
    auto fields = lastFields("baseData/getSchoolByAreaCode");
    EXPECT_EQ(fields.value("areaCode", ""), "330100");
    EXPECT_EQ(fields.value("gradeId", ""), "7");
    EXPECT_EQ(fields.value("pageNo", 0), 1);
    EXPECT_EQ(fields.value("pageSize", 0), 20);
    // The school list of a city asks by area code, so the name key of the search must be absent.
    EXPECT_FALSE(fields.contains("schoolName"));

    // A failed pull-up keeps the list and the page.
    server_->setFault("baseData/getSchoolByAreaCode", {.httpStatus = 500, .count = 1});
    schools->footerBeginRefreshing();
    ASSERT_TRUE(waitForRequests("baseData/getSchoolByAreaCode", 2));
    settle();
    EXPECT_EQ(rows(table), 20);
    // Page 1 set this to 2, and the failed request has left it there.
    EXPECT_EQ(schools->schoolParameters()->pageNo(), 2);
    schools->footerBeginRefreshing();
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 24; }, 20));
    EXPECT_EQ(lastFields("baseData/getSchoolByAreaCode").value("pageNo", 0), 2);
    EXPECT_EQ(footerState(table), ui::RefreshState::NoMoreData);

    // A pull-down goes back to page 1 and replaces the list, then paging goes on.
    schools->headerBeginRefreshing();
    // The fourth request, after page 1, the failed page 2 and its retry.
    ASSERT_TRUE(waitForRequests("baseData/getSchoolByAreaCode", 4));
    // The list shrinks from 24 to 20. Had the refreshed page been appended, there would be 44
    // rows.
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 20; }, 20));
    EXPECT_EQ(lastFields("baseData/getSchoolByAreaCode").value("pageNo", 0), 1);
    EXPECT_EQ(schools->schoolParameters()->pageNo(), 2);
    // The earlier short page had ended the paging, and the refresh has to open it again.
    EXPECT_NE(footerState(table), ui::RefreshState::NoMoreData);

    tapRow(table, 1);
    pf::testing::runFor(1);
    EXPECT_EQ(nav->topViewController(), profile);
    ASSERT_TRUE(profile->schoolModel());
    // The list screen has left the stack, but the test still holds a pointer to it, so its table
    // can be read for the expected name.
    EXPECT_EQ(profile->schoolModel()->schoolName(), rowText(table, 1));
    EXPECT_EQ(profile->schoolModel()->areaCode(), "330100");
    // The same id is used for picks from search results. The keyword shows that this one came from
    // the city's list.
    EXPECT_EQ(reports(5000004, "选择学校").size(), 1u);
}

TEST_F(SchoolPickTest, GradeListInItsTwoModes) {
    // Mode 1 with a delegate: every grade; a tap tells it and goes back.
    auto listener = GradeListener::create();
    // The listener goes below the grade list, so that going back after the tap has a screen to
    // return to.
    push(listener);
    auto grades = SelectedGradeOrAreaViewControllerFor_iPhone::create();
    grades->setSelectedInfoType(1);
    grades->setDelegate(listener);
    push(grades);
    EXPECT_EQ(grades->title(), "请选择你的年级");
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(*grades->tableView()) == 12; }, 20));
    // Rows count from 0, so row 6 is the seventh grade.
    EXPECT_EQ(rowText(*grades->tableView(), 6), "七年级");
    tapRow(*grades->tableView(), 6);
    // One call with the grade's name and the list's own mode, 1, as the type.
    EXPECT_EQ(listener->chosen, (std::vector<std::pair<std::string, std::int64_t>>{{"七年级", 1}}));
    EXPECT_EQ(nav->topViewController(), listener);

    // Without a delegate a tap changes nothing.
    auto alone = SelectedGradeOrAreaViewControllerFor_iPhone::create();
    alone->setSelectedInfoType(1);
    push(alone);
    // The grades load without a delegate too, so the tap below lands on a real row.
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(*alone->tableView()) == 12; }, 20));
    tapRow(*alone->tableView(), 0);
    EXPECT_EQ(nav->topViewController(), alone);

    // Mode 2 without a grade id still opens the city's schools, without the key.
    auto province = kvr::ProvinceModel::create();
    province->setProvinceCode("440000");
    province->setProvinceName("广东省");
    // The first element names the pair type, which lets the others be written as plain braces. The
    // names become strings when they are set on the city.
    for (auto [code, name] : {std::pair{"440100", "广州市"}, {"440300", "深圳市"}, {"440500", "汕头市"}}) {
        auto city = kvr::CityModel::create();
        city->setAreaCode(std::string(code));
        city->setAreaName(std::string(name));
        // The list is copied, extended by one city and set back as a whole, so the province
        // changes through its setter.
        province->setCityList([&] {
            auto list = province->cityList();
            list.push_back(city);
            return list;
        }());
    }
    auto cities = SelectedGradeOrAreaViewControllerFor_iPhone::create();
    cities->setSelectedInfoType(2);
    cities->setProvinceModel(province);
    cities->setDataSources({province->cityList().begin(), province->cityList().end()});
    push(cities);
    EXPECT_EQ(cities->title(), "广东省");
    // Counted at once, as the cities were handed in and nothing has to load.
    EXPECT_EQ(rows(*cities->tableView()), 3);
    tapRow(*cities->tableView(), 1);
    auto schools = top<ChooseSchoolViewControllerFor_iPhone>();
    ASSERT_TRUE(schools);
    EXPECT_EQ(schools->cityModel()->areaName(), "深圳市");
    EXPECT_EQ(schools->provinceCode(), "440000");
    // The cities screen was given no grade and no flag, so the school list has an empty grade id
    // and false.
    EXPECT_EQ(schools->currentGradeId(), "");
    EXPECT_FALSE(schools->isPerfectStudentInformationViewControllerFor_iPhone());
    // The screen has to finish loading even with an empty grade id.
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(*schools->tableView()) == 1; }, 20));
    EXPECT_EQ(rowText(*schools->tableView(), 0), "深圳中学");

    // Any other mode: no title and no rows.
    auto other = SelectedGradeOrAreaViewControllerFor_iPhone::create();
    other->setSelectedInfoType(3);
    push(other);
    EXPECT_EQ(other->title(), "");
    // A mode that is neither 1 nor 2 leaves the screen empty but usable, and the data source has
    // to answer with 0 rows.
    EXPECT_EQ(rows(*other->tableView()), 0);
}

TEST_F(SchoolPickTest, LocatedCityIsShownAndLocationOffIsToldWhileTheListsStillWork) {
    auto screen = openSearch();
    ASSERT_TRUE(screen);
    // With location on, the search screen creates the manager as it opens and starts it, having
    // asked for permission.
    auto manager = screen->locationManager();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->isUpdating());
    EXPECT_TRUE(manager->authorizationAsked());
    EXPECT_EQ(manager->distanceFilter(), 10);
    // An empty answer must leave the city name as it was.
    manager->deliverPlaces({});
    EXPECT_EQ(screen->cityName(), "");
    // The first place counts, even though the second has a city name. As the first one's city is
    // empty, its province is shown instead.
    manager->deliverPlaces({{"", "浙江省"}, {"杭州市", "浙江省"}});
    EXPECT_EQ(screen->cityName(), "浙江省");
    EXPECT_EQ(screen->notSearchDataTipsInfoLabel()->text(), "当前定位城市：浙江省");
    // One usable place is enough, and the updates stop after it.
    EXPECT_FALSE(manager->isUpdating());

    // Has to be switched off before the search is opened again, because the screen looks at it
    // while opening.
    pf::Permissions::setLocationServicesEnabled(false);
    // The search is opened from the profile, so the old search screen is taken off the stack
    // first.
    nav->popToViewControllerAnimated(profile, false);
    pf::testing::runFor(1);
    auto again = openSearch();
    ASSERT_TRUE(again);
    // With location off no manager is created at all. The alert checked below tells the user.
    EXPECT_FALSE(again->locationManager());
    auto alerts = kvr::SystemAlertView::visibleAlertViews();
    // Has to stop the test on an empty list, since the next lines read its last element.
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->title(), "提示");
    EXPECT_EQ(alerts.back()->message(), "定位不成功 ,请确认开启定位");
    EXPECT_EQ(alerts.back()->buttonTitleAtIndex(0), "确定");
    // The alert does not hold back the provinces: all four are loaded behind it.
    EXPECT_EQ(rows(*again->tableView()), 4);
    // Visible alerts are listed outside any one screen, so this one is closed before the test
    // ends.
    pf::testing::tap(alerts.back()->buttons()[0]);
    pf::testing::runFor(1);
}

TEST_F(SchoolPickTest, TabletCitiesThenSchoolsPostTheChosenSchoolAndClose) {
    auto province = kvr::ProvinceModel::create();
    province->setProvinceCode("330000");
    province->setProvinceName("浙江省");
    std::vector<std::shared_ptr<kvr::CityModel>> list;
    for (auto [code, name] : {std::pair{"330100", "杭州市"}, {"330200", "宁波市"}}) {
        auto city = kvr::CityModel::create();
        city->setAreaCode(std::string(code));
        city->setAreaName(std::string(name));
        list.push_back(city);
    }
    province->setCityList(list);
    auto cities = kvr::CitySelectionViewController::create();
    cities->setProvinceModel(province);
    cities->setCurrentGradeId("7");
    cities->setIsPerfectStudentInformationViewControllerFor_iPad(true);
    // The tablet screens run in a navigation controller of their own, presented over the profile
    // instead of pushed onto the fixture's stack.
    auto picker = kvr::BaseNavigationController::initWithRootViewController(cities);
    profile->presentViewControllerAnimatedCompletion(picker, false);
    pf::testing::runFor(1);

    EXPECT_EQ(cities->title(), "浙江省");
    auto& cityTable = *cities->tableView();
    ASSERT_EQ(rows(cityTable), 2);
    // These cells show the name in their own label, not in the standard text label that the row
    // text helper reads.
    auto cell = std::dynamic_pointer_cast<kvr::ProvinceListCell>(
        cityTable.dataSource()->tableViewCellForRowAtIndexPath(cityTable, {0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->listTitleLbale()->text(), "宁波市");
    tapRow(cityTable, 0);
    EXPECT_EQ(reports(5000003, "选择城市"), std::vector<std::string>{"杭州市"});

    // Looked up in the presented controller, as the fixture's own still has the profile on top.
    auto schools = std::dynamic_pointer_cast<kvr::ChooseCurrentSchoolViewController>(picker->topViewController());
    ASSERT_TRUE(schools);
    EXPECT_EQ(schools->title(), "杭州市");
    EXPECT_EQ(schools->provinceCode(), "330000");
    EXPECT_TRUE(schools->isPerfectStudentInformationViewControllerFor_iPad());
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(*schools->tableView()) == 20; }, 20));
    EXPECT_EQ(lastFields("baseData/getSchoolByAreaCode").value("gradeId", ""), "7");

    // Filled by the observer below. It stays null if nothing is posted or the posted object is of
    // another type.
    std::shared_ptr<kvr::SchoolModel> posted;
    // The block writes to a local variable by reference, so the observer must be removed before
    // this test returns.
    pf::NotificationCenter::defaultCenter().addObserver(this, kvr::kSelectSchoolNotification,
                                                        [&](const pf::Notification& n) {
                                                            // The pointer form of the cast gives null on a type
                                                            // mismatch instead of throwing.
                                                            if (auto p = std::any_cast<std::shared_ptr<kvr::SchoolModel>>(
                                                                    &n.object))
                                                                posted = *p;
                                                        });
    tapRow(*schools->tableView(), 2);
    pf::testing::runFor(1);
    // Removed ahead of the assertion, because a failed assertion returns at once and would leave
    // the observer registered with a dead reference.
    pf::NotificationCenter::defaultCenter().removeObserver(this, kvr::kSelectSchoolNotification);
    ASSERT_TRUE(posted);
    // Row 2 is the third school of the city.
    EXPECT_EQ(posted->schoolName(), "杭州市第3中学");
    // The pick closes the whole presented controller, not just the school list inside it.
    EXPECT_EQ(profile->presentedViewController(), nullptr);
    EXPECT_EQ(reports(5000004, "选择学校"), std::vector<std::string>{"杭州市第3中学"});
}

}  // namespace
