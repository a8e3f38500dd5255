#include "KVRTAVPhone/Router/RouterForSelectedGradeOrAreaViewControllerFor_iPhone.h"

#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVLoginPhone/SelectedGradeOrAreaViewControllerFor_iPhone.h"

namespace kvr {

void RouterForSelectedGradeOrAreaViewControllerFor_iPhone::navigationToViewControllerAction() {
    auto screen = SelectedGradeOrAreaViewControllerFor_iPhone::create();
    screen->setSelectedInfoType(integerValue(parameters(), "selectedInfoType"));
    // A caller that does not listen for the choice leaves the list without a delegate.
    screen->setDelegate(std::dynamic_pointer_cast<SelectedGradeOrAreaViewControllerDelegate>(selfViewController()));
    KVRRoutes::pushFromCaller(*this, screen);
}

}  // namespace kvr
