// The player's bottom bar, progress bar, centre panel, resume notice, guide and loading
// overlay: their numbers, layouts and messages.

#include <gtest/gtest.h>

#include "PublicUIClass/DialogTestFixture.h"
#include "PublicUIClass/Player/KVRPlayerControllView.h"
#include "PublicUIClass/Player/KVRPlayerGuideView.h"
#include "PublicUIClass/Player/KVRPlayerHistoryView.h"
#include "PublicUIClass/Player/KVRPlayerSliderView.h"
#include "PublicUIClass/Player/VideoHUDView.h"

namespace {

using kvr::KVRPlayerSliderView;
using kvr::VideoPlayProgressView;

class PlayerOverlayTest : public DialogTest {};

// One recorder takes the messages of both the bar and the guide, so they land in a single list in
// order of arrival.
struct OverlayRecorder : kvr::KVRPlayerSliderViewDelegate, kvr::KVRPlayerGuideViewDelegate {
    std::vector<std::string> calls;
    bool lastSelected = false;
    void sliderViewPauseBtnClicked(ui::Button& b) override {
        calls.push_back("pause");
        // The button's state is read during the message, not after the tap has finished.
        lastSelected = b.isSelected();
    }
    void sliderViewSliderBeginDraped(VideoPlayProgressView&) override { calls.push_back("begin"); }
    void sliderViewSliderDraped(VideoPlayProgressView&) override { calls.push_back("drag"); }
    void sliderViewSliderEndDraped(VideoPlayProgressView&) override { calls.push_back("end"); }
    void guideViewDismiss() override { calls.push_back("guide"); }
};

TEST_F(PlayerOverlayTest, TimeTextAndClamping) {
    // Minutes never carry into hours: 3725 = 62 x 60 + 5 gives "62:05", and 6000 gives a
    // three-digit minute field.
    for (auto [seconds, text] : std::vector<std::pair<std::int64_t, std::string>>{
             {0, "00:00"}, {59, "00:59"}, {61, "01:01"}, {3725, "62:05"}, {6000, "100:00"}})
        EXPECT_EQ(KVRPlayerSliderView::changeIntToStringWithInt(seconds), text);
    auto bar = KVRPlayerSliderView::initWithFrame({0, 0, 667, 45});
    // The duration is still 0, so the allowed range is 0 to 0 and 30 is cut to 0. Setting the
    // duration afterwards does not bring the 30 back.
    bar->setCurrentTime(30);
    EXPECT_EQ(bar->currentTime(), 0);
    bar->setDuration(100);
    EXPECT_EQ(bar->slider()->value(), 0);
    bar->setCurrentTime(-5);
    EXPECT_EQ(bar->currentTime(), 0);
    bar->setCurrentTime(150);
    EXPECT_EQ(bar->currentTime(), 100);
    // The label shows the clamped time: 150 became 100 seconds, which is 01:40.
    EXPECT_EQ(bar->currentLb()->text(), "01:40");
    // Cache progress is a fraction while the slider counts in seconds, so 0.5 of 100 becomes 50.
    bar->setCacheProgress(0.5);
    EXPECT_DOUBLE_EQ(bar->slider()->trackValue(), 50);
}

TEST_F(PlayerOverlayTest, ProgressBarGeometry) {
    auto slider = VideoPlayProgressView::create({0, 0, 234, 25});
    slider->setMaximumValue(100);
    slider->setValue(50);
    // The played part is 200 long at the maximum, so 50 of 100 gives 100. The thumb's origin sits
    // 5 left of its end, at 95 here and 195 when full.
    EXPECT_DOUBLE_EQ(slider->playView()->frame().size.width, 100);
    EXPECT_DOUBLE_EQ(slider->sliderBtn()->frame().origin.x, 95);
    slider->setValue(100);
    EXPECT_DOUBLE_EQ(slider->sliderBtn()->frame().origin.x, 195);
    slider->setTrackValue(100);
    // A full track ends at 224, 10 short of the view's width of 234.
    EXPECT_DOUBLE_EQ(slider->trackView()->frame().maxX(), 224);
    // setValue stores a value above the maximum as given; only the drawn length stops at 200.
    slider->setValue(150);
    EXPECT_DOUBLE_EQ(slider->value(), 150);
    EXPECT_DOUBLE_EQ(slider->playView()->frame().size.width, 200);
    // Dragging does limit the value: x = 0 gives 0, and x = 400, beyond the view, gives the
    // maximum of 100.
    slider->dragMovingWithX(0);
    EXPECT_DOUBLE_EQ(slider->value(), 0);
    slider->dragMovingWithX(400);
    EXPECT_DOUBLE_EQ(slider->value(), 100);
}

TEST_F(PlayerOverlayTest, BarReportsTapsAndDrags) {
    auto recorder = std::make_shared<OverlayRecorder>();
    auto bar = KVRPlayerSliderView::initWithFrame({0, 330, 667, 45});
    bar->delegate = recorder;
    window->addSubview(bar);
    bar->setDuration(600);
    // The thumb needs its laid-out position before its centre is converted to window coordinates
    // below.
    bar->layoutIfNeeded();
    pf::testing::tap(bar->stopBtn());
    pf::testing::tap(bar->stopBtn());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"pause", "pause"}));
    EXPECT_FALSE(recorder->lastSelected);
    // Emptied so that the first and last entries below belong to the drag alone.
    recorder->calls.clear();
    auto thumb = bar->slider()->sliderBtn();
    const ui::Point from = thumb->convertPointToView({22, 22}, window.get());
    pf::testing::drag(*window, from, {from.x + 200, from.y}, 5, 0.1);
    // Begin, at least one move and end make three. Stopping here also keeps front() and back() off
    // an empty list.
    ASSERT_GE(recorder->calls.size(), 3u);
    EXPECT_EQ(recorder->calls.front(), "begin");
    EXPECT_EQ(recorder->calls.back(), "end");
    EXPECT_GT(bar->currentTime(), 0);
    EXPECT_FALSE(bar->slider()->dragging());
    // The collapsed download button gives its room to the duration label.
    const ui::Float before = bar->durationLb()->frame().origin.x;
    // The frame is read straight after the call, so hiding the button must lay out the bar at
    // once. The label moves right by 44 and returns when the button is shown again.
    bar->hiddenDownloadBtn(true);
    EXPECT_DOUBLE_EQ(bar->durationLb()->frame().origin.x, before + 44);
    bar->hiddenDownloadBtn(false);
    EXPECT_DOUBLE_EQ(bar->durationLb()->frame().origin.x, before);
}

TEST_F(PlayerOverlayTest, CentrePanelNoticeGuideAndLoading) {
    auto host = ui::View::create({0, 0, 667, 375});
    window->addSubview(host);
    auto panel = kvr::KVRPlayerControllView::init_();
    panel->controllViewShowInViewWithTpyeLeftContentRightContentMidContent(host, 2, "12:34", "45:00", "");
    // Left and right texts are joined with a slash, and the 80 by 80 panel is centred in the host.
    EXPECT_EQ(panel->contentLb()->attributedText()->string(), "12:34/45:00");
    EXPECT_EQ(panel->frame(), ui::Rect((667 - 80) / 2.0, (375 - 80) / 2.0, 80, 80));
    // A null view is accepted here, and the panel still leaves its superview.
    panel->controllViewDisMissInView(nullptr);
    EXPECT_FALSE(panel->superview());

    auto notice = kvr::KVRPlayerHistoryView::initWithFrame({0, 280, 300, 30});
    notice->setHistoryCurrentTime(754);
    // 754 = 12 x 60 + 34. Like the bar, the notice counts on in minutes past the hour.
    EXPECT_EQ(notice->contentLb()->text(), "上次观看历史12:34");
    notice->setHistoryCurrentTime(3725);
    EXPECT_EQ(notice->contentLb()->text(), "上次观看历史62:05");

    auto recorder = std::make_shared<OverlayRecorder>();
    auto guide = kvr::KVRPlayerGuideView::init_();
    guide->delegate = recorder;
    guide->guideViewShowInView(host);
    EXPECT_EQ(guide->frame(), host->bounds());
    // A tap near the corner is enough to dismiss the guide, and the delegate hears of it once.
    pf::testing::tap(guide, ui::Point{5, 5});
    EXPECT_FALSE(guide->superview());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"guide"});

    kvr::VideoHUDView::showInRect({10, 10, 150, 150});
    // Shown twice without hiding in between; the overlay found by its tag has the later rectangle.
    kvr::VideoHUDView::showInRect({50, 50, 150, 150});
    auto hud = window->viewWithTag(kvr::VideoHUDView::kVideoHUDViewTag);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->frame().origin.x, 50);
    kvr::VideoHUDView::hidden();
    // The second call meets no overlay and must be harmless.
    kvr::VideoHUDView::hidden();
    EXPECT_FALSE(window->viewWithTag(kvr::VideoHUDView::kVideoHUDViewTag));
}

}  // namespace
