#pragma once
// The loopback app server of NetworkFixture as a client sees it after launch: the
// public and signed-out databases open, and recorders of one request's callbacks.

#include <memory>
#include <optional>
#include <string>

#include "Awaiting.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "NetworkFixture.h"

namespace kvr::testing {

// What one request's callbacks saw.
template <class T>
struct Heard {
    int starts = 0;
    int successes = 0;
    int failures = 0;
    T value{};
    std::string failure;
    bool done() const { return successes + failures > 0; }
};

class ClientFixture : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto db = GlobalDbHelper::sharedGlobalDbHelper();
        ASSERT_TRUE(db->initWithPublicDb());
        ASSERT_TRUE(db->initWithOutRoleDb());
    }
    void TearDown() override {
        NetworkFixture::TearDown();
        GlobalDbHelper::setDocumentsDirectory("");
    }

    // Signs `uid` in as a student with its own database open.
    std::shared_ptr<UserModel> signInWithDb(const std::string& uid) {
        auto user = signIn(uid, 4);
        EXPECT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithRoleDb(user));
        return user;
    }

    template <class T>
    static std::shared_ptr<Heard<T>> heard() {
        return std::make_shared<Heard<T>>();
    }
    template <class T>
    static StartBlock onStart(const std::shared_ptr<Heard<T>>& h) {
        return [h] { ++h->starts; };
    }
    template <class T>
    static std::function<void(const T&)> onSuccess(const std::shared_ptr<Heard<T>>& h) {
        return [h](const T& value) {
            ++h->successes;
            h->value = value;
        };
    }
    template <class T>
    static FailureBlock onFailure(const std::shared_ptr<Heard<T>>& h) {
        return [h](const std::string& text) {
            ++h->failures;
            h->failure = text;
        };
    }
    // Waits for the outcome, then lets anything late arrive.
    template <class T>
    bool settle(const std::shared_ptr<Heard<T>>& h) {
        bool ok = waitFor([h] { return h->done(); });
        pf::testing::drainMain();
        return ok;
    }
};

}  // namespace kvr::testing
