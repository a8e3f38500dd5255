/*
 * Builds on the network fixture so that account tests talk to the real service object while the
 * replies and the signalling side are under their control. SetUp starts the base first, then adds
 * the time route, installs the recording front and fetches the shared service. TearDown takes out
 * what points back into the fixture. Tests register notification names with observe and read what
 * arrived from notes_ and lastObjects_.
 */
#pragma once
// The loopback app server of NetworkFixture with what the account tests add: the
// server time, a recording signalling front, a fresh session and stored account, and
// reading the raw user-defaults file.

#include <fstream>
#include <sstream>

#include "BaseDatas/DAL/Database.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/SignalLoginFront.h"
#include "BaseDatas/Helper/UserManagerHelper.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "NetworkFixture.h"
#include "Platform/Foundation/Analytics.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/UI/Image.h"

namespace kvr::testing {

// Stands in for the signalling login and notes what it was asked to do. Tests set online to choose
// what isOnline answers.
class RecordingSignalFront : public SignalLoginFront {
public:
    bool isOnline() const override { return online; }
    void setLoginFromAppDelegate(bool value) override { fromAppDelegate = value; }
    // The two callbacks are dropped without being called, so a caller hears neither success nor
    // failure. The user is kept by pointer, so later changes to it show in logins.
    void loginWithUserAndSuccessFailed(const std::shared_ptr<UserModel>& user, Done, Done) override {
        logins.push_back(user);
    }
    void logoutWithUserAndSuccessFailed(const std::shared_ptr<UserModel>&, Done, Done) override { ++logouts; }

    bool online = false;
    bool fromAppDelegate = false;
    std::vector<std::shared_ptr<UserModel>> logins;
    int logouts = 0;
};

class AccountFixture : public NetworkFixture {
protected:
    static constexpr std::int64_t kServerTime = 1797328800123;
    static constexpr const char* kSecret = "t0d3i3a3i2y8k8w7m5i3e2x0i5m0g2s8";

    void SetUp() override {
        NetworkFixture::SetUp();
        // A skip or fatal failure in the base only returns from the base's own SetUp, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // A fixed server time gives tests a known timestamp to pass to sign.
        route("system/time", replyJson("0000000", json{{"systemCurrTime", kServerTime}}));
        front_ = std::make_shared<RecordingSignalFront>();
        SignalLoginFront::setShared(front_);
        // This lambda holds the fixture's this pointer, which is why TearDown replaces it with
        // nullptr.
        UserManagerHelper::setCommonDataRequester([this] { ++commonDataRequests_; });
        pf::Analytics::clearRecordedEvents();
        service_ = UserModuleData::sharedUserModuleData();
    }

    void TearDown() override {
        // The observers capture this as well and go first, so nothing posted during the rest of
        // the teardown reaches the fixture.
        stopObserving();
        NetworkFixture::TearDown();
        SignalLoginFront::setShared(nullptr);
        UserManagerHelper::setCommonDataRequester(nullptr);
        VNTGlobal::sharedVNTGlobal()->setUsers({});
    }

    // Computes the signature a test expects: the three parts, the time in decimal and kSecret,
    // joined without separators. With "a", "b", "c" and 5 the hashed text is "abc5" followed by
    // kSecret, so the order of the arguments matters.
    static std::string sign(const std::string& a, const std::string& b, const std::string& c, std::int64_t ts) {
        return pf::Crypto::md5Hex(a + b + c + std::to_string(ts) + kSecret);
    }

    // One role entry as the server would send it. Its schoolCode S9 is the one makeUser sets, so
    // the two can describe the same account.
    static json role(const std::string& uid, int roleCode, const std::string& validToken = "vt-secret-1") {
        return json{{"uid", uid}, {"role", roleCode}, {"validToken", validToken}, {"schoolCode", "S9"},
                    {"name", "Li"}};
    }

    // The raw bytes of the user-defaults file.
    static std::string defaultsFileText() {
        // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an
        // empty string.
        std::ifstream in(pf::UserDefaults::standardUserDefaults().filePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static std::shared_ptr<UserModel> makeUser(const std::string& uid, std::uint64_t roleCode,
                                               const std::string& access, const std::string& valid) {
        auto user = UserModel::create();
        user->setUid(uid);
        user->setRole(roleCode);
        user->setSchoolCode(std::string("S9"));
        user->setAccess_token(access);
        user->setValidToken(valid);
        return user;
    }

    // Collects the named notifications in the order they arrive.
    void observe(std::initializer_list<const char*> names) {
        for (const char* name : names)
            observers_.push_back(pf::NotificationCenter::defaultCenter().addObserver(
                name, [this](const pf::Notification& n) {
                    // notes_ keeps repeats, so a test can count them, while lastObjects_ holds
                    // just the latest object for each name.
                    notes_.push_back(n.name);
                    lastObjects_[n.name] = n.object;
                }));
    }
    void stopObserving() {
        for (auto id : observers_) pf::NotificationCenter::defaultCenter().removeObserver(id);
        observers_.clear();
    }

    std::shared_ptr<RecordingSignalFront> front_;
    std::shared_ptr<UserModuleData> service_;
    int commonDataRequests_ = 0;
    std::vector<std::string> notes_;
    std::map<std::string, std::any> lastObjects_;
    std::vector<pf::NotificationCenter::ObserverId> observers_;
};

}  // namespace kvr::testing
