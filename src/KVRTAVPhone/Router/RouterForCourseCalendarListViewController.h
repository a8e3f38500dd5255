/*
 * Declares a route whose constructor only passes the parameters to BaseRoute; the screen is made
 * when the action runs.
 */
#pragma once
// Pushes the course calendar.

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForCourseCalendarListViewController : public BaseRoute {
public:
    explicit RouterForCourseCalendarListViewController(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
