/*
 * Copies the region, city, grade and mode parameters of a route onto a new school list, then
 * pushes it from the calling screen.
 */
#include "KVRTAVPhone/Router/RouterForChooseSchoolViewControllerFor_iPhone.h"

#include "BaseDatas/Model/CityModel.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVLoginPhone/ChooseSchoolViewControllerFor_iPhone.h"

namespace kvr {

// No parameter is required: each value is handed over as the readers return it, and the screen is
// pushed in any case. All setters run before the push.
void RouterForChooseSchoolViewControllerFor_iPhone::navigationToViewControllerAction() {
    auto screen = ChooseSchoolViewControllerFor_iPhone::create();
    screen->setProvinceCode(stringValue(parameters(), "provinceCode"));
    screen->setCityModel(objectValue<CityModel>(parameters(), "cityModel"));
    screen->setCurrentGradeId(stringValue(parameters(), "gradeId"));
    screen->setIsPerfectStudentInformationViewControllerFor_iPhone(boolValue(parameters(), "isPerfect"));
    KVRRoutes::pushFromCaller(*this, screen);
}

}  // namespace kvr
