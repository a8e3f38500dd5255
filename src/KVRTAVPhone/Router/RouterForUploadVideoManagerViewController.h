#pragma once
// Pushes the teacher's recording-upload manager.

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForUploadVideoManagerViewController : public BaseRoute {
public:
    explicit RouterForUploadVideoManagerViewController(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
