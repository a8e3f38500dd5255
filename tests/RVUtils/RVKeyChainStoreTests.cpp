/*
 * Checks that JSON values survive a round trip through RVKeyChainStore, and that absent or
 * unreadable items load as no value. Each test gets its own application home, which keeps the
 * stored items of one test out of the next.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/SecureStore.h"
#include "Platform/Testing/Testing.h"
#include "RVUtils/RVKeyChainStore.h"

using kvr::RVKeyChainStore;
using nlohmann::json;

namespace {

class RVKeyChainStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the home moves, so TearDown can put the real one back.
        previous_ = pf::AppFolders::home();
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory(
            std::string("RVKeyChainStore/") + ::testing::UnitTest::GetInstance()->current_test_info()->name())));
    }
    void TearDown() override { pf::AppFolders::setHome(previous_); }
    std::string previous_;
};

TEST_F(RVKeyChainStoreTest, SaveReplacesAndDeleteRemoves) {
    const json first = {{"user", "a"}, {"n", 1}};
    // The binary element matters: JSON text has no type for raw bytes, so a store that kept plain
    // text could not return an equal value.
    const json second = json::array({"x", 2.5, true, json::binary({1, 2, 3})});
    RVKeyChainStore::saveData("svc", first);
    // The new value has another type than the old one, so any merging of the two would show.
    RVKeyChainStore::saveData("svc", second);
    EXPECT_EQ(RVKeyChainStore::load("svc"), second);
    RVKeyChainStore::saveData("text", json("plain text"));
    EXPECT_EQ(RVKeyChainStore::load("text"), json("plain text"));

    RVKeyChainStore::deleteKeyData("svc");
    EXPECT_FALSE(RVKeyChainStore::load("svc"));
    RVKeyChainStore::deleteKeyData("svc");  // harmless
    EXPECT_TRUE(RVKeyChainStore::load("text"));
}

TEST_F(RVKeyChainStoreTest, ItemIsFoundByServiceInBothAttributes) {
    // The service name doubles as the account, and both must match for an item to be found.
    auto q = RVKeyChainStore::getKeychainQuery("cn.example");
    EXPECT_EQ(q.service, "cn.example");
    EXPECT_EQ(q.account, "cn.example");
    RVKeyChainStore::saveData("cn.example", json(5));
    EXPECT_TRUE(pf::SecureStore::shared().hasItem("cn.example", "cn.example"));
}

TEST_F(RVKeyChainStoreTest, DamagedArchiveLoadsAsNone) {
    // Written past RVKeyChainStore to plant bytes it never produced; load must return none and not
    // throw.
    pf::SecureStore::shared().setItem("svc", "svc", {0xff, 0x00, 0x13});
    EXPECT_FALSE(RVKeyChainStore::load("svc"));
    EXPECT_FALSE(RVKeyChainStore::load("never-saved"));
}

}  // namespace
