// The homework list against the loopback sandbox's sample homework, on the virtual clock:
// the filter headers by role, filters sent as the service reads them, the empty state, a
// failed reload that keeps the rows, the refresh notifications, the row's words by role,
// and gallery pictures at phone and pad sizes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Base/Routing/BaseRoute.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/Overlays/RVUIViewHelper.h"
#include "Base/Routing/RouteHelper.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Model/NameValueModel.h"
#include "BaseDatas/NetworkFixture.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "HomeWork/BaseHomeWorkViewController.h"
#include "HomeWork/Detail/HomeworkDetailViewController.h"
#include "HomeWork/HomeworkTableCell.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Menus/CustomIconAndTitleButton.h"
#include "PublicUIClass/Menus/JPullDownListMenu.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVDatas/Model/HomeWorkModel.h"
#include "TAVDatas/Model/HomeWorkParam.h"

namespace kvr {
namespace {

// Checks the homework list by comparing the rows on screen with the fields of the requests behind
// them. HomeworkPushRoute lets HomeworkList open the screen by name from the home screen; filters
// are then picked through the bar's own callback, and the newest request shows what was sent.
// HomeworkListPaging pushes the screen directly and answers from a handler in the test, which
// fixes the size of each page. Sign-in comes before the screen is opened, because headers, titles
// and state words follow the role. Rows are read only after the requests have settled.
class HomeworkPushRoute : public BaseRoute {
public:
    using BaseRoute::BaseRoute;
    void navigationToViewControllerAction() override {
        // The caller is the screen that set off the route. Without one, or outside a navigation
        // stack, nothing is pushed and openList() returns null.
        auto caller = selfViewController();
        if (caller && caller->navigationController())
            caller->navigationController()->pushViewControllerAnimated(BaseHomeWorkViewController::create(), false);
    }
};

class HomeworkWindowDelegate : public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::Window> window() const override { return window_; }
};

class HomeworkList : public testing::SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        // A fatal failure in the base SetUp does not stop this function by itself. TearDown still
        // runs after the early return, hence its null check on the window.
        if (HasFatalFailure()) return;
        BaseRoute::load();
        // Registered after the load, so that this route is the one found for the name, and removed
        // again in TearDown because the registry is shared by all tests.
        BaseRoute::registerRouteClass("BaseHomeWorkViewController",
                                      [](const RouteParameters& p) -> std::unique_ptr<BaseRoute> {
                                          return std::make_unique<HomeworkPushRoute>(p);
                                      });
        useDevice(false);
    }
    void TearDown() override {
        if (window) window->setRootViewController(nullptr);
        // With the screens gone, ten seconds of virtual time let delayed work run out while the
        // route and the server are still there.
        pf::testing::runFor(10);
        BaseRoute::unregisterRouteClass("BaseHomeWorkViewController");
        SandboxClientFixture::TearDown();
        ui::Application::shared().setDelegate(nullptr);
        ui::Application::shared().reset();
        pf::Device::resetOverrides();
    }
    // Builds a new window, delegate and stack and drops the previous ones, so a test may call it
    // again to change the device. A screen opened before the call belongs to the old stack; the
    // list has to be opened afterwards.
    void useDevice(bool pad) {
        ui::Application::shared().reset();
        if (pad) {
            ui::Screen::mainScreen().configureAsPad();
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
            pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        }
        window = ui::Window::create();
        window->makeKeyAndVisible();
        delegate = std::make_shared<HomeworkWindowDelegate>();
        delegate->window_ = window;
        ui::Application::shared().setDelegate(delegate);
        home = BaseViewController::create();
        nav = BaseNavigationController::initWithRootViewController(home);
        window->setRootViewController(nav);
        // Gives the home screen time to appear before a list is pushed onto it.
        pf::testing::runFor(1);
    }
    // Opens the list as the user centre does and waits for its first replies.
    std::shared_ptr<BaseHomeWorkViewController> openList() {
        // The home screen acts as the caller, and through it the route finds the navigation stack.
        RouteHelper::navigationToVCWithSelfTargetName(home, "BaseHomeWorkViewController");
        pf::testing::runFor(1);
        // The cast gives null when something else is on top, so tests assert the result before
        // using it.
        auto screen = std::dynamic_pointer_cast<BaseHomeWorkViewController>(nav->topViewController());
        if (screen) settle();
        return screen;
    }
    // First waits until no request is under way, then for a full 0.3 because the condition is
    // never true, so that received replies can reach the screen. The last step moves the virtual
    // clock on for animations.
    void settle() {
        pf::testing::runUntil([this] { return server_->requestsInFlight() == 0; }, 20);
        pf::testing::runUntil([] { return false; }, 0.3);
        pf::testing::runFor(0.5);
    }
    // Keeps the order of the rows. An item without an id gives an empty string, so the length
    // still equals the number of rows.
    static std::vector<std::string> shownIds(const BaseHomeWorkViewController& screen) {
        std::vector<std::string> ids;
        for (const auto& h : screen.dataSource()) ids.push_back(h->homeworkId().value_or(""));
        return ids;
    }
    // Picks the option of the given name under a header, as the bar reports a pick.
    static bool pick(BaseHomeWorkViewController& screen, std::int64_t header, const std::string& name) {
        // The header is the position in the bar as shown, and its meaning follows the role:
        // position 0 is the subject for a student but the grade for a teacher.
        auto& bar = *screen.jpullDownListMenu();
        // The negative check comes first, since -1 turned into an unsigned index would be huge.
        // False tells the caller that nothing was picked, so a test does not go on to compare old
        // rows.
        if (header < 0 || header >= static_cast<std::int64_t>(bar.menuDataArray().size())) return false;
        for (const auto& option : bar.menuDataArray()[static_cast<std::size_t>(header)])
            if (option.name == name) {
                // Calls the block the bar itself would call, so the screen takes the same path as
                // after a tap, without the menu having to open.
                bar.handleSelectDataBlock()(option, header);
                return true;
            }
        return false;
    }
    static bool promptShown(BaseHomeWorkViewController& screen) {
        // The prompt is found by its tag inside the table; null means that none is shown.
        return screen.mainTableView()->viewWithTag(RVUIViewHelper::kPromptViewTag) != nullptr;
    }
    // Gives the fields of the newest list request, or a null value if there was none. Reading a
    // field from a null value throws, so a request must have been made first.
    nlohmann::json lastListFields() const {
        auto calls = server_->requestsTo("homework/list");
        return calls.empty() ? nlohmann::json() : nlohmann::json::parse(calls.back().fieldsJson);
    }

    // A fixed starting time, so that whatever depends on the clock comes out the same on each run.
    pf::testing::VirtualClockScope clock{1797386400.0};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HomeworkWindowDelegate> delegate;
    std::shared_ptr<BaseViewController> home;
    std::shared_ptr<BaseNavigationController> nav;
};

TEST(HomeworkRow, StateWordsAndColoursByRole) {
    const ui::Color grey = ui::Color::rgb255(153, 153, 153), green = ui::Color::rgb255(76, 177, 36);
    struct Case {
        std::int64_t type;
        bool student;
        const char* text;
        ui::Color colour;
    };
    // Types 1 to 3 have their own words for a student and for the others. 0, 4 and -1 lie outside
    // and fall back to the plain grey text for both, so type 4 for a non-student reads 未提交 and not
    // 学生未提交. Green marks only work waiting to be checked.
    const Case cases[] = {
        {1, true, "未提交", grey},  {2, true, "已提交", grey},    {3, true, "已完成", grey},
        {1, false, "学生未提交", grey}, {2, false, "待批改", green}, {3, false, "已批改", grey},
        {0, true, "未提交", grey},  {4, false, "未提交", grey},   {-1, true, "未提交", grey},
    };
    for (const auto& c : cases) {
        const auto look = HomeworkTableCell::stateLook(c.type, c.student);
        EXPECT_EQ(look.text, c.text) << c.type << " " << c.student;
        EXPECT_EQ(look.colour, c.colour) << c.type << " " << c.student;
    }
}

TEST_F(HomeworkList, HeadersAndWhatEachSetsFollowTheRole) {
    using Field = BaseHomeWorkViewController::FilterField;
    struct Case {
        const char* account;
        std::vector<std::string> headers;
        std::vector<Field> fields;
        std::vector<std::string> states;
    };
    // The order counts: the position in the list is the type sent. 全部类型 stands at 0, so 未提交 is 1
    // and 已提交 is 2, as the later tests find in the requests.
    const std::vector<std::string> studentStates{"全部类型", "未提交", "已提交", "已完成"};
    const std::vector<std::string> otherStates{"全部类型", "学生未提交", "待批改", "已批改"};
    // Headers and fields run in parallel: the field at position i is what a pick under header i
    // sets. The assistant has all three, so there the state moves from position 1 to 2.
    const std::vector<Case> cases = {
        {"student01", {"科目", "类型"}, {Field::Subject, Field::State}, studentStates},
        {"parent01", {"科目", "类型"}, {Field::Subject, Field::State}, otherStates},
        {"teacher01", {"年级", "类型"}, {Field::Grade, Field::State}, otherStates},
        {"assistant01", {"年级", "科目", "类型"}, {Field::Grade, Field::Subject, Field::State}, otherStates},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(signIn(c.account));
        EXPECT_EQ(BaseHomeWorkViewController::headerTitlesForRole(), c.headers) << c.account;
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(BaseHomeWorkViewController::filterFieldAt(std::int64_t(i)), c.fields[i]) << c.account << i;
        // One past the last header and -1 both give None, so a position outside the bar sets no
        // filter.
        EXPECT_EQ(BaseHomeWorkViewController::filterFieldAt(std::int64_t(c.fields.size())), Field::None);
        EXPECT_EQ(BaseHomeWorkViewController::filterFieldAt(-1), Field::None);
        // The state list ends the assembly whatever else is given.
        auto lists = BaseHomeWorkViewController::menuListParametricAssemblyWithGrades(
            BaseHomeWorkViewController::NameValueList{}, BaseHomeWorkViewController::NameValueList{});
        // An empty list still gets its entry for all, so grades and subjects each have a menu with
        // one option.
        ASSERT_EQ(lists.size(), 3u);
        EXPECT_EQ(lists[0][0].name, "全部年级");
        EXPECT_EQ(lists[1][0].name, "全部科目");
        std::vector<std::string> states;
        for (const auto& o : lists[2]) states.push_back(o.name);
        EXPECT_EQ(states, c.states) << c.account;
        // Absent lists are left out altogether, unlike empty ones, and only the states remain: one
        // menu where the empty lists gave three.
        EXPECT_EQ(BaseHomeWorkViewController::menuListParametricAssemblyWithGrades(std::nullopt, std::nullopt).size(),
                  1u);
    }
}

TEST_F(HomeworkList, StudentFiltersByStateAndSubjectAndOpensADetail) {
    ASSERT_TRUE(signIn("student01"));
    auto screen = openList();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "我的作业");
    EXPECT_FALSE(screen->jpullDownListMenu()->isHidden());
    // All three sample homeworks, far fewer than the page size of 20, so this first page is also
    // the last.
    EXPECT_EQ(shownIds(*screen).size(), 3u);
    EXPECT_FALSE(promptShown(*screen));
    // A short page: paging stopped and the next request would still ask for page 1.
    EXPECT_EQ(screen->param()->pageNo(), 1);
    auto fields = lastListFields();
    // The fallback values differ from the expected ones, so a field missing from the request fails
    // as surely as a wrong one.
    EXPECT_EQ(fields.value("pageSize", 0), 20);
    EXPECT_EQ(fields.value("subjectId", ""), "0");
    EXPECT_EQ(fields.value("gradeId", ""), "0");

    // The subjects of the option reply come after "全部科目".
    const auto& menus = screen->jpullDownListMenu()->menuDataArray();
    ASSERT_EQ(menus.size(), 2u);
    // More than one option shows that the reply with the subjects has arrived; the entry for all
    // would be there without it.
    ASSERT_GT(menus[0].size(), 1u);
    EXPECT_EQ(menus[0][0].name, "全部科目");

    // Position 1 is the state for a student, and 已提交 stands second after the entry for all, hence
    // the 2 expected in the request.
    ASSERT_TRUE(pick(*screen, 1, "已提交"));
    settle();
    fields = lastListFields();
    EXPECT_EQ(fields.value("homeworkType", -1), 2);
    // A new filter starts again at the first page, because the old page number counted through a
    // different list.
    EXPECT_EQ(fields.value("pageNo", 0), 1);
    EXPECT_EQ(fields.value("gradeId", ""), "0");
    EXPECT_EQ(shownIds(*screen), (std::vector<std::string>{"HW1002"}));

    // Chooses the subject entry that is already in force. It still sends a request, and the state
    // picked earlier must go with it.
    ASSERT_TRUE(pick(*screen, 0, "全部科目"));
    settle();
    EXPECT_EQ(lastListFields().value("subjectId", ""), "0");
    EXPECT_EQ(lastListFields().value("homeworkType", -1), 2);

    // The row reads in the student's words, with the teacher's name.
    auto& table = *screen->mainTableView();
    // Cells are made during layout, so without this call row 0 might not exist yet.
    table.layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<HomeworkTableCell>(
        table.cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->statusLabel()->text(), "已提交");
    // Only the three spaces and the name are searched for; the date in front of them is left open.
    EXPECT_NE(row->dateLabel()->text().find("   王建国"), std::string::npos);
    EXPECT_NE(row->titleLabel()->text().find("   课后练习：去括号与去分母"), std::string::npos);

    // The row pushes the detail of its homework.
    screen->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::indexPathForRowInSection(0, 0));
    // Gives the push time to finish, so that the detail is the top screen.
    pf::testing::runFor(1);
    auto detail = std::dynamic_pointer_cast<HomeworkDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    // The filter left HW1002 as the only row, so row 0 must open that one.
    EXPECT_EQ(detail->homeworkId(), "HW1002");
    // The detail sends its own request; letting it finish keeps it from running into TearDown.
    settle();
}

TEST_F(HomeworkList, EmptyListShowsThePromptAndAFailedReloadKeepsTheRows) {
    ASSERT_TRUE(signIn("teacher01"));
    auto screen = openList();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "作业检查");
    ASSERT_EQ(shownIds(*screen).size(), 3u);

    // A refused reload leaves the rows and shows no message.
    server_->setFault("homework/list", {0, 500});
    // The notice names a homework that is not in the list, and it is enough to start a reload,
    // which the fault then refuses.
    pf::NotificationCenter::defaultCenter().postNotificationName("cn.brelo.kvr.HomeworkAnswerUploadSuc",
                                                                 std::string("HW9999"));
    settle();
    EXPECT_EQ(shownIds(*screen).size(), 3u);
    EXPECT_FALSE(promptShown(*screen));
    // Lifted here, as the picks below need real replies.
    server_->clearFaults();

    // A grade with no homework: the prompt over an empty list, the bar still shown.
    const auto& grades = screen->jpullDownListMenu()->menuDataArray()[0];
    std::string otherGrade;
    // Leaves out the entry for all and the grade the sample homework belongs to, and keeps the
    // last option that remains. The name is taken from the menu, so the test does not fix which
    // other grades exist.
    for (const auto& o : grades)
        if (o.name != "全部年级" && o.name != "七年级") otherGrade = o.name;
    // Stops when the menu offers no other grade, as the rest would then test nothing.
    ASSERT_FALSE(otherGrade.empty());
    ASSERT_TRUE(pick(*screen, 0, otherGrade));
    settle();
    EXPECT_TRUE(shownIds(*screen).empty());
    EXPECT_TRUE(promptShown(*screen));
    // The bar has to stay with an empty list, or there would be no way back to another filter.
    EXPECT_FALSE(screen->jpullDownListMenu()->isHidden());

    // Going back to all grades brings the rows in again and takes the prompt away.
    ASSERT_TRUE(pick(*screen, 0, "全部年级"));
    settle();
    EXPECT_EQ(shownIds(*screen).size(), 3u);
    EXPECT_FALSE(promptShown(*screen));
}

TEST_F(HomeworkList, StateChangeNoticeClearsTheBadgeOnlyWhenTrue) {
    ASSERT_TRUE(signIn("student01"));
    auto screen = openList();
    ASSERT_TRUE(screen);
    // A filter is set first, so that the request after the notice can show that it was kept.
    ASSERT_TRUE(pick(*screen, 1, "未提交"));
    settle();
    // The badge is switched on beforehand; otherwise finding it off at the end would prove
    // nothing.
    ASSERT_TRUE(KeyValueService::saveWithKeyBoolVal("homeworkRedPoint", true));
    const auto before = server_->requestsTo("homework/list").size();

    auto& center = pf::NotificationCenter::defaultCenter();
    // The notice carries a bool. With false there is neither a request nor a change to the badge.
    center.postNotificationName("cn.brelo.kvr.ReceiveHomewrokStateChangeByGTMessage", false);
    settle();
    EXPECT_EQ(server_->requestsTo("homework/list").size(), before);
    EXPECT_TRUE(KeyValueService::getBoolWithKey("homeworkRedPoint"));

    center.postNotificationName("cn.brelo.kvr.ReceiveHomewrokStateChangeByGTMessage", true);
    settle();
    // Exactly one request more than before, which also confirms that the false notice did not
    // start a late one.
    EXPECT_EQ(server_->requestsTo("homework/list").size(), before + 1);
    EXPECT_FALSE(KeyValueService::getBoolWithKey("homeworkRedPoint"));
    // Page 1 again, with the filter kept.
    EXPECT_EQ(lastListFields().value("pageNo", 0), 1);
    EXPECT_EQ(lastListFields().value("homeworkType", -1), 1);
    EXPECT_EQ(shownIds(*screen), (std::vector<std::string>{"HW1003"}));
}

// The tablet's filter bar is pinned to the list's width after it is made: its white row and
// its headers reach the list's right edge.
TEST_F(HomeworkList, ThePadsFilterBarSpansTheListUnderIt) {
    // Takes the place of the phone window made in SetUp, so it has to come before the list is
    // opened.
    useDevice(true);
    ASSERT_TRUE(signIn("teacher01"));
    auto screen = openList();
    ASSERT_TRUE(screen);
    // Frames are only valid after a layout pass, and the comparison below is exact.
    screen->view()->layoutIfNeeded();
    auto& bar = *screen->jpullDownListMenu();
    auto& table = *screen->mainTableView();
    // The list and the bar's row are both converted to the screen's own view, since frames from
    // different parents cannot be compared directly.
    const ui::Rect list = table.convertRectToView(table.bounds(), screen->view().get());
    ASSERT_FALSE(bar.isHidden());
    // Checked before back(), which must not be called on an empty array.
    ASSERT_FALSE(bar.buttonMenuArray().empty());
    const ui::Rect row = bar.headerRowView()->convertRectToView(bar.headerRowView()->bounds(), screen->view().get());
    EXPECT_EQ(row.minX(), list.minX());
    EXPECT_EQ(row.maxX(), list.maxX());
    // The white row could reach the edge while the headers stop short of it, so the last header is
    // measured as well.
    auto& last = *bar.buttonMenuArray().back();
    EXPECT_EQ(last.convertRectToView(last.bounds(), screen->view().get()).maxX(), list.maxX());
}

TEST_F(HomeworkList, GalleryOnPhoneAndPad) {
    const std::string folder = pf::testing::outputDirectory() + "/gallery-homework";
    // Makes missing parent folders too and accepts a folder left by an earlier run.
    std::filesystem::create_directories(folder);
    struct Shot {
        bool pad;
        const char* account;
        const char* name;
    };
    for (const Shot& shot : {Shot{false, "student01", "list-student-phone"}, Shot{true, "teacher01", "list-teacher-pad"},
                             Shot{false, "parent01", "list-empty-phone"}}) {
        // A new window for each picture, since the device changes between them.
        useDevice(shot.pad);
        ASSERT_TRUE(signIn(shot.account));
        auto screen = openList();
        ASSERT_TRUE(screen);
        pf::testing::runFor(1);
        EXPECT_TRUE(ui::render(window, folder + "/" + shot.name + ".png", 1));
        // Takes the list off the stack before the next round replaces the window and signs in
        // another account.
        nav->popToRootViewControllerAnimated(false);
        pf::testing::runFor(1);
    }
}

// --- Paging by what the server sent, from a scripted app server ---

class HomeworkListPaging : public testing::NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        signIn("40001", 4);
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        window = ui::Window::create();
        window->makeKeyAndVisible();
        delegate = std::make_shared<HomeworkWindowDelegate>();
        delegate->window_ = window;
        ui::Application::shared().setDelegate(delegate);
        // The root needs no member of its own, because this fixture pushes the list itself and
        // opens nothing by route.
        nav = BaseNavigationController::initWithRootViewController(BaseViewController::create());
        window->setRootViewController(nav);
        pf::testing::runFor(1);
    }
    void TearDown() override {
        // The null check covers a SetUp that was skipped or failed before the window was made.
        if (window) window->setRootViewController(nullptr);
        pf::testing::runFor(3);
        ui::Application::shared().setDelegate(nullptr);
        ui::Application::shared().reset();
        pf::Device::resetOverrides();
        NetworkFixture::TearDown();
    }
    // The number is the total of list requests since the test began, so the second page is waited
    // for with 2. It counts requests and not replies; the extra 1.5 leaves time for the answer and
    // for any request that should not have been sent.
    void waitForPages(std::size_t asked) {
        pf::testing::runUntil([&] { return seenAt("homework/list").size() >= asked; }, 20);
        pf::testing::runFor(1.5);
    }
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HomeworkWindowDelegate> delegate;
    std::shared_ptr<BaseNavigationController> nav;
};

// A page of 20 of which one item has no homework id is still a full page: the list pages on.
TEST_F(HomeworkListPaging, AFullPageCountsWhatTheServerSent) {
    // The screen asks for its filter options too. Empty lists answer that request without adding
    // anything to the test.
    answer("baseData/getCommonGradeAndSubject", {{"grades", nlohmann::json::array()}, {"subjects", nlohmann::json::array()}});
    route("homework/list", [](const testing::SeenRequest& request) {
        const auto& fields = request.fields;
        // A page number that is missing or not a number becomes 0 and gets the short page, so only
        // a proper request for page 1 yields 20 items.
        const int page = fields.is_object() && fields.contains("pageNo") && fields["pageNo"].is_number()
                             ? fields["pageNo"].get<int>()
                             : 0;
        nlohmann::json items = nlohmann::json::array();
        // 20 items fill a page; 3 make a short one that ends the list.
        const int count = page == 1 ? 20 : 3;
        for (int i = 0; i < count; ++i) {
            nlohmann::json item = {{"title", "作业" + std::to_string(page) + "-" + std::to_string(i)}, {"homeworkType", 1}};
            // The server's fifth item of the first page is one the client cannot read.
            if (!(page == 1 && i == 4)) item["homeworkId"] = "H" + std::to_string(page) + "-" + std::to_string(i);
            items.push_back(item);
        }
        return testing::Reply{200, testing::replyJson("0000000", {{"items", items}})};
    });
    auto screen = BaseHomeWorkViewController::create();
    nav->pushViewControllerAnimated(screen, false);
    waitForPages(1);
    pf::testing::runUntil([&] { return !screen->dataSource().empty(); }, 20);
    // 20 items were sent and the one without an id was dropped, which leaves 19 rows.
    ASSERT_EQ(screen->dataSource().size(), 19u);
    // The page moves on because 20 items came in. Judged by the 19 rows kept, the page would look
    // short and paging would stop at 1.
    EXPECT_EQ(screen->param()->pageNo(), 2);
    screen->requestHomework();
    waitForPages(2);
    const auto asked = seenAt("homework/list");
    // Exactly two: loading the first page does not ask for the next by itself.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].fields["pageNo"], 2);
    // The reply is read off the main thread: wait for what it made of it.
    pf::testing::runUntil([&] { return screen->dataSource().size() > 19; }, 20);
    // 19 rows from the first page and 3 from the second are 22, so the new page is added and does
    // not replace the old rows.
    EXPECT_EQ(screen->dataSource().size(), 22u);
    // The second page held 3 of a possible 20, so the number stays at 2.
    EXPECT_EQ(screen->param()->pageNo(), 2);
}

}  // namespace
}  // namespace kvr
