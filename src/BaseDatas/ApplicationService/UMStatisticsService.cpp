/*
 * Flattens a model's JSON dictionary into analytics attributes, adds the device type and signed-in
 * user where an event needs them, and hands the result to the analytics client as a counted or
 * timed event. The banner, topic and subject methods share one helper and differ only in their
 * event names. Activity notices choose their event from two numbers in the model. Nothing is kept
 * between calls.
 */
#include "BaseDatas/ApplicationService/UMStatisticsService.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/BaseModel.h"
#include "Platform/Foundation/Analytics.h"
#include "RVUtils/RVDeviceHelper.h"

namespace kvr {

using nlohmann::json;

namespace {

// Strings are taken first because dump would put them in quotes. Booleans become 1 or 0, and
// arrays or objects become their JSON text, so [1,2] is sent as "[1,2]".
pf::AnalyticsValue valueOf(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return std::int64_t(v.get<bool>() ? 1 : 0);
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_unsigned()) return std::int64_t(v.get<std::uint64_t>());
    if (v.is_number_float()) return v.get<double>();
    return v.dump();
}

// Null fields are left out, and a dictionary that is no object gives no attributes.
pf::AnalyticsAttributes attributesOf(const json& dictionary) {
    pf::AnalyticsAttributes out;
    if (dictionary.is_object())
        for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
            if (!it->is_null()) out[it.key()] = valueOf(*it);
    return out;
}

// "DeviceType" and, while signed in, "userId".
void addCommon(pf::AnalyticsAttributes& attributes) {
    // Call this after the model's fields are in: it overwrites a "DeviceType" or "userId" of the
    // model, and while nobody is signed in it removes the model's "userId".
    attributes["DeviceType"] = RVDeviceHelper::deviceType();
    std::string uid = VNTGlobal::sharedVNTGlobal()->getUid();
    if (uid.empty())
        attributes.erase("userId");
    else
        attributes["userId"] = uid;
}

// Accepts a number or its text form, so 2 and "2" both give 2. Fractions are cut off, and a
// missing key, another type or text without leading digits gives 0.
std::int64_t integerOf(const json& dictionary, const char* key) {
    auto it = dictionary.find(key);
    if (it == dictionary.end()) return 0;
    if (it->is_number()) return it->get<std::int64_t>();
    if (it->is_string()) return std::strtoll(it->get<std::string>().c_str(), nullptr, 10);
    return 0;
}

// The duration is read from the dictionary, not from the attributes; a model without "time" is
// reported with 0. The model's fields go along in both cases.
void pageEvent(const BaseModel& model, bool justClick, const char* clickName, const char* entryName) {
    json dictionary = model.toDictionary();
    auto attributes = attributesOf(dictionary);
    addCommon(attributes);
    if (justClick)
        pf::Analytics::eventAttributesCounter(clickName, attributes, 1);
    else
        pf::Analytics::eventAttributesDurations(entryName, attributes, integerOf(dictionary, "time"));
}

}  // namespace

void UMStatisticsService::staticticsUserLogin(const BaseModel& userInfo) {
    // Sends the model's own fields alone, without the common attributes.
    pf::Analytics::eventAttributesCounter("startup", attributesOf(userInfo.toDictionary()), 1);
}

void UMStatisticsService::staticticsUserSchoolTime(const BaseModel& schoolTime) {
    auto attributes = attributesOf(schoolTime.toDictionary());
    addCommon(attributes);
    pf::Analytics::eventAttributesCounter("VideoPlayback", attributes, 1);
}

void UMStatisticsService::statisticsMainPageBannerJustClick(const BaseModel& banner, bool justClick) {
    pageEvent(banner, justClick, "clickBanner", "entryBanner");
}

void UMStatisticsService::statisticsMainPageTopicJustClick(const BaseModel& topic, bool justClick) {
    pageEvent(topic, justClick, "clickTopic", "entryTopic");
}

void UMStatisticsService::statisticsMainPageSubjectJustClick(const BaseModel& subject, bool justClick) {
    pageEvent(subject, justClick, "clickSubject", "entrySubject");
}

void UMStatisticsService::statisticsMainPageActivityNotice(const BaseModel& notice) {
    json dictionary = notice.toDictionary();
    const std::int64_t noticeType = integerOf(dictionary, "noticeType");
    const std::int64_t eventType = integerOf(dictionary, "eventType");
    const char* name = nullptr;
    std::pair<const char*, const char*> pair;
    // Type 1 ignores the event type. For type 2, event type 1 is a close and 2 an enter; any other
    // value, or none, falls through to the image count, so that branch must come after the two
    // specific ones.
    if (noticeType == 1) {
        name = "activityPush_Count";
        pair = {"contentType", "text"};
    } else if (noticeType == 2 && eventType == 1) {
        name = "activityPush_UserAction";
        pair = {"eventType", "close"};
    } else if (noticeType == 2 && eventType == 2) {
        name = "activityPush_UserAction";
        pair = {"eventType", "enter"};
    } else if (noticeType == 2) {
        name = "activityPush_Count";
        pair = {"contentType", "image"};
    } else {
        return;
    }
    // Starts from an empty set: of the model just the notice id is passed on, and the chosen pair
    // is added as text, so eventType 1 arrives as "close".
    pf::AnalyticsAttributes attributes;
    addCommon(attributes);
    if (auto it = dictionary.find("noticeId"); it != dictionary.end() && !it->is_null())
        attributes["noticeId"] = valueOf(*it);
    attributes[pair.first] = std::string(pair.second);
    pf::Analytics::eventAttributesCounter(name, attributes, 1);
}

void UMStatisticsService::statisticsMainPageGeneralNoticeClick(const std::string& noticeId) {
    pf::AnalyticsAttributes attributes;
    addCommon(attributes);
    // Here the id is always text, while an activity notice keeps a numeric id as a number.
    attributes["noticeId"] = noticeId;
    pf::Analytics::eventAttributesCounter("HomeGeneralNoticeClick", attributes, 1);
}

}  // namespace kvr
