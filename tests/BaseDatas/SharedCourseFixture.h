#pragma once
// The client fixture with the shared course client, addressed by the endpoint's name
// under "course/".

#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "ClientFixture.h"

namespace kvr::testing {

class SharedCourseFixture : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        client_ = ScheduleMoreModuleData::sharedScheduleMoreModuleData();
    }
    void TearDown() override {
        ScheduleMoreModuleData::setPlayInfoRequester(nullptr);
        ClientFixture::TearDown();
    }

    static std::string ok(const json& bizData) { return replyJson("0000000", bizData); }
    void answer(const std::string& endpoint, const json& bizData) { route("course/" + endpoint, ok(bizData)); }
    std::vector<SeenRequest> sent(const std::string& endpoint) { return seenAt("course/" + endpoint); }
    json fieldsOf(const std::string& endpoint, std::size_t index = 0) {
        auto requests = sent(endpoint);
        return index < requests.size() ? requests[index].fields : json();
    }
    // The fields without the engine's common ones and the request style.
    json ownFieldsOf(const std::string& endpoint, std::size_t index = 0) {
        json fields = ownFields(fieldsOf(endpoint, index));
        fields.erase("requestStyle");
        return fields;
    }

    std::shared_ptr<ScheduleMoreModuleData> client_;
};

}  // namespace kvr::testing
