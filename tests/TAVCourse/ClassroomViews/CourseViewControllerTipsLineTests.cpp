// The tablet classroom's tips line: placed on top on the first tip, 2.5 s per tip, and a
// new tip replaces the old one at once with its own full 2.5 s.

#include "ClassroomViewsFixture.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"
#include "TAVCourse/Classroom/CourseViewControllerTipsLine.h"

namespace classroomviewstest {
namespace {

using kvr::CourseViewControllerTipsLine;

TEST_F(ClassroomViewsTest, TheFirstTipPlacesTheLineOverEverythingOnTheRoot) {
    auto root = ui::View::create({0, 0, 1024, 768});
    window_->addSubview(root);
    root->addSubview(ui::View::create({0, 0, 1024, 768}));
    auto tips = CourseViewControllerTipsLine::create(root);
    tips->showTips("老师进入教室");
    ASSERT_TRUE(tips->tipsView());
    EXPECT_EQ(root->subviews().back(), tips->tipsView());
    EXPECT_EQ(tips->tipsView()->frame(), (ui::Rect{90, 20, 1024 - 90 - 28, 30}));
    EXPECT_FALSE(tips->tipsView()->isUserInteractionEnabled());
    ASSERT_TRUE(tips->tipsLabel());
    EXPECT_EQ(tips->tipsLabel()->text(), "老师进入教室");
    EXPECT_TRUE(tips->isShowing());

    auto picture = shoot(*root, "pad-tips-line");
    ASSERT_TRUE(picture);
    // The 70% "222222" line over the white page.
    const auto p = picture->rgbaAtPixel(100, 22);
    EXPECT_LT(int(p[0]), 120);
}

TEST_F(ClassroomViewsTest, ANewTipReplacesTheOldOneAndGetsItsOwnFullTime) {
    auto root = ui::View::create({0, 0, 1024, 768});
    window_->addSubview(root);
    auto tips = CourseViewControllerTipsLine::create(root);
    tips->showTips("开启麦克风");
    pf::testing::runFor(2);
    tips->showTips("已开始上课");
    EXPECT_EQ(tips->tipsLabel()->text(), "已开始上课");
    pf::testing::runFor(2.4);  // 4.4 s after the first: the first one's hiding was cancelled
    EXPECT_TRUE(tips->isShowing());
    pf::testing::runFor(0.2);
    EXPECT_FALSE(tips->isShowing());
    // The line is kept and shown again by the next tip.
    auto line = tips->tipsView();
    tips->showTips("连接成功");
    EXPECT_EQ(tips->tipsView(), line);
    EXPECT_TRUE(tips->isShowing());
}

TEST_F(ClassroomViewsTest, ATipAfterTheScreenIsGoneDoesNothing) {
    auto root = ui::View::create({0, 0, 1024, 768});
    auto tips = CourseViewControllerTipsLine::create(root);
    root.reset();
    tips->showTips("老师离开教室");
    EXPECT_FALSE(tips->tipsView());
    pf::testing::runFor(3);
}

}  // namespace
}  // namespace classroomviewstest
