#pragma once
// Pushes the trial-lesson booking form; the route takes no parameters.

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForReserveCourseViewController : public BaseRoute {
public:
    explicit RouterForReserveCourseViewController(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
