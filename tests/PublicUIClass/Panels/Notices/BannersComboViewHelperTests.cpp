// The notice helper against a loopback app server: which notices reach the screen, the
// forced upgrade and the upgrade-only path without a target, what each button action
// does (records, pages, outside links for http(s) only) and the analytics it sends.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BaseDatas/ClientFixture.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/Web/BaseWebViewController.h"
#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "PublicUIClass/NoticeTestSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/Foundation/Analytics.h"
#include "Platform/Foundation/Config.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Panels/Notices/BannersComboViewHelper.h"

namespace kvr::testing {
namespace {

using noticetest::makeNotice;
using noticetest::NoticeFields;
using noticetest::noticeFields;

// Turns the test's notice fields into one item of the server's reply. The background address is
// left out when empty, so a notice without a picture lacks the field instead of carrying an empty
// string.
json noticeJson(const NoticeFields& fields) {
    json buttons = json::array();
    for (const auto& [action, link] : fields.buttons) buttons.push_back({{"action", action}, {"link", link}});
    json out = {{"noticeId", fields.id}, {"type", fields.type}, {"content", fields.content}, {"buttons", buttons},
                {"canClose", fields.canClose}};
    if (!fields.bgUrl.empty()) out["bgUrl"] = fields.bgUrl;
    return out;
}

// Sets up a key window with a navigation stack around one home screen, on top of the signed-out
// client and its loopback server. The helper under test is a shared object, so the tests give it a
// fresh target through ask() before they call its button or picture methods directly.
class NoticeHelper : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        // The base fixture may skip or fail before the client is ready. Returning here leaves the
        // window null, which TearDown allows for.
        if (IsSkipped() || HasFatalFailure()) return;
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        // The user id goes to the service's own pages alone.
        ASSERT_TRUE(pf::Config::shared().mergeText(R"({"web": {"trustedHosts": ["p.example"]}})"));
        window = ui::Window::create();
        window->makeKeyAndVisible();
        home = BaseViewController::create();
        nav = BaseNavigationController::initWithRootViewController(home);
        window->setRootViewController(nav);
        // Cleared last, so events sent while the screens were set up don't count.
        pf::Analytics::clearRecordedEvents();
    }
    void TearDown() override {
        if (window) {
            // Works on a copy of the list, because removing a view changes the window's own list
            // during the loop. The views are removed directly, since a forced upgrade ignores a
            // dismissal.
            for (auto& v : std::vector<std::shared_ptr<ui::View>>(window->subviews()))
                if (std::dynamic_pointer_cast<BannersComboView>(v)) v->removeFromSuperview();
            window->setRootViewController(nullptr);
        }
        // Lets work that is still queued run before the application and the screen are reset under
        // it.
        pf::testing::runFor(0.1);
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        // The configuration is shared, so the list of hosts is emptied again for the tests that
        // follow.
        pf::Config::shared().mergeText(R"({"web": {"trustedHosts": []}})");
        ClientFixture::TearDown();
    }
    // Sets the reply to the next notice requests. An empty list is useful too: ask() then hands
    // the helper its target without bringing up a pop-up.
    void serveNotices(const std::vector<NoticeFields>& notices) {
        json items = json::array();
        for (const auto& n : notices) items.push_back(noticeJson(n));
        answer("baseData/getNotice", json{{"items", items}});
    }
    // Gives null both when no view has the tag and when the tagged view is of another type.
    std::shared_ptr<BannersComboView> popUp() {
        return std::dynamic_pointer_cast<BannersComboView>(window->viewWithTag(BannersComboView::kBannersComboViewTag));
    }
    // Asks as the caller would and waits for the reply to be handled: for a pop-up when
    // one is expected, else for the request and a moment after it.
    std::shared_ptr<BannersComboView> ask(bool onlyUpgrade, const std::shared_ptr<ui::ViewController>& target,
                                          bool expectShown = false) {
        // Counted before the call, because earlier calls in the same test have already left
        // requests in the list.
        const auto before = seenAt("baseData/getNotice").size();
        auto& helper = BannersComboViewHelper::sharedBannersComboViewHelper();
        if (onlyUpgrade) helper.alertUpgradeNoticViewWithTargetVC(target);
        else helper.alertNoticViewWithTargetVC(target);
        if (expectShown) {
            // The limit is long because a picture may have to be downloaded first; the wait ends
            // as soon as the pop-up is there.
            pf::testing::runUntil([&] { return popUp() != nullptr; }, 10);
        } else {
            // The helper may rightly send no request at all, as when a forced upgrade is already
            // up. The short limit then simply runs out.
            pf::testing::runUntil([&] { return seenAt("baseData/getNotice").size() > before; }, 0.5);
        }
        pf::testing::runFor(0.3);
        return popUp();
    }
    // Joins each notice event into one string for easy comparison: the name activityPush_Count
    // with the content type "text" gives "activityPush_Count/text". Other events are passed over.
    std::vector<std::string> eventNames() {
        std::vector<std::string> out;
        for (const auto& e : pf::Analytics::recordedEvents())
            if (e.name.rfind("activityPush", 0) == 0) out.push_back(e.name + "/" + e.attribute("contentType") + e.attribute("eventType"));
        return out;
    }
    bool recorded(const std::string& id) {
        return CommonalityModuleData::sharedCommonalityModuleData()->getCommonNoticeModelInDbByNoticeId(id) != nullptr;
    }
    // Gives an empty string when no HUD is on the window.
    std::string toast() {
        auto hud = ProgressHUD::HUDForView(window);
        return hud ? hud->detailsLabelText() : "";
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BaseViewController> home;
    std::shared_ptr<BaseNavigationController> nav;
};

TEST_F(NoticeHelper, SignedOutForcedUpgradeStaysOpensOutsideAndIsNeverRecorded) {
    NoticeFields activity = noticeFields("act", 2, "活动");
    NoticeFields upgrade = noticeFields("up", 1, "请升级", {{3, "https://up.example/app"}});
    // The activity notice comes first in the reply, so the upgrade shows because of its type and
    // not because of its place.
    serveNotices({activity, upgrade});
    auto view = ask(true, nullptr, true);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->noticeModel()->noticeId(), "up");
    EXPECT_FALSE(BannersComboViewHelper::sharedBannersComboViewHelper().targetVC());
    EXPECT_EQ(eventNames(), std::vector<std::string>{"activityPush_Count/text"});
    // Neither its button nor its close button takes it away.
    auto& helper = BannersComboViewHelper::sharedBannersComboViewHelper();
    // The pop-up refuses a dismissal here, and the next call reports button 0 as the view itself
    // would. The link goes out unchanged, with no user id added.
    view->dismissComboView();
    helper.didSelectButtonWithIndexNoticeMode(0, view->noticeModel());
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"https://up.example/app"});
    EXPECT_FALSE(recorded("up"));
    pf::testing::tap(view->closeButton());
    pf::testing::runFor(0.3);
    // Compares the pointer, so a pop-up that was removed and replaced by a new one would fail
    // here.
    EXPECT_EQ(popUp(), view);
    // A return to the foreground asks nothing and adds no second pop-up.
    const auto asked = seenAt("baseData/getNotice").size();
    // No reply can be expected now, so this call waits out its time limit.
    ask(true, nullptr);
    EXPECT_EQ(seenAt("baseData/getNotice").size(), asked);
    long popUps = 0;
    // Each comparison adds 0 or 1, which counts the views that carry the pop-up's tag.
    for (const auto& v : window->subviews()) popUps += v->tag() == BannersComboView::kBannersComboViewTag;
    EXPECT_EQ(popUps, 1);
}

TEST_F(NoticeHelper, ActivityNoticesNeverShowWhileSignedOut) {
    serveNotices({noticeFields("act", 2, "活动")});
    EXPECT_FALSE(ask(true, nullptr));
    EXPECT_FALSE(ask(false, home));
    EXPECT_TRUE(eventNames().empty());
    // Both calls did reach the server, so the notice was dropped after the reply came in; it is
    // not that nobody asked.
    EXPECT_EQ(seenAt("baseData/getNotice").size(), 2u);
}

TEST_F(NoticeHelper, ButtonActionsOfASignedInStudent) {
    // The records are read back from the signed-in user's database, so this comes before any row
    // of the table.
    signInWithDb("u1");
    // One row is one press. "opened" lists the addresses handed to the system, "pushed" is the
    // address of a web page put on the navigation stack, and "records" tells whether the notice is
    // stored afterwards.
    struct Case {
        const char* name;
        NoticeFields notice;
        long index;
        bool records;
        std::vector<std::string> opened;
        std::string pushed;
        std::string toast;
        std::vector<std::string> events;
    };
    // The user id is added for the configured host alone: "/a?x=1" already has a query and gets
    // "&UserId=u1", while "/b" gets "?UserId=u1". The host p.example.evil.example merely begins
    // with the configured name, so its address stays as it is. A link refused for its scheme
    // leaves no record and no event. A press on an unknown action is counted but not recorded, and
    // an index past the last button does nothing.
    const std::vector<Case> cases = {
        {"cancel", noticeFields("c1", 2, "", {{1, ""}}), 0, true, {}, "", "",
         {"activityPush_UserAction/close"}},
        {"in the app", noticeFields("c2", 2, "", {{1, ""}, {2, "https://p.example/a?x=1"}}), 1, true, {},
         "https://p.example/a?x=1&UserId=u1", "", {"activityPush_UserAction/enter"}},
        {"in the app without a link", noticeFields("c3", 2, "", {{2, ""}}), 0, false, {}, "",
         "没有提供访问地址", {}},
        {"in the app, a foreign host", noticeFields("c9", 2, "", {{2, "https://p.example.evil.example/a"}}), 0, true,
         {}, "https://p.example.evil.example/a", "", {"activityPush_UserAction/enter"}},
        {"in the app, a script", noticeFields("c10", 2, "", {{2, "javascript:alert(1)"}}), 0, false, {}, "", "", {}},
        {"in the app, a file", noticeFields("c11", 2, "", {{2, "file:///etc/passwd"}}), 0, false, {}, "", "", {}},
        {"outside", noticeFields("c4", 1, "", {{1, ""}, {3, "https://p.example/b"}}), 1, true,
         {"https://p.example/b?UserId=u1"}, "", "", {"activityPush_Count/text"}},
        {"outside, a foreign host", noticeFields("c12", 1, "", {{1, ""}, {3, "https://o.example/b?x=1"}}), 1, true,
         {"https://o.example/b?x=1"}, "", "", {"activityPush_Count/text"}},
        {"outside, not a web link", noticeFields("c5", 3, "", {{3, "tel:10086"}}), 0, false, {}, "", "", {}},
        {"outside, a script", noticeFields("c6", 3, "", {{3, "javascript:alert(1)"}}), 0, false, {}, "", "",
         {}},
        {"other action", noticeFields("c7", 2, "", {{9, "https://x"}}), 0, false, {}, "", "",
         {"activityPush_Count/image"}},
        {"index past the buttons", noticeFields("c8", 2, "", {{1, ""}}), 1, false, {}, "", "", {}},
    };
    auto& helper = BannersComboViewHelper::sharedBannersComboViewHelper();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the addresses opened by the row before. The window is made key again afterwards,
        // because the reset covers the application's state as a whole.
        ui::Application::shared().reset();
        window->makeKeyAndVisible();
        pf::Analytics::clearRecordedEvents();
        // Takes away a page pushed by the row before, which would otherwise still be on top and
        // pass for this row's result.
        nav->popToRootViewControllerAnimated(false);
        serveNotices({});
        // Hands the helper its target. The reply is empty, so no pop-up gets in the way of the
        // direct call below.
        ask(false, home);
        auto notice = makeNotice(c.notice);
        helper.didSelectButtonWithIndexNoticeMode(c.index, notice);
        pf::testing::runFor(0.5);
        EXPECT_EQ(recorded(c.notice.id), c.records);
        EXPECT_EQ(ui::Application::shared().openedURLs(), c.opened);
        // With the home screen still on top the cast gives null, which counts as an empty address
        // in the comparison.
        auto web = std::dynamic_pointer_cast<BaseWebViewController>(nav->topViewController());
        EXPECT_EQ(web ? web->urlString().value_or("") : "", c.pushed);
        if (web) {
            EXPECT_EQ(web->webViewType(), 1u);
        }
        if (!c.toast.empty()) {
            EXPECT_EQ(toast(), c.toast);
        }
        // The events were cleared at the start of the row, so the list must match exactly, with
        // nothing extra.
        EXPECT_EQ(eventNames(), c.events);
    }
    // A cancelled notice is stored as an upgrade, so it comes back another day.
    auto stored = CommonalityModuleData::sharedCommonalityModuleData()->getCommonNoticeModelInDbByNoticeId("c1");
    // The cancel row made c1 with type 2, and the stored copy reads 1.
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type(), 1);
}

TEST_F(NoticeHelper, OnATabletAPageOpensModallyInItsOwnStack) {
    signInWithDb("u1");
    // Set before the page opens, because the kind of device decides between a push and a modal
    // stack. TearDown turns the screen back into a phone.
    ui::Screen::mainScreen().configureAsPad();
    serveNotices({});
    ask(false, home);
    BannersComboViewHelper::sharedBannersComboViewHelper().didSelectButtonWithIndexNoticeMode(
        0, makeNotice(noticeFields("t1", 2, "", {{2, "https://p.example/t"}})));
    pf::testing::runFor(0.6);
    // On a phone the page would lie on the home screen's own stack. Here home presents a second
    // navigation controller, with the web page on top of it.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(home->presentedViewController());
    ASSERT_TRUE(presented);
    auto web = std::dynamic_pointer_cast<BaseWebViewController>(presented->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->urlString(), "https://p.example/t?UserId=u1");
}

TEST_F(NoticeHelper, CloseAndPictureTapsRecordWithoutEvents) {
    signInWithDb("u1");
    serveNotices({});
    ask(false, home);
    auto& helper = BannersComboViewHelper::sharedBannersComboViewHelper();
    // Comes after ask(), so that just the two taps below can leave events.
    pf::Analytics::clearRecordedEvents();
    helper.didClosePopViewWithMode(makeNotice(noticeFields("k1", 3)));
    // A tap on the picture has no button index, yet it opens the link of the notice's in-app
    // button.
    helper.didSelectBackgroundImage(makeNotice(noticeFields("k2", 2, "", {{2, "https://p.example/bg"}})));
    pf::testing::runFor(0.5);
    EXPECT_TRUE(recorded("k1"));
    EXPECT_TRUE(recorded("k2"));
    auto web = std::dynamic_pointer_cast<BaseWebViewController>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->urlString(), "https://p.example/bg?UserId=u1");
    EXPECT_TRUE(eventNames().empty());
    // A picture whose link is no web page opens nothing.
    nav->popToRootViewControllerAnimated(false);
    // The stack was taken back to its root first, so the page from k2 can't be mistaken for one
    // opened here.
    helper.didSelectBackgroundImage(makeNotice(noticeFields("k3", 2, "", {{2, "javascript:alert(1)"}})));
    pf::testing::runFor(0.5);
    // The tap is recorded although nothing opens. That differs from a button with the same link,
    // which leaves no record.
    EXPECT_TRUE(recorded("k3"));
    EXPECT_FALSE(std::dynamic_pointer_cast<BaseWebViewController>(nav->topViewController()));
    // A recorded common notice is not offered again.
    serveNotices({noticeFields("k1", 3, "公告")});
    // k1 was stored by the close above, so the helper drops it when the server offers it again.
    EXPECT_FALSE(ask(false, home));
}

TEST_F(NoticeHelper, ThePictureIsDownloadedBeforeThePopUpShows) {
    signInWithDb("u1");
    // A second loopback server stands in for the picture host, apart from the one that answers the
    // client's requests.
    auto pictures = pf::HttpServer::create();
    const auto png = noticetest::noticePicture(300, 200, 1)->pngData();
    // The bytes are captured by value, so the handler depends on no local variable of the test.
    pictures->get("/notice.png", [png](const pf::HttpServerRequest&, pf::HttpServerResponse& r) {
        r.setBody(std::string(png.begin(), png.end()), "image/png");
    });
    ASSERT_TRUE(pictures->start());
    const std::string base = pictures->baseUrl();
    // "shows" also decides how ask() waits: up to ten seconds for a pop-up, or briefly when none
    // should come.
    struct Case {
        std::string bgUrl;
        std::string content;
        bool shows;
        bool picture;
    };
    int n = 0;
    // The outcomes differ by what is left to show. A failed download still leaves the text;
    // without text there is nothing, so no pop-up appears. The ftp address brings no picture
    // either, and its notice falls back to the text.
    for (const auto& c : std::vector<Case>{{base + "/notice.png", "", true, true},
                                           {base + "/missing.png", "文字还在", true, false},
                                           {base + "/missing.png", "", false, false},
                                           {"ftp://pictures.example/n.png", "只有文字", true, false}}) {
        SCOPED_TRACE(c.bgUrl + " " + c.content);
        // Each row gets an id of its own, p0 to p3, so nothing remembered about one notice can
        // affect the next.
        const std::string id = "p" + std::to_string(n++);
        serveNotices({noticeFields(id, 2, c.content, {}, c.bgUrl)});
        auto view = ask(false, home, c.shows);
        EXPECT_EQ(view != nullptr, c.shows);
        if (view) {
            EXPECT_EQ(view->bgImage() != nullptr, c.picture);
            // popUp() looks for the tag, so a view left behind would be taken for the next row's
            // result.
            view->removeFromSuperview();
        }
    }
    pictures->stop();
}

// A notice whose picture comes after its screen left the window goes nowhere: it would
// stand over whatever screen the user went on to.
TEST_F(NoticeHelper, ANoticeWhoseScreenIsGoneShowsNothing) {
    signInWithDb("u1");
    auto pictures = pf::HttpServer::create();
    const auto png = noticetest::noticePicture(300, 200, 1)->pngData();
    // Set by the test and read by the server's handler while it waits, hence atomic.
    std::atomic<bool> release{false};
    pictures->get("/slow.png", [png, &release](const pf::HttpServerRequest&, pf::HttpServerResponse& r) {
        // Holds the picture back until the test lets it go, but for no more than 500 waits of 10
        // ms, about five seconds, so that a failing test can't block the server for good.
        for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        r.setBody(std::string(png.begin(), png.end()), "image/png");
    });
    ASSERT_TRUE(pictures->start());
    serveNotices({noticeFields("gone", 2, "", {}, pictures->baseUrl() + "/slow.png")});
    // Returns once the request has been seen and a moment has passed, with the picture still held
    // back.
    ask(false, home);
    // The user goes on to another screen while the picture is on its way.
    window->setRootViewController(BaseViewController::create());
    // Must come after the change of root screen: the point is a picture that arrives when its
    // target has already left the window.
    release = true;
    // Long enough for the picture to arrive and be dropped. Checked too early, the missing pop-up
    // would prove nothing.
    pf::testing::runFor(3);
    EXPECT_FALSE(popUp());
    // The handler refers to the local flag, so the server is stopped while that flag still exists.
    pictures->stop();
}

}  // namespace
}  // namespace kvr::testing
