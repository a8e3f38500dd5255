/*
 * Exercises the settings store through its file: what is set in one instance is read back by
 * another on the same path, so the answer comes from disk and not from memory. Setters write
 * straight away when a value really changes, which several tests rely on by reading the file
 * without calling synchronize. The last two tests use the one shared store, whose file follows the
 * app's home folder; they change that process-wide home and put the earlier one back at the end.
 */
#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/Testing.h"

using nlohmann::json;
using pf::FileManager;
using pf::UserDefaults;

namespace {

// A missing file and an empty one both give an empty string, so tests that care about the
// difference ask for the file's existence.
std::string fileText(const std::string& path) {
    auto bytes = FileManager::contentsAtPath(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The Preferences folder in the path does not exist yet, so the store has to create it. The big
// number is -(2^53 + 1), which a double cannot hold: stored as one, it would come back ending in
// 992 and not 993.
TEST(UserDefaults, ValuesSurviveReopen) {
    const std::string path = pf::testing::freshDirectory("UserDefaults/reopen") + "/Preferences/defaults.json";
    const std::vector<std::uint8_t> data = {0, 1, 2, 0xfe, 0xff};
    {
        UserDefaults d(path);
        d.setStringForKey("张三", "name");
        d.setIntegerForKey(-9007199254740993LL, "big");
        d.setDoubleForKey(2.5, "ratio");
        d.setBoolForKey(true, "flag");
        d.setDataForKey(data, "blob");
        d.setObjectForKey(json{{"a", json::array({1, "b", nullptr})}}, "obj");
        d.setStringForKey("gone", "removed");
        d.removeObjectForKey("removed");
        EXPECT_TRUE(d.synchronize());
    }
    UserDefaults d(path);
    EXPECT_EQ(d.stringForKey("name"), "张三");
    EXPECT_EQ(d.integerForKey("big"), -9007199254740993LL);
    EXPECT_DOUBLE_EQ(d.doubleForKey("ratio"), 2.5);
    EXPECT_TRUE(d.boolForKey("flag"));
    EXPECT_EQ(d.dataForKey("blob"), data);
    EXPECT_EQ(d.objectForKey("obj"), (json{{"a", json::array({1, "b", nullptr})}}));
    EXPECT_FALSE(d.hasKey("removed"));

    // Data is Base64 in the file, not raw bytes.
    EXPECT_NE(fileText(path).find("AAEC/v8="), std::string::npos);
}

TEST(UserDefaults, MissingOrOtherKindsGiveTheEmptyAnswer) {
    UserDefaults d(pf::testing::freshDirectory("UserDefaults/kinds") + "/d.json");
    EXPECT_TRUE(d.objectForKey("none").is_null());
    EXPECT_EQ(d.stringForKey("none"), "");
    EXPECT_EQ(d.integerForKey("none"), 0);
    EXPECT_FALSE(d.boolForKey("none"));
    EXPECT_FALSE(d.dataForKey("none"));

    // An array has no sensible text, number or data form, so the typed getters answer as they do
    // for a missing key.
    d.setObjectForKey(json::array({1}), "list");
    EXPECT_EQ(d.stringForKey("list"), "");
    EXPECT_EQ(d.integerForKey("list"), 0);
    EXPECT_FALSE(d.dataForKey("list"));

    // Numbers convert between kinds; a number asked as text gives its text.
    d.setDoubleForKey(3.9, "n");
    // The fraction is cut off, not rounded: 3.9 gives 3.
    EXPECT_EQ(d.integerForKey("n"), 3);
    d.setIntegerForKey(7, "i");
    EXPECT_EQ(d.stringForKey("i"), "7");
    EXPECT_DOUBLE_EQ(d.doubleForKey("i"), 7.0);

    // Setting null removes the key.
    d.setObjectForKey(json(), "i");
    EXPECT_FALSE(d.hasKey("i"));
}

TEST(UserDefaults, DamagedFileStartsEmptyAndIsRewritten) {
    const std::string path = pf::testing::freshDirectory("UserDefaults/damaged") + "/d.json";
    const std::string text = "{not json";
    ASSERT_TRUE(FileManager::createFileAtPath(path, std::vector<std::uint8_t>(text.begin(), text.end())));
    UserDefaults d(path);
    EXPECT_TRUE(d.allKeys().empty());
    d.setIntegerForKey(1, "k");
    // The first store is still open and was not asked to synchronize, so this reads what the
    // setter itself wrote over the damaged text.
    EXPECT_EQ(UserDefaults(path).integerForKey("k"), 1);
}

// A value set again as it is leaves the file alone; the same number of another kind is a change.
TEST(UserDefaults, UnchangedValueIsNotWrittenAgain) {
    const std::string path = pf::testing::freshDirectory("UserDefaults/unchanged") + "/d.json";
    UserDefaults d(path);
    d.setStringForKey("2026-12-18", "day");
    d.setDoubleForKey(2.0, "n");
    const std::string written = fileText(path);
    // With the file gone, its return is the sign of a write. Setting the same two values must not
    // bring it back.
    ASSERT_TRUE(FileManager::removeItemAtPath(path));
    d.setStringForKey("2026-12-18", "day");
    d.setDoubleForKey(2.0, "n");
    EXPECT_FALSE(FileManager::fileExistsAtPath(path));
    // The JSON library holds 2 and 2.0 to be equal, so a plain comparison would miss this change.
    // The store must also compare the kind, and the file then shows "2" where it had "2.0".
    d.setIntegerForKey(2, "n");
    ASSERT_TRUE(FileManager::fileExistsAtPath(path));
    EXPECT_EQ(fileText(path).find("2.0"), std::string::npos) << fileText(path);
    EXPECT_NE(written.find("2.0"), std::string::npos) << written;
}

// Four threads set 25 keys each, from t0_0 to t3_24, with no key used twice. If one writer
// overwrote the file with an older view of the settings, fewer than 100 would be left.
TEST(UserDefaults, ConcurrentWritersLoseNothing) {
    const std::string path = pf::testing::freshDirectory("UserDefaults/threads") + "/d.json";
    UserDefaults d(path);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The store is shared by reference, while t is copied because the loop goes on changing
        // it.
        threads.emplace_back([&d, t] {
            for (int i = 0; i < 25; ++i) d.setIntegerForKey(i, "t" + std::to_string(t) + "_" + std::to_string(i));
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(UserDefaults(path).allKeys().size(), 100u);
}

TEST(UserDefaults, SharedStoreFollowsTheHome) {
    const std::string previous = pf::AppFolders::home();
    const std::string homeA = pf::testing::freshDirectory("UserDefaults/homeA");
    const std::string homeB = pf::testing::freshDirectory("UserDefaults/homeB");
    // The reference is taken once, before any change of home, and the same object must then serve
    // each home in turn.
    auto& d = UserDefaults::standardUserDefaults();

    ASSERT_TRUE(pf::AppFolders::setHome(homeA));
    d.setStringForKey("a", "which");
    EXPECT_EQ(d.filePath(), homeA + "/Library/Preferences/user-defaults.json");

    ASSERT_TRUE(pf::AppFolders::setHome(homeB));
    // What was read under the first home must be dropped here, or it would show up in the second
    // and be written there.
    EXPECT_FALSE(d.hasKey("which"));
    d.setStringForKey("b", "which");

    ASSERT_TRUE(pf::AppFolders::setHome(homeA));
    // Getting "a" back shows that the write of "b" went to the other home's file.
    EXPECT_EQ(d.stringForKey("which"), "a");
    pf::AppFolders::setHome(previous);
}

TEST(UserDefaults, FileAndTheFoldersMadeForItAreTheOwnersAlone) {
    const std::string previous = pf::AppFolders::home();
    // The last part of this path is not created by the test, so the modes checked below are those
    // the app gives to folders it makes itself.
    const std::string home = pf::testing::freshDirectory("UserDefaults/modes") + "/home";
    ASSERT_TRUE(pf::AppFolders::setHome(home));
    auto& d = UserDefaults::standardUserDefaults();
    d.setStringForKey("v", "k");
    // 0700 lets only the owner enter or list the folders, and 0600 below lets only the owner read
    // or write the file.
    for (const std::string& folder : {home, pf::AppFolders::preferences(), pf::AppFolders::documents()})
        EXPECT_EQ(pf::FileManager::attributesOfItemAtPath(folder)->permissions, 0700u) << folder;
    EXPECT_EQ(pf::FileManager::attributesOfItemAtPath(d.filePath())->permissions, 0600u);
    pf::AppFolders::setHome(previous);
}

}  // namespace
