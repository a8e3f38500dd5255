#pragma once
// Presents the tablet's appraisal of the teacher for the lesson "courseModel" (a MyCourseModel)
// as a form sheet, read-only when "hasComment".

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForAppraiseTeacherViewControllerForPad : public BaseRoute {
public:
    explicit RouterForAppraiseTeacherViewControllerForPad(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
