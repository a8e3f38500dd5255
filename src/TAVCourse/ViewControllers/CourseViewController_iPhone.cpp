#include "TAVCourse/ViewControllers/CourseViewController_iPhone.h"

#include "BaseDatas/Model/MyCourseModel.h"

namespace kvr {

std::shared_ptr<CourseViewController_iPhone> CourseViewController_iPhone::initWithCourseAndHasComment(
    std::shared_ptr<MyCourseModel> course, bool hasComment) {
    auto screen = ui::make<CourseViewController_iPhone>();
    screen->course_ = std::move(course);
    screen->hasComment_ = hasComment;
    return screen;
}

}  // namespace kvr
