/*
 * Checks how the app's folders follow one home path kept as process-wide state. Setting a home
 * makes the standard folders below it, raises a generation number and returns whether it worked;
 * configure finds the path among the program's arguments and sets it the same way. A fixture saves
 * and restores the home around each test, since later tests would otherwise run in this one's
 * folders.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Testing/Testing.h"

using pf::AppFolders;
using pf::FileManager;

namespace {

class AppFoldersTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = AppFolders::home(); }
    void TearDown() override { AppFolders::setHome(previous_); }
    std::string previous_;
};

TEST_F(AppFoldersTest, StandardFoldersLiveUnderAFreshHome) {
    const std::string home = pf::testing::freshDirectory("AppFolders/home");
    const auto before = AppFolders::generation();
    ASSERT_TRUE(AppFolders::setHome(home + "/"));  // a trailing slash is dropped
    // The generation grows on a successful change, so it can show that paths read earlier belong
    // to a former home.
    EXPECT_GT(AppFolders::generation(), before);

    EXPECT_EQ(AppFolders::home(), home);
    EXPECT_EQ(AppFolders::documents(), home + "/Documents");
    EXPECT_EQ(AppFolders::library(), home + "/Library");
    EXPECT_EQ(AppFolders::caches(), home + "/Library/Caches");
    EXPECT_EQ(AppFolders::preferences(), home + "/Library/Preferences");
    EXPECT_EQ(AppFolders::temporary(), home + "/tmp");
    for (const auto& folder : {AppFolders::documents(), AppFolders::caches(), AppFolders::preferences(),
                               AppFolders::temporary()}) {
        EXPECT_TRUE(FileManager::isDirectoryAtPath(folder)) << folder;
    }
}

TEST_F(AppFoldersTest, RefusesAHomeThatCannotBeMade) {
    const std::string base = pf::testing::freshDirectory("AppFolders/refuse");
    ASSERT_TRUE(AppFolders::setHome(base + "/good"));
    // A plain file takes the path, so no directory can be made there.
    ASSERT_TRUE(FileManager::createFileAtPath(base + "/file"));

    EXPECT_FALSE(AppFolders::setHome(""));
    EXPECT_FALSE(AppFolders::setHome(base + "/file"));  // a file, not a folder
    // Neither refused call disturbs the home set before them.
    EXPECT_EQ(AppFolders::home(), base + "/good");
}

TEST_F(AppFoldersTest, ConfigureTakesTheHomeArgumentInBothForms) {
    const std::string base = pf::testing::freshDirectory("AppFolders/args");
    const std::string spaced = base + "/spaced";
    const std::string joined = base + "/joined";
    // The flag "--window" stands before "--home" to show that other arguments are passed over.
    const char* spacedArgs[] = {"app", "--window", "--home", spaced.c_str()};
    ASSERT_TRUE(AppFolders::configure(4, spacedArgs));
    EXPECT_EQ(AppFolders::home(), spaced);

    const std::string arg = "--home=" + joined;
    const char* joinedArgs[] = {"app", arg.c_str()};
    ASSERT_TRUE(AppFolders::configure(2, joinedArgs));
    EXPECT_EQ(AppFolders::home(), joined);
    EXPECT_TRUE(FileManager::isDirectoryAtPath(joined + "/Library/Caches"));
}

TEST_F(AppFoldersTest, LongPathsWork) {
    // Each of the 30 rounds adds a slash and 60 letters, 1830 characters in all, which is why the
    // size check below can ask for more than 1800.
    std::string home = pf::testing::freshDirectory("AppFolders/long");
    // Well past PATH_MAX-sized buffers of the C library's callers.
    for (int i = 0; i < 30; ++i) home += "/" + std::string(60, static_cast<char>('a' + i % 26));
    ASSERT_TRUE(AppFolders::setHome(home));
    EXPECT_GT(AppFolders::documents().size(), 1800u);
    EXPECT_TRUE(FileManager::isDirectoryAtPath(AppFolders::documents()));
}

}  // namespace
