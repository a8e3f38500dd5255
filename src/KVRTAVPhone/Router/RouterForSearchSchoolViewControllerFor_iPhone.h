#pragma once
// Pushes the school search with "gradeId" and "isPerfect".

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForSearchSchoolViewControllerFor_iPhone : public BaseRoute {
public:
    explicit RouterForSearchSchoolViewControllerFor_iPhone(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
