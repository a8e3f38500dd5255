#pragma once
// Pushes the classroom of the listed lesson "model" (already appraised unless its
// evaluateStatus is 0) with the class code "inviteCode".

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForCourseViewController_iPhone : public BaseRoute {
public:
    explicit RouterForCourseViewController_iPhone(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
