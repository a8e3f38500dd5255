// The full-screen tool strip and the classroom top bar: what each mode shows, the codes
// reported, round buttons after a resize, the bar's place and its member button.

#include <vector>

#include "ClassroomViewsFixture.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Classroom/CourseFullScreenToolView.h"
#include "TAVCourse/Classroom/CourseNavView.h"

namespace classroomviewstest {
namespace {

using kvr::CourseFullScreenToolView;
using kvr::CourseNavView;

struct CourseBarsToolRecorder : kvr::CourseFullScreenToolViewDelegate {
    // The sender is kept as a bare address, just for comparing with the strip's buttons, so the
    // strip must outlive these checks.
    std::vector<std::pair<ui::Button*, long>> taps;
    void courseFullScreenToolViewOperationActionAndType(ui::Button& sender, long type) override {
        taps.push_back({&sender, type});
    }
};

struct CourseBarsNavRecorder : kvr::CourseNavViewDelegate {
    std::vector<long> actions;
    void courseNavViewOperationAction(long action) override { actions.push_back(action); }
};

// Follows one strip through both modes. Order matters here, since each group of checks starts from
// the mode the one before it left.
TEST_F(ClassroomViewsTest, ToolStripModesAndCodes) {
    auto strip = CourseFullScreenToolView::create({0, 0, 400, CourseFullScreenToolView::kToolStripHeight});
    window_->addSubview(strip);
    strip->layoutIfNeeded();
    EXPECT_FALSE(strip->buttonNormalScreen()->isHidden());
    EXPECT_TRUE(strip->buttonClose()->isHidden());
    EXPECT_FALSE(strip->buttonShowCamera()->isHidden());
    strip->setOneForOne(true);
    EXPECT_TRUE(strip->buttonNormalScreen()->isHidden());
    EXPECT_FALSE(strip->buttonClose()->isHidden());
    // This is not a return to the state after creation: a new strip shows the camera button, while
    // an explicit false hides it and leaves the chart button.
    strip->setOneForOne(false);
    EXPECT_TRUE(strip->buttonShowCamera()->isHidden());
    EXPECT_FALSE(strip->buttonShowChart()->isHidden());

    // No delegate: taps do nothing.
    pf::testing::tap(*strip->buttonShowChart());
    auto recorder = std::make_shared<CourseBarsToolRecorder>();
    strip->setDelegate(recorder);
    // Brings back the close and camera buttons, which the false mode hid, so that they can be
    // tapped below.
    strip->setOneForOne(true);
    // Lands in the middle of the 400 wide strip, away from the named buttons. The tap is reported
    // with buttonEmpty as its sender and code 1.
    pf::testing::tap(*strip, ui::Point{200, 35});
    pf::testing::tap(*strip->buttonClose());
    pf::testing::tap(*strip->buttonShowCamera());
    pf::testing::tap(*strip->buttonShowChart());
    // Stops the test on a wrong count, because the next lines index four entries. It also shows
    // that the tap made before the delegate was set was not queued and delivered later.
    ASSERT_EQ(recorder->taps.size(), 4u);
    EXPECT_EQ(recorder->taps[0], std::make_pair(strip->buttonEmpty().get(), 1L));
    EXPECT_EQ(recorder->taps[1].second, 2);
    EXPECT_EQ(recorder->taps[2].second, 4);
    EXPECT_EQ(recorder->taps[3].second, 5);

    // The taller strip must give larger buttons that are still round: at height 90 the close
    // button is 70 wide, so its radius has to become 35. A radius set once at creation would fail
    // here.
    strip->setFrame({0, 0, 400, 90});
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->buttonClose()->layer()->cornerRadius(), strip->buttonClose()->frame().size.width / 2);
    EXPECT_EQ(strip->buttonClose()->frame().size.width, 70);
    shoot(*strip, "pad-tool-strip");
}

TEST_F(ClassroomViewsTest, TopBarPlaceByOrientationAndItsMemberButton) {
    auto& app = ui::Application::shared();
    // The orientation belongs to the shared application object, so it is saved here and put back
    // after the loop; otherwise later tests would inherit LandscapeLeft.
    const auto before = app.statusBarOrientation();
    struct {
        ui::InterfaceOrientation orientation;
        ui::Float top;
    } cases[] = {{ui::InterfaceOrientation::Portrait, 20}, {ui::InterfaceOrientation::LandscapeLeft, 0}};
    for (const auto& c : cases) {
        app.setStatusBarOrientation(c.orientation);
        auto parent = ui::View::create({0, 0, 1024, 768});
        window_->addSubview(parent);
        auto bar = CourseNavView::create();
        bar->showInView(parent);
        bar->showInView(parent);  // once only
        parent->layoutIfNeeded();
        EXPECT_EQ(bar->frame(), (ui::Rect{0, c.top, 1024, 44}));
        // A second showInView must not add the bar again, so the parent still has a single
        // subview.
        EXPECT_EQ(parent->subviews().size(), 1u);
        bar->close();
        EXPECT_FALSE(bar->superview());
        parent->removeFromSuperview();
    }
    app.setStatusBarOrientation(before);

    auto parent = ui::View::create({0, 0, 1024, 768});
    parent->setBackgroundColor(ui::Color::rgb255(70, 110, 160));
    window_->addSubview(parent);
    auto bar = CourseNavView::create();
    bar->showInView(parent);
    bar->setTitle("初二数学 · 一次函数");
    parent->layoutIfNeeded();
    // Width of the member button for the zero text, kept so that the longer text for 12 can be
    // shown to widen it after a layout pass.
    const ui::Float zeroWidth = bar->userListButton()->frame().size.width;
    EXPECT_EQ(bar->userListButton()->titleForState(ui::ControlStateNormal), "0人在线");
    bar->setPeopleNumber(0);
    EXPECT_EQ(bar->userListButton()->titleForState(ui::ControlStateNormal), "0人在线");
    bar->setPeopleNumber(12);
    parent->layoutIfNeeded();
    EXPECT_EQ(bar->userListButton()->titleForState(ui::ControlStateNormal), "12人在线");
    EXPECT_GT(bar->userListButton()->frame().size.width, zeroWidth);

    // Text of nothing but spaces measures as zero in both directions, even though a font is given.
    EXPECT_EQ(CourseNavView::getSizeWithStringFontContentWidthContentHeight("   ", ui::Font::systemFontOfSize(11), 0, 0),
              (ui::Size{0, 0}));

    pf::testing::tap(*bar->backButton());  // no delegate yet
    auto recorder = std::make_shared<CourseBarsNavRecorder>();
    bar->setDelegate(recorder);
    pf::testing::tap(*bar->backButton());
    pf::testing::tap(*bar->fullScreenButton());
    pf::testing::tap(*bar->userListButton());
    // The codes follow the taps in order: 0 for back, 1 for full screen, 2 for the member list.
    // The earlier tap without a delegate leaves no entry.
    EXPECT_EQ(recorder->actions, (std::vector<long>{0, 1, 2}));
    auto picture = shoot(*parent, "pad-top-bar");
    // The pixel checks need a picture. Row 40 lies inside the bar in either orientation, 20 to 64
    // or 0 to 44, and row 200 lies below it, where the page colour must be unchanged.
    ASSERT_TRUE(picture);
    // The bar darkens the blue page under it.
    EXPECT_LT(int(picture->rgbaAtPixel(300, 40)[2]), 80);
    EXPECT_TRUE(classroomPixelNear(picture->rgbaAtPixel(300, 200), 70, 110, 160));
}

}  // namespace
}  // namespace classroomviewstest
