/*
 * Checks the red dot that can be attached to a tab bar item: when it is created, where it sits,
 * how it is resized and hidden, and what happens for an item that is in no bar. The fixture lays
 * out a three-item bar in a window, and the tests then work through the static functions that take
 * the item. Position is checked in the dot's own frame, in button coordinates and as a pixel of
 * the rendered window.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Tabs/Badge.h"

namespace {

using kvr::Badge;

class BadgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create(ui::Rect(0, 0, 375, 100));
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
        bar = ui::TabBar::create(ui::Rect(0, 51, 375, 49));
        // The items have no image, so the dot is placed against the default icon width.
        for (const char* t : {"课程", "消息", "我的"}) items.push_back(ui::TabBarItem::initWithTitleImageTag(t, nullptr, 0));
        bar->setItems(items);
        window->addSubview(bar);
        // The bar is laid out before a test touches a badge, so its buttons already have their
        // frames.
        window->layoutIfNeeded();
    }
    void TearDown() override { ui::Application::shared().reset(); }
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TabBar> bar;
    std::vector<std::shared_ptr<ui::TabBarItem>> items;
};

TEST_F(BadgeTest, DotSitsAtTheIconsTopRight) {
    auto item = items[1];
    EXPECT_FALSE(Badge::showBadge(item));
    Badge::setShowBadge(item, true);
    EXPECT_TRUE(Badge::showBadge(item));
    auto dot = Badge::badge(item);
    ASSERT_TRUE(dot);
    EXPECT_FALSE(dot->isHidden());
    // The icon is 25 points wide without an image: the dot starts 5 points inside its right edge.
    EXPECT_EQ(Badge::badgeOriginX(item), 20);
    EXPECT_EQ(dot->frame(), ui::Rect(20, 0, 8, 8));
    EXPECT_EQ(dot->layer()->cornerRadius(), 4);
    EXPECT_EQ(dot->backgroundColor(), ui::Color::red());
    auto button = bar->buttonAtIndex(1);
    ui::Rect inButton = dot->convertRectToView(dot->bounds(), button.get());
    // The icon is centred in its button, so the dot's x is the icon's left edge plus 20. A
    // 125-point button, for instance, would give 50 + 20 = 70.
    EXPECT_NEAR(inButton.origin.x, (button->bounds().size.width - 25) / 2 + 20, 1e-9);
    EXPECT_EQ(inButton.origin.y, 5);

    Badge::setBadgeSize(item, 10);
    // Resizing acts on the existing dot: the origin stays, and the radius follows as half of 10 to
    // keep it round.
    EXPECT_EQ(dot->frame(), ui::Rect(20, 0, 10, 10));
    EXPECT_EQ(dot->layer()->cornerRadius(), 5);
    Badge::setShowBadge(item, false);
    EXPECT_TRUE(dot->isHidden());
    // Hiding keeps the same view attached to the item instead of discarding it.
    EXPECT_EQ(Badge::badge(item), dot);

    Badge::setShowBadge(items[2], true);
    auto image = ui::renderToImage(*window, 1);
    ASSERT_TRUE(image);
    // The image is taken from the window at scale 1, so the dot's centre in window coordinates is
    // also its pixel position.
    ui::Rect third = Badge::badge(items[2])->convertRectToView(Badge::badge(items[2])->bounds(), window.get());
    EXPECT_EQ(image->colorAtPixel(static_cast<int>(third.midX()), static_cast<int>(third.midY())), ui::Color::red());
}

TEST_F(BadgeTest, ItemOutsideATabBarGetsADotAttachedToNothing) {
    auto loose = ui::TabBarItem::initWithTitleImageTag("x", nullptr, 0);
    // Even a call that hides the badge creates the dot, here without a superview.
    Badge::setShowBadge(loose, false);
    auto dot = Badge::badge(loose);
    ASSERT_TRUE(dot);
    EXPECT_FALSE(dot->superview());
    EXPECT_TRUE(dot->isHidden());
    // Shown later in a bar, it is not placed again.
    bar->setItems({loose});
    window->layoutIfNeeded();
    Badge::setShowBadge(loose, true);
    EXPECT_FALSE(dot->superview());
    // A null item is answered with false.
    EXPECT_FALSE(Badge::showBadge(nullptr));
}

}  // namespace
