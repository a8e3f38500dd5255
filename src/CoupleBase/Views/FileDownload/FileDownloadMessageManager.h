#pragma once
// The unseen-download flag of the signed-in user: a download of an offline lesson ended
// and the offline-lessons list has not been looked at since. Kept as the key-value row
// "kExistUnReadMessageForOfflineCourse" of the user's database (so each user and role has
// its own) and announced by a notification of that name, posted on a later turn of the
// main queue.

namespace kvr {

class FileDownloadMessageManager {
public:
    static constexpr const char* kExistUnReadMessageForOfflineCourse = "kExistUnReadMessageForOfflineCourse";

    static FileDownloadMessageManager& sharedFileDownloadMessageManager();

    // Sets the flag and announces it, every time.
    static void newUnReadMessage();
    // Clears the flag; announces it only when it was set.
    static void clearUnReadMessage();
    static bool existUnReadMessage();

    // Whether the offline-lessons list is on screen.
    bool currentVCiSMyCourseDownloadListVC() const { return currentVCiSMyCourseDownloadListVC_; }
    void setCurrentVCiSMyCourseDownloadListVC(bool on) { currentVCiSMyCourseDownloadListVC_ = on; }

    FileDownloadMessageManager(const FileDownloadMessageManager&) = delete;
    FileDownloadMessageManager& operator=(const FileDownloadMessageManager&) = delete;

private:
    FileDownloadMessageManager() = default;
    bool currentVCiSMyCourseDownloadListVC_ = false;
};

}  // namespace kvr
