/*
 * Drives the account service through whole sign-in, refresh and sign-out flows against scripted
 * replies. A test routes an endpoint to a reply, starts a request, waits for its callback, then
 * checks what was sent and what was kept. Routes must be in place before the request starts, and
 * results are read only after the wait, since replies arrive later. The flows share process-wide
 * state: the VNTGlobal records, the user defaults and the secure store. Several tests therefore
 * clear the in-memory record before reading back from disk, and search the defaults file for
 * secrets that must not be there.
 */
#include "AccountFixture.h"
#include "BaseDatas/Helper/SocialLoginPlatform.h"
#include "BaseDatas/Model/ThirdLoginParam.h"
#include "BaseDatas/Model/UserDetailInfoModel.h"
#include "RVUtils/RVKeyChainStore.h"

namespace kvr::testing {
namespace {

using SignIn = AccountFixture;

// Filled by whichever of the two blocks below runs. done means that either one has run, while ok
// is set on success alone, so done without ok is a failure with its text in message.
struct UsersOutcome {
    bool done = false;
    bool ok = false;
    VNTGlobal::UserList users;
    std::string message;
};

// The block holds the outcome by shared pointer, so a callback that comes after a failed wait
// still writes to live memory.
UserModuleData::UsersBlock usersInto(std::shared_ptr<UsersOutcome> o) {
    return [o](const VNTGlobal::UserList& users) {
        o->done = o->ok = true;
        o->users = users;
    };
}
// Leaves ok and users untouched, which is how the tests tell a reported failure from a success.
FailureBlock failInto(std::shared_ptr<UsersOutcome> o) {
    return [o](const std::string& message) {
        o->done = true;
        o->message = message;
    };
}

TEST_F(SignIn, PasswordSignInSignsWithServerTimeAndStoresRolesWithoutTokens) {
    route("user/login", replyJson("0000000", json{{"items", json::array({role("1001", 4), role("1001", 1)})}}));
    auto o = std::make_shared<UsersOutcome>();
    bool started = false;
    service_->requestLoginWithUsernamePasswordStartSuccessFailure(
        "13800001111", "pa55word!", [&] { started = true; }, usersInto(o), failInto(o));
    // Checked before any waiting, so the start block must have run by the time the request call
    // returns.
    EXPECT_TRUE(started);
    // A hard stop, because the lines below index into the user list and the sent requests.
    ASSERT_TRUE(waitFor([&] { return o->done; }));
    ASSERT_TRUE(o->ok) << o->message;
    ASSERT_EQ(o->users.size(), 2u);
    EXPECT_EQ(o->users[1]->role(), 1u);

    auto sent = seenAt("user/login").at(0);
    EXPECT_EQ(sent.envelope["style"], "AES");
    EXPECT_EQ(sent.fields["username"], "13800001111");
    EXPECT_EQ(sent.fields["password"], "pa55word!");
    EXPECT_EQ(sent.fields["appId"], "kvr");
    // The time comes from the server, not the local clock: the service asks system/time first and
    // signs with the answer.
    EXPECT_EQ(sent.fields["ts"], kServerTime);
    // The signature covers name, password, app id and time in this order; swapping any two gives a
    // different value.
    EXPECT_EQ(sent.fields["sign"], sign("13800001111", "pa55word!", "kvr", kServerTime));
    EXPECT_FALSE(sent.fields.contains("verifyCode"));

    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->users().size(), 2u);
    EXPECT_EQ(BaseModuleData::getAccountNo().value_or(""), "13800001111");
    EXPECT_TRUE(service_->isRemeberPassword());
    std::string file = defaultsFileText();
    // Finding the key first proves that the record was really written. The two searches after it
    // would also pass on an empty file.
    EXPECT_NE(file.find("LoginUserKey"), std::string::npos);
    EXPECT_EQ(file.find("vt-secret-1"), std::string::npos);
    EXPECT_EQ(file.find("pa55word!"), std::string::npos);

    // Read back: the tokens come from the secure store.
    VNTGlobal::sharedVNTGlobal()->setUsers({});
    // The list in memory has just been emptied, so the two roles must be rebuilt from storage. The
    // defaults file does not hold the token, yet the record comes back complete.
    auto stored = service_->getLoginUserFromDisk();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ((*stored)[0]->validToken().value_or(""), "vt-secret-1");
}

// The sign-in is a chain, and an error in its first step ends it: the server's own text reaches
// the failure block and no login request goes out.
TEST_F(SignIn, FailedServerTimeEndsTheSignInWithItsText) {
    route("system/time", replyJson("2000000", nullptr, "时间服务不可用"));
    auto o = std::make_shared<UsersOutcome>();
    service_->requestLoginWithUsernamePasswordStartSuccessFailure("a", "p", nullptr, usersInto(o), failInto(o));
    ASSERT_TRUE(waitFor([&] { return o->done; }));
    EXPECT_FALSE(o->ok);
    EXPECT_EQ(o->message, "时间服务不可用");
    EXPECT_TRUE(seenAt("user/login").empty());
}

// The two endpoints treat a bad role differently. For user/login one unreadable entry fails the
// whole list, and an empty list has its own message. For user/3rdLogin bad entries are skipped:
// one good and one broken give a single user, and a lone broken one leaves nothing, which is
// reported like an empty list.
TEST_F(SignIn, RoleListParsingPerSignInStyle) {
    // The role is text that cannot be converted to a number, so this entry fails to map.
    json broken = json{{"uid", "1002"}, {"role", "not-a-number"}};
    struct Case {
        const char* endpoint;
        json items;
        bool ok;
        const char* message;
        std::size_t count;
    } cases[] = {
        {"user/login", json::array({role("1001", 4), broken}), false, "数据解析失败", 0},
        {"user/login", json::array(), false, "角色信息获取失败", 0},
        {"user/3rdLogin", json::array({role("1001", 4), broken}), true, "", 1},
        {"user/3rdLogin", json::array({broken}), false, "角色信息获取失败", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.endpoint) + " " + c.items.dump());
        route(c.endpoint, replyJson("0000000", json{{"items", c.items}}));
        // The cases share one defaults store. Removing the key first ensures that the check at the
        // end of the loop sees what this case wrote.
        pf::UserDefaults::standardUserDefaults().removeObjectForKey("LoginUserKey");
        auto o = std::make_shared<UsersOutcome>();
        if (std::string(c.endpoint) == "user/login") {
            service_->requestLoginWithUsernamePasswordStartSuccessFailure("a", "p", nullptr, usersInto(o),
                                                                         failInto(o));
        } else {
            auto param = ThirdLoginParam::create();
            param->setOpenId(std::string("open-1"));
            param->setType(1);
            service_->requestLoginWithThirdInfoStartSuccessFailure(param, nullptr, usersInto(o), failInto(o));
        }
        ASSERT_TRUE(waitFor([&] { return o->done; }));
        EXPECT_EQ(o->ok, c.ok);
        EXPECT_EQ(o->message, c.message);
        EXPECT_EQ(o->users.size(), c.count);
        // A failed sign-in stores nothing.
        EXPECT_EQ(pf::UserDefaults::standardUserDefaults().hasKey("LoginUserKey"), c.ok);
    }
}

// This signature covers open id, nickname, head image and type, with no time and no app id. That
// is why system/time is not asked and neither field is sent.
TEST_F(SignIn, SocialSignInSignsItsOwnFieldsWithoutTimeAndKeepsTheParameter) {
    route("user/3rdLogin", replyJson("0000000", json{{"items", json::array({role("2001", 4)})}}));
    auto param = ThirdLoginParam::create();
    param->setOpenId(std::string("union-9"));
    param->setNickname(std::string("小明"));
    param->setHeadImg(std::string("http://img/a.png"));
    param->setType(2);
    auto o = std::make_shared<UsersOutcome>();
    service_->requestLoginWithThirdInfoStartSuccessFailure(param, nullptr, usersInto(o), failInto(o));
    ASSERT_TRUE(waitFor([&] { return o->done; }));
    ASSERT_TRUE(o->ok) << o->message;
    EXPECT_TRUE(seenAt("system/time").empty());
    auto sent = seenAt("user/3rdLogin").at(0);
    EXPECT_EQ(sent.envelope["style"], "AES");
    EXPECT_EQ(sent.fields["openId"], "union-9");
    EXPECT_EQ(sent.fields["type"], 2);
    EXPECT_EQ(sent.fields["sign"], sign("union-9", "小明", "http://img/a.png", 2));
    EXPECT_FALSE(sent.fields.contains("ts"));
    EXPECT_FALSE(sent.fields.contains("appId"));
    // The parameter is kept on disk after a successful sign-in and can be loaded again later.
    auto kept = service_->getThirdLoginParamFromDisk();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->openId().value_or(""), "union-9");
}

// The code is sent both as verifyCode and as password, and takes the password's place in the
// signature.
TEST_F(SignIn, SmsCodeSignInSendsTheCodeTwiceAndForgetsTheRememberedPassword) {
    route("user/login", replyJson("0000000", json{{"items", json::array({role("1001", 4)})}}));
    route("user/verifyLogin", replyJson("0000000", json{{"items", json::array({role("1001", 4)})}}));
    // A password sign-in comes first to turn the remembered flag on; otherwise finding it off at
    // the end would prove nothing.
    auto first = std::make_shared<UsersOutcome>();
    service_->requestLoginWithUsernamePasswordStartSuccessFailure("13800001111", "pw", nullptr, usersInto(first),
                                                                 failInto(first));
    ASSERT_TRUE(waitFor([&] { return first->done; }));
    ASSERT_TRUE(service_->isRemeberPassword());

    auto o = std::make_shared<UsersOutcome>();
    service_->requestVerifyLoginWithUsernameVerifyCodeStartSuccessFailure("13900002222", "482913", nullptr,
                                                                         usersInto(o), failInto(o));
    ASSERT_TRUE(waitFor([&] { return o->done; }));
    ASSERT_TRUE(o->ok) << o->message;
    auto sent = seenAt("user/verifyLogin").at(0);
    EXPECT_EQ(sent.fields["verifyCode"], "482913");
    EXPECT_EQ(sent.fields["password"], "482913");
    EXPECT_EQ(sent.fields["sign"], sign("13900002222", "482913", "kvr", kServerTime));
    EXPECT_FALSE(service_->isRemeberPassword());
    // The stored account number follows the latest sign-in, replacing the one from the password
    // sign-in above.
    EXPECT_EQ(BaseModuleData::getAccountNo().value_or(""), "13900002222");
    EXPECT_EQ(defaultsFileText().find("482913"), std::string::npos);
}

// One call sets off a chain: loginByUid returns an access token, the success block installs the
// record, and detail and level are then fetched and merged into it.
TEST_F(SignIn, SignInByUidFetchesDetailAndLevelIntoTheCurrentRecord) {
    route("user/loginByUid", replyJson("0000000", json{{"result", "new-access-7"}}));
    route("user/detail", replyJson("0000000", json{{"nickname", "Xiao"}, {"sex", 0}, {"mobile", "13700000000"}}));
    route("user/getLevel", replyJson("0000000", json{{"level", 3}}));
    observe({UserModuleData::kUserLevelChangeNotification});
    auto chosen = makeUser("1001", 4, "", "vt-secret-1");
    // The record starts without an access token, so the one found later can only come from the
    // reply.
    chosen->setAccess_token(std::nullopt);
    chosen->setSex(2);
    VNTGlobal::sharedVNTGlobal()->setUsers({chosen});

    std::string token;
    service_->requestLoginWithUidPasswordRoleStartSuccessFailure(
        "1001", "vt-secret-1", 4, nullptr,
        [&](const std::string& t) {
            // The block must put the token into the record before making it current and saving it,
            // because the later replies are merged into the current record and saved again.
            token = t;
            chosen->setAccess_token(t);
            VNTGlobal::sharedVNTGlobal()->setUserModel(chosen);
            service_->saveSelectedUserToDisk(chosen);
        },
        nullptr);
    ASSERT_TRUE(waitFor([&] { return !notes_.empty(); }));
    EXPECT_EQ(token, "new-access-7");
    auto sent = seenAt("user/loginByUid").at(0);
    EXPECT_EQ(sent.fields["username"], "1001");
    EXPECT_EQ(sent.fields["role"], 4);
    EXPECT_EQ(sent.fields["sign"], sign("1001", "vt-secret-1", "kvr", kServerTime));
    // The notification reports the level, not the detail. The two replies are separate, so the
    // nickname needs its own wait.
    ASSERT_TRUE(waitFor([&] { return chosen->nickname().has_value(); }));
    EXPECT_EQ(chosen->nickname().value_or(""), "Xiao");
    // A sex of 0 counts as not given: the 2 set beforehand survives, while the nickname and mobile
    // from the same reply are taken over.
    EXPECT_EQ(chosen->sex(), 2);  // 0 in the detail leaves it
    EXPECT_EQ(chosen->mobile().value_or(""), "13700000000");
    EXPECT_EQ(chosen->level(), 3);
    EXPECT_EQ(notes_.size(), 1u);

    // The stored current record carries the merged detail and its token.
    VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    // The current record was dropped from memory just before, so level 3 and the token show that
    // the merged record was saved.
    auto stored = service_->getSelectedUserFromDisk();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->level(), 3);
    EXPECT_EQ(stored->access_token().value_or(""), "new-access-7");
    EXPECT_EQ(defaultsFileText().find("new-access-7"), std::string::npos);
}

// Covers three outcomes: signed out, level unchanged, and a reply without a level.
TEST_F(SignIn, LevelRefresh) {
    observe({UserModuleData::kUserLevelChangeNotification});
    int calls = 0;
    // Signed out: nothing at all.
    service_->requestUserLeverStartSuccessFailure([&] { ++calls; }, [&](std::int64_t) { ++calls; },
                                                  [&](const std::string&) { ++calls; });
    // Lets queued blocks run first, so a count of zero means that none was called, not that they
    // were still pending.
    pf::testing::drainMain();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(seenAt("user/getLevel").empty());

    auto user = signIn("1001", 4);
    user->setPhone(std::string("13800001111"));
    // Same level as in the reply below. The success block still gets the value, but with no change
    // there is no notification and no write to disk.
    user->setLevel(2);
    route("user/getLevel", replyJson("0000000", json{{"level", 2}}));
    // Starts at a value that no reply here carries, so the wait can tell when the block has run.
    std::int64_t level = -1;
    service_->requestUserLeverStartSuccessFailure(nullptr, [&](std::int64_t l) { level = l; }, nullptr);
    ASSERT_TRUE(waitFor([&] { return level != -1; }));
    EXPECT_EQ(level, 2);
    EXPECT_TRUE(notes_.empty());
    EXPECT_FALSE(pf::UserDefaults::standardUserDefaults().hasKey("SelectedUserKey"));
    EXPECT_EQ(seenAt("user/getLevel").at(0).fields["phone"], "13800001111");

    route("user/getLevel", replyJson("0000000", json::object()));
    std::string message;
    service_->requestUserLeverStartSuccessFailure(nullptr, nullptr, [&](const std::string& m) { message = m; });
    ASSERT_TRUE(waitFor([&] { return !message.empty(); }));
    EXPECT_EQ(message, "数据解析失败");
    // A reply that cannot be used leaves the known level alone; it does not reset it to 0.
    EXPECT_EQ(user->level(), 2);
}

TEST_F(SignIn, VerifyCodeRequestSignsThePhoneWithTwoEmptyParts) {
    route("user/getVerifyCode", replyJson("0000000", json{{"alert", "验证码已发送"}}));
    std::string alert;
    // The reply has no such field and the callback then gets 0. Starting from -1 keeps that
    // default apart from a callback that has not run.
    std::int64_t exist = -1;
    service_->requestVerifyCodeWithPhoneTypeStartSuccessFailure(
        "13800001111", 1, nullptr,
        [&](const std::string& a, std::int64_t e) {
            alert = a;
            exist = e;
        },
        nullptr);
    ASSERT_TRUE(waitFor([&] { return exist != -1; }));
    EXPECT_EQ(alert, "验证码已发送");
    EXPECT_EQ(exist, 0);
    auto sent = seenAt("user/getVerifyCode").at(0);
    EXPECT_EQ(sent.envelope["style"], "PLAIN");
    EXPECT_EQ(sent.fields["type"], 1);
    EXPECT_EQ(sent.fields["ts"], kServerTime);
    // The type is sent but is not part of the signature, which covers the phone and the server
    // time.
    EXPECT_EQ(sent.fields["sign"], sign("13800001111", "", "", kServerTime));
}

// Follows a renewal from end to end: the first detail request is answered with code 0000008,
// loginByUid supplies a new token, and the detail request is repeated with it.
TEST_F(SignIn, ExpiredTokenIsRenewedAndTheStoredAccountFollows) {
    // Has to come before the request, since renewal works through these hooks.
    UserManagerHelper::installSessionHooks();
    auto user = makeUser("1001", 4, "old-access-1", "vt-secret-1");
    VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    VNTGlobal::sharedVNTGlobal()->setUsers({user});
    // The account is stored twice, as the selected record and in the login list. Both copies must
    // receive the new token, or a later start could load the old one.
    service_->saveSelectedUserToDisk(user);
    service_->saveLoginUserToDisk({user});

    std::atomic<int> calls{0};
    route("user/detail", [&](const SeenRequest& r) {
        // Only the first call is told that its token has expired. The later ones check that the
        // renewed token is what arrives.
        if (calls++ == 0) return Reply{200, replyJson("0000008", nullptr, "expired")};
        EXPECT_EQ(r.token, "renewed-access-2");
        return Reply{200, replyJson("0000000", json{{"nickname", "Xiao"}})};
    });
    route("user/loginByUid", replyJson("0000000", json{{"result", "renewed-access-2"}}));
    bool done = false;
    service_->requestUserDetailInfoStartSuccessFailure(nullptr, [&](const auto&) { done = true; },
                                                       [&](const std::string&) { done = true; });
    // Waits for the second detail request as well as the callback, so that the repeat has really
    // taken place.
    ASSERT_TRUE(waitFor([&] { return done && seenAt("user/detail").size() >= 2; }));
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->access_token().value_or(""), "renewed-access-2");
    EXPECT_TRUE(seenAt("user/getLevel").empty());  // renewal asks for no follow-ups

    VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    auto stored = service_->getSelectedUserFromDisk();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->access_token().value_or(""), "renewed-access-2");
    EXPECT_EQ(stored->validToken().value_or(""), "vt-secret-1");
    // The list is checked apart from the selected record, because the renewal has to update both.
    auto list = service_->getLoginUserFromDisk();
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ((*list)[0]->access_token().value_or(""), "renewed-access-2");
    std::string file = defaultsFileText();
    for (const char* secret : {"renewed-access-2", "old-access-1", "vt-secret-1"})
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
}

// Local sign-out does not depend on the server: even with a 500 the account is gone and both
// notifications are sent.
TEST_F(SignIn, FailedSignOutStillClearsTheAccountFirst) {
    route("user/safeout", [](const SeenRequest&) { return Reply{500, "boom"}; });
    auto user = makeUser("1001", 4, "a1", "v1");
    VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    service_->saveSelectedUserToDisk(user);
    observe({UserModuleData::kLogoutJusTalkSuccessNotification, UserModuleData::kLogoutSuccessNotification});
    bool failed = false;
    bool signedOutBefore = false;
    service_->requestLogoutSuccessFailure(nullptr, [&](const std::string&) {
        failed = true;
        // Taken inside the failure block, not after the wait, because the point is that memory and
        // disk were already cleared when the block ran.
        signedOutBefore = !VNTGlobal::sharedVNTGlobal()->getIsLogin() &&
                          !pf::UserDefaults::standardUserDefaults().hasKey("SelectedUserKey");
    });
    ASSERT_TRUE(waitFor([&] { return failed && notes_.size() == 2; }));
    EXPECT_TRUE(signedOutBefore);
    EXPECT_GE(front_->logouts, 1);
    // The order is part of the check: this notification comes before the general sign-out one.
    EXPECT_EQ(notes_[0], UserModuleData::kLogoutJusTalkSuccessNotification);
}

TEST(SocialPlatform, StandInReportsEveryPlatformAsNotInstalled) {
    auto platform = SocialLoginPlatform::shared();
    std::string error;
    // Starts true, so a false after the first pass proves that the completion ran and delivered no
    // account.
    bool gotAccount = true;
    for (std::int64_t type : {1, 2, 3}) {
        EXPECT_FALSE(platform->isInstalled(type));
        platform->authorizeWithTypeCompletion(type, [&](const std::shared_ptr<ThirdLoginParam>& account,
                                                        const std::string& e) {
            gotAccount = account != nullptr;
            error = e;
        });
        // The completion writes to locals by reference, so pending work is run inside the loop,
        // before the values are checked and while they still exist.
        pf::testing::drainMain();
        EXPECT_FALSE(gotAccount);
        EXPECT_EQ(error, SocialLoginPlatform::kNotInstalledText);
    }
}

}  // namespace
}  // namespace kvr::testing
