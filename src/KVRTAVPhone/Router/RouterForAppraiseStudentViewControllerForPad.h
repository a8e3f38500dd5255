#pragma once
// Presents the teacher's appraisal of the student "targetUid" in the lesson "courseId" as a form
// sheet.

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForAppraiseStudentViewControllerForPad : public BaseRoute {
public:
    explicit RouterForAppraiseStudentViewControllerForPad(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
