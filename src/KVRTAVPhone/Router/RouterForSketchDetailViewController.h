#pragma once
// Pushes the phone package detail of "sketchModel" (a SketchTAVModel) or "sketchId", with
// the optional "enteryType".

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class BaseSketchDetailViewController;

class RouterForSketchDetailViewController : public BaseRoute {
public:
    explicit RouterForSketchDetailViewController(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;

    // What both detail screens read from a route: the package (model or id) and the entry.
    static void applyPackageParameters(BaseSketchDetailViewController& screen, const RouteParameters& parameters);
};

}  // namespace kvr
