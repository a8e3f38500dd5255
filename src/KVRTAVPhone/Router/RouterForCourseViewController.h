#pragma once
// Presents the tablet classroom of the listed lesson "model" (already appraised unless its
// evaluateStatus is 0), with an assistant's choice "assistantOnline" (a flag or 0/1).

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForCourseViewController : public BaseRoute {
public:
    explicit RouterForCourseViewController(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
