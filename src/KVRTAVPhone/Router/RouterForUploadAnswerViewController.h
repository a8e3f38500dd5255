#pragma once
// Pushes the homework's answer composition for the route's "homeworkId".

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForUploadAnswerViewController : public BaseRoute {
public:
    explicit RouterForUploadAnswerViewController(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
