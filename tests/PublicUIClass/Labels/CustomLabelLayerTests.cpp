/*
 * Renders or lays out small shaped views and reads back rectangles, layers and pixels, then runs a
 * fade transition against a recording context. The labels and the circle are checked after
 * rendering or layout, since that is when their results exist. The transition runs on a virtual
 * clock and has to report its end once, with the right outcome.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Transitions/Animator.h"
#include "PublicUIClass/Shapes/CustomCircleView.h"
#include "PublicUIClass/Labels/CustomLabelLayer.h"
#include "PublicUIClass/Labels/RVUILabel.h"

namespace {

// Records the padded rectangle of each drawing pass, after the real drawing has been done.
struct RecordingLabel : kvr::RVUILabel {
    using RVUILabel::RVUILabel;
    std::vector<ui::Rect> drawnIn;
    void drawTextInRect(const ui::Rect& rect) override {
        RVUILabel::drawTextInRect(rect);
        drawnIn.push_back(ui::insetRect(rect, padding()));
    }
};

TEST(ShapedViews, PaddedLabelAndCircle) {
    auto label = ui::make<RecordingLabel>(ui::Rect(0, 0, 100, 30), ui::EdgeInsets{5, 10, 5, 10});
    label->setText("内边距");
    // Rendering is what makes the label draw; without it nothing would be recorded.
    ui::renderToImage(*label, 1);
    ASSERT_FALSE(label->drawnIn.empty());
    // Insets of 5 above and below and 10 at the sides turn 100 by 30 into 80 by 20 at (10, 5).
    EXPECT_EQ(label->drawnIn.back(), ui::Rect(10, 5, 80, 20));

    auto circle = kvr::CustomCircleView::initWithFrame(ui::Rect(0, 0, 40, 20));
    auto image = ui::renderToImage(*circle, 1);
    EXPECT_EQ(circle->circleColor(), ui::Color::lightGray());
    EXPECT_EQ(image->rgbaAtPixel(20, 10), (std::array<std::uint8_t, 4>{170, 170, 170, 255}));
    EXPECT_EQ(image->rgbaAtPixel(1, 1)[3], 0);
    // An opaque pixel at x = 2 shows that the shape spans the full 40 points. A round circle 20
    // high would start at x = 10.
    EXPECT_EQ(image->rgbaAtPixel(2, 10)[3], 255);
}

TEST(ShapedViews, RoundedLabelFollowsItsRadiusAndBounds) {
    auto label = kvr::CustomLabelLayer::initWithFrame(ui::Rect(0, 0, 80, 30));
    EXPECT_EQ(label->maskCornerRadius(), 4);
    EXPECT_EQ(label->layer()->mask(), label->maskLayer());
    label->setMaskCornerRadius(15);
    label->setFrame(ui::Rect(0, 0, 120, 40));
    // The mask path is read after layout so that it reflects the new frame; the radius of 15 has
    // to survive the resize.
    label->layoutIfNeeded();
    EXPECT_EQ(label->maskCornerRadius(), 15);
    EXPECT_EQ(label->maskPath()->bounds(), ui::Rect(0, 0, 120, 40));
    label->setBorderColor(ui::Color::red());
    label->setBorderWidth(2);
    EXPECT_EQ(label->sublayer()->strokeColor(), ui::Color::red());
    EXPECT_EQ(label->sublayer()->borderWidth(), 2);
    // The border layer comes last among the sublayers, which draws it over the others.
    EXPECT_EQ(label->layer()->sublayers().back(), label->sublayer());
}

struct Context : kvr::ViewControllerContextTransitioning {
    std::shared_ptr<ui::View> container = ui::View::create(ui::Rect(0, 0, 320, 480));
    std::shared_ptr<ui::View> from = ui::View::create(ui::Rect(0, 0, 320, 480));
    std::shared_ptr<ui::View> to = ui::View::create(ui::Rect(0, 0, 320, 480));
    bool cancelled = false;
    std::vector<bool> completed;
    std::shared_ptr<ui::View> containerView() const override { return container; }
    std::shared_ptr<ui::View> fromView() const override { return from; }
    std::shared_ptr<ui::View> toView() const override { return to; }
    bool transitionWasCancelled() const override { return cancelled; }
    void completeTransition(bool done) override { completed.push_back(done); }
};

TEST(ShapedViews, FadeTransitionRestoresTheOutgoingView) {
    // The clock must be in place before the animation starts, so that runFor can move through it
    // without real waiting.
    pf::testing::VirtualClockScope clock;
    kvr::Animator animator;
    for (bool cancelled : {false, true}) {
        auto context = std::make_shared<Context>();
        context->cancelled = cancelled;
        EXPECT_EQ(animator.transitionDuration(*context), 1);
        animator.animateTransition(context);
        EXPECT_EQ(context->to->superview(), context->container);
        // The incoming view already reads its final alpha right after the start, while completion
        // is still outstanding.
        EXPECT_EQ(context->to->alpha(), 1);
        EXPECT_TRUE(context->completed.empty());
        pf::testing::runFor(1.1);
        EXPECT_TRUE(context->from->transform().isIdentity());
        // Completion arrives once and carries the opposite of the cancelled flag; the outgoing
        // view is untransformed in both cases.
        EXPECT_EQ(context->completed, (std::vector<bool>{!cancelled}));
    }
}

}  // namespace
