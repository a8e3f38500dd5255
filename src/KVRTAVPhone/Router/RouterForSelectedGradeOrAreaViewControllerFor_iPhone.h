#pragma once
// Pushes the grade or area list "selectedInfoType"; the caller, when it listens, is told
// the choice.

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForSelectedGradeOrAreaViewControllerFor_iPhone : public BaseRoute {
public:
    explicit RouterForSelectedGradeOrAreaViewControllerFor_iPhone(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
