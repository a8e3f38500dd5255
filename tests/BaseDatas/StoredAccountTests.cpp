/*
 * Runs the account service against settings storage, the secure store, the in-memory session and
 * recorded notifications and analytics. Saving splits a user in two: the record goes to the
 * settings file, its tokens to the secure store, and loading joins them again under uid and role.
 * The later tests follow that state through startup, a role change and sign-out, which also move
 * the role database and the once-a-day reports. Order matters throughout: a test seeds disk or
 * session first, calls the service, and drains the main queue before it looks at notifications.
 */
#include "AccountFixture.h"
#include "BaseDatas/Model/ThirdLoginParam.h"
#include "RVUtils/RVKeyChainStore.h"

namespace kvr::testing {
namespace {

using StoredAccount = AccountFixture;

// Falls back to an empty name when no role database is open, so a comparison fails with readable
// text instead of a null dereference.
std::string roleDbName() {
    auto db = GlobalDbHelper::sharedGlobalDbHelper()->getRoleDb();
    return db ? db->name() : "";
}

// Filters by event name, because the recorder may hold other events too. The result is a copy in
// recorded order, so a test calls this again after each step to see the count grow.
std::vector<pf::AnalyticsEvent> startupEvents() {
    std::vector<pf::AnalyticsEvent> out;
    for (auto& e : pf::Analytics::recordedEvents())
        if (e.name == "startup") out.push_back(e);
    return out;
}

// Both users share uid 1001 and differ only in role (4 and 1). Their tokens must therefore be
// filed per uid and role, or one user would come back with the other's.
TEST_F(StoredAccount, RoundTripKeepsTokensOutOfEverySettingsFile) {
    auto student = makeUser("1001", 4, "acc-student-1", "valid-student-1");
    auto teacher = makeUser("1001", 1, "acc-teacher-1", "valid-teacher-1");
    service_->saveAccountNoPassword(std::string("13800001111"), std::string("pw-remembered-1"));
    service_->saveLoginUserToDisk({student, teacher});
    service_->saveSelectedUserToDisk(student);

    // The records passed in keep their tokens; only the archives lack them.
    EXPECT_EQ(student->access_token().value_or(""), "acc-student-1");
    // The key is looked for first because the searches for secrets below would also succeed on an
    // empty file. Finding it shows that the saved records really reached the text being searched.
    std::string file = defaultsFileText();
    EXPECT_NE(file.find("SelectedUserKey"), std::string::npos);
    for (const char* secret :
         {"acc-student-1", "valid-student-1", "acc-teacher-1", "valid-teacher-1", "pw-remembered-1"})
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;

    // Emptying the in-memory list first means the two users counted below can only have come from
    // the load. Reading the disk thus has a side effect: it also fills the session.
    VNTGlobal::sharedVNTGlobal()->setUsers({});
    auto list = service_->getLoginUserFromDisk();
    auto current = service_->getSelectedUserFromDisk();
    ASSERT_TRUE(list && list->size() == 2);
    ASSERT_TRUE(current);
    EXPECT_EQ((*list)[1]->validToken().value_or(""), "valid-teacher-1");
    EXPECT_EQ((*list)[1]->access_token().value_or(""), "acc-teacher-1");
    EXPECT_EQ(current->access_token().value_or(""), "acc-student-1");
    EXPECT_EQ(current->schoolCode().value_or(""), "S9");
    // Compares pointers, not contents: the object returned by the load is the very one the session
    // now holds.
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel(), current);
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->users().size(), 2u);
    EXPECT_EQ(service_->getPassword().value_or(""), "pw-remembered-1");
}

TEST_F(StoredAccount, UnreadableArchiveStartsSignedOut) {
    // Damages the two archives differently. The selected user has the right outer shape, an object
    // with record text under UserModel, but that text does not parse; the user list is not even
    // the expected kind of value. Both must read as absent rather than throw.
    pf::UserDefaults::standardUserDefaults().setObjectForKey(json{{"UserModel", "{not json"}}, "SelectedUserKey");
    pf::UserDefaults::standardUserDefaults().setObjectForKey(json("garbage"), "LoginUserKey");
    EXPECT_FALSE(service_->getSelectedUserFromDisk());
    EXPECT_FALSE(service_->getLoginUserFromDisk());
}

TEST_F(StoredAccount, UpdatingTheCurrentUserMatchesByUidAndRole) {
    auto student = makeUser("1001", 4, "a", "v");
    auto teacher = makeUser("1001", 1, "a", "v");
    VNTGlobal::sharedVNTGlobal()->setUsers({student, teacher});

    // A new object with the teacher's uid and role. The student at index 0 has the same uid, so
    // matching by uid alone would overwrite the wrong entry.
    auto changed = makeUser("1001", 1, "a", "v");
    changed->setSchoolCode(std::nullopt);  // a missing school code does not stop the match
    changed->setNickname(std::string("Teacher Wang"));
    service_->updateCurrentUserInArray(changed);
    auto users = VNTGlobal::sharedVNTGlobal()->users();
    ASSERT_EQ(users.size(), 2u);
    // Pointer equality again: entry 1 is replaced by the object passed in, while entry 0 stays the
    // same object and the list neither grows nor changes order.
    EXPECT_EQ(users[0], student);
    EXPECT_EQ(users[1], changed);
    EXPECT_TRUE(pf::UserDefaults::standardUserDefaults().hasKey("LoginUserKey"));

    // The key is removed so that any write by the next call would show. Role 2 matches neither 4
    // nor 1, so that call must leave both the list and the disk alone.
    pf::UserDefaults::standardUserDefaults().removeObjectForKey("LoginUserKey");
    service_->updateCurrentUserInArray(makeUser("1001", 2, "a", "v"));  // no parent record
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->users()[1], changed);
    EXPECT_FALSE(pf::UserDefaults::standardUserDefaults().hasKey("LoginUserKey"));
}

// Fills everything a sign-out might touch: remembered login, third-party login, both archives, the
// tokens and the session. The checks afterwards separate what goes from what stays for the next
// sign-in.
TEST_F(StoredAccount, LocalSignOutClearsRecordsAndTokensButKeepsTheAccountName) {
    auto student = makeUser("1001", 4, "acc-1", "valid-1");
    service_->saveAccountNoPassword(std::string("13800001111"), std::string("pw-1"));
    auto third = ThirdLoginParam::create();
    third->setOpenId(std::string("open-1"));
    service_->saveThirdLoginParamToDisk(third);
    service_->saveLoginUserToDisk({student});
    service_->saveSelectedUserToDisk(student);
    VNTGlobal::sharedVNTGlobal()->setUserModel(student);
    VNTGlobal::sharedVNTGlobal()->setUsers({student});
    observe({UserModuleData::kLogoutSuccessNotification, UserModuleData::kLogoutJusTalkSuccessNotification});

    service_->logoutLocalAccount();
    EXPECT_TRUE(notes_.empty());  // posted in a later turn
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->getIsLogin());
    EXPECT_TRUE(VNTGlobal::sharedVNTGlobal()->users().empty());
    // The role database is already switched to the signed-out one, the same name a first launch
    // opens, before any observer hears of the sign-out.
    EXPECT_EQ(roleDbName(), "role_0_db");
    EXPECT_EQ(front_->logouts, 1);
    // Runs the queued main-thread work, which delivers the notifications. Their order is part of
    // the contract: the JusTalk one comes first, although it was registered second.
    pf::testing::drainMain();
    ASSERT_EQ(notes_.size(), 2u);
    EXPECT_EQ(notes_[0], UserModuleData::kLogoutJusTalkSuccessNotification);
    EXPECT_EQ(notes_[1], UserModuleData::kLogoutSuccessNotification);
    // Observers run after the session is cleared, so the posted object is how they learn who left.
    // It keeps uid and role but no longer carries an access token.
    auto leaving = std::any_cast<std::shared_ptr<UserModel>>(lastObjects_[UserModuleData::kLogoutSuccessNotification]);
    EXPECT_EQ(leaving->uid().value_or(""), "1001");
    EXPECT_EQ(leaving->role(), 4u);
    EXPECT_FALSE(leaving->access_token());

    auto& defaults = pf::UserDefaults::standardUserDefaults();
    EXPECT_FALSE(defaults.hasKey("LoginUserKey"));
    EXPECT_FALSE(defaults.hasKey("SelectedUserKey"));
    // The third-party login, the account name and the remembered password outlive the sign-out,
    // unlike the two user archives.
    EXPECT_TRUE(defaults.hasKey("ThirdLoginParamKey"));
    EXPECT_EQ(BaseModuleData::getAccountNo().value_or(""), "13800001111");
    EXPECT_EQ(service_->getPassword().value_or(""), "pw-1");
    // No token of the removed records stays in the secure store.
    pf::UserDefaults::standardUserDefaults().setObjectForKey(json{{"UserModel", R"({"uid":"1001","role":4})"}},
                                                             "SelectedUserKey");
    // The record planted above has the same uid and role but no tokens. A token appearing here
    // could only come from the secure store, so its absence shows that sign-out emptied that place
    // too.
    auto revived = service_->getSelectedUserFromDisk();
    ASSERT_TRUE(revived);
    EXPECT_FALSE(revived->access_token());
    EXPECT_FALSE(revived->validToken());
}

// With nothing on disk the load still has to leave usable databases behind. No startup event is
// sent because there is no user to report, but the common data is requested regardless of sign-in.
TEST_F(StoredAccount, FirstLaunchIsSignedOutWithBothDatabasesOpen) {
    UserManagerHelper::sharedUserManagerHelper()->loadGlobalUserFromDisk();
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->getIsLogin());
    auto publicDb = GlobalDbHelper::sharedGlobalDbHelper()->getPublicDb();
    ASSERT_TRUE(publicDb);
    EXPECT_EQ(publicDb->name(), "public_db");
    EXPECT_EQ(roleDbName(), "role_0_db");
    EXPECT_TRUE(startupEvents().empty());
    EXPECT_EQ(commonDataRequests_, 1);
    UserManagerHelper::sharedUserManagerHelper()->loadGlobalUserFromDisk();
    EXPECT_EQ(commonDataRequests_, 1);  // once a day
}

TEST_F(StoredAccount, StartupLoadOpensTheUsersDatabaseAndReportsOncePerUserAndDay) {
    // Installed before anything is loaded, so that the test can move to the next day without
    // waiting.
    pf::testing::VirtualClockScope clock;
    auto student = makeUser("1001", 4, "acc-1", "valid-1");
    student->setName(std::string("Li"));
    service_->saveLoginUserToDisk({student});
    service_->saveSelectedUserToDisk(student);
    VNTGlobal::sharedVNTGlobal()->setUsers({});

    auto helper = UserManagerHelper::sharedUserManagerHelper();
    helper->loadGlobalUserFromDisk();
    ASSERT_TRUE(VNTGlobal::sharedVNTGlobal()->getIsLogin());
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->access_token().value_or(""), "acc-1");
    // The database name is built from uid and role, here 1001 and 4, so two roles of one account
    // never share a file.
    EXPECT_EQ(roleDbName(), "role_1001_4_db");
    auto events = startupEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].attribute("uid"), "1001");
    EXPECT_EQ(events[0].attribute("role"), "4");
    EXPECT_EQ(events[0].attribute("userName"), "Li");
    EXPECT_EQ(events[0].attribute("schoolCode"), "S9");

    helper->loadGlobalUserFromDisk();  // same day
    EXPECT_EQ(startupEvents().size(), 1u);

    // Another role of the account on the same day has its own event.
    VNTGlobal::sharedVNTGlobal()->setUserModel(makeUser("1001", 1, "a", "v"));
    // Works on the session user set just above: it opens that role's database and also reports the
    // startup, taking the count from 1 to 2.
    helper->changeUserRole();
    EXPECT_EQ(roleDbName(), "role_1001_1_db");
    EXPECT_EQ(startupEvents().size(), 2u);

    // 24 * 3600 = 86400 seconds lands on the following day. The daily limits then open again: a
    // third event, and a second common data request after three loads over two days.
    pf::testing::runFor(24 * 3600);
    helper->loadGlobalUserFromDisk();
    EXPECT_EQ(startupEvents().size(), 3u);
    EXPECT_EQ(commonDataRequests_, 2);
}

// The last report is remembered per user under uid, role and a fixed suffix, here
// 1001_4_lastStartup. A number found there instead of text counts as already reported, so no event
// goes out.
TEST_F(StoredAccount, StartupValueOfAnotherKindSuppressesTheEvent) {
    pf::UserDefaults::standardUserDefaults().setObjectForKey(json(20261215), "1001_4_lastStartup");
    UserManagerHelper::sharedUserManagerHelper()->reportStartupIfNeed(makeUser("1001", 4, "a", "v"));
    EXPECT_TRUE(startupEvents().empty());
    pf::UserDefaults::standardUserDefaults().setObjectForKey(json(""), "1001_4_lastStartup");
    UserManagerHelper::sharedUserManagerHelper()->reportStartupIfNeed(makeUser("1001", 4, "a", "v"));
    EXPECT_EQ(startupEvents().size(), 1u);
}

TEST_F(StoredAccount, EngineAlertSignsOutThroughTheInstalledHook) {
    // Connects the network layer's presenter to the account sign-out. It must run before the
    // presenter is called below, since that call goes through the hook and not through the
    // service.
    UserManagerHelper::installSessionHooks();
    auto student = makeUser("1001", 4, "a", "v");
    VNTGlobal::sharedVNTGlobal()->setUserModel(student);
    service_->saveSelectedUserToDisk(student);
    observe({UserModuleData::kLogoutSuccessNotification});
    NetworkHelper::presenter().logoutLocalAccount();
    pf::testing::drainMain();
    EXPECT_FALSE(pf::UserDefaults::standardUserDefaults().hasKey("SelectedUserKey"));
    // Exactly one notification, so the hook runs the sign-out once.
    EXPECT_EQ(notes_.size(), 1u);
}

}  // namespace
}  // namespace kvr::testing
