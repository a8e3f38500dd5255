/*
 * Checks push alias and tag bookkeeping through the state and call log that PushService keeps
 * behind static methods, with a reset before and after each test so neither leaks into the next.
 */
#include <gtest/gtest.h>

#include "Platform/Services/PushService.h"

namespace {

using pf::PushCall;
using pf::PushService;

class PushServiceTest : public ::testing::Test {
protected:
    void SetUp() override { PushService::reset(); }
    void TearDown() override { PushService::reset(); }
};

TEST_F(PushServiceTest, AliasesBindOnceAndUnbindByName) {
    PushService::bindAliasAndSequenceNum("test_1_4", "7");
    // A repeated bind adds no second entry, so one unbind suffices, but it is still logged: four
    // calls.
    PushService::bindAliasAndSequenceNum("test_1_4", "8");
    PushService::bindAliasAndSequenceNum("test_1_2", "9");
    PushService::unbindAliasAndSequenceNum("test_1_4", "10");
    EXPECT_EQ(PushService::boundAliases(), std::vector<std::string>{"test_1_2"});

    auto calls = PushService::recordedCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].kind, PushCall::Kind::UnbindAlias);
    EXPECT_EQ(calls[3].alias, "test_1_4");
    EXPECT_EQ(calls[3].sequenceNum, "10");
}

TEST_F(PushServiceTest, TagListIsReplacedWholeAndARefusedListKeepsTheOld) {
    EXPECT_TRUE(PushService::setTags({"A", "B"}));
    EXPECT_TRUE(PushService::setTags({"C"}));
    EXPECT_EQ(PushService::tags(), std::vector<std::string>{"C"});
    EXPECT_FALSE(PushService::setTags({"D", ""}));
    EXPECT_EQ(PushService::tags(), std::vector<std::string>{"C"});
    // The refused list is logged too: two accepted calls and one rejected make three.
    EXPECT_EQ(PushService::recordedCalls().size(), 3u);
}

}  // namespace
