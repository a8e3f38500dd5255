#pragma once
// Pushes the package detail of "sketchId".

#include "Base/BaseRoute.h"

namespace kvr {

class RouterForSketchDetailViewController : public BaseRoute {
public:
    explicit RouterForSketchDetailViewController(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
