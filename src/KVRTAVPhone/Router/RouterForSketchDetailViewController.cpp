#include "KVRTAVPhone/Router/RouterForSketchDetailViewController.h"

#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVCourse/ViewControllers/SketchDetailViewController.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

void RouterForSketchDetailViewController::navigationToViewControllerAction() {
    auto screen = SketchDetailViewController::create();
    screen->setSketchId(stringValue(parameters(), "sketchId"));
    screen->setSketchModel(objectValue<SketchTAVModel>(parameters(), "sketchModel"));
    screen->setEnteryType(integerValue(parameters(), "enteryType"));
    KVRRoutes::pushFromCaller(*this, screen);
}

}  // namespace kvr
