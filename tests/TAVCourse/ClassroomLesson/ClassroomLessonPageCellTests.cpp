// A board page made while the board was still small (the phone's board takes its size
// from constraints solved later) follows the board once it has its size.

#include <gtest/gtest.h>

#include "Platform/UI/Window.h"
#include "TAVCourse/Board/CourseWareCell.h"
#include "TAVCourse/Board/CourseWareCellPage.h"
#include "TAVCourse/Board/CourseWareImageView.h"

namespace {

struct ClassroomLessonPaperPage : kvr::CourseWareCellPage {
    std::int64_t type() const override { return kTypePaper; }
    std::string url() const override { return ""; }
    bool isLocalFile() const override { return false; }
    bool hiddenDoodleImage() const override { return false; }
    void setHiddenDoodleImage(bool) override {}
};

TEST(ClassroomLessonPageCell, ThePagePictureFollowsTheCellsSize) {
    auto cell = kvr::CourseWareCell::create({0, 0, 64, 48});
    cell->setDataAndNewSizeAndPageAndOffSetPoint(std::make_shared<ClassroomLessonPaperPage>(), {64, 48}, 0, {0, 0});
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->imageView()->frame(), ui::Rect(0, 0, 64, 48));

    cell->setFrame({0, 0, 500, 375});
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->imageView()->frame(), ui::Rect(0, 0, 500, 375));
    EXPECT_EQ(cell->currentSize(), ui::Size(500, 375));
    // Laid out again at the same size, the picture stays as it is.
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->imageView()->frame(), ui::Rect(0, 0, 500, 375));
}

}  // namespace
