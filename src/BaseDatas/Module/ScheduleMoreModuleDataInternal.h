#pragma once

// Private to ScheduleMoreModuleData's source files: the reply helpers they share.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/NetworkHelper.h"

namespace kvr {

namespace schedulemore {

ResultList readDataError();
void setField(nlohmann::json& fields, const std::string& key, const std::optional<nlohmann::json>& value);
// The reply value under `key`; fails ("读取数据异常" or the given text) without it.
HandleBlock valueHandle(std::string key, const char* missingText = NetworkText::kReadDataError);

}  // namespace schedulemore

namespace {

using schedulemore::readDataError;
using schedulemore::setField;
using schedulemore::valueHandle;

}  // namespace

}  // namespace kvr
