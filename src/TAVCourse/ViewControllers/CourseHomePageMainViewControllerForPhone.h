#pragma once
// The root screen of the "我的课程" tab. Only the base screen with its title so far: nothing
// that pretends to be content until the course home's own screen lands.

#include <memory>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

class CourseHomePageMainViewControllerForPhone : public BaseViewController {
public:
    static std::shared_ptr<CourseHomePageMainViewControllerForPhone> create() {
        return ui::make<CourseHomePageMainViewControllerForPhone>();
    }

    KVR_CLASS_NAME(CourseHomePageMainViewControllerForPhone)

protected:
    CourseHomePageMainViewControllerForPhone() = default;
};

}  // namespace kvr
