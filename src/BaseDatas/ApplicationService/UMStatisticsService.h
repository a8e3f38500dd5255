#pragma once
// Turns a few application events into named events of the usage-analytics client.
// The payload models' dictionary forms become the events' attributes.

#include <cstdint>
#include <string>

namespace kvr {

class BaseModel;

class UMStatisticsService {
public:
    UMStatisticsService() = delete;

    // "startup", counted once, with the user model's fields.
    static void staticticsUserLogin(const BaseModel& userInfo);
    // "VideoPlayback", counted once; "userId" is the signed-in user's.
    static void staticticsUserSchoolTime(const BaseModel& schoolTime);
    // A click is counted as "clickBanner"; otherwise "entryBanner" is timed by the
    // model's "time". Topics and subjects alike.
    static void statisticsMainPageBannerJustClick(const BaseModel& banner, bool justClick);
    static void statisticsMainPageTopicJustClick(const BaseModel& topic, bool justClick);
    static void statisticsMainPageSubjectJustClick(const BaseModel& subject, bool justClick);
    // By the model's "noticeType" and "eventType"; other notice types send nothing.
    static void statisticsMainPageActivityNotice(const BaseModel& notice);
    static void statisticsMainPageGeneralNoticeClick(const std::string& noticeId);
};

}  // namespace kvr
