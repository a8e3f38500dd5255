/*
 * Creates the answer screen, gives it the homework id from the route and only then pushes it, so
 * the id is set before the push.
 */
#include "KVRTAVPhone/Router/RouterForUploadAnswerViewController.h"

#include "HomeWork/Compose/UploadAnswerViewController.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"

namespace kvr {

void RouterForUploadAnswerViewController::navigationToViewControllerAction() {
    auto screen = UploadAnswerViewController::create();
    screen->setHomeworkId(stringValue(parameters(), "homeworkId"));
    KVRRoutes::pushFromCaller(*this, screen);
}

}  // namespace kvr
