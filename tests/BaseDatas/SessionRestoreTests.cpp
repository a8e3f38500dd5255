#include "AccountFixture.h"

namespace kvr::testing {
namespace {

using SessionRestore = AccountFixture;

// Draining the main queue gives any block that was queued by the restore a chance to run before
// the absence of requests is checked.
TEST_F(SessionRestore, SignedOutSendsNothing) {
    UserModuleData::restoreLoginStatus();
    pf::testing::drainMain();
    EXPECT_TRUE(seen().empty());
    EXPECT_TRUE(front_->logins.empty());
}

// Three conditions must hold together: the level request succeeds, the role is not the parent's,
// and the front end is offline. The last three cases each break one of them.
TEST_F(SessionRestore, SignallingLoginOnlyAfterALevelRefreshForAnOfflineNonParent) {
    struct Case {
        const char* name;
        std::uint64_t role;
        bool online;
        bool levelFails;
        bool expectLogin;
    } cases[] = {
        {"student offline", 4, false, false, true},
        {"teacher offline", 1, false, false, true},
        {"parent", 2, false, false, false},
        {"already online", 4, true, false, false},
        {"level refresh fails", 4, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The front end object is reused by the five cases, so its recorded logins and flags are
        // reset or the previous case would leak into this one.
        front_->logins.clear();
        front_->fromAppDelegate = false;
        front_->online = c.online;
        if (c.levelFails)
            route("user/getLevel", [](const SeenRequest&) { return Reply{503, "down"}; });
        else
            route("user/getLevel", replyJson("0000000", json{{"level", 0}}));
        signIn("1001", c.role);
        // Requests add up over the cases, so the wait below is for one more than the count so far.
        std::size_t before = seenAt("user/getLevel").size();
        UserModuleData::restoreLoginStatus();
        ASSERT_TRUE(waitFor([&] { return seenAt("user/getLevel").size() == before + 1; }));
        // The predicate never holds, so this simply runs the loop for 0.2 seconds. Seeing the
        // request is not enough, because the decision follows its reply.
        pf::testing::runUntil([] { return false; }, 0.2);  // let the reply arrive
        EXPECT_EQ(front_->logins.size(), c.expectLogin ? 1u : 0u);
        EXPECT_EQ(front_->fromAppDelegate, c.expectLogin);
    }
}

// The first reply lists one token per role. The token of the requested role is then sent as the
// password of the second request, whose result becomes the access token.
TEST_F(SessionRestore, OneCallSignInMakesTheChosenRoleCurrent) {
    route("user/login", replyJson("0000000", json{{"items", json::array({role("1001", 1, "vt-teacher"),
                                                                          role("1001", 4, "vt-student")})}}));
    route("user/loginByUid", replyJson("0000000", json{{"result", "access-student"}}));
    UserManagerHelper::sharedUserManagerHelper()->loginActionPasswordRole("13800001111", "pw", 4);
    ASSERT_TRUE(waitFor([] { return VNTGlobal::sharedVNTGlobal()->getIsLogin(); }));
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    EXPECT_EQ(user->role(), 4u);
    EXPECT_EQ(user->access_token().value_or(""), "access-student");
    auto sent = seenAt("user/loginByUid").at(0);
    // Proves that role 4 was picked by its value and not by position, since it is the second item
    // in the list.
    EXPECT_EQ(sent.fields["password"], "vt-student");
    EXPECT_EQ(sent.fields["role"], 4);
    EXPECT_TRUE(pf::UserDefaults::standardUserDefaults().hasKey("SelectedUserKey"));
    EXPECT_EQ(GlobalDbHelper::sharedGlobalDbHelper()->getRoleDb()->name(), "role_1001_4_db");
}

// The account has role 4 but role 1 is asked for. The returned users are still kept, yet no second
// request goes out and nobody is signed in.
TEST_F(SessionRestore, OneCallSignInWithoutTheRoleSendsNoUidSignIn) {
    route("user/login", replyJson("0000000", json{{"items", json::array({role("1001", 4)})}}));
    UserManagerHelper::sharedUserManagerHelper()->loginActionPasswordRole("13800001111", "pw", 1);
    // Waiting for the user list shows that the first reply was handled, so the missing second
    // request is a decision and not a matter of timing.
    ASSERT_TRUE(waitFor([&] { return !VNTGlobal::sharedVNTGlobal()->users().empty(); }));
    pf::testing::runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(seenAt("user/loginByUid").empty());
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->getIsLogin());
}

}  // namespace
}  // namespace kvr::testing
