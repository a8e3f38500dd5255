/*
 * Checks the mute state of a lesson from two sides: straight against the database of the current
 * user, and through the request engine against a loopback server. A test changes the state with
 * the static calls of MessageModuleData, either as a local action or as a received list, and reads
 * it back through the queries of the same class. Received lists also post a notification, which
 * the first fixture collects. Results depend on who is current and on which lessons the process
 * has entered, so both are set before a test body runs.
 */
#include <gtest/gtest.h>

#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/BlockUserModel.h"
#include "BaseDatas/Model/BlockUserModelList.h"
#include "BaseDatas/Model/BlockUserNotificationModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "ClientFixture.h"
#include "DbFixture.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace kvr {
namespace {

using MD = MessageModuleData;

// Which lessons the process has entered outlives a test; each starts with none of its own.
void leaveTheMuteTestLessons() {
    // A lesson id used by a new test belongs in this list, or the outcome of its first received
    // list would depend on which tests ran before.
    for (const char* courseId : {"CR1004", "CR1005", "CR1006", "CR1007"}) MD::quitConferenceWithCourseId(courseId);
}

class MuteRecordsTest : public kvr::testing::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        leaveTheMuteTestLessons();
        actAs("10001", 1);
        // Registered last, so nothing posted by the steps above lands in notes_.
        observer_ = pf::NotificationCenter::defaultCenter().addObserver(
            MD::kBlockUserNotification, [this](const pf::Notification& n) {
                // Notifications without a model object are skipped, so the counts in the tests
                // cover only real mute announcements.
                if (auto model = n.objectAs<std::shared_ptr<BlockUserNotificationModel>>()) notes_.push_back(model);
            });
    }
    void TearDown() override {
        // The callback captures this fixture, so it has to go before the fixture is destroyed; a
        // later post would write to a dead notes_.
        pf::NotificationCenter::defaultCenter().removeObserver(observer_);
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        DbFixture::TearDown();
    }

    // Opens the user's database and makes them current.
    void actAs(const std::string& uid, std::uint64_t role) {
        // The tests name a member by uid and role joined with an underscore: actAs("40001", 4)
        // makes the member "40001_4" current.
        signIn(uid, role);
        VNTGlobal::sharedVNTGlobal()->setUserModel(kvr::testing::makeUser(uid, role));
    }

    static std::vector<std::string> identities(const std::string& courseId) {
        std::vector<std::string> out;
        // A row without a user id becomes "" instead of being dropped, so a stray row still makes
        // a comparison fail. Row order is kept, which makes the vector comparisons
        // order-sensitive.
        for (auto& row : MD::getBlockUsersWithCourseId(courseId)) out.push_back(row->userId().value_or(""));
        return out;
    }

    // Builds a list in the form the sync calls take. Rows carry only a user id, so a creation time
    // seen later on a stored row was filled in while storing.
    static std::shared_ptr<BlockUserModelList> listOf(bool all, std::vector<std::string> ids) {
        auto list = BlockUserModelList::create();
        list->setIsAll(all);
        std::vector<std::shared_ptr<BlockUserModel>> users;
        for (auto& id : ids) {
            auto row = BlockUserModel::create();
            row->setUserId(id);
            users.push_back(row);
        }
        list->setUsers(users);
        return list;
    }

    pf::NotificationCenter::ObserverId observer_ = 0;
    std::vector<std::shared_ptr<BlockUserNotificationModel>> notes_;
};

TEST_F(MuteRecordsTest, MutingOneMemberAfterMuteAllLeavesOnlyThatMember) {
    MD::blockAllUserWithCourseIdIsBlock("CR1005", true);
    MD::blockUserWithCourseIdUserId("CR1005", "40001_4");
    // The repeat must not add a second row. Muting a single member has already ended the mute-all,
    // so the lesson-wide flag reads false below.
    MD::blockUserWithCourseIdUserId("CR1005", "40001_4");
    EXPECT_FALSE(MD::isBlockUserWithCourseId("CR1005"));
    EXPECT_EQ(identities("CR1005"), std::vector<std::string>{"40001_4"});

    actAs("40001", 4);
    // The student's own database holds no rows of the teacher's device.
    EXPECT_FALSE(MD::myselfIsBlockWithCourseId(std::string("CR1005")));
    MD::blockUserWithCourseIdUserId("CR1005", "40001_4");
    EXPECT_TRUE(MD::myselfIsBlockWithCourseId(std::string("CR1005")));
    actAs("40002", 4);
    // User 40002 now stores a row about 40001_4; a row about somebody else must not mute the
    // current user.
    MD::blockUserWithCourseIdUserId("CR1005", "40001_4");
    EXPECT_FALSE(MD::myselfIsBlockWithCourseId(std::string("CR1005")));
}

TEST_F(MuteRecordsTest, MuteAllDropsTheMemberRowsAndUnmuteAllLeavesNobodyMuted) {
    // A lesson with no record at all is not "all unmuted": that answer needs a record left by an
    // earlier mute or unmute.
    EXPECT_FALSE(MD::isAllUnBlockWithCourseId("CR1006"));
    EXPECT_FALSE(MD::isNeedSendSyncBlockUserDataWithCourseId("CR1006"));

    MD::blockUserWithCourseIdUserId("CR1006", "40001_4");
    MD::blockUserWithCourseIdUserId("CR1006", "40002_4");
    // A row in a second lesson acts as the control: the mute-all of CR1006 may remove only its own
    // member rows.
    MD::blockUserWithCourseIdUserId("CR1007", "40002_4");
    EXPECT_FALSE(MD::isAllUnBlockWithCourseId("CR1006"));
    MD::blockAllUserWithCourseIdIsBlock("CR1006", true);
    EXPECT_TRUE(MD::isBlockUserWithCourseId("CR1006"));
    EXPECT_TRUE(identities("CR1006").empty());
    EXPECT_EQ(identities("CR1007").size(), 1u);
    EXPECT_FALSE(MD::isAllUnBlockWithCourseId("CR1006"));

    MD::blockAllUserWithCourseIdIsBlock("CR1006", false);
    EXPECT_TRUE(MD::isAllUnBlockWithCourseId("CR1006"));
    // Lifting the mute-all leaves a state that still has to be sent to others, unlike the
    // untouched lesson at the start of the test.
    EXPECT_TRUE(MD::isNeedSendSyncBlockUserDataWithCourseId("CR1006"));
    EXPECT_FALSE(MD::myselfIsBlockWithCourseId(std::string("CR1006")));

    MD::blockUserWithCourseIdUserId("CR1006", "40002_4");
    // Taking away the last member row brings the lesson back to "all unmuted".
    MD::unblockUserWithCourseIdUserId("CR1006", "40002_4");
    EXPECT_TRUE(MD::isAllUnBlockWithCourseId("CR1006"));
}

TEST_F(MuteRecordsTest, AnEmptyLessonIdIsNeverMuted) {
    actAs("40001", 4);
    // The member muted here is the current user, so either of these two calls would turn the
    // result true if an empty id counted as a lesson.
    MD::blockUserWithCourseIdUserId("", "40001_4");
    MD::blockAllUserWithCourseIdIsBlock("", true);
    EXPECT_FALSE(MD::myselfIsBlockWithCourseId(std::string("")));
    EXPECT_FALSE(MD::myselfIsBlockWithCourseId(std::nullopt));
}

TEST_F(MuteRecordsTest, TheMuteListReportsAllOrTheMembers) {
    MD::blockUserWithCourseIdUserId("CR1005", "40001_4");
    auto list = MD::getSyncBlockUserDataWithCourseId("CR1005");
    EXPECT_FALSE(list->isAll());
    ASSERT_EQ(list->users().size(), 1u);
    MD::blockAllUserWithCourseIdIsBlock("CR1005", true);
    list = MD::getSyncBlockUserDataWithCourseId("CR1005");
    // A mute-all travels as the flag with an empty member list, so a reader has to look at isAll()
    // before taking an empty list for "nobody muted".
    EXPECT_TRUE(list->isAll());
    EXPECT_TRUE(list->users().empty());
}

TEST_F(MuteRecordsTest, OnlyTheFirstReceivedListOfALessonDropsTheStoredRows) {
    MD::blockUserWithCourseIdUserId("CR1005", "40009_4");  // left from an earlier run
    // The first list enters the lesson and replaces what was stored, so 40009_4 goes. The second
    // list only adds, which leaves 40001_4 and 40002_4.
    MD::syncBlockUserStatusListCourseId(listOf(false, {"40001_4"}), "CR1005");
    EXPECT_TRUE(MD::isInConferenceWithCourseId("CR1005"));
    MD::syncBlockUserStatusListCourseId(listOf(false, {"40002_4"}), "CR1005");
    EXPECT_EQ(identities("CR1005"), (std::vector<std::string>{"40001_4", "40002_4"}));
    for (auto& row : MD::getBlockUsersWithCourseId("CR1005")) EXPECT_TRUE(row->createTime().has_value());

    // Leaving the lesson forgets it, so the next list starts over.
    MD::quitConferenceWithCourseId("CR1005");
    MD::syncBlockUserStatusListCourseId(listOf(false, {"40003_4"}), "CR1005");
    EXPECT_EQ(identities("CR1005"), std::vector<std::string>{"40003_4"});
}

TEST_F(MuteRecordsTest, ReceivedListsChangeTheRecordsAndAnnounceIt) {
    MD::syncBlockUserStatusListCourseId(listOf(false, {"40001_4", "40002_4"}), "CR1005");
    MD::syncUnBlockUserStatusListCourseId(listOf(false, {"40001_4"}), "CR1005");
    EXPECT_EQ(identities("CR1005"), std::vector<std::string>{"40002_4"});
    MD::syncBlockUserStatusListCourseId(listOf(true, {}), "CR1005");
    EXPECT_TRUE(MD::isBlockUserWithCourseId("CR1005"));
    EXPECT_TRUE(identities("CR1005").empty());
    MD::syncUnBlockUserStatusListCourseId(listOf(true, {}), "CR1005");
    EXPECT_TRUE(MD::isAllUnBlockWithCourseId("CR1005"));
    // A null list changes nothing and posts nothing: five sync calls give the four notifications
    // counted below.
    MD::syncBlockUserStatusListCourseId(nullptr, "CR1005");

    ASSERT_EQ(notes_.size(), 4u);
    // A teacher (mute permission) is told every member concerned.
    EXPECT_TRUE(notes_[0]->block());
    EXPECT_FALSE(notes_[0]->forAll());
    EXPECT_EQ(notes_[0]->uidArray(), (std::vector<std::string>{"40001_4", "40002_4"}));
    EXPECT_FALSE(notes_[1]->block());
    EXPECT_EQ(notes_[1]->uidArray(), std::vector<std::string>{"40001_4"});
    EXPECT_TRUE(notes_[2]->block() && notes_[2]->forAll());
    EXPECT_TRUE(!notes_[3]->block() && notes_[3]->forAll());
}

TEST_F(MuteRecordsTest, AStudentIsToldOnlyAboutThemself) {
    actAs("40001", 4);
    MD::syncBlockUserStatusListCourseId(listOf(false, {"40002_4"}), "CR1006");
    MD::syncBlockUserStatusListCourseId(listOf(false, {"40001_4"}), "CR1006");
    ASSERT_EQ(notes_.size(), 2u);
    // The notification is posted even when the list concerns somebody else, so observers must cope
    // with an empty uid array.
    EXPECT_TRUE(notes_[0]->uidArray().empty());
    EXPECT_EQ(notes_[1]->uidArray(), std::vector<std::string>{"40001_4"});
    EXPECT_TRUE(MD::myselfIsBlockWithCourseId(std::string("CR1006")));
}

TEST_F(MuteRecordsTest, TheServerReportNamesEachMemberByTheUidOfItsIdentity) {
    struct Case {
        std::vector<std::string> ids;
        std::string expected;
    };
    // The uid is the part before the first underscore, so "40001_4_S1" gives "40001", and an
    // identity without one is taken whole. Uids are joined by commas; an empty identity and an
    // empty list both give "".
    const std::vector<Case> cases = {
        {{"40001_4", "40002_4"}, "40001,40002"},
        {{"40001_4_S1"}, "40001"},
        {{"40003"}, "40003"},
        {{""}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ids));
        EXPECT_EQ(MD::disableUsersOf(listOf(false, c.ids)->users()), c.expected);
    }
}


class MuteReportTest : public kvr::testing::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        leaveTheMuteTestLessons();
        ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithRoleDb(signIn("10001", 1)));
    }
    // The expected count is a running total, because seenAt returns every report since the test
    // began: a second report in the same test waits for 2, not 1.
    std::vector<kvr::testing::SeenRequest> reportsAfter(const std::function<void()>& act, std::size_t expected) {
        act();
        EXPECT_TRUE(waitFor([&] { return seenAt("course/disableSendMsg").size() >= expected; }));
        // Keeps running briefly after the expected report, so that a surplus one would arrive and
        // break the size checks.
        pf::testing::runFor(0.1);
        return seenAt("course/disableSendMsg");
    }
};

TEST_F(MuteReportTest, TheFinishedClassReportsAllOrTheMutedUids) {
    MD::blockUserWithCourseIdUserId("CR1004", "40001_4");
    MD::blockUserWithCourseIdUserId("CR1004", "40002_4");
    auto sent = reportsAfter([] { MD::requestBlockDataWithCourseId("CR1004"); }, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields["courseId"], "CR1004");
    EXPECT_EQ(sent[0].fields["type"], 2);
    EXPECT_EQ(sent[0].fields["disableUsers"], "40001,40002");

    MD::blockAllUserWithCourseIdIsBlock("CR1004", true);
    sent = reportsAfter([] { MD::requestBlockDataWithCourseId("CR1004"); }, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].fields["type"], 1);
    // Under mute-all the key is left out altogether. The check uses contains() because operator[]
    // on a non-const object would insert the missing key.
    EXPECT_FALSE(sent[1].fields.contains("disableUsers"));
}

TEST_F(MuteReportTest, AMemberMutedTwiceIsStoredAndReportedOnce) {
    auto one = [](const std::string& id) {
        auto list = BlockUserModelList::create();
        auto row = BlockUserModel::create();
        row->setUserId(id);
        list->setUsers({row});
        return list;
    };
    MD::syncBlockUserStatusListCourseId(one("40001_4"), "CR1007");
    MD::syncBlockUserStatusListCourseId(one("40001_4"), "CR1007");
    // Two received lists and one local mute name the same member; all three must end in one row,
    // and the report must carry the uid once.
    MD::blockUserWithCourseIdUserId("CR1007", "40001_4");
    EXPECT_EQ(MD::getBlockUsersWithCourseId("CR1007").size(), 1u);
    auto sent = reportsAfter([] { MD::requestBlockDataWithCourseId("CR1007"); }, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields["disableUsers"], "40001");
}

}  // namespace
}  // namespace kvr
