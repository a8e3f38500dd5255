#pragma once
// Navigation type 8 pops back to the profile screen already on the caller's stack and
// hands it "schoolModel"; any other type pushes a new profile screen.

#include <functional>
#include <memory>
#include <string>

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForMyDetailedInformationViewController : public BaseRoute {
public:
    using ActionBlock = std::function<void(const std::shared_ptr<ui::ViewController>& found)>;

    explicit RouterForMyDetailedInformationViewController(const RouteParameters& parameters)
        : BaseRoute(parameters) {}
    void navigationToViewControllerAction() override;

    // The first screen of class `className` (or a subclass) from the bottom of the caller's
    // navigation stack is given to `block` and popped back to, animated; no match, nothing.
    void popToViewControllerNameActionBlock(const std::string& className, ActionBlock block);
};

}  // namespace kvr
