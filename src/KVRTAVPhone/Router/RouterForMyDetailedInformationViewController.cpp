/*
 * Either pushes a new profile screen or returns to one already on the caller's stack, handing it
 * the chosen school on the way.
 */
#include "KVRTAVPhone/Router/RouterForMyDetailedInformationViewController.h"

#include "Base/Routing/ScreenClassRegistry.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "Platform/UI/NavigationController.h"
#include "UserInformation/MyDetailedInformationViewController.h"

namespace kvr {

void RouterForMyDetailedInformationViewController::navigationToViewControllerAction() {
    // With "navigationType" 8 the stack is searched; with 0 a new screen is pushed.
    if (integerValue(parameters(), "navigationType") == RouteNavigationFunction) {
        auto school = objectValue<SchoolModel>(parameters(), "schoolModel");
        popToViewControllerNameActionBlock(
            "MyDetailedInformationViewController", [school](const std::shared_ptr<ui::ViewController>& found) {
                // The match was made by registered name, so the cast confirms the real type before
                // the school is handed over.
                if (auto profile = std::dynamic_pointer_cast<MyDetailedInformationViewController>(found))
                    profile->fillSchoolsInformationWithSchoolModel(school);
            });
        return;
    }
    KVRRoutes::pushFromCaller(*this, MyDetailedInformationViewController::create());
}

void RouterForMyDetailedInformationViewController::popToViewControllerNameActionBlock(const std::string& className,
                                                                                      ActionBlock block) {
    auto nav = selfViewController() ? selfViewController()->navigationController() : nullptr;
    if (!nav) return;
    // Copied: the block may change the stack.
    const auto stack = nav->viewControllers();
    // In a stack of home, profile, list, profile, the profile at index 1 is taken, not the top
    // one.
    for (const auto& vc : stack) {
        if (!vc || !ScreenClassRegistry::isKindOfClass(*vc, className)) continue;
        // The block runs before the pop, so the screen has its data before it reappears.
        if (block) block(vc);
        nav->popToViewControllerAnimated(vc, true);
        return;
    }
}

}  // namespace kvr
