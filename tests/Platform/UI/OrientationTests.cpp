/*
 * Checks when a device turn becomes an interface turn and which callbacks follow. The fixture
 * nests a logging child in a navigation controller inside a logging root, so a rotation has to
 * travel through two containers to reach the innermost one. Tests set the application delegate's
 * mask and the root's own settings, turn the device, then compare status bar orientation, sizes
 * and recorded calls. Completion callbacks need the run loop to advance past the rotation
 * duration.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/ControllerTestingSupport.h"
#include "Platform/UI/NavigationController.h"
#include "ViewControllerTestSupport.h"

namespace {

using namespace vctest;
using ui::DeviceOrientation;
using ui::InterfaceOrientation;

struct MaskDelegate : ui::ApplicationDelegate {
    // Starts as portrait only; tests change it between turns, and the next query sees the new
    // value.
    unsigned long mask = ui::InterfaceOrientationMaskPortrait;
    unsigned long supportedInterfaceOrientationsForWindow(const std::shared_ptr<ui::Window>&) const override {
        return mask;
    }
};

class OrientationTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        delegate = std::make_shared<MaskDelegate>();
        ui::Application::shared().setDelegate(delegate);
        child = vc("C");
        nav = ui::NavigationController::initWithRootViewController(child);
        root = vc("R");
        window->setRootViewController(root);
        // Containment goes in this order: add the child, add its view, then confirm the move,
        // which the parent has to do itself.
        root->addChildViewController(nav);
        root->view()->addSubview(nav->view());
        nav->didMoveToParentViewController(root.get());
    }
    std::shared_ptr<MaskDelegate> delegate;
    std::shared_ptr<LogVC> root, child;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(OrientationTest, TheAppMaskAndTheRootControllerDecide) {
    EXPECT_FALSE(pf::testing::rotateDevice(DeviceOrientation::LandscapeLeft));  // portrait only
    EXPECT_EQ(ui::Application::shared().statusBarOrientation(), InterfaceOrientation::Portrait);
    // The refused turn is still recorded by the device; just the interface stays where it was.
    EXPECT_EQ(ui::Device::currentDevice().orientation(), DeviceOrientation::LandscapeLeft);

    delegate->mask = ui::InterfaceOrientationMaskLandscape;
    root->autorotate = false;
    // A value outside the known orientations reads back as Unknown, so the next turn does not
    // start from LandscapeLeft.
    ui::Device::currentDevice().setOrientationValue(-1);
    EXPECT_EQ(ui::Device::currentDevice().orientation(), DeviceOrientation::Unknown);
    // The app mask now allows landscape, but the root's refusal to autorotate is enough to stop
    // the turn.
    EXPECT_FALSE(pf::testing::rotateDevice(DeviceOrientation::LandscapeLeft));
    root->autorotate = true;
    root->mask = ui::InterfaceOrientationMaskPortrait;
    // The app allows landscape and the root portrait, so no orientation satisfies both and nothing
    // turns.
    ui::ViewController::attemptRotationToDeviceOrientation();
    EXPECT_EQ(ui::Application::shared().statusBarOrientation(), InterfaceOrientation::Portrait);
    root->mask = ui::InterfaceOrientationMaskAll;
    // The device was already on its side; widening the root's mask lets this retry succeed without
    // another device movement.
    ui::ViewController::attemptRotationToDeviceOrientation();
    // Device landscape left turns the interface landscape right.
    EXPECT_EQ(ui::Application::shared().statusBarOrientation(), InterfaceOrientation::LandscapeRight);
}

TEST_F(OrientationTest, RotationResizesAndCallsEveryControllerOfTheWindow) {
    delegate->mask = ui::InterfaceOrientationMaskAllButUpsideDown;
    ASSERT_TRUE(pf::testing::rotateDevice(DeviceOrientation::LandscapeLeft));
    EXPECT_EQ(ui::Screen::mainScreen().bounds().size, ui::Size(667, 375));
    EXPECT_EQ(window->bounds().size, ui::Size(667, 375));
    EXPECT_EQ(root->view()->bounds().size, ui::Size(667, 375));
    for (auto* c : {root.get(), child.get()}) {
        ASSERT_EQ(c->willRotate.size(), 1u) << c->name;
        EXPECT_EQ(c->willRotate[0].first, InterfaceOrientation::LandscapeRight);
        EXPECT_DOUBLE_EQ(c->willRotate[0].second, ui::kInterfaceRotationDuration);
        // The base implementation passes the size on to the children.
        ASSERT_EQ(c->transitionSizes.size(), 1u) << c->name;
        EXPECT_EQ(c->transitionSizes[0], ui::Size(667, 375));
        // The did-callback waits for the end of the animation, although the sizes have already
        // changed.
        EXPECT_TRUE(c->didRotate.empty());
    }
    // The extra 0.01 carries the clock past the end of the animation.
    pf::testing::runFor(ui::kInterfaceRotationDuration + 0.01);
    ASSERT_EQ(child->didRotate.size(), 1u);
    // The did-callback is given the orientation that was left, whereas the will-callback was given
    // the new one.
    EXPECT_EQ(child->didRotate[0], InterfaceOrientation::Portrait);

    // Between the two landscapes the size stays; back to portrait it swaps again.
    ASSERT_TRUE(pf::testing::rotateDevice(DeviceOrientation::LandscapeRight));
    EXPECT_EQ(ui::Screen::mainScreen().bounds().size, ui::Size(667, 375));
    // Lying flat has no matching interface orientation, so the landscape layout is kept.
    EXPECT_FALSE(pf::testing::rotateDevice(DeviceOrientation::FaceUp));
    ASSERT_TRUE(pf::testing::rotateDevice(DeviceOrientation::Portrait));
    EXPECT_EQ(window->bounds().size, ui::Size(375, 667));
}

TEST_F(OrientationTest, CoordinatorBlocksRunAlongAndAfter) {
    delegate->mask = ui::InterfaceOrientationMaskAll;
    struct Coordinated : LogVC {
        static std::shared_ptr<Coordinated> create(Log l) { return ui::make<Coordinated>(l); }
        std::vector<std::string> steps;
        void viewWillTransitionToSizeWithTransitionCoordinator(
            ui::Size, const std::shared_ptr<ui::TransitionCoordinator>& c) override {
            // Both blocks hold a bare this, so the controller has to outlive the rotation; the
            // test's own pointer k sees to that.
            c->animateAlongsideTransitionCompletion(
                [this](ui::TransitionCoordinator&) { steps.push_back("along"); },
                [this](ui::TransitionCoordinator&) { steps.push_back("done"); });
        }

    protected:
        explicit Coordinated(Log l) : LogVC("K", std::move(l)) {}
    };
    auto k = Coordinated::create(log);
    window->setRootViewController(k);
    ASSERT_TRUE(pf::testing::rotateDevice(DeviceOrientation::PortraitUpsideDown));
    // The alongside block has run by the time the turn returns; the completion block waits for the
    // duration to pass.
    EXPECT_EQ(joined(k->steps), "along");
    pf::testing::runFor(ui::kInterfaceRotationDuration + 0.01);
    EXPECT_EQ(joined(k->steps), "along done");
}

}  // namespace
