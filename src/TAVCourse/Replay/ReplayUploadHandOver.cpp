/*
 * Binds the handler's uploadReplay hook to a lambda that fetches the shared upload manager only
 * when a row arrives, not at install, and passes null for the other two arguments.
 */
#include "TAVCourse/Replay/ReplayUploadHandOver.h"

#include "BaseDatas/Model/VideoUploadModel.h"
#include "CoupleBase/Views/FileUpload/KVRVideoUploadManager.h"
#include "DataTransfer/CourseVideoHandler.h"

namespace kvr {

void ReplayUploadHandOver::install() {
    CourseVideoHandler::Services services;
    services.uploadReplay = [](const std::shared_ptr<VideoUploadModel>& row) {
        KVRVideoUploadManager::shareVideoUploadManager()->uploadProgressCompletion(row, nullptr, nullptr);
    };
    CourseVideoHandler::shareCourseVideoHandler()->setServices(std::move(services));
}

}  // namespace kvr
