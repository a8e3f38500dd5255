// The edition's extra user calls against a loopback app server: registration, study
// progress and joining a lesson by invitation code.

#include <optional>

#include "BaseDatas/Awaiting.h"
#include "BaseDatas/NetworkFixture.h"
#include "TAVDatas/Model/StudyProgressModel.h"
#include "TAVDatas/Model/TAVRegisterParams.h"
#include "TAVDatas/Module/TAVUserModuleData.h"

namespace kvr::testing {
namespace {

// Each test sets a canned reply for a path, makes the call through the shared client, then checks
// three things: what the callbacks got, what the server saw and what became of the global session.
// The session outlives a single call, so tests that join more than once clear it in between.
class UserEditionClient : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        // A skip or fatal failure in the base only returns from the base's own SetUp, so without
        // this check the rest would still run.
        if (IsSkipped() || HasFatalFailure()) return;
        client_ = TAVUserModuleData::sharedTAVUserModuleData();
    }

    struct Joined {
        bool done = false;
        std::optional<std::string> failure;
        std::int64_t agoraUId = 0;
        std::string courseId;
        std::shared_ptr<UserModel> sessionAtSuccess;
    };
    // Runs one join to its end: sets the reply, starts the request and waits for whichever
    // callback comes first. Exactly `bizData` is the reply's payload, so a test shapes the outcome
    // by leaving fields out or making them null.
    Joined join(const json& bizData, const std::optional<std::string>& code = std::string("K7Q2")) {
        route("user/joinClassroom", replyJson("0000000", bizData));
        // The callbacks hold the record by shared pointer, so one that arrives after the wait has
        // given up still writes to live memory.
        auto out = std::make_shared<Joined>();
        client_->requestClassRoomInfoByInviteCodeStartSuccessFailure(
            code, nullptr,
            [out](std::int64_t uid, const std::string& courseId) {
                out->agoraUId = uid;
                out->courseId = courseId;
                // Read inside the callback on purpose: a look after the wait could not tell a
                // session set before success from one set just after it.
                out->sessionAtSuccess = VNTGlobal::sharedVNTGlobal()->userModel();
                out->done = true;
            },
            [out](const std::string& text) {
                out->failure = text;
                out->done = true;
            });
        // A timeout is recorded but does not stop the test; the caller then gets a record with
        // `done` false and no failure text.
        EXPECT_TRUE(waitFor([&] { return out->done; }));
        return *out;
    }

    std::shared_ptr<TAVUserModuleData> client_;
};

TEST_F(UserEditionClient, JoinByInvitationCodeMakesTheSessionAListeningParent) {
    auto got = join({{"agoraUId", 12345}, {"courseId", "c1"}});
    // The text is read only when the assertion fails, which is just when the optional holds a
    // value.
    ASSERT_FALSE(got.failure) << *got.failure;
    EXPECT_EQ(got.agoraUId, 12345);
    EXPECT_EQ(got.courseId, "c1");
    auto parent = VNTGlobal::sharedVNTGlobal()->userModel();
    ASSERT_TRUE(parent);
    EXPECT_EQ(got.sessionAtSuccess, parent) << "the session is set before success runs";
    EXPECT_EQ(parent->uid(), "0");
    EXPECT_EQ(parent->role(), 2u);
    EXPECT_EQ(parent->agoraUId(), 12345);
    // This reply carried no access_token, so the session must have none; the second join below
    // covers a reply that has one.
    EXPECT_FALSE(parent->access_token());
    auto sent = seenAt("user/joinClassroom").at(0);
    EXPECT_EQ(sent.fields["inviteCode"], "K7Q2");
    EXPECT_FALSE(sent.hasToken);

    // The listener's token, when the service hands one, opens the lesson's calls.
    VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    join({{"agoraUId", 7}, {"courseId", "c1"}, {"access_token", "listener-token"}});
    ASSERT_TRUE(VNTGlobal::sharedVNTGlobal()->userModel());
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->access_token().value_or(""), "listener-token");

    // A null code sends no field.
    VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    // An explicit nullopt is needed here, since leaving the argument out would send the default
    // code.
    join({{"agoraUId", 5}, {"courseId", "c2"}}, std::nullopt);
    EXPECT_FALSE(seenAt("user/joinClassroom").back().fields.contains("inviteCode"));
}

TEST_F(UserEditionClient, JoinThatCannotBeUsedLeavesTheSessionAlone) {
    struct Case {
        const char* name;
        json bizData;
        bool signedIn;
        std::string failure;
    };
    // Whitespace alone counts as a missing lesson id, and a null media id as a missing one. The
    // last case has a usable reply, so only the existing session can make it fail.
    std::vector<Case> cases = {
        {"blank lesson id", {{"agoraUId", 12345}, {"courseId", " \t"}}, false, "数据解析失败"},
        {"no lesson id", {{"agoraUId", 12345}}, false, "数据解析失败"},
        {"no media id", {{"courseId", "c1"}}, false, "数据解析失败"},
        {"null media id", {{"agoraUId", nullptr}, {"courseId", "c1"}}, false, "数据解析失败"},
        {"someone is signed in", {{"agoraUId", 12345}, {"courseId", "c1"}}, true,
         TAVUserModuleData::kJoinWhileSignedIn},
    };
    for (const auto& c : cases) {
        // Stays null for the signed-out cases, so the one comparison below covers both outcomes:
        // still no session, or the very same user object as before.
        std::shared_ptr<UserModel> before;
        if (c.signedIn)
            before = signIn("40001", 4);
        else
            VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        auto got = join(c.bizData);
        ASSERT_TRUE(got.failure) << c.name;
        EXPECT_EQ(*got.failure, c.failure) << c.name;
        EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel(), before) << c.name;
    }
}

TEST_F(UserEditionClient, RegistrationAndStudyProgress) {
    auto params = TAVRegisterParams::create();
    params->setPhone(std::string("13900000009"));
    params->setNickName(std::string("小红"));
    params->setPassword(std::string("pw-123456"));
    params->setVerifyCode(std::string("246810"));
    params->setUsername(std::string("xiaohong"));
    // An empty `expected` means the call should succeed. The second reply reports success but has
    // no alert text, which must come back as a failure.
    for (const auto& [reply, expected] : std::vector<std::pair<json, std::optional<std::string>>>{
             {json{{"alert", "注册成功"}}, std::nullopt}, {json::object(), std::string("读取数据异常")}}) {
        route("user/register", replyJson("0000000", reply));
        std::string alert;
        auto failure = awaitValue(alert, [&](auto deliver, auto fail) {
            client_->requestTAVRegisterWithParamsStartSuccessFailure(params, nullptr, deliver, fail);
        });
        EXPECT_EQ(failure, expected);
        if (!expected) {
            EXPECT_EQ(alert, "注册成功");
        }
    }
    // Both rounds send the same parameters, so looking at the first request is enough.
    auto sent = seenAt("user/register").at(0).fields;
    for (const char* key : {"phone", "nickName", "password", "verifyCode", "username"})
        EXPECT_TRUE(sent.contains(key)) << key;
    EXPECT_EQ(sent["nickName"], "小红");

    signIn("40001", 4);
    struct Case {
        const char* name;
        json bizData;
        bool maps;
    };
    // Zero and the empty string are real values and must map; an absent or null field fails the
    // whole model rather than falling back to a default.
    std::vector<Case> cases = {
        {"all three", {{"assistantPhone", "13800000003"}, {"courseCount", 20}, {"pastCourseCount", 6}}, true},
        {"zero counts", {{"assistantPhone", ""}, {"courseCount", 0}, {"pastCourseCount", 0}}, true},
        {"no adviser phone", {{"courseCount", 20}, {"pastCourseCount", 6}}, false},
        {"null count", {{"assistantPhone", "1"}, {"courseCount", nullptr}, {"pastCourseCount", 6}}, false},
    };
    for (const auto& c : cases) {
        route("user/studyInfo", replyJson("0000000", c.bizData));
        // Fresh for each case, so a model from an earlier round cannot satisfy the check below.
        std::shared_ptr<StudyProgressModel> got;
        auto failure = awaitValue(got, [&](auto deliver, auto fail) {
            client_->requestStudyProgressStartSuccessFailure(nullptr, deliver, fail);
        });
        if (!c.maps) {
            EXPECT_EQ(failure, std::optional<std::string>("数据解析失败")) << c.name;
            // The reads below index the case's own JSON, which in these cases lacks a key or holds
            // null.
            continue;
        }
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->assistantPhone(), c.bizData["assistantPhone"].get<std::string>());
        EXPECT_EQ(got->courseCount(), c.bizData["courseCount"].get<std::int64_t>());
        EXPECT_EQ(got->pastCourseCount(), c.bizData["pastCourseCount"].get<std::int64_t>());
    }
}

}  // namespace
}  // namespace kvr::testing
