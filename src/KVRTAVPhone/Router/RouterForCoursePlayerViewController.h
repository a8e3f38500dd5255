#pragma once
// Presents the replay of "courseId", from downloaded files when "isOfflinePlay".

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForCoursePlayerViewController : public BaseRoute {
public:
    explicit RouterForCoursePlayerViewController(const RouteParameters& parameters) : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
