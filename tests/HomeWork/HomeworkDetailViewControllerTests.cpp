// The homework detail against the sandbox's sample homework: the layout by role and
// state, the button's screens opened by route, the refresh on an upload notice (also of
// another homework) with the layout changing with the state, a refused reload, the
// scroll content, galleries; and hostile replies from a scripted server.

#include <gtest/gtest.h>

#include "Base/Routing/BaseRoute.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/NetworkFixture.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "HomeWork/Check/HomeWorkCheckViewController.h"
#include "HomeWork/Detail/HomeworkAnswerListView.h"
#include "HomeWork/Detail/HomeworkDetailViewController.h"
#include "KVRImageBrowsing/ImageBrowsingView.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"
#include "TAVDatas/Model/AnswerImageModel.h"
#include "TAVDatas/Model/AnswerItemModel.h"
#include "TAVDatas/Model/HomeWorkDetailModel.h"
#include "TAVDatas/Model/UploadAnswerParam.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"

namespace kvr {
namespace {

using nlohmann::json;
using testing::replyJson;

// Runs the homework detail screen in a phone or pad window on a virtual clock, and checks its
// views as well as the routes it asks to open. DetailStage sets up the process-wide application,
// screen and device and puts them back; both fixtures hold one. HomeworkDetail talks to the
// sandbox's sample data, while HomeworkDetailHostile gives the screen a reply composed by the
// test. Opened routes collect in one shared list, which has to be emptied between tests. A test
// signs in, pushes a detail by id, waits for the reply to be handled and only then reads the
// views.
struct DetailRouted {
    std::string target;
    RouteParameters parameters;
};
// Returned by reference to a function-local static, so the recording routes and the tests work on
// the same vector. It outlives a single test, which is why the fixtures clear it.
std::vector<DetailRouted>& detailRoutes() {
    static std::vector<DetailRouted> routes;
    return routes;
}

// The composition and checking screens are opened by route: recorded here, without the
// opening screen, so that a detail screen never outlives its test (a living one would
// answer a later test's submission notice).
class DetailRecordingRoute : public BaseRoute {
public:
    using BaseRoute::BaseRoute;
    void navigationToViewControllerAction() override {
        // Works on a copy, so the route's own parameters stay whole. The target name is kept in
        // its own field, and erasing the key does nothing if it is absent.
        RouteParameters recorded = parameters();
        recorded.erase("target");
        detailRoutes().push_back({navigationViewControllerName(), std::move(recorded)});
    }
};

// The teacher's red strokes somewhere in a picture.
bool hwDetailHasRed(const ui::Image& image) {
    // Looks at every second pixel both ways, a quarter of the picture. A mark has to be at least
    // two pixels across to be sure of being met.
    for (int y = 0; y < image.pixelHeight(); y += 2)
        for (int x = 0; x < image.pixelWidth(); x += 2) {
            const ui::Color c = image.colorAtPixel(x, y);
            // Pure red (1, 0, 0) passes; white fails on green and blue although its red is full,
            // so paper does not count as a stroke.
            if (c.r > 0.8 && c.g < 0.35 && c.b < 0.35) return true;
        }
    return false;
}

// The sample answers' band of blue ink somewhere in a picture.
bool hwtestIsInk(const ui::Image& image) {
    for (int y = 0; y < image.pixelHeight(); y += 2)
        for (int x = 0; x < image.pixelWidth(); x += 2) {
            const ui::Color c = image.colorAtPixel(x, y);
            // A dark blue such as (0.1, 0.2, 0.6) passes. White fails on red and black fails on
            // blue, so neither paper nor dark print counts.
            if (c.b > 0.45 && c.r < 0.2 && c.g < 0.35) return true;
        }
    return false;
}

// The application asks its delegate for the window, so this one only holds the stage's window and
// hands it back.
class DetailWindowDelegate : public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::Window> window() const override { return window_; }
};

// A window with a navigation stack on the phone or the pad.
struct DetailStage {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<DetailWindowDelegate> delegate;
    std::shared_ptr<BaseViewController> home;
    std::shared_ptr<BaseNavigationController> nav;

    // Starts from a reset application and builds a new window, delegate and stack. It can run
    // again in the same test after end(), which is how the gallery moves from phone to pad.
    void use(bool pad) {
        ui::Application::shared().reset();
        if (pad) {
            ui::Screen::mainScreen().configureAsPad();
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
            // The exact frames in the phone tests rest on this size: a width of 375 less 30 on
            // both sides leaves the 315 of the bottom button.
            ui::Screen::mainScreen().setBounds({0, 0, 375, 667});
            pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        }
        window = ui::Window::create();
        window->makeKeyAndVisible();
        delegate = std::make_shared<DetailWindowDelegate>();
        // The window goes in before the delegate is installed, so the application never sees a
        // delegate without one.
        delegate->window_ = window;
        ui::Application::shared().setDelegate(delegate);
        home = BaseViewController::create();
        nav = BaseNavigationController::initWithRootViewController(home);
        window->setRootViewController(nav);
        // Lets the root screen finish appearing before a test pushes onto it.
        pf::testing::runFor(1);
    }
    // Takes the screens off first and lets pending timers and animations run out while the
    // application still has its delegate. The null check matters when SetUp stopped before use()
    // ran.
    void end() {
        if (window) window->setRootViewController(nullptr);
        pf::testing::runFor(3);
        ui::Application::shared().setDelegate(nullptr);
        ui::Application::shared().reset();
        // Screen and device settings belong to the whole process. Left on the pad, they would
        // change the layout in the next test.
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
    }
    // The id is set before the push, so it is in place by the time the screen loads and asks for
    // its homework. Without animation the detail is on top at once.
    std::shared_ptr<HomeworkDetailViewController> push(const std::string& homeworkId) {
        auto detail = HomeworkDetailViewController::create();
        detail->setHomeworkId(homeworkId);
        nav->pushViewControllerAnimated(detail, false);
        return detail;
    }
};

// While a test runs, both screens the detail can open are replaced by recording routes, so a tap
// leaves an entry in the list and pushes nothing.
class HomeworkDetail : public testing::SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // looked for here before the server is used.
        if (HasFatalFailure()) return;
        detailRoutes().clear();
        // The recorders are registered after the load, so that for these two names they are the
        // ones a route finds.
        BaseRoute::load();
        for (const char* name : {HomeworkDetailViewController::kUploadAnswerScreen, HomeworkDetailViewController::kCheckScreen})
            BaseRoute::registerRouteClass(name, [](const RouteParameters& p) -> std::unique_ptr<BaseRoute> {
                return std::make_unique<DetailRecordingRoute>(p);
            });
        stage.use(false);
    }
    // The recorded parameters go first, as they can hold on to answer models. The stage ends while
    // the recorders are still registered, so a late tap or timer cannot open a real screen. The
    // base fixture with its server goes last.
    void TearDown() override {
        detailRoutes().clear();
        stage.end();
        pf::testing::runFor(1);
        BaseRoute::unregisterRouteClass(HomeworkDetailViewController::kUploadAnswerScreen);
        BaseRoute::unregisterRouteClass(HomeworkDetailViewController::kCheckScreen);
        SandboxClientFixture::TearDown();
    }
    void settle() {
        // Waits until the server has nothing under way. The result is ignored, so a timeout shows
        // up in the expectations that follow.
        pf::testing::runUntil([this] { return server_->requestsInFlight() == 0; }, 20);
        // A condition that is never true makes this wait last its full 0.3, which leaves time for
        // a reply already sent to be read and passed to the main thread. The last step then runs
        // animations on the virtual clock.
        pf::testing::runUntil([] { return false; }, 0.3);
        pf::testing::runFor(0.6);
    }
    std::shared_ptr<HomeworkDetailViewController> open(const std::string& id) {
        auto detail = stage.push(id);
        settle();
        return detail;
    }
    // Counts the detail requests since the server started, so a test takes the number before an
    // action and compares afterwards.
    std::size_t detailRequests() const { return server_->requestsTo("homework/detail").size(); }

    // Declared before the stage, so the clock is made first and destroyed after the stage's
    // windows and screens. The fixed start gives the same time on each run.
    pf::testing::VirtualClockScope clock{1797386400.0};
    DetailStage stage;
};

// One table holds role against homework state. HW1003 has no answer yet, HW1002 has two waiting
// for marks and HW1001 has two marked ones.
TEST_F(HomeworkDetail, LayoutByRoleAndState) {
    struct Case {
        const char* account;
        const char* homework;
        bool answers;         // the scroll view with the answer list
        const char* button;   // "" for none
        bool enabled;
        const char* answerTitle;
        std::size_t rows;
    };
    // The student without an answer is the only case with no scroll view. The teacher keeps a
    // disabled button while there is nothing to check and loses it once the marks are given; the
    // parent has no button in either state.
    const Case cases[] = {
        {"student01", "HW1003", false, "上传答案", true, "", 0},
        {"student01", "HW1002", true, "", false, "我的答案", 2},
        {"student01", "HW1001", true, "", false, "我的答案", 2},
        {"teacher01", "HW1003", true, "批改作业", false, "学生还未提交答案", 0},
        {"teacher01", "HW1002", true, "批改作业", true, "学生的答案", 2},
        {"teacher01", "HW1001", true, "", false, "学生的答案", 2},
        {"parent01", "HW1002", true, "", false, "学生的答案", 2},
        {"parent01", "HW1003", true, "", false, "学生还未提交答案", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " " + c.homework);
        // Signing in comes before opening, because title, button and list depend on the role of
        // the account in force.
        ASSERT_TRUE(signIn(c.account));
        auto detail = open(c.homework);
        ASSERT_TRUE(detail->detailModel());
        EXPECT_EQ(detail->title(), "作业详情");
        EXPECT_EQ(detail->picListData().size(), 2u);
        ASSERT_TRUE(detail->picListView());
        // The picture strip is 0.7 of the width high: 375 times 0.7 is 262.5.
        EXPECT_EQ(detail->picListView()->frame().size.height, 262.5);
        EXPECT_EQ(detail->picListView()->frame().size.width, 375);
        EXPECT_EQ(detail->picListView()->pageSizeLabel()->text(), "1/2");
        // The pointers are turned into bool so that one line covers both directions: present where
        // expected and absent where not.
        EXPECT_EQ(bool(detail->mainScrollView()), c.answers);
        EXPECT_EQ(bool(detail->answerListView()), c.answers);
        if (c.answers) {
            EXPECT_EQ(detail->answerListView()->titleLabel()->text(), c.answerTitle);
            EXPECT_EQ(detail->answerListView()->answerTableView()->numberOfRowsInSection(0), long(c.rows));
            // An empty list has no height constraint, so code that uses it has to check for null
            // first.
            EXPECT_EQ(bool(detail->answerListView()->tableHeightConstraint()), c.rows > 0);
        }
        // Compared as std::string, because comparing two const char pointers would compare
        // addresses.
        const bool hasButton = std::string(c.button) != "";
        // An assert and not an expectation, as the block below dereferences the button.
        ASSERT_EQ(bool(detail->confirmButton()), hasButton);
        if (hasButton) {
            EXPECT_EQ(detail->confirmButton()->titleForState(ui::ControlStateNormal), c.button);
            EXPECT_EQ(detail->confirmButton()->isEnabled(), c.enabled);
            EXPECT_FALSE(detail->uploadAnswerButtonView()->isHidden());
            // 30 + 315 + 30 fills the width of 375, and 10 + 40 + 10 gives the strip's height of
            // 60.
            EXPECT_EQ(detail->confirmButton()->frame(), (ui::Rect{30, 10, 315, 40}));
            EXPECT_EQ(detail->uploadAnswerButtonView()->frame().size.height, 60);
            // The strip is 60 high for both buttons, but only the checking button reports that
            // height. The upload button comes without a scroll view that would have to make room
            // for it.
            EXPECT_EQ(detail->bottomButtonViewHeight(), std::string(c.button) == "批改作业" ? 60 : 0);
        }
        // Removes the screen before the next account signs in, so details of earlier cases do not
        // pile up in the stack.
        stage.nav->popViewControllerAnimated(false);
        pf::testing::runFor(0.5);
    }
}

// The student's and the teacher's routes go into the same list, so the first is entry 0 and the
// second entry 1. One is set off by a tap and the other by calling the action directly.
TEST_F(HomeworkDetail, TheButtonOpensCompositionOrChecking) {
    ASSERT_TRUE(signIn("student01"));
    auto detail = open("HW1003");
    pf::testing::tap(detail->confirmButton());
    ASSERT_EQ(detailRoutes().size(), 1u);
    EXPECT_EQ(detailRoutes()[0].target, "UploadAnswerViewController");
    EXPECT_EQ(BaseRoute::stringValue(detailRoutes()[0].parameters, "homeworkId"), "HW1003");

    ASSERT_TRUE(signIn("teacher01"));
    auto check = open("HW1002");
    check->uploadClick();
    ASSERT_EQ(detailRoutes().size(), 2u);
    EXPECT_EQ(detailRoutes()[1].target, "HomeWorkCheckViewController");
    EXPECT_EQ(BaseRoute::stringValue(detailRoutes()[1].parameters, "homeworkId"), "HW1002");
    auto it = detailRoutes()[1].parameters.find("dataSource");
    ASSERT_NE(it, detailRoutes()[1].parameters.end());
    // The pointer form of any_cast gives null when the stored type differs, where the value form
    // would throw. The type must match exactly, so a change to AnswerList on the sending side
    // shows here.
    auto answers = std::any_cast<HomeworkAnswerListView::AnswerList>(&it->second);
    ASSERT_TRUE(answers);
    ASSERT_EQ(answers->size(), 2u);
    EXPECT_EQ((*answers)[0]->picDesc(), "第1-4题");
}

TEST_F(HomeworkDetail, AnUploadNoticeRefreshesAndTheLayoutFollowsTheState) {
    ASSERT_TRUE(signIn("student01"));
    auto detail = open("HW1003");
    ASSERT_TRUE(detail->confirmButton());
    // Taken after the first load has settled, so that only requests caused by the notice are
    // counted.
    const auto before = detailRequests();
    // The student hands an answer in elsewhere; the notice names another homework.
    auto param = UploadAnswerParam::create();
    param->setHomeworkId("HW1003");
    auto item = AnswerImageModel::create();
    // Text only: the sandbox takes only pictures the student stored on the file server.
    item->setPicDesc("第1题");
    param->setItems({item});
    // Set only by the success callback. FAIL() in the other callback leaves just that lambda, and
    // the test itself stops at the assert below because sent is still false.
    bool sent = false;
    TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->uploadAnswerToServerWithStartSuccessFailure(
        param, nullptr, [&](const std::string&) { sent = true; }, [](const std::string& m) { FAIL() << m; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return sent; }, 20));
    pf::NotificationCenter::defaultCenter().postNotificationName("cn.brelo.kvr.HomeworkAnswerUploadSuc",
                                                                 std::string("HW9999"));
    settle();
    // Exactly one more request: the upload and the notice together lead to a single reload,
    // although the notice carries HW9999 and the screen shows HW1003.
    EXPECT_EQ(detailRequests(), before + 1);
    // The reload turns the layout round: the upload button goes and the answer list appears, with
    // the one answer just handed in.
    EXPECT_FALSE(detail->confirmButton());
    ASSERT_TRUE(detail->answerListView());
    EXPECT_EQ(detail->answerListView()->answerTableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(detail->answerListView()->titleLabel()->text(), "我的答案");

    // A refused reload keeps the screen and says why.
    server_->setFault("homework/detail", {0, 500});
    // Asks again on the same screen, now with a fault set for the detail request alone.
    detail->refreshHomeworkDetail();
    settle();
    EXPECT_TRUE(detail->answerListView());
    // The pointer alone would stay set if the list had been taken off the screen; the superview
    // shows that it is still in place.
    EXPECT_TRUE(detail->answerListView()->superview());
    auto toast = ProgressHUD::HUDForView(stage.window);
    ASSERT_TRUE(toast);
    EXPECT_FALSE(toast->detailsLabelText().empty());
    server_->clearFaults();
}

TEST_F(HomeworkDetail, TheScrollContentHoldsPicturesAndEveryAnswer) {
    ASSERT_TRUE(signIn("student01"));
    auto detail = open("HW1001");
    auto list = detail->answerListView();
    ASSERT_TRUE(list && list->tableHeightConstraint());
    const ui::Float rows = list->getTableViewHeight();
    // Two answers have to come out higher than 2 times 90, so at least one row exceeds 90.
    EXPECT_GT(rows, 2 * 90);
    EXPECT_EQ(list->answerTableView()->frame().size.height, rows);
    // The list starts 15 below the picture strip: 262.5 + 15 is 277.5.
    EXPECT_EQ(list->frame().origin, (ui::Point{10, 262.5 + 15}));
    const ui::Rect content = detail->containerView()->frame();
    // The scrolled height is the container's lower edge plus a margin of 10. If it fell short, the
    // end of the last answer could not be scrolled into view.
    EXPECT_EQ(detail->mainScrollView()->contentSize().height, content.origin.y + content.size.height + 10);
    EXPECT_EQ(content.size.height, list->frame().origin.y + list->frame().size.height);
    // The marks: right, then half right; the rows show the teacher's annotated pictures.
    auto row = [&](long i) {
        // The cell is looked up anew on each call, since the table may have replaced it meanwhile.
        // A missing cell passes through the cast as null.
        return std::dynamic_pointer_cast<HomeworkAnswerCell>(
            list->answerTableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(i, 0)));
    };
    ASSERT_TRUE(row(0) && row(1));
    EXPECT_TRUE(row(0)->iconView()->image());
    EXPECT_TRUE(row(1)->iconView()->image());
    ASSERT_EQ(list->bigImgDataSource()->size(), 2u);
    // The large picture is the annotated one, known by its file name. Only part of the address is
    // compared, which leaves the server's host and port open.
    EXPECT_NE((*list->bigImgDataSource())[0]->orignalImgUrl()->find("HW1001-remark-1.jpg"), std::string::npos);
    // The rows' thumbnails arrive: the teacher's red marks show in the first.
    ASSERT_TRUE(pf::testing::runUntil(
        [&] {
            // The image is null until a thumbnail has arrived, and a picture without red does not
            // end the wait either.
            auto image = row(0) ? row(0)->imgView()->image() : nullptr;
            return image && hwDetailHasRed(*image);
        },
        20));
    ASSERT_TRUE(ui::render(stage.window, pf::testing::outputDirectory() + "/HomeWork_DetailChecked_phone.png"));
}

TEST_F(HomeworkDetail, GalleryOnPhoneAndPad) {
    ASSERT_TRUE(signIn("student01"));
    open("HW1003");
    pf::testing::runFor(1);
    ASSERT_TRUE(ui::render(stage.window, pf::testing::outputDirectory() + "/HomeWork_DetailUpload_phone.png"));
    // The phone stage is taken down completely before the pad is set up, so the second half starts
    // with its own window and stack.
    stage.end();
    stage.use(true);
    ASSERT_TRUE(signIn("teacher01"));
    auto detail = open("HW1002");
    // Both rows' thumbnails arrive, though the measuring row saw the same addresses.
    ASSERT_TRUE(pf::testing::runUntil(
        [&] {
            // Both rows must show ink in the same pass; one missing or blank picture sends the
            // wait round again.
            for (long i = 0; i < 2; ++i) {
                auto row = std::dynamic_pointer_cast<HomeworkAnswerCell>(
                    detail->answerListView()->answerTableView()->cellForRowAtIndexPath(
                        ui::IndexPath::indexPathForRowInSection(i, 0)));
                auto image = row ? row->imgView()->image() : nullptr;
                if (!image || !hwtestIsInk(*image)) return false;
            }
            return true;
        },
        5));
    ASSERT_TRUE(detail->picListView());
    EXPECT_EQ(detail->picListView()->frame().size.height, 340);
    EXPECT_EQ(detail->picListView()->frame().origin.x, 30);
    // On the pad the flag has no width, so the title moves to the left edge.
    EXPECT_EQ(detail->answerListView()->flagLabel()->frame().size.width, 0);
    EXPECT_EQ(detail->answerListView()->titleLabel()->frame().origin.x, 0);
    ASSERT_TRUE(detail->confirmButton());
    const ui::Rect button = detail->confirmButton()->frame();
    EXPECT_EQ(button.size.height, 48);
    // Compares the two centres and not an edge, so the button's width stays open. Half a point
    // allows for rounding.
    EXPECT_NEAR(button.origin.x + button.size.width / 2, detail->view()->bounds().size.width / 2, 0.5);
    EXPECT_EQ(detail->uploadAnswerButtonView()->backgroundColor(), ui::Color::whiteColor());
    ASSERT_TRUE(ui::render(stage.window, pf::testing::outputDirectory() + "/HomeWork_DetailCheck_pad.png"));
}

// --- Hostile replies, from a scripted app server ---

class HomeworkDetailHostile : public testing::NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        // The base fixture may skip the test as well as fail. TearDown runs even then, with no
        // window and no saved configuration.
        if (IsSkipped() || HasFatalFailure()) return;
        // The scripted server stands for the file server, without TLS.
        savedConfig = pf::Config::shared().text();
        // The configuration is shared by the whole process. Its text was kept just before this
        // merge, so that TearDown can put it back.
        ASSERT_TRUE(pf::Config::shared().mergeText(R"({"media":{"hostsOverHttp":true}})"));
        // The account most of these tests start from; a test about another role signs in again
        // over it.
        signIn("40001", 4);
        stage.use(false);
    }
    void TearDown() override {
        detailRoutes().clear();
        stage.end();
        NetworkFixture::TearDown();
        // An empty text means SetUp stopped before saving, and loading it would wipe the
        // configuration.
        if (!savedConfig.empty()) pf::Config::shared().loadText(savedConfig);
    }
    // The reply is set up before the push that asks for it. The wait ends on a model or on a
    // message, so the same helper serves accepted and refused replies without running into its
    // limit.
    std::shared_ptr<HomeworkDetailViewController> openWith(const std::string& reply) {
        route("homework/detail", reply);
        auto detail = stage.push("H1");
        // The reply is read off the main thread: wait for what it made of it.
        pf::testing::runUntil([&] { return detail->detailModel() || ProgressHUD::HUDForView(stage.window); }, 20);
        pf::testing::runFor(1);
        return detail;
    }
    pf::testing::VirtualClockScope clock;
    DetailStage stage;
    std::string savedConfig;
};

TEST_F(HomeworkDetailHostile, ForeignAddressesAreSkippedAndEveryAnswerIsListed) {
    const std::string base = server_->baseUrl();
    // Five entries that cannot be used stand before the first good one, p0.
    json pictures = json::array({{{"picUrl", "javascript:alert(1)"}}, {{"picUrl", "ftp://127.0.0.1/x.jpg"}},
                                 {{"picUrl", "http://elsewhere.example/x.jpg"}}, {{"picUrl", "   "}},
                                 {{"picDesc", "no address"}}, {{"picUrl", base + "/file/p0.jpg"}}});
    // Adds p1 to p499, which makes 500 usable pictures among 505 entries.
    for (int i = 1; i < 500; ++i) pictures.push_back({{"picUrl", base + "/file/p" + std::to_string(i) + ".jpg"}});
    json answers = json::array();
    // 80 answers, more than the 60 pictures kept, to show that the picture limit does not touch
    // them. Answer 0 also has a mark of -7, which matches no icon.
    for (int i = 0; i < 80; ++i)
        answers.push_back({{"id", "A" + std::to_string(i)},
                           {"picUrl", i == 0 ? std::string("file:///etc/passwd") : base + "/file/a.jpg"},
                           {"checked", i == 0 ? -7 : 1}});
    auto detail = openWith(replyJson("0000000", {{"homeworkType", 2}, {"homeworks", pictures}, {"answers", answers}}));
    ASSERT_TRUE(detail->detailModel());
    // Unusable entries are dropped before the limit applies. Cutting to 60 first and filtering
    // afterwards would leave 55.
    ASSERT_EQ(detail->picListData().size(), 60u);
    EXPECT_EQ(detail->picListData()[0], base + "/file/p0.jpg");
    auto list = detail->answerListView();
    ASSERT_TRUE(list);
    // The list keeps all 80 rows while the browser holds 79 pictures, so their positions differ:
    // row 1 belongs to browser entry 0.
    EXPECT_EQ(list->dataSource().size(), 80u);
    EXPECT_EQ(list->answerTableView()->numberOfRowsInSection(0), 80);
    // The answer with a file address shows no picture and no mark, and the browser skips it.
    EXPECT_EQ(list->bigImgDataSource()->size(), 79u);
    auto first = std::dynamic_pointer_cast<HomeworkAnswerCell>(
        list->answerTableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->hasPicture());
    EXPECT_FALSE(first->iconView()->image());
}

// The teacher's checking gets every answer of the homework, so the 61st, unmarked, keeps
// the homework from being finished.
TEST_F(HomeworkDetailHostile, EveryAnswerReachesTheCheck) {
    // Replaces the account from SetUp, because only a teacher is given the button that leads to
    // the check.
    signIn("10001", 1);
    detailRoutes().clear();
    BaseRoute::load();
    BaseRoute::registerRouteClass(HomeworkDetailViewController::kCheckScreen,
                                  [](const RouteParameters& p) -> std::unique_ptr<BaseRoute> {
                                      return std::make_unique<DetailRecordingRoute>(p);
                                  });
    json answers = json::array();
    // A0 to A59 are marked and A60 is not. It is one more than the 60 used as the picture limit,
    // so a list cut there would lose just the unmarked answer.
    for (int i = 0; i < 61; ++i)
        answers.push_back({{"id", "A" + std::to_string(i)}, {"picDesc", "第" + std::to_string(i + 1) + "题"},
                           {"checked", i < 60 ? 1 : 0}});
    auto detail = openWith(replyJson("0000000", {{"homeworkType", 2}, {"answers", answers}}));
    ASSERT_TRUE(detail->detailModel());
    ASSERT_TRUE(detail->confirmButton());
    EXPECT_EQ(detail->answerListView()->answerTableView()->numberOfRowsInSection(0), 61);
    pf::testing::tap(detail->confirmButton());
    // Taken out as soon as the tap is recorded, before the asserts below can leave the test early.
    BaseRoute::unregisterRouteClass(HomeworkDetailViewController::kCheckScreen);
    ASSERT_EQ(detailRoutes().size(), 1u);
    auto it = detailRoutes()[0].parameters.find("dataSource");
    ASSERT_NE(it, detailRoutes()[0].parameters.end());
    auto handed = std::any_cast<HomeworkAnswerListView::AnswerList>(&it->second);
    ASSERT_TRUE(handed);
    ASSERT_EQ(handed->size(), 61u);
    // The last answer handed over is the unmarked one; counting alone would not show which answers
    // came through.
    EXPECT_EQ(handed->back()->answerId(), "A60");
    // The real checking screen gets the recorded list but is never pushed, so only its own
    // decision is tested. With the first 60 answers alone it would find none unmarked.
    auto check = HomeWorkCheckViewController::create();
    check->setDataSource(*handed);
    EXPECT_FALSE(check->isHomeworkCheckFinish());
}

TEST_F(HomeworkDetailHostile, AnAssistantReadsOnly) {
    signIn("30001", 3);
    const std::string base = server_->baseUrl();
    // Both states are tried with an answer present, as these are the two in which a student or a
    // teacher may be given a button.
    for (int state : {1, 2}) {
        // The additional pair of braces makes homeworks and answers lists holding one object.
        auto detail = openWith(replyJson(
            "0000000", {{"homeworkType", state},
                        {"homeworks", {{{"picUrl", base + "/file/p.jpg"}}}},
                        {"answers", {{{"id", "A1"}, {"picUrl", base + "/file/a.jpg"}, {"picDesc", "答"}}}}}));
        ASSERT_TRUE(detail->detailModel());
        EXPECT_FALSE(detail->confirmButton());
        ASSERT_TRUE(detail->answerListView());
        EXPECT_EQ(detail->answerListView()->titleLabel()->text(), "学生的答案");
        // Back to the home screen, so that the second state does not open on top of the first.
        stage.nav->popViewControllerAnimated(false);
        pf::testing::runFor(0.5);
    }
}

// More answers than the screen can lay out in time: the homework is refused whole, never
// cut, so that no answer escapes the checking (a thousand froze the screen for minutes).
TEST_F(HomeworkDetailHostile, TooManyAnswersAreRefusedWhole) {
    signIn("10001", 1);
    const std::string base = server_->baseUrl();
    json answers = json::array();
    // The loop includes the limit itself and so makes kMaxAnswers + 1 answers, the smallest number
    // that is refused.
    for (std::size_t i = 0; i <= HomeworkDetailViewController::kMaxAnswers; ++i)
        answers.push_back({{"id", "A" + std::to_string(i)}, {"picUrl", base + "/file/a.jpg"}, {"checked", 1}});
    auto detail = openWith(replyJson("0000000", {{"homeworkType", 2}, {"answers", answers}}));
    // With no model there is neither a list nor a button, so the teacher cannot start a check on
    // part of the answers.
    EXPECT_FALSE(detail->detailModel());
    EXPECT_FALSE(detail->answerListView());
    EXPECT_FALSE(detail->confirmButton());
    auto toast = ProgressHUD::HUDForView(stage.window);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->detailsLabelText(), "数据解析失败");
}

TEST_F(HomeworkDetailHostile, AReplyOfTheWrongShapeFailsCleanly) {
    // Both fields have the wrong type: answers is a string, and with one pair of braces fewer
    // homeworks becomes an object and not a list. The reply code is the same as in the accepted
    // replies, so the refusal comes from the data alone.
    auto detail = openWith(replyJson("0000000", {{"answers", "not a list"}, {"homeworks", {{"picUrl", 5}}}}));
    EXPECT_FALSE(detail->detailModel());
    // A failed parse leaves nothing half built: not even the picture strip is made.
    EXPECT_FALSE(detail->picListView());
    auto toast = ProgressHUD::HUDForView(stage.window);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->detailsLabelText(), "数据解析失败");
}

}  // namespace
}  // namespace kvr
