#pragma once
// Pushes the tablet school search with "gradeId" and "isPerfect".

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForSelectedSchoolViewController : public BaseRoute {
public:
    explicit RouterForSelectedSchoolViewController(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
