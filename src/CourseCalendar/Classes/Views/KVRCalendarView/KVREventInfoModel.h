#pragma once
// A day that has lessons, as the calendar screen hands it to the month view; only the
// year, month and day of `eventDate` count.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Date.h"

namespace kvr {

class KVREventInfoModel {
public:
    static std::shared_ptr<KVREventInfoModel> create() { return std::make_shared<KVREventInfoModel>(); }

    const std::optional<pf::Date>& eventDate() const { return eventDate_; }
    void setEventDate(const std::optional<pf::Date>& date) { eventDate_ = date; }
    bool hasEvent() const { return hasEvent_; }
    void setHasEvent(bool on) { hasEvent_ = on; }
    const std::string& commonaEventId() const { return commonaEventId_; }
    void setCommonaEventId(const std::string& id) { commonaEventId_ = id; }
    const std::string& otherInfo() const { return otherInfo_; }
    void setOtherInfo(const std::string& info) { otherInfo_ = info; }

private:
    std::optional<pf::Date> eventDate_;
    bool hasEvent_ = false;
    std::string commonaEventId_;
    std::string otherInfo_;
};

}  // namespace kvr
