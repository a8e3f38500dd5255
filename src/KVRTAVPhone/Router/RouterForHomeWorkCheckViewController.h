#pragma once
// Pushes the homework's checking screen for the route's "homeworkId" and its answers ("dataSource").

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForHomeWorkCheckViewController : public BaseRoute {
public:
    explicit RouterForHomeWorkCheckViewController(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
