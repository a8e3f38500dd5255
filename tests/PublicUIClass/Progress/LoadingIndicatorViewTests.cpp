/*
 * Follows a full-screen loading cover from its spinning wheel to its finished state, and checks a
 * holder that refers to a progress bar without keeping it alive. The cover's parts are found by
 * tag and cast to their types before their state is read.
 */
#include <gtest/gtest.h>

#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ProgressView.h"
#include "PublicUIClass/Progress/LineProgressView.h"
#include "PublicUIClass/Progress/LoadingIndicatorView.h"

namespace {

using kvr::LoadingIndicatorView;

using LoadingIndicatorTest = DialogTest;

TEST_F(LoadingIndicatorTest, CoverBoxWheelAndLabelThenDone) {
    auto cover = LoadingIndicatorView::create();
    EXPECT_EQ(cover->frame(), ui::Screen::mainScreen().bounds());
    auto box = cover->viewWithTag(LoadingIndicatorView::kBoxTag);
    ASSERT_TRUE(box);
    // Centred on the screen: 2 x 137.5 + 100 = 375 across and 2 x 283.5 + 100 = 667 down.
    EXPECT_EQ(box->frame(), ui::Rect(137.5, 283.5, 100, 100));
    EXPECT_DOUBLE_EQ(box->alpha(), 0.75);
    auto wheel = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(box->viewWithTag(LoadingIndicatorView::kWheelTag));
    ASSERT_TRUE(wheel);
    EXPECT_TRUE(wheel->isAnimating());
    auto label = std::dynamic_pointer_cast<ui::Label>(box->viewWithTag(LoadingIndicatorView::kLabelTag));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "加载中...");
    EXPECT_EQ(label->frame(), ui::Rect(0, 55, 100, 40));

    // A long text wraps at characters onto the label's two lines.
    cover->setLoadTitle("正在上传作业图片请稍候片刻马上就好");
    // More than one and a half line heights means that the text needs at least a second line.
    EXPECT_GT(label->sizeThatFits(ui::Size(100, 1000)).height, label->font()->lineHeight() * 1.5);
    EXPECT_EQ(label->numberOfLines(), 2);

    cover->doneLoading();
    EXPECT_FALSE(box->viewWithTag(LoadingIndicatorView::kWheelTag));
    EXPECT_EQ(label->text(), "处理完毕");
    bool mark = false;
    // The finished mark is recognised by its type and frame, as large as the box but raised by 10.
    for (auto& v : box->subviews())
        if (auto image = std::dynamic_pointer_cast<ui::ImageView>(v)) mark = image->frame() == ui::Rect(0, -10, 100, 100);
    EXPECT_TRUE(mark);
    // The title can still be replaced after doneLoading has set its own text.
    cover->setLoadTitle("好了");
    EXPECT_EQ(label->text(), "好了");
}

TEST_F(LoadingIndicatorTest, LineProgressViewKeepsItsBarWithoutOwningIt) {
    auto holder = kvr::LineProgressView::initWithCoder([](kvr::LineProgressView&) {});
    {
        auto bar = ui::ProgressView::create(ui::Rect(0, 0, 100, 2));
        holder->addSubview(bar);
        holder->setProgressView(bar);
        EXPECT_EQ(holder->progressView(), bar);
        // The superview owns the bar as well, so it must let go before the block ends; otherwise
        // the holder would still find it.
        bar->removeFromSuperview();
    }
    EXPECT_FALSE(holder->progressView());
}

}  // namespace
