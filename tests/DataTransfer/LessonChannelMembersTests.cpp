// The lesson channel's members: the two lists, attributes, the remembered teacher and
// assistant, roles read from account texts, and what is published on joining.

#include "SessionFixture.h"

namespace sessiontest {
namespace {

// The middle part of an account is the role: 1 teacher, 3 assistant, 4 student.
constexpr const char* kMembersTeacher = "10001_1_610001";
constexpr const char* kMembersAssistant = "30001_3_630001";
// Also the account of the device itself unless a test sets another user_.
constexpr const char* kMembersStudent = "40001_4_640001";

TEST_F(SessionTest, JoiningPublishesTheOwnAttributesFirst) {
    logIn();
    // Drops what logging in called, so the comparison below covers the join alone. It compares the
    // full list: an extra call or another order fails.
    client_->calls.clear();
    session_->joinChannelWithChannelName("CR1004");
    EXPECT_EQ(client_->calls, (std::vector<std::string>{"setAttr name=nick40001",
                                                        "setAttr headImg=https://img.example/40001.png",
                                                        "setAttr level=2", "setAttr schoolCode=S1001", "join CR1004"}));
}

// userLists() holds accounts and follows the list, join and leave events. usersArray() holds
// entries with attributes, and an account gets one only when its attribute result arrives while it
// is listed.
TEST_F(SessionTest, MemberListsAreReplacedByEveryJoinAndALeaverIsGoneFromBoth) {
    logIn();
    inLesson();
    auto& events = client_->events();
    events.onChannelUserList({kMembersTeacher, kMembersStudent}, {1, 2});
    // The teacher is already in the list just received, so this join must not add a second entry.
    events.onChannelUserJoined(kMembersTeacher, 1);
    EXPECT_EQ(session_->userLists(), (std::vector<std::string>{kMembersTeacher, kMembersStudent}));
    EXPECT_TRUE(client_->callsHave(std::string("attrs ") + kMembersTeacher));

    // A member's later attributes replace its entry.
    events.onUserAttrAllResult(kMembersTeacher, "[1,2]");
    // The level comes as the text "3" and is read as the number 3.
    events.onUserAttrAllResult(kMembersTeacher, R"({"name":"王老师","headImg":"h.png","level":"3","schoolCode":"S1"})");
    // Attributes that cannot be parsed still give the member an entry, with a name that is empty
    // and not absent.
    events.onUserAttrAllResult(kMembersStudent, "not json");
    ASSERT_EQ(session_->usersArray().size(), 2u);
    auto first = session_->usersArray()[0]->displayModel();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), std::optional<std::string>("王老师"));
    EXPECT_EQ(first->level(), 3);
    EXPECT_EQ(session_->usersArray()[1]->displayModel()->name(), std::optional<std::string>(""));

    // The list of a re-join is the whole channel: the teacher left meanwhile, the
    // assistant came; nobody is listed twice.
    delegate_->heard.clear();
    // The student's entry survives the new list, the teacher's goes, and the assistant has no
    // attributes yet: two accounts, but one entry.
    events.onChannelUserList({kMembersStudent, kMembersAssistant}, {2, 3});
    EXPECT_EQ(session_->userLists(), (std::vector<std::string>{kMembersStudent, kMembersAssistant}));
    ASSERT_EQ(session_->usersArray().size(), 1u);
    // The count reported with a leaver is that of the entries left, 1 here, while userLists()
    // already holds 2 accounts.
    EXPECT_TRUE(delegate_->has(std::string("left ") + kMembersTeacher + " of 1")) << ::testing::PrintToString(delegate_->heard);
    // Attributes that come after their member left add nobody.
    events.onUserAttrAllResult(kMembersTeacher, "{}");
    // Replaces the student's entry; only the assistant's result below adds one, which makes 2.
    events.onUserAttrAllResult(kMembersStudent, "{}");
    events.onUserAttrAllResult(kMembersAssistant, "{}");
    ASSERT_EQ(session_->usersArray().size(), 2u);

    events.onChannelUserLeaved(kMembersAssistant, 3);
    EXPECT_EQ(session_->userLists(), std::vector<std::string>{kMembersStudent});
    ASSERT_EQ(session_->usersArray().size(), 1u);
    EXPECT_EQ(session_->usersArray()[0]->userUri(), std::optional<std::string>(kMembersStudent));
    EXPECT_TRUE(delegate_->has(std::string("left ") + kMembersAssistant + " of 1"));
}

TEST_F(SessionTest, AMembersPictureAddressPassesTheRuleOfChatAvatars) {
    auto commands = kvr::LessonCommandSession::attach(session_, openMuteStore());
    // The one allowed host; the match covers scheme and host, so plain http on the same host is
    // refused too.
    commands->setImageHosts({"img.example"});
    logIn();
    inLesson();
    auto& events = client_->events();
    events.onChannelUserList({kMembersTeacher}, {1});
    struct Case {
        const char* address;
        bool kept;
    } cases[] = {
        {"https://img.example/10001.png", true},  {"http://img.example/10001.png", false},
        {"https://evil.example/10001.png", false}, {"file:///etc/passwd", false},
        {"h.png", false},
    };
    // The same member is used throughout, so a refused address must also clear the one kept by the
    // case before: the second case reads "" although the first stored a picture.
    for (const auto& c : cases) {
        events.onUserAttrAllResult(kMembersTeacher, nlohmann::json{{"headImg", c.address}}.dump());
        ASSERT_EQ(session_->usersArray().size(), 1u);
        EXPECT_EQ(session_->usersArray()[0]->displayModel()->headImg().value_or(""), c.kept ? c.address : "")
            << c.address;
        // The stored picture and the fetch rule have to agree on each address.
        EXPECT_EQ(commands->isFetchableImageUrl(c.address), c.kept) << c.address;
    }
}

TEST_F(SessionTest, TheTeacherIsRememberedOnOtherDevicesOnly) {
    for (bool teacherDevice : {false, true}) {
        SCOPED_TRACE(teacherDevice);
        user_ = teacherDevice ? sampleUser("10001", 1, 610001) : sampleUser("40001", 4, 640001);
        // The fixture was already set up for its default user, so it is set up again after user_
        // changes.
        SetUp();
        logIn();
        inLesson();
        auto& events = client_->events();
        events.onChannelUserJoined(kMembersAssistant, 3);
        events.onChannelUserJoined(kMembersTeacher, 1);
        const std::string own = teacherDevice ? kMembersTeacher : "";
        // A teacher's device holds its own account as the teacher and remembers no assistant; the
        // student's device takes both from the join events.
        EXPECT_EQ(session_->teacherName().value_or(""), teacherDevice ? own : kMembersTeacher);
        EXPECT_EQ(session_->assistantName().value_or(""), teacherDevice ? "" : kMembersAssistant);
        EXPECT_EQ(delegate_->has("teacherKnown"), !teacherDevice);

        // Forgets the first announcement, so the checks below hear only what follows the teacher's
        // leaving.
        delegate_->heard.clear();
        events.onChannelUserLeaved(kMembersTeacher, 1);
        // On the student's device the name is cleared. The teacher's device keeps its own name
        // even though the event carries that very account.
        EXPECT_EQ(session_->teacherName().value_or(""), teacherDevice ? own : "");
        EXPECT_FALSE(delegate_->has("teacherKnown"));
        // Only a teacher arriving again is announced again.
        events.onChannelUserJoined(kMembersStudent, 4);
        EXPECT_FALSE(delegate_->has("teacherKnown"));
    }
}

// The role is the number at the start of the second part: "1_01_2" gives 1 and "1_3abc_2" gives 3.
// A third part is not needed, and a missing or non-numeric second part gives 0.
TEST_F(SessionTest, RolesAndPresenceFromAccountTexts) {
    struct Case {
        const char* account;
        std::int64_t role;
    } roles[] = {
        {"10001_1_610001", 1}, {"1_01_2", 1}, {"1_4", 4}, {"", 0}, {"40001", 0}, {"1_x_2", 0}, {"1_3abc_2", 3},
    };
    for (const auto& c : roles) EXPECT_EQ(kvr::DorezAzaZoridad::getRoleWithAccount(c.account), c.role) << c.account;

    logIn();
    auto& events = client_->events();
    // Presence compares the role text exactly, unlike getRoleWithAccount, which reads this first
    // account as role 1.
    events.onChannelUserList({"1_01_2", "2_2_3"}, {1, 2});
    EXPECT_FALSE(session_->isTeacherIn());  // "01" is not exactly "1"
    EXPECT_TRUE(session_->isParentIn());
    EXPECT_FALSE(session_->isAssitantIn());
    events.onChannelUserJoined(kMembersAssistant, 3);
    EXPECT_TRUE(session_->isAssitantIn());
    EXPECT_EQ(session_->assistantName(), std::optional<std::string>(kMembersAssistant));
    // The device's own student account is logged in but no event has listed it, so it does not
    // count as present.
    EXPECT_FALSE(session_->isStudentIn());
}

// inLesson() is left out on purpose of the case: the events must update both lists and the
// remembered teacher with nobody there to be told.
TEST_F(SessionTest, MemberEventsWithoutADelegateStillKeepTheLists) {
    logIn();
    auto& events = client_->events();
    events.onChannelUserJoined(kMembersTeacher, 1);
    events.onUserAttrAllResult(kMembersTeacher, "{}");
    EXPECT_EQ(session_->userLists().size(), 1u);
    EXPECT_EQ(session_->usersArray().size(), 1u);
    EXPECT_EQ(session_->teacherName(), std::optional<std::string>(kMembersTeacher));
}

}  // namespace
}  // namespace sessiontest
