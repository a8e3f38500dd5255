#pragma once
// The client without screens: signs the account in as the sign-in screen does (account
// sign-in, the student role, made current with its database), restores the session,
// then loads what the course home shows (packages, recent lessons, banners, the notice
// and the unread message count) through the service clients, which store it as they
// always do, and writes a short readable summary. The main run loop is driven here
// until every answer has arrived.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

class UserModel;

class KVRHeadlessRun : public std::enable_shared_from_this<KVRHeadlessRun> {
public:
    struct Options {
        std::string username;
        std::string password;
        std::uint64_t role = 4;  // the student
        double timeoutSeconds = 60;
        // How long to wait for the home's answers before asking for them again (a reply
        // made stale by a screen's newer request is dropped).
        double askAgainSeconds = 10;
    };

    static std::shared_ptr<KVRHeadlessRun> create(Options options);
    // The configuration keys of the account the program signs in with.
    static constexpr const char* kUsernameKey = "run.username";
    static constexpr const char* kPasswordKey = "run.password";

    // Runs every step on the calling (main) thread; 0 when all succeeded, else 1 with
    // error() telling the step and the reason.
    int run();
    // Only the course home's part, for the session's current user (signed in through the
    // screens); 1 with error() when nobody is signed in or a request fails.
    int summarise();
    // Runs what the main queue still holds once run() is done (the session restore's
    // answers and what they store), until nothing is left ready.
    void settle();
    const std::string& summary() const { return summary_; }
    const std::string& error() const { return error_; }

    KVRHeadlessRun(const KVRHeadlessRun&) = delete;
    KVRHeadlessRun& operator=(const KVRHeadlessRun&) = delete;

private:
    explicit KVRHeadlessRun(Options options) : options_(std::move(options)) {}

    struct HomeData;

    void signIn();
    void chooseRole(const std::shared_ptr<UserModel>& user);
    void loadHome();
    // One part of the home data arrived (a bit of kHomeParts); the summary follows the last.
    void arrived(unsigned part);
    void fail(const std::string& step, const std::string& reason);
    void reset();
    int waitForAnswers();
    std::string composeSummary() const;

    Options options_;
    std::shared_ptr<HomeData> home_;
    unsigned arrived_ = 0;
    bool homeAsked_ = false;
    bool finished_ = false;
    std::string summary_;
    std::string error_;
};

}  // namespace kvr
