#pragma once
// The login check a classroom runs before it joins its lesson channel.

#include <functional>
#include <memory>
#include <string>

namespace kvr {

class DorezAzaZoridad;

class AgoraMsgLoginHandler {
public:
    using Loading = std::function<void()>;
    using Completion = std::function<void(bool succeeded, const std::string& message)>;

    // Online: (true, "已登录") at once. Otherwise logs in with the held key and keeps the
    // completion, which then hears every login result until the session is reset.
    static void agoraMsgVerifyLoginStatusWithLoadingAndCompletion(Loading loading, Completion completion);
    static void agoraMsgVerifyLoginStatusWithLoadingAndCompletion(const std::shared_ptr<DorezAzaZoridad>& session,
                                                                  Loading loading, Completion completion);
};

}  // namespace kvr
