#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/UserInfoHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/HXPCommonNoticeModel.h"
#include "BaseDatas/Model/UserModel.h"

namespace kvr {
namespace {

TEST(UserLink, AppendsTheUserIdWithTheRightSeparator) {
    auto user = UserModel::create();
    user->setUid(std::string("1001"));
    user->setRole(4);
    VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    struct Case {
        const char* address;
        const char* expected;
    } cases[] = {
        {"https://h5.example/page", "https://h5.example/page?UserId=1001"},
        {"https://h5.example/page?a=1", "https://h5.example/page?a=1&UserId=1001"},
        {"https://h5.example/page#top?x", "https://h5.example/page#top?x&UserId=1001"},
    };
    for (const auto& c : cases) EXPECT_EQ(UserInfoHelper::appendUserInfoUrl(c.address), c.expected);
    user->setUid(std::string("10 01&a=b"));
    EXPECT_EQ(UserInfoHelper::appendUserInfoUrl("https://h5.example/p"), "https://h5.example/p?UserId=10%2001%26a%3Db");
    VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    EXPECT_EQ(UserInfoHelper::appendUserInfoUrl("https://h5.example/p"), "https://h5.example/p");
    EXPECT_EQ(UserInfoHelper::sharedUserInfoHelper(), UserInfoHelper::sharedUserInfoHelper());
}

TEST(UserLink, NoticeEventPayloadLeavesUnsetFieldsOut) {
    auto notice = HXPCommonNoticeModel::create();
    notice->setNoticeType(1);
    notice->setEventType(0);
    auto dict = notice->toDictionary();
    EXPECT_EQ(dict["eventType"], 0);
    EXPECT_EQ(dict["noticeType"], 1);
    EXPECT_FALSE(dict.contains("noticeId"));
}

}  // namespace
}  // namespace kvr
