/*
 * Stores the unseen-download flag through KeyValueService and posts the notification after each
 * change, so an observer that reads the flag finds it already updated.
 */
#include "CoupleBase/Views/FileDownload/FileDownloadMessageManager.h"

#include "BaseDatas/Helper/KeyValueService.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace kvr {

namespace {
void unseenDownloadAnnounce() {
    // Posting later lets the caller finish first; observers run on the main queue, whichever
    // thread changed the flag.
    pf::dispatchAsyncMain([] {
        pf::NotificationCenter::defaultCenter().postNotificationName(
            FileDownloadMessageManager::kExistUnReadMessageForOfflineCourse);
    });
}
}  // namespace

FileDownloadMessageManager& FileDownloadMessageManager::sharedFileDownloadMessageManager() {
    static FileDownloadMessageManager manager;
    return manager;
}

void FileDownloadMessageManager::newUnReadMessage() {
    KeyValueService::saveWithKeyBoolVal(kExistUnReadMessageForOfflineCourse, true);
    unseenDownloadAnnounce();
}

void FileDownloadMessageManager::clearUnReadMessage() {
    // Read before the removal, which erases the answer; clearing an unset flag thus stays silent.
    const bool was = existUnReadMessage();
    KeyValueService::removeWithKey(kExistUnReadMessageForOfflineCourse);
    if (was) unseenDownloadAnnounce();
}

bool FileDownloadMessageManager::existUnReadMessage() {
    return KeyValueService::getBoolWithKey(kExistUnReadMessageForOfflineCourse);
}

}  // namespace kvr
