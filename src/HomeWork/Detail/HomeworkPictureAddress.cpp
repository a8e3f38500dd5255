#include "HomeWork/Detail/HomeworkPictureAddress.h"

#include <vector>

#include "Base/Helper/BaseHelper.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "Platform/Foundation/Url.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

// A setting may be a whole address or a bare host.
std::optional<std::string> pictureHostOf(const std::string& base) {
    if (base.empty()) return std::nullopt;
    if (auto url = pf::Url::parse(base)) {
        if (url->host.empty()) return std::nullopt;
        return url->host + ":" + std::to_string(url->effectivePort());
    }
    return std::nullopt;
}

std::optional<std::string> bareHostOf(const std::string& base) {
    if (base.empty() || base.find('/') != std::string::npos || base.find(':') != std::string::npos) return std::nullopt;
    return base;
}

}  // namespace

bool HomeworkPictureAddress::isShowable(const std::optional<std::string>& address) {
    if (NSStringCategory::isNullOrEmpty(address)) return false;
    auto url = pf::Url::parse(*address);
    if (!url || !url->isWeb() || url->host.empty()) return false;
    const std::string origin = url->host + ":" + std::to_string(url->effectivePort());
    for (const auto& base : {DataConfig::GET_BASE_VIVO_URL(), BaseHelper::pictureCdnBase(), BaseHelper::storageBucketHost()}) {
        if (auto host = pictureHostOf(base); host && *host == origin) return true;
        if (auto host = bareHostOf(base); host && url->hostIsOrIsUnder(*host)) return true;
    }
    return false;
}

std::optional<std::string> HomeworkPictureAddress::showable(const std::optional<std::string>& address) {
    return isShowable(address) ? address : std::nullopt;
}

}  // namespace kvr
