#pragma once
// Pushes the homework detail of the route's "homeworkId".

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForHomeworkDetailViewController : public BaseRoute {
public:
    explicit RouterForHomeworkDetailViewController(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
