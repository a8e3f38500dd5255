#include "KVRTAVPhone/Router/RouterForSketchDetailViewController.h"

#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVCourse/ViewControllers/SketchDetailViewController.h"

namespace kvr {

void RouterForSketchDetailViewController::navigationToViewControllerAction() {
    auto screen = SketchDetailViewController::create();
    screen->setSketchId(stringValue(parameters(), "sketchId"));
    KVRRoutes::pushFromCaller(*this, screen);
}

}  // namespace kvr
