/*
 * Checks which picture an image view shows as its highlight state and frame animation change, and
 * that its size follows its image. The animation tests install a virtual clock before they start
 * the view and then advance it with runFor, so the frame shown at a given moment does not depend
 * on real time. Pictures are plain colours, compared by pointer, or by pixel where the view has to
 * be drawn.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Render.h"

namespace {

using ui::Color;
using ui::ImageView;
using ui::Rect;

std::shared_ptr<ui::Image> imageViewSolid(Color c, ui::Size size = {4, 4}) {
    auto ctx = ui::GraphicsContext::createBitmap(size, 1);
    ctx->setFillColor(c);
    ctx->fillRect(Rect(0, 0, size.width, size.height));
    return ctx->makeImage();
}

TEST(ImageView, SizesToItsImageAndTakesNoTouches) {
    auto iv = ImageView::createWithImage(imageViewSolid(Color::red(), {12, 7}));
    EXPECT_EQ(iv->frame(), Rect(0, 0, 12, 7));
    EXPECT_EQ(iv->intrinsicContentSize(), (ui::Size{12, 7}));
    EXPECT_FALSE(iv->isUserInteractionEnabled());
    // Without an image there is no natural size, and both dimensions say so with the no-metric
    // value instead of zero.
    EXPECT_EQ(ImageView::create()->intrinsicContentSize(),
              (ui::Size{ui::ViewNoIntrinsicMetric, ui::ViewNoIntrinsicMetric}));
}

TEST(ImageView, HighlightedAndTemplateImages) {
    auto red = imageViewSolid(Color::red()), blue = imageViewSolid(Color::blue());
    auto iv = ImageView::createWithImage(red, blue);
    EXPECT_EQ(iv->displayedImage(), red);
    iv->setHighlighted(true);
    EXPECT_EQ(iv->displayedImage(), blue);

    // The template is red and the tint green, so a green pixel shows that the view passes its tint
    // on when drawing.
    auto shape = ImageView::createWithImage(red->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    shape->setTintColor(Color::green());
    EXPECT_EQ(ui::renderToImage(*shape, 1)->rgbaAtPixel(2, 2), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
}

TEST(ImageView, FrameAnimationStepsOnTheClockAndStops) {
    pf::testing::VirtualClockScope clock;
    auto still = imageViewSolid(Color::black());
    std::vector<std::shared_ptr<ui::Image>> frames = {imageViewSolid(Color::red()), imageViewSolid(Color::green()), imageViewSolid(Color::blue())};
    auto iv = ImageView::createWithImage(still);
    iv->setAnimationImages(frames);
    iv->setAnimationDuration(0.3);
    iv->setAnimationRepeatCount(2);
    iv->startAnimating();
    EXPECT_TRUE(iv->isAnimating());
    EXPECT_EQ(iv->displayedImage(), frames[0]);
    // Three frames in 0.3 seconds last 0.1 each. The clock stops at 0.15, 0.25 and 0.35, between
    // steps, where frames 1, 2 and 0 are due. The last run reaches 0.65, past the end of two
    // rounds at 0.6.
    pf::testing::runFor(0.15);
    EXPECT_EQ(iv->displayedImage(), frames[1]);
    pf::testing::runFor(0.1);
    EXPECT_EQ(iv->displayedImage(), frames[2]);
    pf::testing::runFor(0.1);
    EXPECT_EQ(iv->displayedImage(), frames[0]);  // second round
    pf::testing::runFor(0.3);
    EXPECT_FALSE(iv->isAnimating());  // two rounds of three frames shown
    EXPECT_EQ(iv->displayedImage(), still);

    // Without a repeat count it runs until stopped; leaving the tree stops it.
    auto parent = ui::View::create();
    parent->addSubview(iv);
    iv->setAnimationRepeatCount(0);
    iv->startAnimating();
    pf::testing::runFor(5);
    EXPECT_TRUE(iv->isAnimating());
    iv->removeFromSuperview();
    EXPECT_FALSE(iv->isAnimating());
    // With no frames, starting does nothing, so the view does not report itself as animating.
    iv->setAnimationImages({});
    iv->startAnimating();
    EXPECT_FALSE(iv->isAnimating());
}

TEST(ImageView, AnimationTimerDoesNotKeepTheViewAlive) {
    pf::testing::VirtualClockScope clock;
    std::weak_ptr<ImageView> weak;
    {
        auto iv = ImageView::create(Rect(0, 0, 4, 4));
        iv->setAnimationImages({imageViewSolid(Color::red()), imageViewSolid(Color::blue())});
        iv->startAnimating();
        // A weak pointer does not prolong the view's life, so after the block it can be alive only
        // if the running animation owns it.
        weak = iv;
    }
    EXPECT_TRUE(weak.expired());
    pf::testing::runFor(1);  // a stale timer must not fire into a dead view
}

}  // namespace
