#pragma once
// Pushes the tablet package detail of "sketchModel" (a SketchTAVModel) or "sketchId", with
// the optional "enteryType", "backItemType" and "popVCBlock" (a std::function<void()>).

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForSketchDetailViewControllerForPad : public BaseRoute {
public:
    explicit RouterForSketchDetailViewControllerForPad(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
