#include "KVRTAVPhone/Router/RouterForSketchDetailViewControllerForPad.h"

#include <functional>

#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVCourse/ViewControllers/SketchDetailViewControllerForPad.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

void RouterForSketchDetailViewControllerForPad::navigationToViewControllerAction() {
    auto screen = SketchDetailViewControllerForPad::create();
    screen->setSketchId(stringValue(parameters(), "sketchId"));
    screen->setSketchModel(objectValue<SketchTAVModel>(parameters(), "sketchModel"));
    screen->setEnteryType(integerValue(parameters(), "enteryType"));
    screen->setBackItemType(integerValue(parameters(), "backItemType"));
    auto it = parameters().find("popVCBlock");
    if (it != parameters().end())
        if (auto block = std::any_cast<std::function<void()>>(&it->second)) screen->setPopVCBlock(*block);
    KVRRoutes::pushFromCaller(*this, screen);
}

}  // namespace kvr
