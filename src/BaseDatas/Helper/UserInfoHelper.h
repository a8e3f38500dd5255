#pragma once
// Links handed out by the server (messages, notices, banners, launch ads): which of them
// open, with what identity, and how they are written to the log.

#include <memory>
#include <optional>
#include <string>

namespace kvr {

class UserInfoHelper {
public:
    static std::shared_ptr<UserInfoHelper> sharedUserInfoHelper();

    // The address with "UserId=" and the percent-encoded uid added to its query ("?" or
    // "&"), before any fragment, only for a page of the service's own hosts (the web
    // container's trusted-host test); any other address comes back as it was. In a trusted
    // address every "UserId" of its own (its name read percent-decoded, in any case) is
    // dropped first, from the query and from a fragment's route, also while nobody is
    // signed in. The address itself is not escaped.
    static std::string appendUserInfoUrl(const std::string& address);

    // The one rule for a link handed out by the server (a message's, a notice's, a
    // banner's, a launch ad's): nothing unless it is an http(s) address; otherwise the
    // address as read (blanks and control characters gone), and with `withUserId` the
    // user id added as appendUserInfoUrl adds it, for the trusted hosts alone.
    static std::optional<std::string> openableLink(const std::string& link, bool withUserId);

    // A link as a log line shows it: host and path, never its query or fragment (they
    // can carry the user's identity); "(not a web address)" for anything else.
    static std::string linkForLog(const std::string& link);

    UserInfoHelper(const UserInfoHelper&) = delete;
    UserInfoHelper& operator=(const UserInfoHelper&) = delete;

private:
    UserInfoHelper() = default;
};

}  // namespace kvr
