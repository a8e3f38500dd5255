/*
 * Adds to the client fixture the shared CommonalityModuleData and an Asia/Shanghai time zone scope
 * that exists from construction, before SetUp runs.
 */
#pragma once
// The client fixture with the reference-data client.

#include <memory>
#include <string>

#include "BaseDatas/Module/CommonalityModuleData.h"
#include "ClientFixture.h"
#include "Platform/Foundation/TimeZone.h"

namespace kvr::testing {

class ReferenceFixture : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        client_ = CommonalityModuleData::sharedCommonalityModuleData();
    }

    static std::string items(const json& list) { return replyJson("0000000", json{{"items", list}}); }

    std::shared_ptr<CommonalityModuleData> client_;
    pf::TimeZoneScope zone_{"Asia/Shanghai"};
};

}  // namespace kvr::testing
