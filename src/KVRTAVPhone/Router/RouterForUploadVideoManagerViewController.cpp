/*
 * Creates the upload manager screen and pushes it from the route's caller; no route parameter is
 * read here.
 */
#include "KVRTAVPhone/Router/RouterForUploadVideoManagerViewController.h"

#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVUCenter/UploadManager/UploadVideoManagerViewController.h"

namespace kvr {

void RouterForUploadVideoManagerViewController::navigationToViewControllerAction() {
    KVRRoutes::pushFromCaller(*this, UploadVideoManagerViewController::create());
}

}  // namespace kvr
