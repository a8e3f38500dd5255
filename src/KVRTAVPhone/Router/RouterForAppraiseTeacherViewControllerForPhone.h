#pragma once
// Pushes the phone's appraisal of the teacher for the lesson "model" (a MyCourseModel), read-only
// when "hasComment".

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForAppraiseTeacherViewControllerForPhone : public BaseRoute {
public:
    explicit RouterForAppraiseTeacherViewControllerForPhone(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
