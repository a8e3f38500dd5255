/*
 * Copies the grade id and the mode flag onto a new school selection screen and pushes it from the
 * caller.
 */
#include "KVRTAVPhone/Router/RouterForSelectedSchoolViewController.h"

#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVLoginPhone/SelectedSchoolViewController.h"

namespace kvr {

void RouterForSelectedSchoolViewController::navigationToViewControllerAction() {
    auto screen = SelectedSchoolViewController::create();
    screen->setCurrentGradeId(stringValue(parameters(), "gradeId"));
    // The same "isPerfect" key feeds an iPad setter here.
    screen->setIsPerfectStudentInformationViewControllerFor_iPad(boolValue(parameters(), "isPerfect"));
    KVRRoutes::pushFromCaller(*this, screen);
}

}  // namespace kvr
