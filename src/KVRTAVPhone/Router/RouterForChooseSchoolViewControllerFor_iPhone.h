#pragma once
// Pushes the school list with "provinceCode", "cityModel", "gradeId" and "isPerfect".

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForChooseSchoolViewControllerFor_iPhone : public BaseRoute {
public:
    explicit RouterForChooseSchoolViewControllerFor_iPhone(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
