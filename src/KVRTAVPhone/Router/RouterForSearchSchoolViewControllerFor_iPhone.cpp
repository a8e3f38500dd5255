/*
 * Copies the grade id and the mode flag from the route onto a new school search, then pushes it;
 * neither parameter is required for the push.
 */
#include "KVRTAVPhone/Router/RouterForSearchSchoolViewControllerFor_iPhone.h"

#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVLoginPhone/SearchSchoolViewControllerFor_iPhone.h"

namespace kvr {

void RouterForSearchSchoolViewControllerFor_iPhone::navigationToViewControllerAction() {
    auto screen = SearchSchoolViewControllerFor_iPhone::create();
    screen->setCurrentGradeId(stringValue(parameters(), "gradeId"));
    screen->setIsPerfectStudentInformationViewControllerFor_iPhone(boolValue(parameters(), "isPerfect"));
    KVRRoutes::pushFromCaller(*this, screen);
}

}  // namespace kvr
