#pragma once
// The course-home tab's root screen ("我的课程"). Only the base screen so far: the tab shows its title and no made-up content until the home's own screen lands.

#include <memory>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

class CourseHomePageMainViewControllerForPhone : public BaseViewController {
public:
    static std::shared_ptr<CourseHomePageMainViewControllerForPhone> create() { return ui::make<CourseHomePageMainViewControllerForPhone>(); }

    KVR_CLASS_NAME(CourseHomePageMainViewControllerForPhone)

protected:
    CourseHomePageMainViewControllerForPhone() = default;
};

}  // namespace kvr
