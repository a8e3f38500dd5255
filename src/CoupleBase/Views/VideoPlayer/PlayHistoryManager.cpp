#include "CoupleBase/Views/VideoPlayer/PlayHistoryManager.h"

#include "BaseDatas/Helper/KeyValueService.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"

namespace kvr {

std::string PlayHistoryManager::keyWithUrlStr(const std::string& url) {
    return "videoPlayer_PlayHistory_" + NSStringVideo::fileNameWithURLString(url);
}

std::int64_t PlayHistoryManager::readDurationWithUrlStr(const std::string& url) {
    return KeyValueService::getNSIntegerWithKey(keyWithUrlStr(url));
}

void PlayHistoryManager::saveDurationWithUrlStrDuration(const std::string& url, std::int64_t seconds) {
    if (seconds <= 0) return;
    KeyValueService::saveWithKeyIntVal(keyWithUrlStr(url), seconds);
}

void PlayHistoryManager::clearDurationWithUrlStr(const std::string& url) {
    KeyValueService::removeWithKey(keyWithUrlStr(url));
}

}  // namespace kvr
