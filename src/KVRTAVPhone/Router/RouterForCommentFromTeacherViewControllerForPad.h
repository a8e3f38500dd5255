#pragma once
// Presents both appraisals of the lesson "courseId" as a form sheet.

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForCommentFromTeacherViewControllerForPad : public BaseRoute {
public:
    explicit RouterForCommentFromTeacherViewControllerForPad(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
