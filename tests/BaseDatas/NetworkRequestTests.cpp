// The request engine: addresses, common fields, envelopes and the device id.

#include "NetworkFixture.h"

#include "BaseDatas/Helper/NetworkHelperInternal.h"

#include "Platform/Foundation/Device.h"
#include "Platform/Testing/RawReplyServer.h"

namespace kvr::testing {
namespace {

using NetworkRequest = NetworkFixture;

// The caller's fields are picked to show both merge rules at once. uid is sent by the caller and
// survives, while system and model are sent by the caller too and are overwritten with the
// engine's own values. A field added to the engine has to be placed in one of these two groups.
TEST_F(NetworkRequest, SignedInRequestCarriesEscapedTokenAndCommonFields) {
    auto user = signIn("u1", 4, "tok/en+1");
    user->setSchoolCode("s9");
    // Requests read the user as it was last published, so without this call the school code set
    // just above would not be sent.
    VNTGlobal::sharedVNTGlobal()->userModelChanged();
    pf::Device::setAppVersion("2.3.4");
    auto outcome = request("user/detail", json{{"uid", "mine"}, {"system", "android"}, {"model", "x"}},
                           returning({true, std::string("ok")}));
    ASSERT_TRUE(waitFor([&] { return outcome->done; }));
    // The version override is shared by the whole process. It is cleared ahead of the ASSERT_EQ
    // below, because a failing ASSERT returns from the test at once and would leave 2.3.4 in force
    // for later tests.
    pf::Device::resetOverrides();

    EXPECT_TRUE(outcome->succeeded);
    auto requests = seenAt("user/detail");
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_TRUE(r.hasToken);
    EXPECT_EQ(r.token, "tok/en+1");  // arrived intact because it was escaped
    EXPECT_EQ(r.envelope["style"], "PLAIN");
    // The count guards the outer level: a common field added beside the data, instead of inside
    // it, would fail here.
    EXPECT_EQ(r.envelope.size(), 2u);
    EXPECT_EQ(r.fields["uid"], "mine");  // the caller's own value stays
    EXPECT_EQ(r.fields["role"], 4);
    EXPECT_EQ(r.fields["schoolCode"], "s9");
    EXPECT_EQ(r.fields["system"], "ios");  // replaced
    EXPECT_EQ(r.fields["model"], "phone");
    EXPECT_EQ(r.fields["appVersion"], "2.3.4");
    EXPECT_EQ(r.fields["appChannel"], "appStore");
    EXPECT_TRUE(r.fields.contains("guid"));
}

// A byte every 50 ms is never silence, so only the limit on the whole request ends it
// (the reply would take about 7 s to arrive).
TEST_F(NetworkRequest, AServerThatTricklesItsReplyMeetsTheRequestDeadline) {
    // The body is an ordinary success reply, so the failure expected below can come only from the
    // time limit and not from a reply the client could not read.
    const std::string body = replyJson("0000000", json{{"result", "late"}});
    // Content-Length is the true size of the body, so the client knows that the reply is
    // unfinished and keeps waiting for the rest.
    pf::testing::RawReplyServer trickle("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                            std::to_string(body.size()) + "\r\n\r\n" + body,
                                        std::chrono::milliseconds(50));
    // At one byte per 50 ms, 0.5 s lets about 10 bytes through, fewer than the 15 characters of
    // "HTTP/1.1 200 OK". The deadline therefore has to work before even the status line is
    // complete.
    ASSERT_TRUE(pf::Config::shared().mergeText(
        json{{"server", {{"test", {{"appBaseUrl", trickle.baseUrl() + "/app"}}}}}, {"network", {{"requestDeadline", 0.5}}}}
            .dump()));
    auto outcome = request("user/detail", json::object(), returning({true, std::string("ok")}));
    // The result is stored, not asserted, so that the next line can put the setting back even when
    // the wait fails. A deadline of 0 counts as not configured and brings the default back.
    const bool done = waitFor([&] { return outcome->done; });
    pf::Config::shared().mergeText(json{{"network", {{"requestDeadline", 0}}}}.dump());
    ASSERT_TRUE(done);
    EXPECT_FALSE(outcome->succeeded);
    EXPECT_EQ(outcome->message, "请求超时，请稍后再试");
    // A single connection also shows that the request was not sent again after it timed out.
    EXPECT_EQ(trickle.connections(), 1);
}

// A reply trickled a byte a second runs to the deadline: by default a request's stays near
// the service's 30 s time-out (never twice it), while an upload keeps its longer one.
TEST_F(NetworkRequest, DefaultDeadlinesOfRequestsAndUploads) {
    // This is the built-in value only as long as no deadline is configured, which is why tests
    // that set one finish by merging 0.
    const double byDefault = networkhelper::requestDeadline();
    EXPECT_GT(byDefault, networkhelper::kTimeout);
    EXPECT_LE(byDefault, 40);
    EXPECT_GE(networkhelper::uploadDeadline(), 300);
    // A setting wins; one that is no time at all leaves the default.
    struct Case {
        double configured, expected;
    } cases[] = {{12, 12}, {0, byDefault}, {-5, byDefault}};
    // The order matters: 12 is in force when 0 is merged, so that case proves that 0 undoes an
    // earlier setting and does not merely leave an unset one alone.
    for (const auto& c : cases) {
        ASSERT_TRUE(pf::Config::shared().mergeText(json{{"network", {{"requestDeadline", c.configured}}}}.dump()));
        EXPECT_EQ(networkhelper::requestDeadline(), c.expected) << c.configured;
    }
    pf::Config::shared().mergeText(json{{"network", {{"requestDeadline", 0}}}}.dump());
}

TEST_F(NetworkRequest, SignedOutRequestWithoutFieldsHasNoTokenOrUserFields) {
    auto outcome = request("baseData/getGrade", nullptr, returning({true}));
    ASSERT_TRUE(waitFor([&] { return outcome->done; }));
    EXPECT_TRUE(outcome->succeeded);
    // The parse step returned {true}, which is nothing but its flag. The flag is taken off before
    // the values reach the caller, so none remain.
    EXPECT_TRUE(outcome->values.empty());
    auto r = seenAt("baseData/getGrade").at(0);
    EXPECT_FALSE(r.hasToken);
    // The user fields depend on a signed-in user and are left out entirely, not sent as null; the
    // device fields of the next line are sent regardless.
    for (const char* key : {"uid", "role", "schoolCode"}) EXPECT_FALSE(r.fields.contains(key)) << key;
    for (const char* key : {"system", "model", "guid", "appChannel"}) EXPECT_TRUE(r.fields.contains(key)) << key;
}

TEST_F(NetworkRequest, NoServerConfiguredIsAFailureNotAGuess) {
    // An empty base address leaves "v1.0.3/rest/..." with no scheme and host: refused before
    // any name is looked up, and the caller hears it failed.
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"server": {"test": {"appBaseUrl": ""}}})"));
    auto outcome = request("baseData/getGrade", nullptr, returning({true}));
    ASSERT_TRUE(waitFor([&] { return outcome->done; }));
    EXPECT_FALSE(outcome->succeeded);
    EXPECT_NE(outcome->message.find("no scheme and host"), std::string::npos) << outcome->message;
    EXPECT_TRUE(seen().empty());
}

TEST_F(NetworkRequest, UserFieldsFillOnlyAbsentKeys) {
    struct Case {
        const char* name;
        json given;
        json expectUid, expectRole, expectSchool;  // null: key must be missing
    };
    // The user has a role but no school code yet, so a school can come only from the case's own
    // fields.
    auto user = signIn("u7", 1);
    std::vector<Case> cases = {
        {"nothing set", json::object(), "u7", 1, nullptr},
        {"null uid counts as absent", json{{"uid", nullptr}}, "u7", 1, nullptr},
        {"own role kept", json{{"role", 2}}, "u7", 2, nullptr},
        {"own school kept", json{{"schoolCode", "x"}}, "u7", 1, "x"},
    };
    for (auto& c : cases) {
        // insertUserInfoToDictionary edits its argument in place, so each case works on a copy.
        json fields = c.given;
        helper_->insertUserInfoToDictionary(fields);
        // value() with a null default returns null for a missing key, so one comparison covers
        // expected values and expected absence alike.
        EXPECT_EQ(fields.value("uid", json()), c.expectUid) << c.name;
        EXPECT_EQ(fields.value("role", json()), c.expectRole) << c.name;
        EXPECT_EQ(fields.value("schoolCode", json()), c.expectSchool) << c.name;
    }
    user->setSchoolCode("sc");
    VNTGlobal::sharedVNTGlobal()->userModelChanged();
    json fields = json::object();
    helper_->insertUserInfoToDictionary(fields);
    EXPECT_EQ(fields["schoolCode"], "sc");
}

TEST_F(NetworkRequest, RequestsUseTheUserAsTheMainQueueLastPublishedIt) {
    auto user = signIn("u1", 4, "tok-1");
    // A change in place that the main queue is still making is not read half-way.
    user->setSchoolCode(std::string("S9"));
    user->setAccess_token(std::string("tok-2"));
    auto first = request("a/x", nullptr, returning({true}));
    ASSERT_TRUE(waitFor([&] { return first->done; }));
    // Both requests of this test go to the same endpoint and seenAt returns the earlier ones as
    // well, so back() picks the newest.
    auto sent = seenAt("a/x").back();
    EXPECT_EQ(sent.token, "tok-1");
    EXPECT_FALSE(sent.fields.contains("schoolCode"));

    // Publishing releases the new token and the school code together; the request above saw
    // neither of them, so it was not built from a mix of old and new.
    VNTGlobal::sharedVNTGlobal()->userModelChanged();
    auto second = request("a/x", nullptr, returning({true}));
    ASSERT_TRUE(waitFor([&] { return second->done; }));
    sent = seenAt("a/x").back();
    EXPECT_EQ(sent.token, "tok-2");
    EXPECT_EQ(sent.fields["schoolCode"], "S9");
}

TEST_F(NetworkRequest, NullCommonFieldsAreReplaced) {
    // Here null means absent and is filled in, whereas "9" is a real value and is kept. appVersion
    // is thus a field the caller may set, unlike system and model.
    json fields = {{"guid", nullptr}, {"appChannel", nullptr}, {"appVersion", "9"}};
    // Calling the handler directly needs no server. Without a requestStyle the fields lie readable
    // under "data", which is what lets the checks index into them.
    auto envelope = helper_->paramsHandler(fields);
    ASSERT_TRUE(envelope);
    EXPECT_TRUE((*envelope)["data"]["guid"].is_string());
    EXPECT_EQ((*envelope)["data"]["appChannel"], "appStore");
    EXPECT_EQ((*envelope)["data"]["appVersion"], "9");
}

TEST_F(NetworkRequest, EncryptedStyleRoundTripsThroughTheServer) {
    signIn("u2", 2);
    // requestStyle is an ordinary field that also selects the envelope: 3 turns the fields into
    // one encrypted text under styledData. The fixture's server decrypts it again, so r.fields
    // shows what a server would read, not what the client believes it sent.
    auto outcome = request("user/login", json{{"username", "138"}, {"password", "pw"}, {"requestStyle", 3}},
                           returning({true}));
    ASSERT_TRUE(waitFor([&] { return outcome->done; }));
    auto r = seenAt("user/login").at(0);
    ASSERT_EQ(r.envelope.size(), 2u);
    EXPECT_EQ(r.envelope["style"], "AES");
    ASSERT_TRUE(r.envelope["styledData"].is_string());
    ASSERT_TRUE(r.fields.is_object()) << "the server could not decrypt the fields";
    // The selector is not removed after use; it travels with the encrypted fields.
    EXPECT_EQ(r.fields["requestStyle"], 3);
    EXPECT_EQ(r.fields["username"], "138");
    EXPECT_EQ(r.fields["password"], "pw");
    EXPECT_EQ(r.fields["uid"], "u2");
    EXPECT_EQ(r.fields["system"], "ios");
    EXPECT_TRUE(r.fields.contains("guid"));
}

TEST_F(NetworkRequest, DeviceIdIsLookedUpAgainWhileEmpty) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey("guid_0");
    // An earlier test may have cached an id; otherwise the first request sends "" and
    // the id stored afterwards must reach the next one.
    auto first = request("baseData/a", nullptr, returning({true}));
    ASSERT_TRUE(waitFor([&] { return first->done; }));
    defaults.setStringForKey("G-1", "guid_0");
    // Nothing is reset between the two requests, so an engine that had cached the missing id would
    // go on sending it here in place of G-1.
    auto second = request("baseData/b", nullptr, returning({true}));
    ASSERT_TRUE(waitFor([&] { return second->done; }));
    auto a = seenAt("baseData/a").at(0);
    auto b = seenAt("baseData/b").at(0);
    EXPECT_TRUE(a.fields["guid"] == "" || a.fields["guid"] == "G-1");
    EXPECT_EQ(b.fields["guid"], "G-1");
}

TEST_F(NetworkRequest, TracesMaskSecrets) {
    // The secrets sit at the top level, inside an object, and inside an object within an array, so
    // masking has to descend through both kinds of container.
    json fields = {{"password", "p"},
                   {"nested", {{"validToken", "v"}, {"list", json::array({json{{"verifyCode", "1234"}}})}}},
                   {"newPassword", "n"},
                   {"channelKey", "c"},
                   {"name", "kept"}};
    json masked = NetworkHelper::redactedFields(fields);
    std::string text = masked.dump();
    // Short secrets are searched for together with their JSON quotes: a bare p would also match
    // the key "password", which is allowed to stay.
    for (const char* secret : {"\"p\"", "\"v\"", "1234", "\"n\"", "\"c\""})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    EXPECT_EQ(masked["name"], "kept");
    // The token's value is replaced up to the next &, so the escaped slash in abc%2F1 goes with it
    // and b=2 stays readable.
    EXPECT_EQ(NetworkHelper::redactedUrl("http://h/x?access_token=abc%2F1&b=2"), "http://h/x?access_token=***&b=2");
    EXPECT_EQ(NetworkHelper::redactedUrl("http://h/x"), "http://h/x");
}

TEST_F(NetworkRequest, RequestAndReplyTracesAreMaskedAndCanBeSwitchedOff) {
    signIn("u1", 4, "secret-token");
    route("user/detail", replyJson("0000000", json{{"phone", "13812345678"}, {"token", "reply-secret"}}));
    auto traced = [&](bool on) {
        NetworkHelper::setTracesEnabled(on);
        ::testing::internal::CaptureStderr();
        // The capture spans the exchange from before the request to after its completion,
        // otherwise the reply's trace could be missed.
        auto outcome = request("user/detail", json{{"password", "field-secret"}}, returning({true}));
        const bool done = waitFor([&] { return outcome->done; });
        std::string text = ::testing::internal::GetCapturedStderr();
        // Tracing is one switch for the whole process, so it goes back on before anything is
        // checked.
        NetworkHelper::setTracesEnabled(true);
        // Without this check a request that never ran would also give an empty text, and the run
        // with traces off would prove nothing.
        EXPECT_TRUE(done && outcome->succeeded);
        return text;
    };

    const std::string on = traced(true);
    EXPECT_NE(on.find("request "), std::string::npos) << on;
    EXPECT_NE(on.find("reply "), std::string::npos) << on;
    // A phone number keeps its first three and last four digits: 13812345678 becomes 138****5678.
    EXPECT_NE(on.find("138****5678"), std::string::npos) << on;
    for (const char* secret : {"secret-token", "field-secret", "reply-secret", "13812345678"})
        EXPECT_EQ(on.find(secret), std::string::npos) << secret << "\n" << on;

    EXPECT_EQ(traced(false), "");
}

TEST_F(NetworkRequest, ControlCharactersAndZippedData) {
    // U+0085 takes two bytes in UTF-8 and has to go as one character. The next line is the
    // counterpart: 文 is E6 96 87, whose last two bytes fall in the range 80 to 9F, so removing
    // control characters byte by byte would damage it.
    EXPECT_EQ(NetworkHelper::removeUnescapedCharacter("a\tb\u0085c"), "abc");
    EXPECT_EQ(NetworkHelper::removeUnescapedCharacter("中文"), "中文");
    EXPECT_EQ(NetworkHelper::uncompressZippedData(""), std::optional<std::string>(""));
    // Data that cannot be unpacked gives no value, neither an exception nor partial text.
    EXPECT_FALSE(NetworkHelper::uncompressZippedData("not a stream"));
}

}  // namespace
}  // namespace kvr::testing
