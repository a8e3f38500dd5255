/*
 * Builds the tablet detail screen: the phone route's static helper fills in the package, the
 * tablet's own values follow, and the finished screen is pushed.
 */
#include "KVRTAVPhone/Router/RouterForSketchDetailViewControllerForPad.h"

#include <functional>

#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "KVRTAVPhone/Router/RouterForSketchDetailViewController.h"
#include "TAVCourse/PackageDetail/SketchDetailViewControllerForPad.h"

namespace kvr {

void RouterForSketchDetailViewControllerForPad::navigationToViewControllerAction() {
    auto screen = SketchDetailViewControllerForPad::create();
    RouterForSketchDetailViewController::applyPackageParameters(*screen, parameters());
    screen->setBackItemType(integerValue(parameters(), "backItemType"));
    auto it = parameters().find("popVCBlock");
    // The pointer form of any_cast yields null when the stored type differs, so an absent or
    // mistyped popVCBlock is skipped without an exception.
    if (it != parameters().end())
        if (auto block = std::any_cast<std::function<void()>>(&it->second)) screen->setPopVCBlock(*block);
    KVRRoutes::pushFromCaller(*this, screen);
}

}  // namespace kvr
