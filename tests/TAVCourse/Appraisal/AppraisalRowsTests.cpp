/*
 * Exercises the rate choice row and the star rows on their own, with no window, sign-in or
 * service. Each view is created at a fixed size and laid out, then driven both by control events
 * and by its setters, since the two follow different rules once editing is off. What is checked is
 * the stored value together with the look that should follow from it.
 */
#include <gtest/gtest.h>

#include "Base/Appraisal/AppraiseStandardsHelper.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "TAVCourse/Appraisal/CommentRateTypeSelectedView.h"
#include "TAVCourse/Appraisal/RatingBarView.h"

namespace {

using kvr::CommentRateTypeSelectedView;
using kvr::RatingBarListView;

TEST(CommentRateTypeSelectedViewTest, ChoicesAreExclusiveAndOnlyOneToThreeApply) {
    auto row = CommentRateTypeSelectedView::create({0, 0, 600, 60});
    row->layoutIfNeeded();
    EXPECT_EQ(row->selectedIndex(), 0);
    // Buttons are placed from the right edge: 600 - 15 - 90 puts the last at x 495. Three widths
    // and two gaps of 10 put the first at 295.
    EXPECT_EQ(row->badButton()->frame(), ui::Rect(600 - 15 - 90, 10, 90, 40));
    EXPECT_EQ(row->goodButton()->frame().origin.x, 600 - 15 - 90 * 3 - 20);
    for (auto& b : {row->goodButton(), row->notBadButton(), row->badButton()}) {
        EXPECT_FALSE(b->isSelected());
        EXPECT_EQ(b->layer()->borderWidth(), 1);
    }
    row->goodButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    row->notBadButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(row->selectedIndex(), 2);
    EXPECT_TRUE(row->notBadButton()->isSelected());
    EXPECT_EQ(row->notBadButton()->layer()->borderWidth(), 0);
    EXPECT_FALSE(row->goodButton()->isSelected());
    EXPECT_EQ(row->goodButton()->backgroundColor(), ui::Color::whiteColor());
    ui::render(*row, pf::testing::outputDirectory() + "/appraisal_rate_type_pad.png");

    // Turning editing off stops taps only; the setter must still work, as that is how a stored
    // rate would be shown.
    row->setEditable(false);
    EXPECT_FALSE(row->badButton()->isUserInteractionEnabled());
    row->setSelectedIndex(3);
    EXPECT_TRUE(row->badButton()->isSelected());
    // An index outside 1 to 3 is stored as given, but no button matches it, so the previous choice
    // stays highlighted.
    row->setSelectedIndex(5);
    EXPECT_EQ(row->selectedIndex(), 5);
    EXPECT_TRUE(row->badButton()->isSelected());  // the look stays
}

TEST(RatingBarListViewTest, StarsLightUpToTheTapAndDescriptionsFollow) {
    auto list = RatingBarListView::create({0, 0, 500, 170});
    list->layoutIfNeeded();
    auto row = list->barView1();
    EXPECT_EQ(row->stars(), 0);
    EXPECT_EQ(row->descLbl()->text(), "请选择评分");
    EXPECT_EQ(list->barView2()->title(), "基础知识掌握");
    EXPECT_EQ(list->barView3()->frame(), ui::Rect(20, 120, 460, 30));
    row->star(4)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // A lower star after a higher one reduces the rating from 4 to 2, and stars 3 to 5 go out.
    row->star(2)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(list->starsAtItem(0), 2);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(row->star(n)->isSelected(), n <= 2) << n;
    EXPECT_EQ(row->desc(), kvr::AppraiseStandardsHelper::commentByItemStars(0, 2));
    list->setStarsAtItemStars(2, 5);
    EXPECT_EQ(list->barView3()->desc(), kvr::AppraiseStandardsHelper::commentByItemStars(2, 5));
    list->setStarsAtItemStars(7, 3);  // no such item
    EXPECT_EQ(list->starsAtItem(7), 0);
    ui::render(*list, pf::testing::outputDirectory() + "/appraisal_star_rows_pad.png");

    list->setEditable(false);
    list->barView2()->star(3)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(list->starsAtItem(1), 0);
    // Zero stars leaves the row with no description at all.
    list->setStarsAtItemStars(1, 0);
    EXPECT_FALSE(list->barView2()->desc());
}

}  // namespace
