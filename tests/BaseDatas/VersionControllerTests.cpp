#include <gtest/gtest.h>

#include "BaseDatas/Helper/DataDefault.h"
#include "BaseDatas/Helper/VersionController.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/Testing.h"

namespace kvr {
namespace {

class VersionControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        ASSERT_TRUE(pf::AppFolders::setHome(
            pf::testing::freshDirectory(std::string("BaseDatas/VersionController.") + info->name())));
        pf::Device::setAppVersion("1.0.4");
        pf::Device::setBundleName("KVRTAVPhone");
    }
    void TearDown() override {
        pf::Device::resetOverrides();
        VersionController::setImageCacheCleaner(nullptr);
    }
    pf::UserDefaults& defaults() { return pf::UserDefaults::standardUserDefaults(); }
};

TEST(VersionCompare, PositionByPosition) {
    struct Case {
        const char* stored;
        const char* running;
        bool newer;
    } cases[] = {
        {"1.0.3", "1.0.4", true}, {"1.1", "1.1.0", false}, {"1.1.0", "1.1", false}, {"1.2", "1.10", true},
        {"2.0", "1.5", false},    {"1.5", "2.0", true},    {"1.0", "1.0.1", true},  {"1.0.4", "1.0.4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionController::isVersionNewer(c.stored, c.running), c.newer) << c.stored << " vs " << c.running;
}

TEST_F(VersionControllerTest, UpgradeDetection) {
    EXPECT_FALSE(VersionController::isUpgradeByAppVersion());
    EXPECT_FALSE(defaults().hasKey("preVersion"));

    defaults().setStringForKey("", "preVersion");
    EXPECT_TRUE(VersionController::isUpgradeByAppVersion());
    EXPECT_EQ(defaults().stringForKey("preVersion"), "1.0.4");

    defaults().setStringForKey("1.0.3", "preVersion");
    EXPECT_TRUE(VersionController::isUpgradeByAppVersion());
    EXPECT_EQ(defaults().stringForKey("preVersion"), "1.0.4");
    EXPECT_FALSE(VersionController::isUpgradeByAppVersion());
}

TEST_F(VersionControllerTest, ReloginAfterAnUpgradeSignsOutLocally) {
    auto user = UserModel::create();
    user->setUid(std::string("1001"));
    user->setRole(4);
    VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    bool signedOut = false;
    auto id = pf::NotificationCenter::defaultCenter().addObserver("cn.brelo.kvr.logoutSuccess",
                                                                  [&](const pf::Notification&) { signedOut = true; });
    defaults().setStringForKey("1.0.4", "preVersion");
    VersionController::requireReloginIfUpdated();
    EXPECT_TRUE(VNTGlobal::sharedVNTGlobal()->getIsLogin());
    defaults().setStringForKey("1.0.3", "preVersion");
    VersionController::requireReloginIfUpdated();
    pf::testing::drainMain();
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->getIsLogin());
    EXPECT_TRUE(signedOut);
    pf::NotificationCenter::defaultCenter().removeObserver(id);
}

TEST_F(VersionControllerTest, OneTimeActionAndImageCacheRunOnce) {
    int cleared = 0;
    VersionController::setImageCacheCleaner([&](std::function<void()> done) {
        ++cleared;
        done();
    });
    int actions = 0;
    EXPECT_TRUE(VersionController::manualUpdateAppWithSameVersion([&] { ++actions; }));
    EXPECT_FALSE(VersionController::manualUpdateAppWithSameVersion([&] { ++actions; }));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(defaults().integerForKey("cn.brelo.vum.preManualVersion_KVRTAVPhone"), 1);
}

TEST_F(VersionControllerTest, CacheClearedFirstIsNotClearedAgainByTheAction) {
    int cleared = 0;
    VersionController::setImageCacheCleaner([&](std::function<void()> done) {
        ++cleared;
        done();
    });
    EXPECT_TRUE(VersionController::clearAllImageCache());
    int actions = 0;
    EXPECT_TRUE(VersionController::manualUpdateAppWithSameVersion([&] { ++actions; }));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(VersionController::clearAllImageCache());
}

}  // namespace
}  // namespace kvr
