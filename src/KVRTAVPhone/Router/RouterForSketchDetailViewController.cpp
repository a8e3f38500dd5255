/*
 * Turns a route's parameters into a configured SketchDetailViewController and hands it to
 * KVRRoutes to be pushed. The parameter step is a static function over the base screen type, so
 * the tablet route can run the same code on its own screen.
 */
#include "KVRTAVPhone/Router/RouterForSketchDetailViewController.h"

#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVCourse/PackageDetail/SketchDetailViewController.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

void RouterForSketchDetailViewController::applyPackageParameters(BaseSketchDetailViewController& screen,
                                                                 const RouteParameters& parameters) {
    screen.setSketchId(stringValue(parameters, "sketchId"));
    screen.setSketchModel(objectValue<SketchTAVModel>(parameters, "sketchModel"));
    screen.setEnteryType(integerValue(parameters, "enteryType"));
}

void RouterForSketchDetailViewController::navigationToViewControllerAction() {
    auto screen = SketchDetailViewController::create();
    applyPackageParameters(*screen, parameters());
    KVRRoutes::pushFromCaller(*this, screen);
}

}  // namespace kvr
