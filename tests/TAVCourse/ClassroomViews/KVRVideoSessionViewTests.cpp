// The floating video window: where a drag stops, the picture roles of the camera
// combinations and the taps, collapsing and expanding a dragged window, and the collapse
// button's 3 s.

#include "ClassroomViewsFixture.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaTestCard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/View.h"
#include "TAVCourse/Classroom/KVRVideoCommonHotView.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"

namespace classroomviewstest {
namespace {

using kvr::KVRVideoSessionView;

// Keeps the current page for the tests. The page owns the video window through its subviews, so a
// test that wants the window gone must let go of the page too.
class VideoSessionViewTest : public ClassroomViewsTest {
protected:
    // A page of `pageSize` at the window's origin holding a shown window.
    std::shared_ptr<KVRVideoSessionView> showIn(ui::Size pageSize) {
        // Replaces the page of an earlier call but does not take it off the window. Tests that
        // call this in a loop therefore remove the old page themselves first.
        page_ = ui::View::create({{0, 0}, pageSize});
        window_->addSubview(page_);
        auto video = KVRVideoSessionView::create();
        page_->addSubview(video);
        video->showKVRVideoSessionView();
        page_->layoutIfNeeded();
        return video;
    }
    // Runs the work queued on the main loop before the layout pass, since that work can change
    // what the layout has to place. In the other order the frames read afterwards could be stale.
    void settle() {
        pf::testing::drainMain();
        page_->layoutIfNeeded();
    }
    std::shared_ptr<ui::View> page_;
};

TEST_F(VideoSessionViewTest, SizesAndPlaceByDeviceClass) {
    struct Case {
        const char* name;
        ui::Size screen;
        bool pad;
        ui::Float nativeScale;
        ui::Rect shown;
        ui::Size button;
    } cases[] = {
        {"tablet", {1024, 768}, true, 0, {1024 - 268, 20, 268, 200}, {44, 44}},
        {"large phone", {414, 736}, false, 0, {414 - 260, 0, 260, 194}, {40, 40}},
        {"zoomed large phone", {375, 667}, false, 2.88, {375 - 260, 0, 260, 194}, {40, 40}},
        {"other phone", {375, 667}, false, 0, {375 - 134, 0, 134, 100}, {22, 22}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useScreen(c.screen.width, c.screen.height, c.pad, c.nativeScale);
        // The zoomed case and the last case have the same 375 x 667 bounds and differ in their
        // scales: 3 with a native 2.88 here. That difference is what earns the zoomed phone the
        // 260 x 194 window instead of 134 x 100.
        if (c.nativeScale > 0) ui::Screen::mainScreen().setScale(3);
        auto video = showIn(c.screen);
        EXPECT_EQ(video->frame(), c.shown);
        EXPECT_EQ(video->packupVideoViewBtn()->frame().size, c.button);
        // The button stays 5 points from the window's right edge in each size; on the tablet that
        // is 268 - 5 - 44 = 219.
        EXPECT_EQ(video->packupVideoViewBtn()->frame().origin.x, c.shown.size.width - 5 - c.button.width);
        page_->removeFromSuperview();
    }
}

TEST_F(VideoSessionViewTest, ADragStopsWithTheWindowFlushOnEachEdge) {
    auto video = showIn({1024, 768});
    video->openRemoteCamera(true);
    settle();
    struct Case {
        const char* name;
        ui::Point by;
        ui::Rect expected;
    } cases[] = {
        {"left", {-2000, 0}, {0, 20, 268, 200}},
        {"top", {0, -2000}, {0, 0, 268, 200}},
        {"right", {2000, 0}, {1024 - 268, 0, 268, 200}},
        {"bottom", {0, 2000}, {1024 - 268, 768 - 200, 268, 200}},
    };
    // The drags build on each other, so each expected frame keeps the coordinate the previous drag
    // left. The top case still has x 0 from the left case, and the bottom case keeps x 756 from
    // the right one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The middle of the 268 x 200 window in its own coordinates, so the finger starts on the
        // window wherever the last drag left it.
        const ui::Point from{134, 100};
        pf::testing::drag(*video, from, {from.x + c.by.x, from.y + c.by.y}, 6, 0.1);
        settle();
        EXPECT_EQ(video->frame(), c.expected);
    }
    // A layout pass does not bring a dragged window back to its constraint place.
    page_->setNeedsLayout();
    page_->layoutIfNeeded();
    EXPECT_EQ(video->frame(), (ui::Rect{1024 - 268, 768 - 200, 268, 200}));
}

TEST_F(VideoSessionViewTest, AWindowLargerThanItsPageEndsFlushWithTheRightAndBottom) {
    auto video = showIn({200, 150});
    pf::testing::drag(*video, {134, 100}, {20, 10}, 6, 0.1);
    settle();
    // The window cannot fit, so the right and bottom limits win over the left and top: x is 200 -
    // 268 = -68 and y is 150 - 200 = -50, which leaves the top-left corner outside the page.
    EXPECT_EQ(video->frame(), (ui::Rect{200 - 268, 150 - 200, 268, 200}));
}

// With the own camera alone, the view named small takes the full 268 x 200 and the other one
// shrinks to 106 x 80 while hidden. With both cameras off, both are hidden and the sizes return to
// the usual roles.
TEST_F(VideoSessionViewTest, PictureRolesFollowTheCameras) {
    auto video = showIn({1024, 768});
    auto big = video->fullScreenVideoHotView();
    auto small = video->smallScreenVideoHotView();
    struct Case {
        bool remote, local;
        bool bigShown, smallShown, bigIsFull, smallIsFull;
        ui::Size bigSize, smallSize;
    } cases[] = {
        {true, true, true, true, true, false, {268, 200}, {106, 80}},
        {true, false, true, false, true, false, {268, 200}, {106, 80}},
        {false, true, false, true, false, true, {106, 80}, {268, 200}},
        {false, false, false, false, false, false, {268, 200}, {106, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.remote) + std::to_string(c.local));
        // The same window goes through all the cases, so every row also tests the change from the
        // row before, such as the own picture growing when the remote one closes.
        video->openRemoteCamera(c.remote);
        video->openCurrentLocalCamera(c.local);
        settle();
        EXPECT_EQ(!big->isHidden(), c.bigShown);
        EXPECT_EQ(!small->isHidden(), c.smallShown);
        EXPECT_EQ(big->isFullScreen(), c.bigIsFull);
        EXPECT_EQ(small->isFullScreen(), c.smallIsFull);
        EXPECT_EQ(big->frame().size, c.bigSize);
        EXPECT_EQ(small->frame().size, c.smallSize);
    }
}

TEST_F(VideoSessionViewTest, TapsSwapThePicturesOrToggleTheCollapseButton) {
    auto video = showIn({1024, 768});
    auto big = video->fullScreenVideoHotView();
    auto small = video->smallScreenVideoHotView();
    auto button = video->packupVideoViewBtn();

    // Only the own camera: it is the big picture and a tap on it only toggles the button.
    video->openCurrentLocalCamera(true);
    settle();
    ASSERT_FALSE(button->isHidden());
    pf::testing::tap(*small);
    settle();
    EXPECT_TRUE(button->isHidden());
    // The size shows that the tap did not swap anything: there is no second picture to swap with.
    EXPECT_EQ(small->frame().size, (ui::Size{268, 200}));

    // Both cameras: a tap on the small picture swaps, a tap on the now small one swaps back.
    video->openRemoteCamera(true);
    settle();
    ASSERT_EQ(small->frame().size, (ui::Size{106, 80}));
    pf::testing::tap(*small);
    settle();
    EXPECT_TRUE(small->isFullScreen());
    EXPECT_FALSE(big->isFullScreen());
    EXPECT_EQ(small->frame().size, (ui::Size{268, 200}));
    EXPECT_EQ(big->frame().size, (ui::Size{106, 80}));
    // The picture that became small must be the last subview. Otherwise the full-size picture
    // would cover it, and the tap that swaps back would not reach it.
    EXPECT_EQ(video->subviews().back(), std::static_pointer_cast<ui::View>(big));
    pf::testing::tap(*big);
    settle();
    EXPECT_TRUE(big->isFullScreen());
    EXPECT_EQ(big->frame().size, (ui::Size{268, 200}));
    EXPECT_EQ(small->frame().size, (ui::Size{106, 80}));

    // Tapping the big picture twice within 3 s shows and then hides the button.
    pf::testing::runFor(3.1);
    // The button's 3 s have run out, so the next tap starts from a hidden button and has to show
    // it.
    ASSERT_TRUE(button->isHidden());
    pf::testing::tap(*big, ui::Point{20, 20});
    settle();
    EXPECT_FALSE(button->isHidden());
    // Just 1 s passes, so the button can only be hidden by the second tap and not by its own 3 s.
    // The tap at x 20 stays clear of the button, which starts at x 219.
    pf::testing::runFor(1);
    pf::testing::tap(*big, ui::Point{20, 20});
    settle();
    EXPECT_TRUE(button->isHidden());
}

TEST_F(VideoSessionViewTest, TheCollapseButtonShowsForThreeSecondsAfterACameraChange) {
    auto video = showIn({1024, 768});
    // Lets any showing of the button from the window's creation run out, so that what follows is
    // due to the camera change alone.
    pf::testing::runFor(5);
    ASSERT_TRUE(video->packupVideoViewBtn()->isHidden());
    video->openRemoteCamera(true);
    // Checked without settling: the button has to be visible as soon as the camera call returns.
    EXPECT_FALSE(video->packupVideoViewBtn()->isHidden());
    pf::testing::runFor(2);
    video->openCurrentLocalCamera(true);  // restarts the 3 s
    // 2 + 2.9 = 4.9 s after the first change but 2.9 s after the second. The button is still there
    // only if the second change cancelled the first hiding.
    pf::testing::runFor(2.9);
    EXPECT_FALSE(video->packupVideoViewBtn()->isHidden());
    pf::testing::runFor(0.2);
    EXPECT_TRUE(video->packupVideoViewBtn()->isHidden());
}

TEST_F(VideoSessionViewTest, CollapsingADraggedWindowKeepsItsCentreAndExpandingComesBackInside) {
    auto video = showIn({1024, 768});
    video->openRemoteCamera(true);
    video->openCurrentLocalCamera(true);
    settle();
    // Drag towards the top-left corner, then collapse.
    pf::testing::drag(*video, {134, 100}, {-2000, -2000}, 6, 0.1);
    settle();
    // The later numbers start from this corner position, where the window's centre is (134, 100).
    ASSERT_EQ(video->frame(), (ui::Rect{0, 0, 268, 200}));
    pf::testing::tap(*video->packupVideoViewBtn());
    settle();
    ASSERT_TRUE(video->isTheVideoPutAwayHide());
    // The 50 x 50 icon is placed around the old centre, not at the old corner: 134 - 25 = 109 and
    // 100 - 25 = 75.
    EXPECT_EQ(video->frame(), (ui::Rect{134 - 25, 100 - 25, 50, 50}));
    EXPECT_FALSE(video->putAwayTheVideoDisplayView()->isHidden());
    EXPECT_TRUE(video->fullScreenVideoHotView()->isHidden());
    EXPECT_TRUE(video->smallScreenVideoHotView()->isHidden());

    // While collapsed a camera change leaves both pictures hidden.
    video->openCurrentLocalCamera(false);
    settle();
    EXPECT_TRUE(video->isTheVideoPutAwayHide());
    EXPECT_TRUE(video->fullScreenVideoHotView()->isHidden());

    // The camera change showed the collapse button over the icon for 3 s; once it hides,
    // drag the icon to the right edge; expanding grows it around its centre past the
    // page's right edge, and 0.1 s later it is moved flush with the screen's edge.
    pf::testing::runFor(3.1);
    pf::testing::drag(*video, {25, 25}, {3000, 25}, 6, 0.1);
    settle();
    // The icon's centre is now at 1024 - 25 = 999, the point the window will grow around.
    ASSERT_EQ(video->frame().origin.x, 1024 - 50);
    pf::testing::tap(*video->putAwayTheVideoDisplayView());
    settle();
    EXPECT_FALSE(video->isTheVideoPutAwayHide());
    EXPECT_EQ(video->frame().size, (ui::Size{268, 200}));
    // Growing around 999 gives x = 999 - 134 = 865, so the right edge is at 1133, 109 points past
    // the page. This frame is seen before the delayed correction runs.
    EXPECT_EQ(video->frame().origin.x, 1024 - 25 - 134);
    EXPECT_FALSE(video->fullScreenVideoHotView()->isHidden());
    // Just past the 0.1 s delay, so the correction has run and x becomes 1024 - 268 = 756.
    pf::testing::runFor(0.15);
    page_->layoutIfNeeded();
    EXPECT_EQ(video->frame().origin.x, 1024 - 268);
    // It stays there through later layout passes.
    page_->setNeedsLayout();
    page_->layoutIfNeeded();
    EXPECT_EQ(video->frame().origin.x, 1024 - 268);
}

// An icon with no picture behind it would be pointless, so closing the last camera leaves the
// collapsed state by itself. The window was never dragged, so it returns to its first place at
// (756, 20).
TEST_F(VideoSessionViewTest, BothCamerasOffWhileCollapsedExpandsTheEmptyWindow) {
    auto video = showIn({1024, 768});
    video->openRemoteCamera(true);
    settle();
    // Calls the collapse button's action directly, so the test does not depend on the button being
    // visible at this moment.
    video->closeVideoSessionViewBtnAction();
    settle();
    ASSERT_EQ(video->frame().size, (ui::Size{50, 50}));
    video->openRemoteCamera(false);
    settle();
    EXPECT_FALSE(video->isTheVideoPutAwayHide());
    EXPECT_TRUE(video->putAwayTheVideoDisplayView()->isHidden());
    EXPECT_EQ(video->frame(), (ui::Rect{1024 - 268, 20, 268, 200}));
}

TEST_F(VideoSessionViewTest, APendingStepDoesNotOutliveTheWindow) {
    std::weak_ptr<KVRVideoSessionView> weak;
    {
        auto video = showIn({1024, 768});
        video->openRemoteCamera(true);
        video->closeVideoSessionViewBtnAction();
        // Expanding straight after collapsing starts the delayed correction, while the 3 s hiding
        // from the camera change is still waiting. Nothing is settled in between, so both are
        // pending when the window goes.
        video->handleSingleFingerSwitchEvent(video->putAwayTheVideoDisplayView().get());
        weak = video;
        // The page has two owners, the window's view tree and page_. Both must let go, or the
        // video view would stay alive whatever the pending steps hold.
        page_->removeFromSuperview();
        page_.reset();
    }
    // The steps are still pending at this point, so an expired pointer proves that they hold no
    // strong reference to the view.
    EXPECT_TRUE(weak.expired());
    pf::testing::runFor(4);  // the 3 s hiding and the 0.1 s correction find nothing
}


// A participant's test card through the VP8 coder, as the media session would show it.
std::shared_ptr<ui::Image> videoSessionDecodedCard(int width, int height, const std::string& name) {
    // Both coders are new for each card, so the packet is the first of its stream and decodes
    // without earlier frames. If a coder cannot be made or the decoding fails, the result is a
    // null image.
    auto encoder = pf::Vp8Encoder::create(width, height, 15, 400);
    auto decoder = pf::Vp8Decoder::create();
    if (!encoder || !decoder) return nullptr;
    bool key = false;
    auto packet = encoder->encode(pf::mediaTestCard(width, height, name, 12), true, &key);
    auto frame = decoder->decode(packet.data(), packet.size());
    return frame ? ui::Image::imageWithBitmap(std::move(*frame)) : nullptr;
}

TEST_F(VideoSessionViewTest, GalleryWithDecodedTestCards) {
    struct {
        const char* name;
        ui::Size screen;
        bool pad;
    } sizes[] = {{"pad", {1024, 768}, true}, {"phone", {667, 375}, false}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.name);
        useScreen(s.screen.width, s.screen.height, s.pad);
        auto video = showIn(s.screen);
        page_->setBackgroundColor(ui::Color::white(1));
        video->openRemoteCamera(true);
        video->openCurrentLocalCamera(true);
        for (const auto& [view, who] : {std::pair{video->fullScreenVideoHotView(), "王老师"},
                                        std::pair{video->smallScreenVideoHotView(), "小明"}}) {
            auto card = ui::ImageView::create();
            card->setImage(videoSessionDecodedCard(320, 240, who));
            card->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
            view->addSubview(card);
            // The layout pass comes first so that the picture view has its final bounds when the
            // card copies them. The flexible width and height keep the card filling the view if it
            // is resized later.
            page_->layoutIfNeeded();
            card->setFrame(view->bounds());
        }
        settle();
        auto shown = shoot(*page_, std::string(s.name) + "-video-window");
        ASSERT_TRUE(shown);
        // The shot is of the page, so the picture's corner is converted to page coordinates. shoot
        // renders at scale 1, so one point is one pixel.
        const ui::Rect big = video->fullScreenVideoHotView()->convertRectToView(
            video->fullScreenVideoHotView()->bounds(), page_.get());
        // The card's field colour comes as fractions, hence the factor 255 below. The slack there
        // is 40 rather than the usual 16 because VP8 is lossy and shifts the colours a little.
        const auto field = pf::mediaTestCardColor("王老师");
        EXPECT_TRUE(classroomPixelNear(shown->rgbaAtPixel(int(big.origin.x + 4), int(big.origin.y + 4)),
                                       int(field.r * 255), int(field.g * 255), int(field.b * 255), 40));
        // Left of the window the page is untouched.
        EXPECT_TRUE(classroomPixelNear(shown->rgbaAtPixel(int(big.origin.x - 10), 40), 255, 255, 255));
        video->closeVideoSessionViewBtnAction();
        settle();
        shoot(*page_, std::string(s.name) + "-video-window-collapsed");
        page_->removeFromSuperview();
    }
}

}  // namespace
}  // namespace classroomviewstest
