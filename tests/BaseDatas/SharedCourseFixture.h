#pragma once
// The loopback app server of NetworkFixture with the shared course client, the
// databases open and helpers to wait for one call's outcome.

#include <memory>
#include <optional>
#include <string>

#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "NetworkFixture.h"

namespace kvr::testing {

// What one call delivered: the success values (as the test stores them) or the failure text.
template <class Value>
struct Delivered {
    bool started = false;
    int successes = 0;
    int failures = 0;
    Value value{};
    std::string message;
    bool done() const { return successes + failures > 0; }
};

class SharedCourseFixture : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto db = GlobalDbHelper::sharedGlobalDbHelper();
        ASSERT_TRUE(db->initWithPublicDb());
        ASSERT_TRUE(db->initWithOutRoleDb());
        client_ = ScheduleMoreModuleData::sharedScheduleMoreModuleData();
    }
    void TearDown() override {
        ScheduleMoreModuleData::setPlayInfoRequester(nullptr);
        NetworkFixture::TearDown();
        GlobalDbHelper::setDocumentsDirectory("");
    }

    static std::string ok(const json& bizData) { return replyJson("0000000", bizData); }
    void answer(const std::string& endpoint, const json& bizData) { route("course/" + endpoint, ok(bizData)); }
    std::vector<SeenRequest> sent(const std::string& endpoint) { return seenAt("course/" + endpoint); }
    json fieldsOf(const std::string& endpoint, std::size_t index = 0) {
        auto requests = sent(endpoint);
        return index < requests.size() ? requests[index].fields : json();
    }
    // The fields without the engine's common ones.
    json ownFieldsOf(const std::string& endpoint, std::size_t index = 0) {
        json fields = fieldsOf(endpoint, index);
        for (const char* common : {"uid", "role", "schoolCode", "system", "model", "guid", "appVersion",
                                   "appChannel", "requestStyle"})
            fields.erase(common);
        return fields;
    }

    template <class Value>
    static StartBlock startOf(const std::shared_ptr<Delivered<Value>>& d) {
        return [d] { d->started = true; };
    }
    template <class Value>
    static FailureBlock failureOf(const std::shared_ptr<Delivered<Value>>& d) {
        return [d](const std::string& m) {
            ++d->failures;
            d->message = m;
        };
    }
    template <class Value>
    bool wait(const std::shared_ptr<Delivered<Value>>& d) {
        return pf::testing::runUntil([d] { return d->done(); }, 10);
    }

    std::shared_ptr<ScheduleMoreModuleData> client_;
};

}  // namespace kvr::testing
