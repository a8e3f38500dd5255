// The session object.

#include <gtest/gtest.h>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"

namespace kvr {
namespace {

std::shared_ptr<UserModel> sessionUser(const std::string& uid, std::uint64_t role, std::int64_t level = 0) {
    auto u = UserModel::create();
    u->setUid(uid);
    u->setRole(role);
    u->setLevel(level);
    return u;
}

class VNTGlobalTest : public ::testing::Test {
protected:
    void TearDown() override {
        session->setUserModel(nullptr);
        session->setUsers({});
    }
    std::shared_ptr<VNTGlobal> session = VNTGlobal::sharedVNTGlobal();
};

TEST_F(VNTGlobalTest, OneSession) {
    EXPECT_EQ(session, VNTGlobal::sharedVNTGlobal());
    EXPECT_EQ(VNTGlobal::create(), nullptr);
}

TEST_F(VNTGlobalTest, SignedOutAnswersNothing) {
    session->setUserModel(nullptr);
    EXPECT_FALSE(session->getIsLogin());
    EXPECT_FALSE(session->getIsTeacher() || session->getIsParent() || session->getIsAssiant() ||
                 session->getIsStudent() || session->getIsAdministrator());
    EXPECT_EQ(session->getUid(), "");
    EXPECT_EQ(session->getAccountPhone(), "");
    EXPECT_EQ(session->getAccountName(), "");
}

TEST_F(VNTGlobalTest, RoleAndLevelTests) {
    struct Case {
        std::uint64_t role;
        std::int64_t level;
        bool teacher, parent, assistant, student, admin;
    };
    std::vector<Case> cases = {
        {1, 0, true, false, false, false, false}, {2, 0, false, true, false, false, false},
        {3, 0, false, false, true, false, false}, {4, 0, false, false, false, true, false},
        {8, 0, false, false, false, false, false}, {8, 3, false, false, false, false, true},
        {4, 2, false, false, false, true, false},
    };
    for (auto& c : cases) {
        session->setUserModel(sessionUser("u", c.role, c.level));
        EXPECT_TRUE(session->getIsLogin());
        EXPECT_EQ(session->getIsTeacher(), c.teacher) << c.role;
        EXPECT_EQ(session->getIsParent(), c.parent) << c.role;
        EXPECT_EQ(session->getIsAssiant(), c.assistant) << c.role;
        EXPECT_EQ(session->getIsStudent(), c.student) << c.role;
        EXPECT_EQ(session->getIsAdministrator(), c.admin) << c.role << "/" << c.level;
    }
    // Read live from the record, nothing cached.
    auto u = sessionUser("u9", 1);
    session->setUserModel(u);
    u->setRole(2);
    EXPECT_TRUE(session->getIsParent());
    EXPECT_EQ(session->getUid(), "u9");
}

TEST_F(VNTGlobalTest, PhoneAndNameChoices) {
    auto u = sessionUser("u", 4);
    session->setUserModel(u);
    u->setMobile("");
    u->setPhone("139");
    EXPECT_EQ(session->getAccountPhone(), "139");
    u->setMobile("138");
    EXPECT_EQ(session->getAccountPhone(), "138");

    struct Case {
        const char* nickname;
        const char* name;
        const char* expect;
    };
    std::vector<Case> cases = {{"张", "李小明", "李小明"}, {"小红", "李小明", "小红"}, {"张", "李", ""}, {"", "", ""}};
    for (auto& c : cases) {
        u->setNickname(std::string(c.nickname));
        u->setName(std::string(c.name));
        EXPECT_EQ(session->getAccountName(), c.expect) << c.nickname << "/" << c.name;
    }
}

TEST_F(VNTGlobalTest, ReplacingOneRoleRecord) {
    auto a = sessionUser("u", 1), b = sessionUser("u", 2), c = sessionUser("u", 2);
    session->setUsers({a, b, c});
    auto other = sessionUser("u", 4);
    session->replaceUsersWithUserModel(other);
    EXPECT_EQ(session->users(), (VNTGlobal::UserList{a, b, c})) << "no role matches";
    auto fresh = sessionUser("u", 2);
    session->replaceUsersWithUserModel(fresh);
    EXPECT_EQ(session->users(), (VNTGlobal::UserList{a, fresh, c})) << "only the first match";
    session->setUsers({});
    session->replaceUsersWithUserModel(fresh);
    EXPECT_TRUE(session->users().empty());
}

}  // namespace
}  // namespace kvr
