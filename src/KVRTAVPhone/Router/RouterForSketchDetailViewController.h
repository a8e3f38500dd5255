#pragma once
// Pushes the phone package detail of "sketchModel" (a SketchTAVModel) or "sketchId", with
// the optional "enteryType".

#include "Base/BaseRoute.h"

namespace kvr {

class RouterForSketchDetailViewController : public BaseRoute {
public:
    explicit RouterForSketchDetailViewController(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
