#include "BaseDatas/Helper/MediaHostRule.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Url.h"

namespace kvr {

std::vector<std::string> MediaHostRule::hosts() {
    std::vector<std::string> out;
    auto& config = pf::Config::shared();
    if (config.has("media.hosts")) {
        for (const auto& host : config.strings("media.hosts"))
            if (!host.empty()) out.push_back(pf::Text::lowercase(host));
        return out;
    }
    for (const auto& base : {DataConfig::GET_BASE_VIVO_URL(), BaseHelper::pictureCdnBase()}) {
        auto url = pf::Url::parse(base);
        if (url && !url->host.empty()) out.push_back(url->host);
    }
    return out;
}

bool MediaHostRule::isFetchableURL(const std::string& url) { return isFetchableURL(url, hosts()); }

bool MediaHostRule::isFetchableURL(const std::string& address, const std::vector<std::string>& hosts) {
    auto url = pf::Url::parse(address);
    if (!url) return false;
    const bool clearTextAllowed = url->scheme == "http" && pf::Config::shared().boolean("media.hostsOverHttp");
    if (!url->isHttps() && !clearTextAllowed) return false;
    for (const auto& host : hosts)
        if (!host.empty() && url->host == pf::Text::lowercase(host)) return true;
    return false;
}

}  // namespace kvr
