// Replies and fields built to hurt: nesting far past any real reply, a level that is no
// number, and fields whose values must never reach a trace or a log row in the clear.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Adapter/NoticeInfoModelDataAdapter.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/NoticeInfoModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "ClientFixture.h"
#include "SharedCourseFixture.h"

namespace kvr::testing {
namespace {

using nlohmann::json;

// Built without recursion; the library frees it without recursion too.
json nestedArrays(std::size_t depth) {
    json root = json::array();
    json* inner = &root;
    for (std::size_t i = 1; i < depth; ++i) {
        inner->push_back(json::array());
        inner = &inner->back();
    }
    inner->push_back(json{{"token", "deep-secret"}, {"classCode", "CL12345678"}});
    return root;
}

TEST(HostileReply, MaskingWalksSurviveAnyNesting) {
    constexpr std::size_t kDepth = 200000;
    const json deep = nestedArrays(kDepth);
    // The trace walk, and the walk of a log row's extra fields (which also masks its own keys).
    for (bool logRow : {false, true}) {
        SCOPED_TRACE(logRow ? "log row" : "trace");
        json masked = logRow ? LogService::sanitizedExtendDic(deep) : NetworkHelper::redactedFields(deep);
        const json* at = &masked;
        std::size_t depth = 1;
        while (at->is_array() && !at->empty() && at->back().is_array()) {
            at = &at->back();
            ++depth;
        }
        EXPECT_EQ(depth, kDepth);
        ASSERT_TRUE(at->is_array() && at->size() == 1);
        EXPECT_EQ(at->at(0).at("token"), "***");
        EXPECT_EQ(at->at(0).at("classCode"), logRow ? "CL1***5678" : "CL12345678");
    }
}

TEST(HostileReply, DeepOrTruncatedBodiesAreTracedAndFailedAsNotJson) {
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    const std::string nulAfterValue = std::string("{\"rtnCode\":\"0000000\",\"bizData\":{\"result\":1}}\0{}", 47);
    for (const std::string& body : {deep, nulAfterValue}) {
        EXPECT_EQ(NetworkHelper::replyTraceOf(body, false).rfind("<not JSON, ", 0), 0u);
        auto outcome = NetworkHelper::parseReply(body, [](const json&) { return ResultList{true}; });
        EXPECT_EQ(outcome.kind, NetworkHelper::ReplyOutcome::Failure);
        EXPECT_EQ(outcome.message, NetworkText::kUnknownError);
    }
}

TEST(HostileReply, SignaturesAndPhoneNumbersAreMaskedInTraces) {
    json fields = {{"data",
                    {{"sign", "0123456789abcdef0123456789abcdef"},
                     {"phone", "13812345678"},
                     {"mobile", 13912345678LL},
                     {"list", json::array({json{{"assistantPhone", "13712345678"}}})},
                     {"signature", "kept"}}}};
    json masked = NetworkHelper::redactedFields(fields);
    const std::string text = masked.dump();
    for (const char* clear : {"0123456789abcdef", "13812345678", "13912345678", "13712345678"})
        EXPECT_EQ(text.find(clear), std::string::npos) << clear;
    EXPECT_EQ(masked["data"]["sign"], "***");
    EXPECT_EQ(masked["data"]["phone"], "138****5678");
    EXPECT_EQ(masked["data"]["mobile"], "139****5678");
    EXPECT_EQ(masked["data"]["list"][0]["assistantPhone"], "137****5678");
    EXPECT_EQ(masked["data"]["signature"], "kept");

    const std::string reply = R"({"rtnCode":"0000000","bizData":{"phone":"13812345678","sign":"abc"}})";
    const std::string shown = NetworkHelper::replyTraceOf(reply, false);
    EXPECT_EQ(shown.find("13812345678"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\"abc\""), std::string::npos) << shown;
    EXPECT_EQ(NetworkHelper::redactedUrl("http://h/x?a=1&sign=abc&b=2"), "http://h/x?a=1&sign=***&b=2");
}

TEST(HostileReply, AMessageThatIsNoTextIsNeverShownAsJson) {
    struct Case {
        json msg;
        std::string shown;
    } cases[] = {
        {json{{"text", "secret internals"}}, NetworkText::kUnknownError},
        {json::array({"a", "b"}), NetworkText::kUnknownError},
        {json("余额不足"), "余额不足"},
        {json(42), "42"},
    };
    for (const auto& c : cases) {
        const std::string body = json{{"rtnCode", "0000003"}, {"msg", c.msg}}.dump();
        auto outcome = NetworkHelper::parseReply(body, [](const json&) { return ResultList{true}; });
        EXPECT_EQ(outcome.kind, NetworkHelper::ReplyOutcome::Failure);
        EXPECT_EQ(outcome.message, c.shown) << c.msg.dump();
    }
}

class HostileLevel : public ClientFixture {};

TEST_F(HostileLevel, ALevelThatIsNoWholeNumberFails) {
    auto user = signInWithDb("1001");
    user->setLevel(3);
    struct Case {
        json level;
        std::optional<std::int64_t> expected;  // none: the request fails
    };
    for (const auto& c : std::vector<Case>{{json("gold"), std::nullopt},
                                           {json(1e300), std::nullopt},
                                           {json(2.5), std::nullopt},
                                           {json("7x"), std::nullopt},
                                           {json(true), std::nullopt},
                                           {json("99999999999999999999"), std::nullopt},
                                           {json(-7), std::nullopt},
                                           {json("-1"), std::nullopt},
                                           {json(0), 0},
                                           {json(5), 5},
                                           {json(" 6 "), 6}}) {
        SCOPED_TRACE(c.level.dump());
        answer("user/getLevel", json{{"level", c.level}});
        std::int64_t got = -1;
        auto failure = awaitValue(got, [&](auto deliver, auto fail) {
            UserModuleData::sharedUserModuleData()->requestUserLeverStartSuccessFailure(nullptr, deliver, fail);
        });
        if (c.expected) {
            EXPECT_FALSE(failure) << *failure;
            EXPECT_EQ(got, *c.expected);
            EXPECT_EQ(user->level(), *c.expected);
        } else {
            EXPECT_EQ(failure, std::string("数据解析失败"));
        }
    }
}


// A list reply whose "items" is there but no list, or a list without a single object, is
// broken: it fails, and the notices stored from an earlier reply stay as they were.
class HostileItems : public SharedCourseFixture {
protected:
    std::optional<std::string> notices() {
        return await([&](auto done, auto fail) {
            client_->requestNoticeInfoListStartSuccessFailure(nullptr, [done](const auto&) { done(); }, fail);
        });
    }
};

TEST_F(HostileItems, ItemsOfTheWrongKindFailTheSharedCourseLists) {
    answer("notice", {{"items", {{{"noticeId", "n1"}, {"content", "a"}}}}});
    ASSERT_FALSE(notices());
    ASSERT_EQ(NoticeInfoModelDataAdapter::getAllNoticeIds(), std::vector<std::string>{"n1"});

    for (const json& items : {json("n2"), json{{"noticeId", "n2"}}, json(3), json(false), json::array({1, "a", nullptr})}) {
        SCOPED_TRACE(items.dump());
        answer("notice", {{"items", items}});
        EXPECT_EQ(notices(), std::string("数据解析失败"));
        EXPECT_EQ(NoticeInfoModelDataAdapter::getAllNoticeIds(), std::vector<std::string>{"n1"});

        answer("lessoning", {{"size", 1}, {"items", items}});
        EXPECT_EQ(await([&](auto done, auto fail) {
                      client_->reqeustInClassCoursesStartSuccessFailure(
                          nullptr, [done](const json&, const auto&) { done(); }, fail);
                  }),
                  std::string("数据解析失败"));

        answer("adlist", {{"items", items}});
        EXPECT_EQ(await([&](auto done, auto fail) {
                      client_->requestAdvertisementWith(3, NoticeInfoModel::schema(), nullptr,
                                                        [done](const auto&) { done(); }, fail);
                  }),
                  std::string("数据解析失败"));
    }

    // Absent or null: no notices, which is nothing new, and the stored ones stay.
    for (const json& bizData : {json::object(), json{{"items", nullptr}}}) {
        answer("notice", bizData);
        EXPECT_FALSE(notices());
        EXPECT_EQ(NoticeInfoModelDataAdapter::getAllNoticeIds(), std::vector<std::string>{"n1"});
    }
}

}  // namespace
}  // namespace kvr::testing
