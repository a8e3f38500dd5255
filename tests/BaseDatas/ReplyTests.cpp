// Replies, reply codes, transport failures and the token renewal.

#include "NetworkFixture.h"

#include <thread>

#include "BaseDatas/Module/CommonalityModuleData.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Foundation/RunLoop.h"

namespace kvr::testing {
namespace {

std::string text(const std::any& value) {
    auto p = std::any_cast<std::string>(&value);
    return p ? *p : "<not text>";
}

TEST(ReplyParse, CodeAndParseStepTable) {
    using Kind = NetworkHelper::ReplyOutcome::Kind;
    struct Case {
        const char* name;
        std::string body;
        ResultList list;
        Kind kind;
        std::size_t values;
        std::string message;
    };
    const std::string ok = replyJson("0000000", json{{"x", 1}});
    std::vector<Case> cases = {
        {"two results", ok, {true, std::string("a"), std::string("b")}, Kind::Success, 2, ""},
        {"seven elements give one", ok, {true, 1, 2, 3, 4, 5, 6}, Kind::Success, 1, ""},
        {"five results", ok, {true, 1, 2, 3, 4, 5}, Kind::Success, 5, ""},
        {"lone flag succeeds without values", ok, {true}, Kind::Success, 0, ""},
        {"empty list fails", ok, {}, Kind::Failure, 0, "读取数据异常"},
        {"false without text", ok, {false}, Kind::Failure, 0, "读取数据异常"},
        {"false with text", ok, {false, std::string("t")}, Kind::Failure, 0, "t"},
        {"not JSON", "<html>", {true}, Kind::Failure, 0, "网络请求发生未知错误"},
        {"JSON but no object", "[1,2]", {true}, Kind::Failure, 0, "网络请求发生未知错误"},
        {"numeric code 0", R"({"rtnCode":0,"msg":"m0"})", {true}, Kind::Failure, 0, "m0"},
        {"missing code", R"({"msg":"m1"})", {true}, Kind::Failure, 0, "m1"},
        {"other code", replyJson("2000001", nullptr, "bad"), {true}, Kind::Failure, 0, "bad"},
        {"session check", replyJson("1000000", nullptr, "sv"), {true}, Kind::Failure, 0, "sv"},
        {"expired", replyJson("0000008", nullptr, "exp"), {true}, Kind::TokenExpired, 0, "exp"},
    };
    for (auto& c : cases) {
        auto outcome = NetworkHelper::parseReply(c.body, [&](const json&) { return c.list; });
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        EXPECT_EQ(outcome.results.size(), c.values) << c.name;
        if (c.kind == Kind::Failure) {
            EXPECT_EQ(outcome.message, c.message) << c.name;
        }
    }
    auto raising = NetworkHelper::parseReply(ok, [](const json&) -> ResultList { throw std::runtime_error("x"); });
    EXPECT_EQ(raising.kind, Kind::Failure);
    EXPECT_EQ(raising.message, "读取数据异常");

    json seen;
    NetworkHelper::parseReply(replyJson("0000000"), [&](const json& biz) {
        seen = biz;
        return ResultList{true};
    });
    EXPECT_TRUE(seen.is_null()) << "missing bizData reaches the parse step as null";
}

TEST(ReplyParse, TransportErrorTable) {
    using K = pf::HttpErrorKind;
    struct Case {
        int status;
        K kind;
        std::string text;
        bool offline;
        int code;
    };
    std::vector<Case> cases = {
        {0, K::Cancelled, "", false, -999},
        {0, K::Timeout, "Operation timed out", false, -1001},
        {0, K::CannotConnect, "Failed to connect", false, -1004},
        {0, K::CannotConnect, "Failed to connect", true, -1009},
        {0, K::Other, "Recv failure: Connection reset by peer", false, -1005},
        {0, K::Other, "Empty reply from server", false, -1005},
        {401, K::None, "", false, -1013},
        {500, K::None, "", false, -1011},
        {0, K::TlsFailure, "certificate", false, -1200},
    };
    for (auto& c : cases)
        EXPECT_EQ(NetworkHelper::transportErrorOf(c.status, static_cast<int>(c.kind), c.text, c.offline).code, c.code)
            << c.text << " " << c.status;
    EXPECT_EQ(NetworkHelper::handleErrorResponse("The request timed out."), "请求超时，请稍后再试");
    EXPECT_EQ(NetworkHelper::handleErrorResponse("The network connection was lost."),
              "网络异常，请检查设备的网络连接或稍后再试");
    EXPECT_EQ(NetworkHelper::handleErrorResponse("other"), "other");
}

using ReplyStage = NetworkFixture;

TEST_F(ReplyStage, SuccessValuesArriveOnTheMainQueue) {
    route("baseData/x", replyJson("0000000", json{{"a", "A"}, {"b", 2}}));
    std::atomic<int> parses{0};
    bool deliveredOnMain = false;
    bool done = false;
    ResultList got;
    NetworkHelper::requestForModuleParamsHandleSuccessFailure(
        "baseData/x", nullptr,
        [&](const json& biz) {
            ++parses;
            return ResultList{true, biz["a"].get<std::string>(), biz["b"].get<int>()};
        },
        [&](const ResultList& values) {
            deliveredOnMain = pf::RunLoop::isMainThread();
            got = values;
            done = true;
        },
        [&](const std::string&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    // Parsed once, where the transfer ended (the main thread when it was waiting for it).
    EXPECT_EQ(parses.load(), 1);
    EXPECT_TRUE(deliveredOnMain);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(text(got[0]), "A");
    EXPECT_EQ(std::any_cast<int>(got[1]), 2);
}

// Tests and callers drain the main loop once a task is finished: its callback must be
// queued by then, for successes and failures alike.
TEST_F(ReplyStage, AFinishedTasksCallbackIsAlreadyQueued) {
    route("baseData/ok", replyJson("0000000", json{{"a", "A"}}));
    route("baseData/no", replyJson("2000001", nullptr, "no"));
    for (int i = 0; i < 50; ++i) {
        const bool succeeds = i % 2 == 0;
        bool called = false;
        auto task = NetworkHelper::requestForModuleParamsHandleSuccessFailure(
            succeeds ? "baseData/ok" : "baseData/no", nullptr, returning({true}),
            [&](const ResultList&) { called = true; }, [&](const std::string&) { called = true; });
        ASSERT_TRUE(task);
        // Not running the main loop meanwhile, so the reply ends on a worker thread.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task->isFinished() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
        ASSERT_TRUE(task->isFinished()) << i;
        pf::testing::drainMain();
        ASSERT_TRUE(called) << "request " << i << (succeeds ? " succeeding" : " failing");
    }
}

TEST_F(ReplyStage, SessionCheckFailureIsLoggedWithoutSecrets) {
    signIn("u1", 4, "secret-token");
    route("user/changePwd", replyJson("1000000", nullptr, "check failed"));
    auto outcome = request("user/changePwd", json{{"oldPassword", "old-pw"}, {"password", "new-pw"}}, returning({true}));
    ASSERT_TRUE(waitFor([&] { return outcome->done; }));
    EXPECT_FALSE(outcome->succeeded);
    EXPECT_EQ(outcome->message, "check failed");
    auto rows = logs();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].levelModule, "1/9");
    EXPECT_EQ(rows[0].keyword, "CodeSessionVerifyFail");
    EXPECT_EQ(rows[0].text.rfind("1000000:check failed\n ", 0), 0u);
    EXPECT_NE(rows[0].text.find(" ,module:[user/changePwd]"), std::string::npos);
    for (const char* secret : {"old-pw", "new-pw", "secret-token"})
        EXPECT_EQ(rows[0].text.find(secret), std::string::npos) << secret;
}

TEST_F(ReplyStage, TransportFailuresGiveTheirTexts) {
    route("a/unauth", [](const SeenRequest&) { return Reply{401, "{}"}; });
    route("a/boom", [](const SeenRequest&) { return Reply{500, "{}"}; });
    route("a/type", [](const SeenRequest&) { return Reply{200, "{}", "image/png"}; });
    auto unauth = request("a/unauth", nullptr, returning({true}));
    auto boom = request("a/boom", nullptr, returning({true}));
    auto type = request("a/type", nullptr, returning({true}));
    ASSERT_TRUE(waitFor([&] { return unauth->done && boom->done && type->done; }));
    EXPECT_EQ(unauth->message, "");
    EXPECT_EQ(boom->message, "Request failed: internal server error (500)");
    EXPECT_EQ(type->message, "Request failed: unacceptable content-type: image/png");
    auto shown = toasts();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "网络错误"), 1);
    auto rows = logs();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].levelModule, "4/9");
    EXPECT_EQ(rows[0].keyword, "-1013");

    // Nobody listening: the connect failure's description, no toast.
    int port = server_->port();
    server_->stop();
    pf::Config::shared().setString("server.test.appBaseUrl", "http://127.0.0.1:" + std::to_string(port) + "/app/");
    auto refused = request("a/refused", nullptr, returning({true}));
    ASSERT_TRUE(waitFor([&] { return refused->done; }));
    EXPECT_EQ(refused->message, "Could not connect to the server.");
}

TEST_F(ReplyStage, CancelledRequestDeliversNothing) {
    std::atomic<bool> release{false};
    route("a/slow", [&](const SeenRequest&) {
        for (int i = 0; i < 200 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Reply{200, replyJson("0000000")};
    });
    auto outcome = std::make_shared<Outcome>();
    auto task = NetworkHelper::requestForModuleParamsHandleSuccessFailure(
        "a/slow", nullptr, returning({true}), [outcome](const ResultList&) { outcome->done = true; },
        [outcome](const std::string&) { outcome->done = true; });
    ASSERT_TRUE(waitFor([&] { return !seenAt("a/slow").empty(); }));
    task->cancel();
    release = true;
    ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
    pf::testing::runFor(0.2);
    EXPECT_FALSE(outcome->done);
}

TEST_F(ReplyStage, ExpiredWhileSignedOutFailsWithoutRenewal) {
    route("a/x", replyJson("0000008", nullptr, "expired"));
    auto outcome = request("a/x", nullptr, returning({true}));
    ASSERT_TRUE(waitFor([&] { return outcome->done; }));
    EXPECT_FALSE(outcome->succeeded);
    EXPECT_EQ(outcome->message, "");
    EXPECT_TRUE(seenAt("user/loginByUid").empty());
    EXPECT_FALSE(helper_->isAutoLogin());
}

// Requests answer "0000008" until they carry the renewed token.
class Renewal : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        if (IsSkipped()) return;
        route("system/time", replyJson("0000000", json{{"systemCurrTime", 1700000000123LL}}));
        for (const char* endpoint : {"course/a", "course/b"})
            route(endpoint, [](const SeenRequest& r) {
                if (r.token != "new-token") return Reply{200, replyJson("0000008", nullptr, "exp")};
                return Reply{200, replyJson("0000000", json{{"v", r.path}})};
            });
    }
    static HandleBlock echo() {
        return [](const json& biz) { return ResultList{true, biz["v"].get<std::string>()}; };
    }
};

TEST_F(Renewal, TwoExpiredRepliesRenewOnceAndAreSentAgain) {
    auto user = signIn("u5", 1, "old-token");
    std::atomic<bool> releaseLogin{false};
    route("user/loginByUid", [&](const SeenRequest&) {
        // Held until both requests have met the expiry.
        for (int i = 0; i < 300 && !releaseLogin; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Reply{200, replyJson("0000000", json{{"result", "new-token"}})};
    });
    int renewed = 0;
    auto observer = pf::NotificationCenter::defaultCenter().addObserver(kRenewalTokenSucNotification,
                                                                         [&](const pf::Notification&) { ++renewed; });
    auto a = request("course/a", nullptr, echo());
    auto b = request("course/b", nullptr, echo());
    ASSERT_TRUE(waitFor([&] { return seenAt("course/a").size() == 1 && seenAt("course/b").size() == 1 &&
                                     !seenAt("user/loginByUid").empty(); }));
    pf::testing::runFor(0.1);
    releaseLogin = true;
    ASSERT_TRUE(waitFor([&] { return a->done && b->done; }));
    pf::NotificationCenter::defaultCenter().removeObserver(observer);

    EXPECT_TRUE(a->succeeded);
    EXPECT_TRUE(b->succeeded);
    EXPECT_EQ(text(a->values.at(0)), "course/a");
    EXPECT_EQ(text(b->values.at(0)), "course/b");
    auto logins = seenAt("user/loginByUid");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(seenAt("system/time").size(), 1u);
    EXPECT_EQ(logins[0].envelope["style"], "AES");
    EXPECT_EQ(logins[0].fields["username"], "u5");
    EXPECT_EQ(logins[0].fields["password"], "long-lived-secret");
    EXPECT_EQ(logins[0].fields["ts"], 1700000000123LL);
    EXPECT_EQ(logins[0].fields["role"], 1);
    EXPECT_EQ(user->access_token(), std::optional<std::string>("new-token"));
    EXPECT_EQ(renewed, 1);
    EXPECT_EQ(savedUsers_, 1);
    EXPECT_FALSE(helper_->isAutoLogin());
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Renewal, FailedRenewalFailsTheRequestsAndAsksToSignInAgain) {
    signIn("u6", 4, "old-token");
    route("user/loginByUid", replyJson("2000001", nullptr, "账号/密码错误"));
    auto a = request("course/a", nullptr, echo());
    auto b = request("course/b", nullptr, echo());
    ASSERT_TRUE(waitFor([&] { return a->done && b->done; }));
    pf::testing::drainMain();
    EXPECT_EQ(a->message, "");
    EXPECT_EQ(b->message, "");
    EXPECT_EQ(seenAt("user/loginByUid").size(), 1u);
    ASSERT_EQ(alerts(), std::vector<std::string>{"账号密码错误，请重新登录"});
    EXPECT_EQ(alertButton_, "确 定");
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->getIsLogin()) << "the session's user is cleared at once";
    bool logged = false;
    for (auto& row : logs())
        if (row.keyword == "token续约失败") {
            logged = true;
            EXPECT_EQ(row.text.find("long-lived-secret"), std::string::npos);
            EXPECT_NE(row.text.find("u6"), std::string::npos);
        }
    EXPECT_TRUE(logged);

    // A second failure while the alert is up shows no second alert; the tap signs out.
    signIn("u6", 4, "old-token");
    auto c = request("course/a", nullptr, echo());
    ASSERT_TRUE(waitFor([&] { return c->done; }));
    pf::testing::drainMain();
    EXPECT_EQ(alerts().size(), 1u);
    ASSERT_TRUE(alertTap_);
    alertTap_();
    EXPECT_EQ(logouts_, 1);
    EXPECT_FALSE(helper_->timeoutAlert()->visible);
}

TEST_F(Renewal, ASignOutOrASwitchOfUserDuringTheRenewalMakesItVoid) {
    for (bool switchUser : {false, true}) {
        SCOPED_TRACE(switchUser ? "switch" : "sign-out");
        savedUsers_ = 0;
        auto user = signIn("u7", 4, "old-token");
        auto release = std::make_shared<std::atomic<bool>>(false);
        route("user/loginByUid", [release](const SeenRequest&) {
            for (int i = 0; i < 500 && !*release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return Reply{200, replyJson("0000000", json{{"result", "new-token"}})};
        });
        int renewed = 0;
        auto observer = pf::NotificationCenter::defaultCenter().addObserver(
            kRenewalTokenSucNotification, [&](const pf::Notification&) { ++renewed; });
        const auto logins = seenAt("user/loginByUid").size();
        auto a = request("course/a", nullptr, echo());
        ASSERT_TRUE(waitFor([&] { return seenAt("user/loginByUid").size() == logins + 1; }));
        std::shared_ptr<UserModel> other;
        if (switchUser)
            other = signIn("u8", 4, "other-token");
        else
            VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        *release = true;
        ASSERT_TRUE(waitFor([&] { return a->done; }));
        pf::testing::runFor(0.2);
        pf::NotificationCenter::defaultCenter().removeObserver(observer);

        EXPECT_FALSE(a->succeeded);
        EXPECT_EQ(a->message, "");
        EXPECT_EQ(savedUsers_, 0) << "nothing of the old session is stored";
        EXPECT_EQ(renewed, 0);
        EXPECT_EQ(user->access_token(), std::optional<std::string>("old-token"));
        EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel(), other);
        if (other) {
            EXPECT_EQ(other->access_token(), std::optional<std::string>("other-token"));
        }
        EXPECT_FALSE(helper_->isAutoLogin());
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(seenAt("course/a").size(), switchUser ? 2u : 1u) << "no request is sent again";
    }
}

TEST_F(Renewal, AnExpiryOfTheNextUserMetDuringAVoidRenewalGetsItsOwn) {
    signIn("u7", 4, "old-token");
    auto release = std::make_shared<std::atomic<bool>>(false);
    route("user/loginByUid", [release](const SeenRequest&) {
        for (int i = 0; i < 500 && !*release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Reply{200, replyJson("0000000", json{{"result", "new-token"}})};
    });
    auto a = request("course/a", nullptr, echo());
    ASSERT_TRUE(waitFor([&] { return seenAt("user/loginByUid").size() == 1; }));
    auto next = signIn("u8", 1, "other-token");
    auto b = request("course/b", nullptr, echo());
    ASSERT_TRUE(waitFor([&] { return seenAt("course/b").size() == 1; }));
    pf::testing::runFor(0.1);
    *release = true;
    ASSERT_TRUE(waitFor([&] { return a->done && b->done; }));
    EXPECT_FALSE(a->succeeded);
    EXPECT_TRUE(b->succeeded) << b->message;
    auto logins = seenAt("user/loginByUid");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1].fields["username"], "u8");
    EXPECT_EQ(next->access_token(), std::optional<std::string>("new-token"));
    EXPECT_EQ(savedUsers_, 1);
}

TEST_F(Renewal, ARefusedRenewalIsTriedOnceEvenForAnExpiryMetWhileItEnds) {
    signIn("u9", 4, "old-token");
    route("user/loginByUid", replyJson("2000001", nullptr, "账号/密码错误"));
    auto releaseHeld = std::make_shared<std::atomic<bool>>(false);
    route("course/held", [releaseHeld](const SeenRequest&) {
        for (int i = 0; i < 500 && !*releaseHeld; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Reply{200, replyJson("0000008", nullptr, "exp")};
    });
    auto held = NetworkHelper::requestForModuleParamsHandleSuccessFailure("course/held", nullptr, echo(), nullptr,
                                                                          nullptr);
    ASSERT_TRUE(waitFor([&] { return seenAt("course/held").size() == 1; }));

    // The refusal is being handled when the held expiry arrives.
    NetworkPresenter hooks = NetworkHelper::presenter();
    auto log = hooks.saveLog;
    hooks.saveLog = [this, log, releaseHeld, held](std::uint64_t level, std::uint64_t module, const std::string& keyword,
                                                   const std::string& text) {
        log(level, module, keyword, text);
        if (keyword != "token续约失败") return;
        *releaseHeld = true;
        for (int i = 0; i < 500 && !held->isFinished() && seenAt("system/time").size() < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    NetworkHelper::setPresenter(hooks);

    auto a = request("course/a", nullptr, echo());
    ASSERT_TRUE(waitFor([&] { return a->done && held->isFinished(); }));
    pf::testing::runFor(0.2);
    EXPECT_EQ(a->message, "");
    EXPECT_EQ(seenAt("system/time").size(), 1u);
    EXPECT_EQ(seenAt("user/loginByUid").size(), 1u);
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->getIsLogin());
}

TEST_F(Renewal, ManyExpiredRequestsOfARefusedRenewalRenewOnce) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        helper_->setTimeoutAlert(std::nullopt);
        signIn("u10", 4, "old-token");
        route("user/loginByUid", replyJson("2000001", nullptr, "账号/密码错误"));
        // The expiries come back spread over the renewal's own time.
        std::atomic<int> order{0};
        route("course/b", [&order](const SeenRequest&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(order++ % 25));
            return Reply{200, replyJson("0000008", nullptr, "exp")};
        });
        const auto logins = seenAt("user/loginByUid").size();
        std::vector<std::shared_ptr<Outcome>> outcomes;
        for (int i = 0; i < 50; ++i) outcomes.push_back(request("course/b", nullptr, echo()));
        ASSERT_TRUE(waitFor([&] {
            for (auto& o : outcomes)
                if (!o->done) return false;
            return true;
        }));
        pf::testing::runFor(0.2);
        EXPECT_EQ(seenAt("user/loginByUid").size(), logins + 1);
        EXPECT_FALSE(helper_->isAutoLogin());
    }
}

TEST_F(Renewal, OtherRenewalFailuresShowTheExpiredAlert) {
    struct Case {
        const char* name;
        std::string loginReply;
    };
    std::vector<Case> cases = {
        {"server refusal", replyJson("2000002", nullptr, "other")},
        {"a second expiry", replyJson("0000008", nullptr, "exp")},
        {"no result", replyJson("0000000", json::object())},
    };
    for (auto& c : cases) {
        helper_->setTimeoutAlert(std::nullopt);
        signIn("u8", 2, "old-token");
        route("user/loginByUid", c.loginReply);
        auto before = alerts().size();
        auto a = request("course/a", nullptr, echo());
        ASSERT_TRUE(waitFor([&] { return a->done; })) << c.name;
        pf::testing::drainMain();
        EXPECT_EQ(a->message, "") << c.name;
        ASSERT_EQ(alerts().size(), before + 1) << c.name;
        EXPECT_EQ(alerts().back(), "登录状态已过期，请重新登录") << c.name;
        EXPECT_FALSE(helper_->isAutoLogin()) << c.name;
    }
}

TEST_F(Renewal, FailedTimeRequestEndsTheRenewal) {
    signIn("u9", 4, "old-token");
    route("system/time", replyJson("0000000", json{{"systemCurrTime", 0}}));
    auto a = request("course/a", nullptr, echo());
    ASSERT_TRUE(waitFor([&] { return a->done; }));
    pf::testing::drainMain();
    EXPECT_TRUE(seenAt("user/loginByUid").empty());
    EXPECT_EQ(alerts(), std::vector<std::string>{"登录状态已过期，请重新登录"});

    bool done = false;
    std::string message;
    CommonalityModuleData::sharedCommonalityModuleData()->requestSystemTimeSuccessFailure(
        nullptr, [&](std::int64_t) { done = true; },
        [&](const std::string& m) {
            message = m;
            done = true;
        });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(message, "读取数据异常");
}

}  // namespace
}  // namespace kvr::testing
