// The launch ad screen: its four endings, the skip kinds, the data wait and the refused
// requests, driven as the start-up code drives it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "KVRScreenAdv/Views/LaunchAdvImageCache.h"
#include "LaunchAdTestSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace {

using kvr::LaunchAdViewController;
using kvr::LaunchAdvImageCache;

constexpr const char* kCachedAd = "https://ads.example.invalid/launch.png";

class LaunchAdScreen : public launchadtest::LaunchAdTest {
public:
    struct Shown {
        std::shared_ptr<LaunchAdViewController> ad;
        int finishes = 0;
        int clicks = 0;
        int completions = 0;
    };

    // The start-up code's calls: a 1 s wait, then the ad with options 1; the completion
    // shows the ad or ends the screen.
    std::shared_ptr<Shown> showAd(const std::string& url, long duration, long skipType, long noData = 1) {
        auto shown = std::make_shared<Shown>();
        std::weak_ptr<Shown> weak = shown;
        const ui::Rect frame(0, 0, window->bounds().size.width, window->bounds().size.height - 120);
        shown->ad = LaunchAdViewController::showWithAdFrameSetAdImageShowFinish(
            frame,
            [=](LaunchAdViewController& screen) {
                screen.setNoDataDuration(noData);
                screen.setImageUrlDurationSkipTypeOptionsCompletedClick(
                    url, duration, skipType, 1,
                    [&screen, weak](const std::shared_ptr<ui::Image>& image, const std::string&) {
                        if (auto s = weak.lock()) ++s->completions;
                        if (image)
                            screen.setupAdImgViewAndSkipButton();
                        else
                            screen.remove();
                    },
                    [weak] {
                        if (auto s = weak.lock()) ++s->clicks;
                    });
            },
            [weak] {
                if (auto s = weak.lock()) ++s->finishes;
            });
        firstTick(*shown->ad);
        ads_.push_back(shown->ad);
        return shown;
    }
    void cacheAd(const std::string& url = kCachedAd) {
        const std::string png = launchadtest::pngBytes();
        ASSERT_TRUE(LaunchAdvImageCache::LaunchAdv_saveImageDataImageURL({png.begin(), png.end()}, url));
    }
    // A ticking timer holds its screen: end every ad the test left running.
    void TearDown() override {
        for (auto& ad : ads_) ad->remove();
        pf::testing::runFor(1);
        ads_.clear();
        launchadtest::LaunchAdTest::TearDown();
    }
    std::vector<std::shared_ptr<LaunchAdViewController>> ads_;

    std::string title(LaunchAdViewController& ad) { return ad.skipButton()->currentTitle().value_or("<none>"); }
    void runOut(Shown& s, int seconds) {
        for (int i = 0; i < seconds; ++i) second(*s.ad);
    }
};

TEST_F(LaunchAdScreen, BecomesTheRootWithTheLaunchImageUnderTheAd) {
    cacheAd();
    auto s = showAd(kCachedAd, 3, 4);
    EXPECT_EQ(window->rootViewController(), s->ad);
    const auto& subviews = s->ad->view()->subviews();
    ASSERT_GE(subviews.size(), 3u);
    EXPECT_EQ(subviews[0], s->ad->launchImgView());
    EXPECT_EQ(s->ad->launchImgView()->frame(), ui::Screen::mainScreen().bounds());
    EXPECT_TRUE(s->ad->launchImgView()->image());
    EXPECT_EQ(s->ad->adImgView()->frame(), ui::Rect(0, 0, 375, 547));
    EXPECT_EQ(s->completions, 1);
    // The fade takes a quarter of the display time, at most 1 s.
    pf::testing::runFor(0.75);
    EXPECT_DOUBLE_EQ(s->ad->adImgView()->alpha(), 1);
}

TEST_F(LaunchAdScreen, TheLaunchImageIsTheOneMadeForTheScreen) {
    struct Case {
        ui::Size screen;
        bool pad;
        bool found;
    };
    for (const auto& c : {Case{{375, 667}, false, true}, Case{{414, 736}, false, true}, Case{{320, 568}, false, true},
                          Case{{1024, 768}, true, true}, Case{{375, 812}, false, false}}) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        auto& screen = ui::Screen::mainScreen();
        if (c.pad)
            screen.configureAsPad();
        else
            screen.configureAsPhone();
        screen.setBounds({{0, 0}, c.screen});
        auto image = LaunchAdViewController::getLaunchImage();
        // Another screen's picture would be stretched: none serves rather than that.
        EXPECT_EQ(image != nullptr, c.found);
        if (image) EXPECT_EQ(image->size(), c.screen);
    }
    ui::Screen::mainScreen().configureAsPhone();
}

TEST_F(LaunchAdScreen, EachEndingCallsFinishOnce) {
    struct Case {
        const char* name;
        std::string url;
        bool cached;
        std::function<void(LaunchAdScreen&, Shown&)> act;
        int clicks;
    };
    const std::string base = startServer();
    if (base.empty()) GTEST_SKIP() << "no HTTP server library";
    const std::vector<Case> cases = {
        {"countdown", kCachedAd, true, [](LaunchAdScreen& t, Shown& s) { t.runOut(s, 2); }, 0},
        {"skip", kCachedAd, true, [](LaunchAdScreen&, Shown& s) { pf::testing::tap(s.ad->skipButton()); }, 0},
        // Once faded in: a view takes no touch while it animates.
        {"tap on the ad", kCachedAd, true,
         [](LaunchAdScreen&, Shown& s) {
             pf::testing::runFor(0.6);
             pf::testing::tap(s.ad->adImgView());
         },
         1},
        {"no picture in the wait", base + "/missing", false, [](LaunchAdScreen& t, Shown& s) { t.runOut(s, 1); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cached) cacheAd(c.url);
        auto s = showAd(c.url, 2, 4);
        EXPECT_EQ(s->finishes, 0);
        c.act(*this, *s);
        EXPECT_EQ(s->finishes, 1);
        EXPECT_TRUE(s->ad->isShowFinish());
        EXPECT_EQ(s->clicks, c.clicks);
        // Whatever else comes later, the finish stays single.
        if (s->ad->hasSkipButton()) s->ad->skipAction();
        s->ad->remove();
        s->ad->setupAdImgViewAndSkipButton();
        runOut(*s, 4);
        EXPECT_EQ(s->finishes, 1);
        EXPECT_FALSE(s->ad->isTimerRunning());
    }
}

TEST_F(LaunchAdScreen, CountdownShowsEverySecondDownToZero) {
    cacheAd();
    auto s = showAd(kCachedAd, 2, 4);
    std::vector<std::string> titles{title(*s->ad)};
    for (int i = 0; i < 2; ++i) {
        second(*s->ad);
        titles.push_back(title(*s->ad));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"跳过  2", "跳过  1", "跳过  0"}));
    EXPECT_EQ(s->finishes, 1);
}

TEST_F(LaunchAdScreen, SkipKindsTitlesAndTaps) {
    struct Case {
        long kind;
        bool hidden;
        std::string title;
        bool skipEnds;
    };
    for (const auto& c : std::vector<Case>{{0, false, "跳过  5", true},
                                           {1, true, "<none>", false},
                                           {2, false, "5 S", false},
                                           {3, false, "跳过", true},
                                           {4, false, "跳过  5", true},
                                           {9, false, "<none>", true}}) {
        SCOPED_TRACE(c.kind);
        cacheAd();
        auto s = showAd(kCachedAd, 5, c.kind);
        ASSERT_TRUE(s->ad->hasSkipButton());
        EXPECT_EQ(s->ad->skipButton()->isHidden(), c.hidden);
        EXPECT_EQ(title(*s->ad), c.title);
        pf::testing::tap(s->ad->skipButton());
        EXPECT_EQ(s->finishes, c.skipEnds ? 1 : 0);
        // Without a skip, the countdown ends the ad at 5 s.
        runOut(*s, 5);
        EXPECT_EQ(s->finishes, 1);
    }
    cacheAd();
    auto kindTwo = showAd(kCachedAd, 5, 2);
    second(*kindTwo->ad);
    EXPECT_EQ(title(*kindTwo->ad), "4 S");
}

TEST_F(LaunchAdScreen, ADisplayTimeOfZeroOrLessRunsThreeSeconds) {
    for (long duration : {0L, -4L}) {
        SCOPED_TRACE(duration);
        cacheAd();
        auto s = showAd(kCachedAd, duration, 4);
        EXPECT_EQ(title(*s->ad), "跳过  3");
        runOut(*s, 2);
        EXPECT_EQ(s->finishes, 0);
        runOut(*s, 1);
        EXPECT_EQ(s->finishes, 1);
    }
}

TEST_F(LaunchAdScreen, DataWaitIsAtLeastOneSecond) {
    struct Case {
        long wait;
        int endsAfter;
    };
    for (const auto& c : std::vector<Case>{{0, 1}, {-3, 1}, {1, 1}, {3, 3}}) {
        SCOPED_TRACE(c.wait);
        auto s = showAd("ftp://ads.example.invalid/a.png", 2, 4, c.wait);
        EXPECT_EQ(s->ad->noDataDuration(), std::max(1L, c.wait));
        runOut(*s, c.endsAfter - 1);
        EXPECT_EQ(s->finishes, 0);
        runOut(*s, 1);
        EXPECT_EQ(s->finishes, 1);
    }
}

TEST_F(LaunchAdScreen, RefusedAddressesLeaveTheWaitToEndIt) {
    cacheAd("HTTPS://ads.example.invalid/launch.png");
    for (const std::string url :
         {"", "HTTPS://ads.example.invalid/launch.png", "file:///etc/passwd", "ftp://ads.example.invalid/launch.png"}) {
        SCOPED_TRACE(url);
        auto s = showAd(url, 3, 4);
        EXPECT_FALSE(s->ad->adImgView());
        EXPECT_EQ(s->completions, 0);
        runOut(*s, 1);
        EXPECT_EQ(s->finishes, 1);
    }
}

TEST_F(LaunchAdScreen, APictureThatComesAfterTheWaitServesTheNextLaunch) {
    const std::string base = startServer();
    if (base.empty()) GTEST_SKIP() << "no HTTP server library";
    const std::string url = base + "/slow.png";
    auto late = showAd(url, 3, 4);
    runOut(*late, 1);
    ASSERT_EQ(late->finishes, 1);
    ASSERT_TRUE(
        pf::testing::runUntil([&] { return LaunchAdvImageCache::LaunchAdv_getCacheImageWithURL(url) != nullptr; }, 10));
    // The picture is cached on the download's thread before its completion reaches the main queue.
    EXPECT_TRUE(pf::testing::runUntil([&] { return late->completions == 1; }, 10));
    pf::testing::drainMain();
    EXPECT_FALSE(late->ad->hasSkipButton());
    EXPECT_EQ(late->completions, 1);
    // The next launch shows it at once from the cache.
    const int requests = requests_.load();
    auto next = showAd(url, 3, 4);
    EXPECT_TRUE(next->ad->hasSkipButton());
    EXPECT_EQ(requests_.load(), requests);
    EXPECT_EQ(next->finishes, 0);
}

TEST_F(LaunchAdScreen, ARequestAfterTheFinishDoesNothing) {
    auto s = showAd("", 3, 4);
    runOut(*s, 1);
    ASSERT_EQ(s->finishes, 1);
    cacheAd();
    s->ad->setImageUrlDurationSkipTypeOptionsCompletedClick(kCachedAd, 3, 4, 1, nullptr, nullptr);
    EXPECT_FALSE(s->ad->adImgView());
}

TEST_F(LaunchAdScreen, ATapWhileLoadingEndsOnlyWithADisplayTime) {
    const std::string base = startServer();
    if (base.empty()) GTEST_SKIP() << "no HTTP server library";
    for (long duration : {3L, 0L}) {
        SCOPED_TRACE(duration);
        // No picture ever comes: the screen stays loading.
        auto s = showAd(base + "/missing", duration, 4, 3);
        ASSERT_TRUE(s->ad->adImgView());
        pf::testing::tap(s->ad->adImgView());
        EXPECT_EQ(s->finishes, duration > 0 ? 1 : 0);
        EXPECT_EQ(s->clicks, duration > 0 ? 1 : 0);
        runOut(*s, 3);
        EXPECT_EQ(s->finishes, 1);
    }
}

TEST_F(LaunchAdScreen, SkipButtonPlaceByDeviceAndPosition) {
    struct Case {
        bool pad;
        long position;
        ui::Rect frame;
    };
    for (const auto& c : std::vector<Case>{{false, 1, ui::Rect(295, 30, 70, 30)},
                                           {false, 2, ui::Rect(295, 607, 70, 30)},
                                           {true, 1, ui::Rect(934, 40, 70, 30)},
                                           {true, 2, ui::Rect(934, 708, 70, 30)}}) {
        SCOPED_TRACE(std::to_string(c.pad) + "/" + std::to_string(c.position));
        if (c.pad)
            ui::Screen::mainScreen().configureAsPad();
        else
            ui::Screen::mainScreen().configureAsPhone();
        window->setFrame(ui::Screen::mainScreen().bounds());
        cacheAd();
        auto ad = LaunchAdViewController::initWithFrameShowFinish(ui::Rect(0, 0, 100, 100), nullptr);
        ad->setImageUrlDurationSkipTypeBtnPositionOptionsCompletedClick(kCachedAd, 3, 4, c.position, 1, nullptr,
                                                                        nullptr);
        ad->setupAdImgViewAndSkipButton();
        EXPECT_EQ(ad->skipButton()->frame(), c.frame);
        EXPECT_EQ(ad->skipButton()->enlargedRect(), ui::Rect(-5, -10, 80, 50));
        ad->setSkipBtnPosition(1);
        EXPECT_EQ(ad->skipButton()->frame().origin.y, 30);
        ads_.push_back(ad);
    }
}

}  // namespace
