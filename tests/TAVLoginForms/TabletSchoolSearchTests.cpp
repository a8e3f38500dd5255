// The tablet school search against the sandbox, opened by its route on a pad-sized window:
// its differences from the phone twin, search by name with paging and stale answers
// dropped, province to the tablet city list to the school list, and the located city.

#include <nlohmann/json.hpp>
#include <string>

#include "Base/Refresh/RefreshDrive.h"
#include "Base/Routing/RouteHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Overlays/SystemAlertView.h"
#include "BaseDatas/Model/CityModel.h"
#include "BaseDatas/Model/ProvinceModel.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "BaseDatas/Model/SearchParams.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "LoginFormsFixture.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/RefreshFooter.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVLoginPhone/ChooseCurrentSchoolViewController.h"
#include "TAVLoginPhone/CitySelectionViewController.h"
#include "TAVLoginPhone/ProvinceListCell.h"
#include "TAVLoginPhone/SearchSchoolViewControllerFor_iPhone.h"
#include "TAVLoginPhone/SelectedSchoolViewController.h"
#include "UserInformation/MyDetailedInformationViewController.h"

namespace padschoolsearch {

using kvr::SchoolSearchViewController;
using kvr::SelectedSchoolViewController;

class PadSchoolSearchTest : public loginforms::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        ui::Screen::mainScreen().configureAsPad();
        pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        window->setFrame(ui::Screen::mainScreen().bounds());
        kvr::KVRRoutes::registerAll();
        pf::Permissions::setLocationServicesEnabled(true);
        profile = kvr::MyDetailedInformationViewController::create();
        push(profile);
        pf::NotificationCenter::defaultCenter().addObserver(
            this, kvr::kSelectSchoolNotification, [this](const pf::Notification& n) {
                if (auto p = std::any_cast<std::shared_ptr<kvr::SchoolModel>>(&n.object)) posted.push_back(*p);
            });
    }
    void TearDown() override {
        pf::NotificationCenter::defaultCenter().removeObserver(this, kvr::kSelectSchoolNotification);
        pf::Permissions::setLocationServicesEnabled(true);
        FormsTest::TearDown();
    }
    // What the profile screen does on a tablet: the twin by route with the grade and the flag.
    template <class Screen = SelectedSchoolViewController>
    std::shared_ptr<Screen> openByRoute(const std::string& target, const std::string& gradeId, bool isPerfect) {
        kvr::RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
            profile, target, [&](kvr::RouteParameters& p) {
                p["gradeId"] = gradeId;
                p["isPerfect"] = isPerfect;
            });
        pf::testing::runFor(1);
        auto screen = std::dynamic_pointer_cast<Screen>(nav->topViewController());
        EXPECT_TRUE(screen) << target;
        if (screen) {
            EXPECT_TRUE(pf::testing::runUntil([&] { return !screen->dataSources().empty(); }, 20));
        }
        pf::testing::runFor(1);
        return screen;
    }
    std::shared_ptr<SelectedSchoolViewController> openPad() { return openByRoute("SelectedSchoolViewController", "7", true); }
    static long rows(ui::TableView& table) { return table.dataSource()->tableViewNumberOfRowsInSection(table, 0); }
    static std::string padRowText(ui::TableView& table, long row) {
        auto cell = std::dynamic_pointer_cast<kvr::ProvinceListCell>(
            table.dataSource()->tableViewCellForRowAtIndexPath(table, {0, row}));
        return cell ? cell->listTitleLbale()->text() : "";
    }
    void tapRow(ui::TableView& table, long row) {
        pf::testing::runFor(0.5);
        table.scrollToRowAtIndexPathAtScrollPositionAnimated({0, row}, ui::TableViewScrollPosition::None, false);
        table.layoutIfNeeded();
        auto cell = table.cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell) << "row " << row << " not shown";
        pf::testing::tap(cell);
        pf::testing::runFor(1);
    }
    static ui::RefreshState footerState(ui::TableView& table) {
        auto footer = kvr::RefreshDrive::footer(table);
        return footer ? footer->state() : ui::RefreshState::Idle;
    }
    void search(SchoolSearchViewController& screen, const std::string& text) {
        pf::testing::runFor(0.5);
        replaceText(screen.mainSearchBar()->searchTextField(), text);
        pf::testing::pressReturn();
    }
    nlohmann::json lastFields(const std::string& path) {
        auto seen = server_->requestsTo(path);
        return seen.empty() ? nlohmann::json() : nlohmann::json::parse(seen.back().fieldsJson);
    }

    std::shared_ptr<kvr::MyDetailedInformationViewController> profile;
    std::vector<std::shared_ptr<kvr::SchoolModel>> posted;
};

// What the two twins differ in, both on the same pad-sized screen (W = 1024).
struct PadTwinCase {
    const char* target;
    ui::Color topBar;
    ui::Float searchBarWidth;
    ui::Float headerHeight;
    ui::Float tipsHeight;
    ui::Float tipsFont;
    bool tipsHidden;
    bool headerFromStart;
    bool refreshTable;
    ui::Float rowHeight;  // 0: the table's default
};

TEST_F(PadSchoolSearchTest, TheTwinsDifferOnlyWhereTheTabletLooksItsOwnWay) {
    const PadTwinCase cases[] = {
        {"SearchSchoolViewControllerFor_iPhone", kvr::ThemeColorHelper::theNavigationBarColor(), 1024 - 60, 33, 33,
         12, false, false, true, 0},
        {"SelectedSchoolViewController", ui::Color::rgb255(230, 231, 232), 1024 - 70, 50, 40, 18, true, true, false,
         54},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        nav->popToViewControllerAnimated(profile, false);
        pf::testing::runFor(1);
        auto screen = openByRoute<SchoolSearchViewController>(c.target, "7", true);
        ASSERT_TRUE(screen);
        auto& table = *screen->tableView();
        EXPECT_EQ(screen->topSearchBarView()->backgroundColor(), c.topBar);
        EXPECT_EQ(screen->mainSearchBar()->frame().size.width, c.searchBarWidth);
        EXPECT_EQ(screen->cancelSearchButton()->frame(), ui::Rect(1024 - 60, 20, 50, 44));
        EXPECT_EQ(screen->searchHeaderView()->frame().size.height, c.headerHeight);
        EXPECT_EQ(screen->notSearchDataTipsInfoLabel()->frame(), ui::Rect(10, 10, 1024 - 20, c.tipsHeight));
        EXPECT_EQ(screen->notSearchDataTipsInfoLabel()->font()->pointSize(), c.tipsFont);
        EXPECT_EQ(screen->notSearchDataTipsInfoLabel()->isHidden(), c.tipsHidden);
        EXPECT_EQ(table.tableHeaderView() == screen->searchHeaderView(), c.headerFromStart);
        EXPECT_EQ(std::dynamic_pointer_cast<kvr::RVRefreshTableView>(screen->tableView()) != nullptr, c.refreshTable);
        EXPECT_EQ(table.frame(), ui::Rect(0, 64, 1024, 768 - 64));
        EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(table, {0, 0}).value_or(0), c.rowHeight);
        EXPECT_EQ(rows(table), 4);
        EXPECT_EQ(footerState(table), ui::RefreshState::NoMoreData);
        EXPECT_TRUE(nav->isNavigationBarHidden());
    }
    auto pad = std::dynamic_pointer_cast<SelectedSchoolViewController>(nav->topViewController());
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->view()->backgroundColor(), ui::Color::fromHex("f1f1f1"));
    EXPECT_EQ(pad->tableView()->backgroundColor(), ui::Color::rgb255(236, 237, 239));
    EXPECT_EQ(pad->tableView()->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(pad->cancelSearchButton()->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(pad->notSearchDataTipsInfoLabel()->text(), "搜索无结果");
    EXPECT_EQ(padRowText(*pad->tableView(), 0), "北京市");

    // The tablet's search key resigns the bar; emptying the text keeps the tip and the header state.
    typeInto(pad->mainSearchBar()->searchTextField(), "杭");
    search(*pad, "第八十");
    EXPECT_FALSE(pad->mainSearchBar()->searchTextField()->isFirstResponder());
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(*pad->tableView()) == 1; }, 20));
    EXPECT_EQ(pad->tableView()->tableHeaderView(), nullptr);

    // Cancel leaves by the base screen's pop.
    pf::testing::runFor(1);  // the spinner fades out
    pf::testing::tap(pad->cancelSearchButton());
    pf::testing::runFor(1);
    EXPECT_EQ(nav->topViewController(), profile);
}

TEST_F(PadSchoolSearchTest, RouteSetsTheGradeAndTheProfileFlag) {
    struct Keys {
        const char* gradeId;
        bool isPerfect;
    };
    for (const Keys k : {Keys{"7", true}, Keys{"9", false}}) {
        SCOPED_TRACE(k.gradeId);
        nav->popToViewControllerAnimated(profile, false);
        pf::testing::runFor(1);
        auto screen = openByRoute("SelectedSchoolViewController", k.gradeId, k.isPerfect);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->currentGradeId(), k.gradeId);
        EXPECT_EQ(screen->isPerfectStudentInformationViewControllerFor_iPad(), k.isPerfect);
        EXPECT_EQ(screen->searchParams()->gradeId(), k.gradeId);
    }
    // Without the flag a found school goes to the form screen this system lacks: nothing happens.
    auto screen = std::dynamic_pointer_cast<SelectedSchoolViewController>(nav->topViewController());
    search(*screen, "第八十");
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(*screen->tableView()) == 1; }, 20));
    tapRow(*screen->tableView(), 0);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(nav->topViewController(), screen);
}

TEST_F(PadSchoolSearchTest, SearchByNamePagesDropsStaleAnswersAndPostsTheSchool) {
    auto screen = openPad();
    ASSERT_TRUE(screen);
    auto& table = *screen->tableView();

    search(*screen, "杭州");
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 20; }, 20));
    auto fields = lastFields("baseData/getSchoolByName");
    EXPECT_EQ(fields.value("schoolName", ""), "杭州");
    EXPECT_EQ(fields.value("gradeId", ""), "7");
    EXPECT_EQ(fields.value("pageNo", 0), 1);
    EXPECT_EQ(fields.value("pageSize", 0), 20);
    EXPECT_EQ(padRowText(table, 0), "杭州市第1中学");

    // A failed pull-up keeps the page; the next one appends the last page.
    server_->setFault("baseData/getSchoolByName", {.httpStatus = 500, .count = 1});
    screen->footerBeginRefreshing();
    ASSERT_TRUE(waitForRequests("baseData/getSchoolByName", 2));
    settle();
    EXPECT_EQ(rows(table), 20);
    EXPECT_EQ(screen->searchParams()->pageNo(), 2);
    screen->footerBeginRefreshing();
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 24; }, 20));
    EXPECT_EQ(lastFields("baseData/getSchoolByName").value("pageNo", 0), 2);
    EXPECT_EQ(footerState(table), ui::RefreshState::NoMoreData);

    // A slow page answered after a new search is dropped.
    search(*screen, "杭州");
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 20; }, 20));
    pf::testing::runFor(1);
    server_->setFault("baseData/getSchoolByName", {.delaySeconds = 1.0, .count = 1});
    screen->footerBeginRefreshing();
    ASSERT_TRUE(waitForRequests("baseData/getSchoolByName", 5));
    search(*screen, "第八十");
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 1; }, 20));
    settle();
    EXPECT_EQ(rows(table), 1);
    EXPECT_EQ(screen->searchParams()->pageNo(), 1);

    // Nothing found: the header with the highlighted tip, in the label the tablet keeps hidden.
    search(*screen, "无此学校");
    ASSERT_TRUE(pf::testing::runUntil([&] { return table.tableHeaderView() == screen->searchHeaderView(); }, 20));
    EXPECT_EQ(rows(table), 0);
    auto tip = screen->notSearchDataTipsInfoLabel()->attributedText();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->string(), "未找到“无此学校”相关学校，请尝试输入其他关键词搜索或简单定位学校所在地区");
    EXPECT_EQ(tip->attributesAtIndexEffectiveRange(4).foregroundColor, ui::Color::rgb255(218, 117, 51));
    EXPECT_TRUE(screen->notSearchDataTipsInfoLabel()->isHidden());

    // Emptied: the provinces again with the footer at no-more-data.
    pf::testing::runFor(1);
    replaceText(screen->mainSearchBar()->searchTextField(), "");
    EXPECT_FALSE(screen->isBeingSearched());
    EXPECT_EQ(rows(table), 4);
    EXPECT_EQ(footerState(table), ui::RefreshState::NoMoreData);

    // A found school is posted to the profile and the screen leaves.
    search(*screen, "第八十");
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(table) == 1; }, 20));
    tapRow(table, 0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->schoolName(), "北京市第八十中学");
    EXPECT_EQ(nav->topViewController(), profile);
}

TEST_F(PadSchoolSearchTest, ProvinceOpensTheTabletCitiesThenTheSchoolsOfTheCity) {
    auto screen = openPad();
    ASSERT_TRUE(screen);
    tapRow(*screen->tableView(), 3);
    auto cities = std::dynamic_pointer_cast<kvr::CitySelectionViewController>(nav->topViewController());
    ASSERT_TRUE(cities);
    EXPECT_EQ(cities->title(), "浙江省");
    EXPECT_EQ(cities->currentGradeId(), "7");
    EXPECT_TRUE(cities->isPerfectStudentInformationViewControllerFor_iPad());
    ASSERT_EQ(rows(*cities->tableView()), 2);
    EXPECT_EQ(padRowText(*cities->tableView(), 1), "宁波市");

    tapRow(*cities->tableView(), 0);
    auto schools = std::dynamic_pointer_cast<kvr::ChooseCurrentSchoolViewController>(nav->topViewController());
    ASSERT_TRUE(schools);
    EXPECT_EQ(schools->title(), "杭州市");
    EXPECT_EQ(schools->provinceCode(), "330000");
    EXPECT_TRUE(schools->isPerfectStudentInformationViewControllerFor_iPad());
    ASSERT_TRUE(pf::testing::runUntil([&] { return rows(*schools->tableView()) == 20; }, 20));
    auto fields = lastFields("baseData/getSchoolByAreaCode");
    EXPECT_EQ(fields.value("areaCode", ""), "330100");
    EXPECT_EQ(fields.value("gradeId", ""), "7");
}

TEST_F(PadSchoolSearchTest, LocatedCityUnhidesTheHintAndLocationOffIsTold) {
    auto screen = openPad();
    ASSERT_TRUE(screen);
    auto manager = screen->locationManager();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->isUpdating());
    manager->deliverPlaces({});
    EXPECT_TRUE(screen->notSearchDataTipsInfoLabel()->isHidden());
    manager->deliverPlaces({{"杭州市", "浙江省"}});
    EXPECT_EQ(screen->cityName(), "杭州市");
    EXPECT_FALSE(screen->notSearchDataTipsInfoLabel()->isHidden());
    EXPECT_EQ(screen->notSearchDataTipsInfoLabel()->text(), "当前定位城市：杭州市");
    EXPECT_EQ(screen->tableView()->tableHeaderView(), screen->searchHeaderView());
    EXPECT_FALSE(manager->isUpdating());

    pf::Permissions::setLocationServicesEnabled(false);
    nav->popToViewControllerAnimated(profile, false);
    pf::testing::runFor(1);
    auto again = openPad();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->locationManager());
    auto alerts = kvr::SystemAlertView::visibleAlertViews();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->message(), "定位不成功 ,请确认开启定位");
    EXPECT_EQ(rows(*again->tableView()), 4);
    pf::testing::tap(alerts.back()->buttons()[0]);
    pf::testing::runFor(1);
}

}  // namespace padschoolsearch
