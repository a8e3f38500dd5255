/*
 * Creates a homework detail screen, gives it the route's homework id and pushes it from the
 * caller; the id is set before the push.
 */
#include "KVRTAVPhone/Router/RouterForHomeworkDetailViewController.h"

#include "HomeWork/Detail/HomeworkDetailViewController.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"

namespace kvr {

void RouterForHomeworkDetailViewController::navigationToViewControllerAction() {
    auto detail = HomeworkDetailViewController::create();
    detail->setHomeworkId(stringValue(parameters(), "homeworkId"));
    KVRRoutes::pushFromCaller(*this, detail);
}

}  // namespace kvr
