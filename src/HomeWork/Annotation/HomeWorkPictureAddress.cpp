/*
 * Accepts a picture address only when it parses as a web address and its host equals the host
 * taken from one of four configured bases; the path plays no part in the match.
 */
#include "HomeWork/Annotation/HomeWorkPictureAddress.h"

#include "Base/Helper/BaseHelper.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "Platform/Foundation/Url.h"

namespace kvr {

namespace {

// The host of a configured base: a full address, or a bare host name.
std::optional<std::string> hwPictureHostOf(const std::string& base) {
    if (base.empty()) return std::nullopt;
    if (auto url = pf::Url::parse(base); url && url->isWeb()) return url->host;
    if (auto url = pf::Url::parse("https://" + base); url) return url->host;
    return std::nullopt;
}

}  // namespace

bool HomeWorkPictureAddress::isServedPicture(const std::optional<std::string>& address) {
    if (!address || address->empty()) return false;
    const auto url = pf::Url::parse(*address);
    if (!url || !url->isWeb() || url->host.empty()) return false;
    for (const std::string& base : {DataConfig::GET_BASE_VIVO_URL(), DataConfig::GET_BASE_URL(),
                                    BaseHelper::pictureCdnBase(), BaseHelper::storageBucketHost()}) {
        // An empty or unparsable base gives no host, so an unset setting matches nothing.
        const auto host = hwPictureHostOf(base);
        if (host && *host == url->host) return true;
    }
    return false;
}

}  // namespace kvr
