// Analytics events made from the payload models.

#include <gtest/gtest.h>

#include "BaseDatas/ApplicationService/UMStatisticsService.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Analytics.h"

namespace kvr {
namespace {

// Stand-ins with the payload models' JSON forms.
class NoticePayload : public BaseModel {
public:
    static const ModelSchema& schema() {
        using M = NoticePayload;
        static const ModelSchema s = ModelSchema::of<M>("NoticePayload", {
            {"noticeId", &M::noticeId_, kOptional},
            {"noticeType", &M::noticeType_, kOptional},
            {"eventType", &M::eventType_, kOptional},
        });
        return s;
    }
    const ModelSchema& modelSchema() const override { return schema(); }
    OptText noticeId_;
    std::int64_t noticeType_ = 0;
    std::int64_t eventType_ = 0;
};

class BannerPayload : public BaseModel {
public:
    static const ModelSchema& schema() {
        using M = BannerPayload;
        static const ModelSchema s = ModelSchema::of<M>("BannerPayload", {
            {"url", &M::url_, kOptional},
            {"entryTime", &M::entryTime_, kOptional},
            {"time", &M::time_, kOptional},
        });
        return s;
    }
    const ModelSchema& modelSchema() const override { return schema(); }
    OptText url_, entryTime_, time_;
};

class AnalyticsEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Analytics::clearRecordedEvents();
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    }
    void TearDown() override { VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr); }
    void signIn() {
        auto user = UserModel::create();
        user->setUid("1001");
        user->setRole(4);
        VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    }
};

TEST_F(AnalyticsEventsTest, ActivityNoticeByTypes) {
    signIn();
    struct Case {
        std::int64_t noticeType, eventType;
        const char* name;  // nullptr: nothing sent
        const char* key;
        const char* value;
    };
    const std::vector<Case> cases = {
        {1, 0, "activityPush_Count", "contentType", "text"},     {1, 2, "activityPush_Count", "contentType", "text"},
        {2, 1, "activityPush_UserAction", "eventType", "close"}, {2, 2, "activityPush_UserAction", "eventType", "enter"},
        {2, 0, "activityPush_Count", "contentType", "image"},    {3, 1, nullptr, nullptr, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.noticeType) + "/" + std::to_string(c.eventType));
        pf::Analytics::clearRecordedEvents();
        NoticePayload notice;
        notice.noticeId_ = "n9";
        notice.noticeType_ = c.noticeType;
        notice.eventType_ = c.eventType;
        UMStatisticsService::statisticsMainPageActivityNotice(notice);
        auto events = pf::Analytics::recordedEvents();
        if (!c.name) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.name);
        EXPECT_EQ(events[0].counter, 1);
        EXPECT_EQ(events[0].attribute(c.key), c.value);
        EXPECT_EQ(events[0].attribute("noticeId"), "n9");
        EXPECT_EQ(events[0].attribute("userId"), "1001");
        EXPECT_TRUE(events[0].hasAttribute("DeviceType"));
    }
}

TEST_F(AnalyticsEventsTest, SignedOutEventsHaveNoUserId) {
    NoticePayload notice;
    notice.noticeType_ = 1;
    UMStatisticsService::statisticsMainPageActivityNotice(notice);
    UMStatisticsService::statisticsMainPageGeneralNoticeClick("g1");
    auto events = pf::Analytics::recordedEvents();
    ASSERT_EQ(events.size(), 2u);
    for (auto& e : events) EXPECT_FALSE(e.hasAttribute("userId"));
    EXPECT_FALSE(events[0].hasAttribute("noticeId"));
    EXPECT_EQ(events[1].name, "HomeGeneralNoticeClick");
    EXPECT_EQ(events[1].attribute("noticeId"), "g1");
}

TEST_F(AnalyticsEventsTest, BannerClickIsCountedEntryIsTimed) {
    signIn();
    BannerPayload banner;
    banner.url_ = "https://x/y";
    banner.time_ = "4500";
    UMStatisticsService::statisticsMainPageBannerJustClick(banner, true);
    UMStatisticsService::statisticsMainPageBannerJustClick(banner, false);
    UMStatisticsService::statisticsMainPageTopicJustClick(banner, false);
    auto events = pf::Analytics::recordedEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "clickBanner");
    EXPECT_EQ(events[0].kind, pf::AnalyticsEvent::Kind::Counted);
    EXPECT_EQ(events[1].name, "entryBanner");
    EXPECT_EQ(events[1].kind, pf::AnalyticsEvent::Kind::Timed);
    EXPECT_EQ(events[1].durationMs, 4500);
    EXPECT_EQ(events[1].attribute("url"), "https://x/y");
    EXPECT_EQ(events[2].name, "entryTopic");
}

TEST_F(AnalyticsEventsTest, StartupAndSchoolTime) {
    signIn();
    BannerPayload payload;  // any payload model: its fields become the attributes
    payload.url_ = "u";
    UMStatisticsService::staticticsUserLogin(payload);
    UMStatisticsService::staticticsUserSchoolTime(payload);
    auto events = pf::Analytics::recordedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "startup");
    EXPECT_EQ(events[0].attribute("url"), "u");
    EXPECT_EQ(events[1].name, "VideoPlayback");
    EXPECT_EQ(events[1].attribute("userId"), "1001");
}

}  // namespace
}  // namespace kvr
