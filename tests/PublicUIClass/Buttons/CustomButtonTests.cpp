#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/ShapeLayer.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Buttons/CustomButton.h"

namespace {

using kvr::CustomButton;

class CustomButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create(ui::Rect(0, 0, 200, 100));
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }
    void TearDown() override { ui::Application::shared().reset(); }
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
};

TEST_F(CustomButtonTest, EveryTypeMakesTheSameButton) {
    for (long type : {0L, 1L, 2L}) {
        int taps = 0;
        auto button = CustomButton::buttonWithFrameTypeAction(ui::Rect(10, 10, 80, 30), type, [&] { ++taps; });
        window->addSubview(button);
        EXPECT_EQ(button->buttonType(), ui::ButtonType::Custom);
        EXPECT_EQ(button->titleColorForState(ui::ControlStateNormal), ui::Color::whiteColor());
        EXPECT_FALSE(button->titleForState(ui::ControlStateNormal));
        EXPECT_EQ(button->titleLabel()->font()->pointSize(), 14);
        pf::testing::tap(button);
        EXPECT_EQ(taps, 1) << type;
        button->removeFromSuperview();
    }
}

TEST_F(CustomButtonTest, LaterBlockReplacesTheFirstAndNoBlockDoesNothing) {
    auto button = CustomButton::initWithFrame(ui::Rect(10, 10, 80, 30));
    window->addSubview(button);
    pf::testing::tap(button);  // no block: nothing happens
    int first = 0, second = 0;
    button->addActionWithBlock([&] { ++first; });
    button->addActionWithBlock([&] { ++second; });
    pf::testing::tap(button);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(CustomButtonTest, ShapeFillsWithTheBackgroundAndFollowsTheBounds) {
    auto button = CustomButton::initWithFrame(ui::Rect(20, 20, 120, 40));
    window->addSubview(button);
    window->layoutIfNeeded();
    auto shape = button->sublayer();
    EXPECT_EQ(button->layer()->sublayers().front(), shape);
    EXPECT_EQ(shape->fillColor(), ui::Color::clear());

    button->setBackgroundColor(ui::Color::red());
    EXPECT_FALSE(button->backgroundColor());
    EXPECT_EQ(shape->fillColor(), ui::Color::red());
    // Setting an outline colour keeps the fill.
    button->setBorderColor(ui::Color::blue());
    EXPECT_EQ(shape->fillColor(), ui::Color::red());
    EXPECT_EQ(shape->strokeColor(), ui::Color::blue());

    button->setMaskCornerRadius(10);
    EXPECT_EQ(button->maskCornerRadius(), 10);
    button->setFrame(ui::Rect(20, 20, 160, 50));
    button->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(button->maskCornerRadius(), 4);
    EXPECT_EQ(button->maskPath()->bounds(), ui::Rect(0, 0, 160, 50));

    auto image = ui::renderToImage(*window, 1);
    ASSERT_TRUE(image);
    // Inside the shape red (the outline is blue), rounded corner left white.
    EXPECT_EQ(image->colorAtPixel(100, 45), ui::Color::red());
    EXPECT_GT(image->colorAtPixel(20, 20).r, 0.85);
}

}  // namespace
