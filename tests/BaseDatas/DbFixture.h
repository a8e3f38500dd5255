#pragma once
// Each test gets its own documents folder with the public and signed-out databases open.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BaseDatas/DAL/Database.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Testing/Testing.h"

namespace kvr::testing {

inline std::shared_ptr<UserModel> makeUser(const std::string& uid, std::uint64_t role) {
    auto user = UserModel::create();
    user->setUid(uid);
    user->setRole(role);
    return user;
}

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        ASSERT_TRUE(pf::AppFolders::setHome(
            pf::testing::freshDirectory(std::string("BaseDatas/") + info->test_suite_name() + "." + info->name())));
        documents_ = pf::AppFolders::documents();
        auto helper = GlobalDbHelper::sharedGlobalDbHelper();
        ASSERT_TRUE(helper->initWithPublicDb());
        ASSERT_TRUE(helper->initWithOutRoleDb());
    }
    void TearDown() override { GlobalDbHelper::setDocumentsDirectory(""); }

    void signIn(const std::string& uid, std::uint64_t role) {
        ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithRoleDb(makeUser(uid, role)));
    }
    void signOut() { ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithOutRoleDb()); }

    std::string documents_;
    pf::TimeZoneScope zone_{"Asia/Shanghai"};
};

}  // namespace kvr::testing
