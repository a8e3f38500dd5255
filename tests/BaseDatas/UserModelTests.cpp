#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "BaseDatas/Model/CompleteUserInfoParam.h"
#include "BaseDatas/Model/UserDetailInfoModel.h"
#include "BaseDatas/Model/UserModel.h"

using nlohmann::json;

namespace kvr {
namespace {

TEST(UserModelTest, BuildsFromSparseRepliesAndRejectsWrongKinds) {
    auto user = BaseModel::modelWithJson<UserModel>(json{{"uid", "1001"}, {"role", 4}});
    ASSERT_TRUE(user);
    EXPECT_EQ(user->sectionId(), 3);
    EXPECT_EQ(user->level(), 0);
    EXPECT_FALSE(user->getDisplayName());
    EXPECT_TRUE(BaseModel::modelWithJson<UserModel>(json{{"uid", "1"}}));
    EXPECT_FALSE(BaseModel::modelWithJson<UserModel>(json{{"uid", {1, 2}}}));
    EXPECT_FALSE(BaseModel::modelWithJson<UserModel>(json{{"thirdModel", "wechat"}}));
}

// Readers on several threads at once: a read that wrote would be a race (the thread
// sanitizer build reports it).
TEST(UserModelTest, ReadingTheSectionFromSeveralThreadsChangesNothing) {
    const auto user = UserModel::create();
    std::vector<std::thread> readers;
    std::atomic<int> threes{0};
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            for (int n = 0; n < 100; ++n) threes += user->sectionId() == 3;
        });
    for (auto& t : readers) t.join();
    EXPECT_EQ(threes, 400);
    json coder;
    user->encodeWithCoder(coder);
    EXPECT_EQ(UserModel::initWithCoder(coder)->sectionId(), 3);
}

TEST(UserModelTest, IdentityAndDisplayName) {
    auto user = UserModel::create();
    user->setUid("1001");
    user->setRole(2);
    EXPECT_EQ(user->getUserId(), "1001_2");
    EXPECT_EQ(UserModel::getUserIdentityRole("1001", 2), "1001_2");
    EXPECT_EQ(UserModel::getUserIdentityRoleSchoolCode("1001", 2, "S9"), "1001_2_S9");

    user->setName("Li");
    for (const char* blank : {"", "  ", " \n\t", "\xE3\x80\x80"}) {
        user->setNickname(blank);
        EXPECT_EQ(user->getDisplayName(), "Li") << '"' << blank << '"';
    }
    user->setNickname("Xiao");
    EXPECT_EQ(user->getDisplayName(), "Xiao");

    for (int level : {0, 2, 3, 4}) EXPECT_EQ(UserModel::isAdministratorByLevel(level), level == 3);

    auto parent = UserModel::initParentWithAgoraUid(77);
    EXPECT_EQ(parent->getUserId(), "0_2");
    EXPECT_EQ(parent->agoraUId(), 77);
    EXPECT_FALSE(parent->name());
}

TEST(UserModelTest, ArchiveRoundTripTurnsSectionZeroIntoThree) {
    auto user = UserModel::create();
    user->setUid("9");
    user->setRole(4);
    user->setNickname("n");
    user->setLevel(3);
    user->setIsPaid(true);
    auto third = Bind3rdInfoModel::create();
    third->setOpenId("oid");
    third->setType(1);
    user->setThirdModel(third);
    json coder;
    user->encodeWithCoder(coder);
    ASSERT_TRUE(coder["UserModel"].is_string());
    json archived = json::parse(coder["UserModel"].get<std::string>());
    EXPECT_FALSE(archived.contains("userId"));
    EXPECT_FALSE(archived.contains("name"));  // absent fields are left out
    EXPECT_EQ(archived["thirdModel"], (json{{"openId", "oid"}, {"type", 1}}));

    auto back = UserModel::initWithCoder(coder);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getUserId(), "9_4");
    EXPECT_EQ(back->sectionId(), 3);
    EXPECT_EQ(back->level(), 3);
    EXPECT_TRUE(back->isPaid());
    ASSERT_TRUE(back->thirdModel());
    EXPECT_EQ(back->thirdModel()->openId(), "oid");
    EXPECT_FALSE(UserModel::initWithCoder(json{{"UserModel", "not json"}}));
}

TEST(UserModelTest, DetailMergeCopiesOnlyPresentValues) {
    auto user = UserModel::create();
    user->setNickname("keep");
    user->setSex(1);
    user->setMobile("old");
    auto detail = BaseModel::modelWithJson<UserDetailInfoModel>(
        json{{"mobile", "138"}, {"sex", 0}, {"bind3rdInfo", {{"openId", "x"}, {"type", 2}}}, {"sectionId", 2}});
    ASSERT_TRUE(detail);
    user->setDetailInfoValue(detail);
    user->setDetailInfoValue(nullptr);
    EXPECT_EQ(user->nickname(), "keep");
    EXPECT_EQ(user->sex(), 1);
    EXPECT_EQ(user->mobile(), "138");
    EXPECT_EQ(user->sectionId(), 2);
    ASSERT_TRUE(user->thirdModel());
    EXPECT_EQ(user->thirdModel()->type(), 2);
    EXPECT_EQ(detail->toDictionary().count("bind3rdInfo"), 1u);
}

TEST(UserModelTest, CompletionMergeDependsOnCompleteType) {
    auto user = UserModel::create();
    user->setName("old");
    auto p = CompleteUserInfoParam::create();
    p->setRealname("new");
    p->setGradeId("g1");
    p->setGradeName("Grade 1");
    p->setCity("c");
    p->setCompleteType(1);
    user->setCompleteUserInfoValue(p);
    EXPECT_EQ(user->name(), "old");
    EXPECT_FALSE(user->areaCode());
    EXPECT_EQ(user->gradeCode(), "g1");

    p->setCompleteType(2);
    p->setSectionId(4);
    user->setCompleteUserInfoValue(p);
    EXPECT_EQ(user->name(), "new");
    EXPECT_EQ(user->areaCode(), "c");
    EXPECT_EQ(user->sectionId(), 4);
    // The name fields are for display only.
    p->setProvinceName("P");
    EXPECT_FALSE(p->toDictionary().contains("provinceName"));
}

}  // namespace
}  // namespace kvr
