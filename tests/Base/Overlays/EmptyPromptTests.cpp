/*
 * Checks the placeholder that RVUIViewHelper lays over a host view: where its text, icon and
 * buttons go, and that a host holds at most one. Each form returns the prompt and hands the label,
 * button or area to a block, which the tests use to capture the views they measure. The prompt is
 * recognised by its tag among the host's direct subviews, and showing a second one gives back the
 * first until it is removed. Some sizes depend on the main screen's height, which is shared state
 * that the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Overlays/RVUIViewHelper.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace {

using kvr::RVUIViewHelper;
using ui::Rect;

// A grey disc 100 points across; half of that is the 50 in the label position checked below.
std::shared_ptr<ui::Image> icon100() {
    auto ctx = ui::GraphicsContext::createBitmap(ui::Size{100, 100}, 2);
    ctx->setFillColor(ui::Color::rgb255(194, 194, 194));
    ctx->fillEllipseInRect(Rect(0, 0, 100, 100));
    return ctx->makeImage();
}

// Looks at direct subviews only and returns null if no prompt is there. Finding more than one
// records a failure but does not stop the test.
std::shared_ptr<ui::View> prompts(const ui::View& host) {
    std::shared_ptr<ui::View> found;
    int count = 0;
    for (const auto& sub : host.subviews())
        if (sub->tag() == RVUIViewHelper::kPromptViewTag) ++count, found = sub;
    EXPECT_LE(count, 1);
    return found;
}

class EmptyPrompt : public ::testing::Test {
protected:
    void SetUp() override { ui::Screen::mainScreen().configureAsPhone(); }
    // One test changes the screen's bounds, so the phone setup is restored even when an assertion
    // ends that test early.
    void TearDown() override { ui::Screen::mainScreen().configureAsPhone(); }
    std::shared_ptr<ui::View> host_ = ui::View::create(Rect(0, 0, 375, 600));
};

TEST_F(EmptyPrompt, TextOnlyOverTheWholeHostOnce) {
    std::shared_ptr<ui::Label> label;
    auto prompt = RVUIViewHelper::showPromptViewInViewTextTextLabelBlock(host_, "没有课程",
                                                                        [&](const auto& l) { label = l; });
    ASSERT_TRUE(prompt && label);
    EXPECT_EQ(prompt->frame(), Rect(0, 0, 375, 600));
    // The middle of the 375 by 600 host. With a width of at most 335, the centred label keeps 20
    // points free on either side.
    EXPECT_EQ(label->center(), (ui::Point{187.5, 300}));
    EXPECT_EQ(label->textColor(), ui::Color::rgb255(194, 194, 194));
    EXPECT_EQ(label->font()->pointSize(), 14);
    EXPECT_LE(label->frame().size.width, 335);

    bool called = false;
    // A prompt is already there, so it comes back as it is: the new frame and text are ignored and
    // the block is not run.
    auto again = RVUIViewHelper::showPromptViewInViewFrameTextTextLabelBlock(host_, Rect(0, 0, 10, 10), "另一个",
                                                                            [&](const auto&) { called = true; });
    EXPECT_EQ(again, prompt);
    EXPECT_FALSE(called);
    EXPECT_EQ(prompts(*host_), prompt);
    EXPECT_EQ(label->text(), "没有课程");

    RVUIViewHelper::removePromptViewInView(host_);
    EXPECT_FALSE(prompts(*host_));
    RVUIViewHelper::removePromptViewInView(host_);  // nothing there: nothing happens

    // This form takes just a height; the width of 375 comes from the host. A null label block is
    // accepted.
    auto empty = RVUIViewHelper::showPromptViewInViewViewHeightTextTextLabelBlock(host_, 200, "", nullptr);
    EXPECT_EQ(empty->frame(), Rect(0, 0, 375, 200));
    EXPECT_TRUE(empty->subviews().empty());
}

TEST_F(EmptyPrompt, IconLabelAndButtonPlaces) {
    for (double screenHeight : {667.0, 480.0}) {
        ui::Screen::mainScreen().setBounds(Rect(0, 0, 320, screenHeight));
        auto host = ui::View::create(Rect(0, 0, 320, 500));
        std::shared_ptr<ui::Label> label;
        std::shared_ptr<ui::Button> button;
        // The zero rectangle makes the prompt use the host's size: the area is 300 wide, the
        // host's 320 less 10 on each side.
        auto prompt = RVUIViewHelper::showPromptViewInViewFrameIconTextTextLabelBlockButtonBlock(
            host, Rect(), icon100(), "加载失败", [&](const auto& l) { label = l; },
            [&](const auto& b) {
                button = b;
                b->setTitleForState("重新加载", ui::ControlStateNormal);
            });
        ASSERT_TRUE(label && button);
        // A screen 480 high gets the shorter area, and the positions below follow from it.
        double area = screenHeight == 480 ? 126 : 162;
        auto areaView = prompt->subviews().front();
        EXPECT_EQ(areaView->frame(), Rect(10, 10, 300, area));
        auto icon = areaView->subviews().front();
        // In the area's own coordinates, 10 below its middle: 10 + 81 = 91 for the tall screen, 10
        // + 63 = 73 for the short one.
        EXPECT_EQ(icon->center(), (ui::Point{150, 10 + area / 2}));
        // The label's top 10 below the icon, in the prompt: 10 + 91 + 50 + 10 = 161 (or 143).
        EXPECT_EQ(label->convertRectToView(label->bounds(), prompt.get()).origin.y, 10 + (10 + area / 2) + 50 + 10);
        EXPECT_EQ(label->textColor(), ui::Color::rgb255(154, 154, 154));
        // Centred, as (320 - 80) / 2 = 120, and 60 below the area's end: 10 + 162 + 60 = 232, or
        // 196 on the short screen. The button belongs to the prompt, so these are prompt
        // coordinates.
        EXPECT_EQ(button->frame(), Rect(120, 10 + area + 60, 80, 36));
        EXPECT_EQ(button->superview(), prompt);
        EXPECT_EQ(button->backgroundColor(), ui::Color::rgba(0.121, 0.646, 0.435, 1));
    }
    ui::Screen::mainScreen().configureAsPhone();
}

TEST_F(EmptyPrompt, CoverFormAndRender) {
    std::shared_ptr<ui::View> area;
    std::shared_ptr<ui::Button> cover;
    int taps = 0;
    auto prompt = RVUIViewHelper::showPromptViewInViewFrameIconTextTextLabelBlockViewButtonBlockAreaViewBlock(
        host_, Rect(0, 64, 375, 400), kvr::BaseHelper::themeImageWithImageName("emptyDataIcon.pics/emptyDataIcon_halo"),
        "暂无作业", nullptr,
        [&](const auto& b) {
            cover = b;
            b->addTargetActionForControlEvents([&](ui::Control&) { ++taps; }, ui::ControlEventTouchUpInside);
        },
        [&](const auto& a) { area = a; });
    ASSERT_TRUE(area && cover);
    // Starts at 0 although the prompt sits at y 64, since the frame is relative to the prompt.
    EXPECT_EQ(cover->frame(), Rect(0, 0, 375, 400));
    // The last subview lies on top, so the button covers the icon and text and a tap on them
    // reaches it.
    EXPECT_EQ(prompt->subviews().back(), cover) << "above the area";
    cover->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(taps, 1);

    // Without text there is no label, the icon still shows.
    auto other = ui::View::create(Rect(0, 0, 375, 300));
    auto iconOnly = RVUIViewHelper::showPromptViewInViewViewHeightIconTextTextLabelBlock(other, 300, icon100(), "");
    EXPECT_EQ(iconOnly->subviews().front()->subviews().size(), 1u);

    // Gives the saved picture a plain background; the prompt from above is still on the host.
    host_->setBackgroundColor(ui::Color::white(1));
    EXPECT_TRUE(ui::render(host_, pf::testing::outputDirectory() + "/empty-prompt.png"));
}

}  // namespace
