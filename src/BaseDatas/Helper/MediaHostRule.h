#pragma once
// The one rule for addresses of files the client fetches from what a server or a peer
// hands it (lesson photos and avatars, replay files, course videos, homework pictures):
// https, and a host of the "media.hosts" setting, by default the hosts of the file server
// and of the picture CDN. "media.hostsOverHttp" lets http pass too, for a sandbox on
// loopback that serves no TLS.

#include <string>
#include <vector>

namespace kvr {

class MediaHostRule {
public:
    MediaHostRule() = delete;

    static bool isFetchableURL(const std::string& url);
    // The same rule with a host list of the caller's own (the scheme rule stays).
    static bool isFetchableURL(const std::string& url, const std::vector<std::string>& hosts);
    // The hosts in force, lower case.
    static std::vector<std::string> hosts();
};

}  // namespace kvr
