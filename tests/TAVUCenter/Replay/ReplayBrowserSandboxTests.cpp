// The all-course replay browsers against the sandbox, as the sample counsellor: the first
// page and its query, paging to the end, filters alone and combined, the empty state, the
// search with its tip and its cancel, failures, and a package's detail opened from either
// list; on a phone and on a tablet, with pictures of both.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Base/Refresh/RefreshDrive.h"
#include "Base/Overlays/RVUIViewHelper.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "BaseDatas/Model/NameValueModel.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/RefreshComponent.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TextField.h"
#include "PublicUIClass/Menus/CustomIconAndTitleButton.h"
#include "PublicUIClass/Menus/JPullDownListMenu.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVCourse/PackageDetail/SketchDetailViewController.h"
#include "TAVCourse/PackageDetail/SketchDetailViewControllerForPad.h"
#include "TAVDatas/Model/AdminQueryCourseParam.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVUCenter/Replay/AllCoursePlayBackSearchView.h"
#include "TAVUCenter/Replay/AllCoursePlayBackTableViewCellPad.h"
#include "TAVUCenter/Replay/AllCoursePlayBackViewControllerPad.h"
#include "TAVUCenter/Replay/AllCoursePlayBackViewControllerPhone.h"
#include "TAVUCenter/UCenterFixture.h"
#include "TAVUCenter/UCenterMainViewControllerForPhone.h"

namespace kvr::testing {
namespace {

using nlohmann::json;

// Parameterised on the reply form, so each test below runs once per form against the sandbox
// server. The helpers either read the server's log of requests, which shows what the screen really
// sent, or work the filter menu as a user would.
class ReplayBrowser : public InEveryReplyForm<UCenterFixture> {
protected:
    // The keyboard is driven through free functions, not through a member of the fixture, so its
    // state is put back here, before the base class takes its own things down.
    void TearDown() override {
        pf::testing::resetTextInput();
        InEveryReplyForm<UCenterFixture>::TearDown();
    }
    // The sent query of the last "adminAll" request.
    json lastQuery() const {
        // With no request logged this gives a null json. Subscripting such a temporary yields
        // null, so a comparison simply fails; a const copy, as some tests keep, throws instead.
        auto sent = server_->requestsTo("course/adminAll");
        return sent.empty() ? json() : json::parse(sent.back().fieldsJson);
    }
    // Refused requests are logged too, as the student test shows, so this counts what was asked
    // and not what succeeded.
    std::size_t queries() const { return server_->requestsTo("course/adminAll").size(); }
    // Opens menu `index` of the filter bar and picks the option of that name in its list.
    static void pick(BaseAllCoursePlayBackViewController& screen, std::int64_t index, const std::string& name) {
        // Menus are numbered 0 for grade, 1 for subject and 2 for type. A failed ASSERT or FAIL in
        // here leaves only this helper; the calling test is marked as failed but carries on.
        auto& menu = *screen.jpullDownListMenu();
        ASSERT_LT(static_cast<std::size_t>(index), menu.buttonMenuArray().size());
        menu.titleButtonClick(menu.buttonMenuArray()[static_cast<std::size_t>(index)]);
        pf::testing::runFor(0.5);
        // The options are read only after the menu button was clicked, since this array belongs to
        // whichever menu is open.
        const auto& options = menu.tableDataArray();
        for (std::size_t row = 0; row < options.size(); ++row)
            if (options[row].name == name) {
                // The first option of that name wins. The loop ends with the pick because
                // `options` refers to the menu's own array, which must not be walked further once
                // the selection has been handled.
                menu.tableViewDidSelectRowAtIndexPath(*menu.tableView(), {0, static_cast<long>(row)});
                pf::testing::runFor(0.5);
                return;
            }
        FAIL() << "no option " << name;
    }
    // Reads one property from every package through a member function pointer. A missing value
    // becomes an empty string instead of being dropped, so entry n of the result still belongs to
    // package n.
    static std::vector<std::string> field(const BaseAllCoursePlayBackViewController::SketchList& list,
                                          const std::optional<std::string>& (SketchTAVModel::*get)() const) {
        std::vector<std::string> out;
        for (const auto& p : list) out.push_back((p.get()->*get)().value_or(""));
        return out;
    }
    // A list without a footer counts as Idle. Expecting NoMoreData therefore also proves that a
    // footer is there, while expecting anything else does not.
    static ui::RefreshState footerState(const ui::ScrollView& list) {
        auto footer = RefreshDrive::footer(list);
        return footer ? footer->state() : ui::RefreshState::Idle;
    }
    // The prompt is found by its tag among the list's views; one that was never added and one that
    // is hidden both count as not shown.
    static bool promptShown(const std::shared_ptr<ui::View>& list) {
        auto prompt = list->viewWithTag(RVUIViewHelper::kPromptViewTag);
        return prompt && !prompt->isHidden();
    }
    // Pictures are taken in the Full form only; the other forms go through the same steps without
    // one.
    void shot(const std::string& name) {
        if (GetParam() == sandbox::ReplyForm::Full) picture(name);
    }
};

TEST_P(ReplayBrowser, PhoneOpensFromTheUserCentreAndPagesThroughEveryPackage) {
    ASSERT_TRUE(signIn("13800000003"));
    auto centre = show(UCenterMainViewControllerForPhone::create());
    settle();
    std::optional<ui::IndexPath> row;
    const auto& menu = centre->dataSource();
    // The row is looked up by its title, so the test does not depend on where the menu places it,
    // and it stays unset if the account's level hides it.
    for (std::size_t s = 0; s < menu.size(); ++s)
        for (std::size_t r = 0; r < menu[s].size(); ++r)
            if (menu[s][r].title == "全部课程回放") row = ui::IndexPath{static_cast<long>(s), static_cast<long>(r)};
    ASSERT_TRUE(row) << "the counsellor's level shows the row";
    centre->tableViewDidSelectRowAtIndexPath(*centre->tableView(), *row);
    settle();
    auto screen = std::dynamic_pointer_cast<AllCoursePlayBackViewControllerPhone>(nav_->topViewController());
    ASSERT_TRUE(screen) << "the user centre's row opens the phone browser";
    EXPECT_EQ(screen->title(), "全部课程回放");
    EXPECT_TRUE(screen->navigationItem()->leftBarButtonItem());
    EXPECT_TRUE(screen->navigationItem()->rightBarButtonItem());
    EXPECT_TRUE(screen->searchlistTb()->isHidden());
    EXPECT_TRUE(screen->tipLb()->isHidden());

    // The unfiltered query still names every filter: the ids are the string "0" and the type is
    // the number -1. The keyword is absent while browsing, whereas a search for nothing sends it
    // as an empty string.
    const json first = lastQuery();
    EXPECT_EQ(first["pageNo"], 1);
    EXPECT_EQ(first["pageSize"], 20);
    EXPECT_EQ(first["gradeId"], "0");
    EXPECT_EQ(first["subjectId"], "0");
    EXPECT_EQ(first["sketchType"], -1);
    EXPECT_FALSE(first.contains("keyword"));
    ASSERT_EQ(screen->dataSource().size(), 20u);
    EXPECT_EQ(screen->dataSource()[0]->sketchId(), "SK1001");
    auto& list = *screen->courseListTB();
    // On the phone each package is a section of its own with a single row, so the section number
    // picks the package.
    EXPECT_EQ(list.numberOfSections(), 20);
    EXPECT_EQ(list.frame(), ui::Rect(20, 60, 335, screen->view()->bounds().size.height - 60));
    shot("replay-phone");

    // The account sees 25 packages in pages of 20: page 2 brings 5 and page 3 brings none. Only
    // the empty page sets NoMoreData, and it still counts in pageNo, which ends at 3.
    list.footerBeginRefreshing();
    settle();
    EXPECT_EQ(lastQuery()["pageNo"], 2);
    EXPECT_EQ(screen->dataSource().size(), 25u) << "a short page does not end the paging";
    EXPECT_NE(footerState(list), ui::RefreshState::NoMoreData);
    list.footerBeginRefreshing();
    settle();
    EXPECT_EQ(lastQuery()["pageNo"], 3);
    EXPECT_EQ(screen->dataSource().size(), 25u);
    EXPECT_EQ(footerState(list), ui::RefreshState::NoMoreData) << "an empty further page ends it";
    EXPECT_EQ(screen->pageNo(), 3);

    // Pulling down starts again from page 1 and replaces the rows, 25 becoming 20, instead of
    // adding to them. The end mark has to go as well, or the footer could not load page 2 again.
    list.headerBeginRefreshing();
    settle();
    EXPECT_EQ(lastQuery()["pageNo"], 1);
    EXPECT_EQ(screen->dataSource().size(), 20u);
    EXPECT_NE(footerState(list), ui::RefreshState::NoMoreData) << "the pull-down leaves the end";

    // A package's detail, entered from the all-course list.
    screen->tableViewDidSelectRowAtIndexPath(list, {0, 0});
    settle();
    auto detail = std::dynamic_pointer_cast<SketchDetailViewController>(nav_->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->sketchId(), "SK1001");
    // The browse list, the search list and the tablet's list all open the detail with this same
    // entry type.
    EXPECT_EQ(detail->enteryType(), 1);
}

TEST_P(ReplayBrowser, FiltersCombineAndAnEmptyResultShowsThePrompt) {
    ASSERT_TRUE(signIn("13800000003"));
    auto screen = show(AllCoursePlayBackViewControllerPhone::create());
    settle();
    auto& menu = *screen->jpullDownListMenu();
    // The order is grade, subject, type. The first entry of the grade and subject menus is the
    // option that lifts the filter.
    ASSERT_EQ(menu.menuDataArray().size(), 3u);
    EXPECT_EQ(menu.menuDataArray()[0][0].name, "全部年级");
    EXPECT_EQ(menu.menuDataArray()[1][0].name, "全部科目");
    EXPECT_EQ(menu.menuDataArray()[2].size(), 3u);

    pick(*screen, 0, "七年级");
    settle();
    EXPECT_EQ(lastQuery()["gradeId"], "7");
    // Checked before the loop, which would pass without comparing anything on an empty list.
    ASSERT_FALSE(screen->dataSource().empty());
    for (const auto& g : field(screen->dataSource(), &SketchTAVModel::gradeName)) EXPECT_EQ(g, "七年级");
    const std::size_t seventh = screen->dataSource().size();

    pick(*screen, 1, "数学");
    settle();
    pick(*screen, 2, "正式课");
    settle();
    // The three picks add up: each one sends the earlier choices along and asks from page 1. The
    // ids travel as strings and the type as a number, and json tells "7" from 7.
    const json query = lastQuery();
    EXPECT_EQ(query["gradeId"], "7");
    EXPECT_EQ(query["subjectId"], "2");
    EXPECT_EQ(query["sketchType"], 2);
    EXPECT_EQ(query["pageNo"], 1);
    ASSERT_FALSE(screen->dataSource().empty());
    EXPECT_LT(screen->dataSource().size(), seventh);
    for (const auto& p : screen->dataSource()) {
        EXPECT_EQ(p->subjectName(), "数学");
        EXPECT_EQ(p->sketchType(), 2);
    }

    // Subject and type are still set here, so the empty result belongs to the whole combination
    // and not to the grade alone. The button takes the picked name even though nothing was found.
    pick(*screen, 0, "高三");
    settle();
    EXPECT_EQ(screen->jpullDownListMenu()->buttonMenuArray()[0]->baseTitle(), "高三");
    EXPECT_TRUE(screen->dataSource().empty());
    EXPECT_TRUE(promptShown(screen->courseListTB()));
    shot("replay-phone-empty");
    // Lifting only the grade is enough to bring rows back and remove the prompt, with the subject
    // and type filters still in force.
    pick(*screen, 0, "全部年级");
    settle();
    EXPECT_EQ(lastQuery()["gradeId"], "0") << "an all option sends 0, not nothing";
    EXPECT_FALSE(screen->dataSource().empty());
    EXPECT_FALSE(promptShown(screen->courseListTB()));
    pick(*screen, 2, "全部类型");
    settle();
    EXPECT_EQ(lastQuery()["sketchType"], -1) << "all types, as the query writes them";
}

TEST_P(ReplayBrowser, SearchIgnoresTheFiltersShowsItsTipAndCancelKeepsTheList) {
    ASSERT_TRUE(signIn("13800000003"));
    auto screen = show(AllCoursePlayBackViewControllerPhone::create());
    settle();
    pick(*screen, 0, "七年级");
    settle();
    // The ids in their order, kept to compare with the list after the search is cancelled.
    const auto browsing = field(screen->dataSource(), &SketchTAVModel::sketchId);

    // Nothing settles between this call and the checks, so the switch to search mode has to be
    // complete when it returns, including the focus that lets the typing below reach the field.
    screen->searchAction();
    EXPECT_TRUE(screen->isSearching());
    EXPECT_TRUE(screen->courseListTB()->isHidden());
    EXPECT_TRUE(screen->jpullDownListMenu()->isHidden());
    EXPECT_FALSE(screen->searchlistTb()->isHidden());
    EXPECT_EQ(screen->navigationItem()->titleView(), screen->searchView());
    EXPECT_TRUE(screen->searchView()->searchTextField()->isFirstResponder());
    // The bar items are replaced, not removed: both still exist in search mode, but their custom
    // view is no longer a button.
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->leftBarButtonItem()->customView()));
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->rightBarButtonItem()->customView()));
    const std::size_t before = queries();

    pf::testing::typeText("林可欣");
    pf::testing::pressReturn();
    settle();
    // Three characters and the return key make one request, so typing alone does not search.
    EXPECT_EQ(queries(), before + 1);
    const json query = lastQuery();
    EXPECT_EQ(query["keyword"], "林可欣");
    EXPECT_EQ(query["gradeId"], "0") << "the browse filters stay out of the search";
    ASSERT_EQ(screen->searchSource().size(), 4u);
    for (const auto& s : field(screen->searchSource(), &SketchTAVModel::stuName)) EXPECT_EQ(s, "林可欣");
    EXPECT_TRUE(screen->tipLb()->isHidden());
    shot("replay-phone-search");

    // Calls the search view's callback directly, without the keyboard, so each new keyword
    // replaces the previous results.
    screen->searchViewSearchTextChangedAndToSearch("周敏");
    settle();
    for (const auto& t : field(screen->searchSource(), &SketchTAVModel::teaName)) EXPECT_EQ(t, "周敏");
    screen->searchViewSearchTextChangedAndToSearch("没有这门课");
    settle();
    EXPECT_TRUE(screen->searchSource().empty());
    EXPECT_FALSE(screen->tipLb()->isHidden());
    EXPECT_EQ(screen->tipLb()->text(), "没有找到相关课程");

    // Again checked without settling: the browse list must come back from what the screen already
    // holds, filter included, and not from a new request.
    screen->searchView()->cancelBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_FALSE(screen->isSearching());
    EXPECT_TRUE(screen->tipLb()->isHidden());
    EXPECT_TRUE(screen->searchlistTb()->isHidden());
    EXPECT_FALSE(screen->courseListTB()->isHidden());
    EXPECT_EQ(screen->title(), "全部课程回放");
    EXPECT_FALSE(screen->navigationItem()->titleView());
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->rightBarButtonItem()->customView()))
        << "the search item is back";
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->leftBarButtonItem()->customView()))
        << "and the back item";
    EXPECT_EQ(field(screen->dataSource(), &SketchTAVModel::sketchId), browsing) << "the course list was kept";
    EXPECT_EQ(screen->param()->gradeId(), "7");

    // Again in search mode: an empty field and an empty list.
    screen->searchAction();
    // The field was typed into during the first search, so an empty text shows that entering
    // search mode clears it.
    EXPECT_EQ(screen->searchView()->searchTextField()->text(), "");
    EXPECT_TRUE(screen->searchSource().empty());
    screen->searchViewSearchTextChangedAndToSearch("");
    settle();
    EXPECT_EQ(lastQuery()["keyword"], "");
    // This is the first page of 20 out of the 25 packages.
    EXPECT_EQ(screen->searchSource().size(), 20u) << "an empty keyword finds every package";
    screen->tableViewDidSelectRowAtIndexPath(*screen->searchlistTb(), {3, 0});
    settle();
    auto detail = std::dynamic_pointer_cast<SketchDetailViewController>(nav_->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->sketchId(), screen->searchSource()[3]->sketchId().value_or(""));
    EXPECT_EQ(detail->enteryType(), 1);
}

TEST_P(ReplayBrowser, FailuresKeepTheRowsAndTheHeaders) {
    ASSERT_TRUE(signIn("13800000003"));
    // The fault answers one request with status 500 and is then used up. It is set before the
    // screen exists because the options are requested as the screen comes up.
    sandbox::Fault fault;
    fault.httpStatus = 500;
    fault.count = 1;
    server_->setFault("baseData/getCommonGradeAndSubject", fault);
    auto screen = AllCoursePlayBackViewControllerPhone::create();
    nav_ = BaseNavigationController::initWithRootViewController(screen);
    window_->setRootViewController(nav_);
    // Caught as it shows: the toast goes by itself.
    EXPECT_TRUE(pf::testing::runUntil([] { return !toast().empty(); }, 10)) << "a failed option list is told";
    settle();
    auto& menu = *screen->jpullDownListMenu();
    ASSERT_EQ(menu.menuDataArray().size(), 3u);
    // Without the option lists each menu falls back to its single header entry. Picking that entry
    // must act as no filter, which for the type is -1, and the course list itself loads as usual.
    for (const auto& options : menu.menuDataArray()) EXPECT_EQ(options.size(), 1u) << "only the header entry";
    pick(*screen, 2, "类型");
    settle();
    EXPECT_EQ(lastQuery()["sketchType"], -1);
    ASSERT_EQ(screen->dataSource().size(), 20u);

    // Armed only now that page 1 is in, so the single failure falls on page 2.
    server_->setFault("course/adminAll", fault);
    screen->courseListTB()->footerBeginRefreshing();
    settle();
    EXPECT_EQ(screen->dataSource().size(), 20u) << "a failed page keeps the rows";
    // pageNo moves on only with a page that arrived: it is 1, the request for page 2 fails and it
    // stays 1, then the next pull asks for page 2 again and it becomes 2.
    EXPECT_EQ(screen->pageNo(), 1) << "the page that never came is still to come";
    screen->courseListTB()->footerBeginRefreshing();
    settle();
    EXPECT_EQ(lastQuery()["pageNo"], 2) << "the failed page is asked again, not skipped";
    EXPECT_GT(screen->dataSource().size(), 20u) << "its rows arrive";
    EXPECT_EQ(screen->pageNo(), 2);
}

TEST_P(ReplayBrowser, StudentsAreRefusedTheStaffSearch) {
    ASSERT_TRUE(signIn("13800000004"));
    auto screen = show(AllCoursePlayBackViewControllerPhone::create());
    settle();
    EXPECT_TRUE(screen->dataSource().empty());
    // The request does go out and the refusal comes from the server's return code; the screen is
    // left with no rows.
    EXPECT_FALSE(server_->requestsTo("course/adminAll").empty());
    EXPECT_NE(server_->requestsTo("course/adminAll").back().rtnCode, "0000000");
}

TEST_P(ReplayBrowser, TabletListsFormRoundedBlocksAndOpenTheDetailInThePane) {
    // The device kind and the window size are set before the screen is created, since the frames
    // expected below are worked out from a width of 1024.
    usePad();
    window_->setFrame(ui::Rect(0, 0, 1024, 768));
    ASSERT_TRUE(signIn("13800000003"));
    auto screen = show(AllCoursePlayBackViewControllerPad::create());
    settle();
    auto left = screen->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(left);
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Button>(left->customView())) << "no back item on the tablet";
    // 1024 less 360 leaves a detail column of 664; a margin of 30 on either side makes the menu
    // 604 wide.
    EXPECT_EQ(screen->jpullDownListMenu()->frame(), ui::Rect(30, 30, 1024 - 360 - 60, 40)) << "the detail column less its margins";
    ASSERT_TRUE(screen->topLineView());
    EXPECT_EQ(screen->topLineView()->frame().size.height, 1);
    auto& list = *screen->courseListTB();
    // Unlike the phone, the tablet keeps all packages as rows of one section, so here the row
    // number picks the package.
    EXPECT_EQ(list.numberOfSections(), 1);
    EXPECT_EQ(list.numberOfRowsInSection(0), 20);
    EXPECT_EQ(list.layer()->cornerRadius(), 5);
    EXPECT_EQ(list.frame().origin, ui::Point(30, 90));
    shot("replay-pad");

    screen->searchAction();
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->leftBarButtonItem()->customView()));
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->rightBarButtonItem()->customView()));
    pf::testing::typeText("力学专题突破");
    pf::testing::pressReturn();
    settle();
    ASSERT_EQ(screen->searchSource().size(), 3u);
    auto& search = *screen->searchlistTb();
    // The cells are fetched after a layout pass, so that they are the ones built for the new
    // results.
    search.layoutIfNeeded();
    std::vector<std::tuple<bool, bool, bool>> flags;
    for (long row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<AllCoursePlayBackTableViewCellPad>(search.cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        flags.emplace_back(cell->hasLine(), cell->hasUpCornerRadius(), cell->hasDownCornerRadius());
        // The row height must equal what the measuring cell works out for the same package, or the
        // content would not fit its row.
        EXPECT_DOUBLE_EQ(search.rectForRowAtIndexPath({0, row}).size.height,
                         screen->staticCell()->getTotalHeightWithModel(screen->searchSource()[row]));
    }
    // Each entry reads line, upper corners, lower corners. The first row rounds the top, the last
    // rounds the bottom, and every row but the last draws a line, so three rows look like one
    // block.
    const std::vector<std::tuple<bool, bool, bool>> three = {{true, true, false}, {true, false, false}, {false, false, true}};
    EXPECT_EQ(flags, three);
    shot("replay-pad-search");

    screen->searchViewSearchTextChangedAndToSearch("七年级数学同步提高");
    settle();
    ASSERT_EQ(screen->searchSource().size(), 1u);
    search.layoutIfNeeded();
    auto only = std::dynamic_pointer_cast<AllCoursePlayBackTableViewCellPad>(search.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(only);
    // A single result is first and last at once: both pairs of corners are rounded and no line is
    // drawn.
    EXPECT_FALSE(only->hasLine());
    EXPECT_TRUE(only->hasUpCornerRadius());
    EXPECT_TRUE(only->hasDownCornerRadius());

    screen->tableViewDidSelectRowAtIndexPath(search, {0, 0});
    settle();
    auto detail = std::dynamic_pointer_cast<SketchDetailViewControllerForPad>(nav_->topViewController());
    ASSERT_TRUE(detail) << "the tablet detail, pushed on the pane's stack";
    EXPECT_EQ(detail->sketchId(), "SK1001");
    EXPECT_EQ(detail->enteryType(), 1);
}

// Supplies the reply forms to the tests above; a new TEST_P on this fixture is run in each of them
// without further registration.
KVR_IN_EVERY_REPLY_FORM(ReplayBrowser);

}  // namespace
}  // namespace kvr::testing
