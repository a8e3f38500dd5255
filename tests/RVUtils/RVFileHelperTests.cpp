/*
 * Runs RVFileHelper against real files and folders and checks both its return values and what is
 * left on disk. Each test works in a directory named after itself, with the application home moved
 * below it, so cache and document paths never touch the real home. The home is process-wide, which
 * is why the fixture saves it first and puts it back at the end. FileManager and lstat serve as
 * independent witnesses for contents and sizes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Testing/Testing.h"
#include "RVUtils/RVFileHelper.h"

using kvr::RVFileHelper;
using pf::FileManager;
using Bytes = std::vector<std::uint8_t>;

namespace {

using pf::testing::bytesOf;

class RVFileHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be read before setHome below replaces it, or TearDown would restore the test's own
        // folder.
        previous_ = pf::AppFolders::home();
        dir_ = pf::testing::freshDirectory(std::string("RVFileHelper/") +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A fatal failure here keeps the test body from running, so nothing is written under the
        // previous home.
        ASSERT_TRUE(pf::AppFolders::setHome(dir_ + "/home"));
    }
    void TearDown() override { pf::AppFolders::setHome(previous_); }
    std::string previous_, dir_;
};

TEST_F(RVFileHelperTest, StandardFoldersAreTheHomes) {
    EXPECT_EQ(RVFileHelper::documentPath(), dir_ + "/home/Documents");
    EXPECT_EQ(RVFileHelper::cachePath(), dir_ + "/home/Library/Caches");
    EXPECT_EQ(RVFileHelper::tempPath(), dir_ + "/home/tmp");
}

TEST_F(RVFileHelperTest, ExistenceOfFilesAndFolders) {
    const std::string file = dir_ + "/f";
    ASSERT_TRUE(RVFileHelper::createFile(file));
    // True means the file exists afterwards, not that this call made it.
    EXPECT_TRUE(RVFileHelper::createFile(file));  // already there
    // The parent folder is not created, unlike in the save and append functions tested further
    // down.
    EXPECT_FALSE(RVFileHelper::createFile(dir_ + "/missing/f"));
    EXPECT_FALSE(RVFileHelper::isExistsFile(""));
    EXPECT_FALSE(RVFileHelper::isExistsFolder(""));
    // isExistsFile accepts a folder as well; it only asks whether something is at the path.
    // isExistsFolder is the strict one.
    EXPECT_TRUE(RVFileHelper::isExistsFile(dir_));
    EXPECT_TRUE(RVFileHelper::isExistsFolder(dir_));
    EXPECT_FALSE(RVFileHelper::isExistsFolder(file));

    EXPECT_TRUE(RVFileHelper::CreateFolderWithPath(dir_ + "/x/y/z"));
    EXPECT_TRUE(RVFileHelper::CreateFolderWithPath(dir_ + "/x/y/z"));
    // The whole tree goes, including the nested y/z.
    EXPECT_TRUE(RVFileHelper::DeleteFolderWithPath(dir_ + "/x"));
    EXPECT_FALSE(RVFileHelper::isExistsFile(dir_ + "/x"));
    EXPECT_TRUE(RVFileHelper::DeleteFile(file));
    // Deleting is not idempotent in its result: with nothing left to remove it reports false.
    EXPECT_FALSE(RVFileHelper::DeleteFile(file));
}

TEST_F(RVFileHelperTest, ListingDropsFinderFiles) {
    const std::string folder = dir_ + "/list";
    ASSERT_TRUE(RVFileHelper::CreateFolderWithPath(folder));
    for (const char* name : {"a", "b", ".DS_Store"}) ASSERT_TRUE(RVFileHelper::createFile(folder + "/" + name));
    auto names = RVFileHelper::GetFileNamesByFolderPath(folder);
    // Stops the test here if there is no list, since the lines below dereference it.
    ASSERT_TRUE(names);
    // Directory order is not fixed, so the names are sorted before comparing.
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"a", "b"}));
    // A plain file or a missing folder gives no list at all, which callers can tell from an empty
    // folder.
    EXPECT_FALSE(RVFileHelper::GetFileNamesByFolderPath(folder + "/a"));
    EXPECT_FALSE(RVFileHelper::GetFileNamesByFolderPath(dir_ + "/missing"));
}

// The returned path is no proof that the folder exists: only the last component is ever created,
// so "a/b" without "a" gives a path and no folder.
TEST_F(RVFileHelperTest, CachePathIsMadeOnce) {
    const std::string path = RVFileHelper::createCachePathWithFolderName("images");
    EXPECT_EQ(path, RVFileHelper::cachePath() + "/images");
    EXPECT_TRUE(RVFileHelper::isExistsFolder(path));
    EXPECT_EQ(RVFileHelper::createCachePathWithFolderName("images"), path);
    // Missing folders above are not made, but the path still comes back.
    const std::string deep = RVFileHelper::createCachePathWithFolderName("a/b");
    EXPECT_EQ(deep, RVFileHelper::cachePath() + "/a/b");
    EXPECT_FALSE(RVFileHelper::isExistsFolder(deep));
}

TEST_F(RVFileHelperTest, WholeFileWrites) {
    const std::string file = dir_ + "/new/folder/data.bin";
    EXPECT_TRUE(RVFileHelper::saveDataToDiskWithFullFilePathFileData(file, bytesOf("first")));
    // The second text is shorter than the first on purpose; leftover bytes would show if the file
    // were not truncated.
    EXPECT_TRUE(RVFileHelper::saveDataToDiskWithFullFilePathFileData(file, bytesOf("2nd")));
    EXPECT_EQ(FileManager::contentsAtPath(file), bytesOf("2nd"));

    // Null data and an empty path are refused before anything is written, so the old contents must
    // still be there afterwards.
    EXPECT_FALSE(RVFileHelper::saveDataToDiskWithFullFilePathFileData(file, nullptr));
    EXPECT_FALSE(RVFileHelper::saveDataToDiskWithFullFilePathFileData("", bytesOf("x")));
    EXPECT_EQ(FileManager::contentsAtPath(file), bytesOf("2nd"));
}

TEST_F(RVFileHelperTest, AppendsMakeFolderAndFileThenAdd) {
    const std::string file = dir_ + "/rec/lesson/index";
    // The first append has to create both folders and the file, so callers need no setup step.
    EXPECT_TRUE(RVFileHelper::appendDataToFileFileData(file, bytesOf("one")));
    EXPECT_EQ(FileManager::contentsAtPath(file), bytesOf("one"));
    EXPECT_TRUE(RVFileHelper::appendDataToFileFileData(file, bytesOf("two")));
    EXPECT_EQ(FileManager::contentsAtPath(file), bytesOf("onetwo"));
    EXPECT_FALSE(RVFileHelper::appendDataToFileFileData(file, nullptr));
    EXPECT_FALSE(RVFileHelper::appendDataToFileFileData("", bytesOf("x")));
}

TEST_F(RVFileHelperTest, SizesOfFilesAndFolders) {
    const std::string folder = dir_ + "/replay";
    ASSERT_TRUE(RVFileHelper::saveDataToDiskWithFullFilePathFileData(folder + "/a", Bytes(100, 1)));
    ASSERT_TRUE(RVFileHelper::saveDataToDiskWithFullFilePathFileData(folder + "/b", Bytes(200, 2)));
    ASSERT_TRUE(RVFileHelper::CreateFolderWithPath(folder + "/empty"));
    struct stat st {};
    ASSERT_EQ(::lstat((folder + "/empty").c_str(), &st), 0);
    // A subfolder counts with the size of its own entry, which varies by file system and is
    // therefore measured. The top folder's own entry is not counted, so the sum is 100 + 200 +
    // that size.
    const std::uint64_t expected = 300 + static_cast<std::uint64_t>(st.st_size);

    EXPECT_EQ(RVFileHelper::getFileSizeWithPath(folder + "/b"), 200u);
    EXPECT_EQ(RVFileHelper::getFileSizeWithPathByC(folder + "/b"), 200u);
    // A missing path counts as 0, so a size of 0 does not prove that a file exists.
    EXPECT_EQ(RVFileHelper::getFileSizeWithPath(folder + "/missing"), 0u);
    // The two folder walks are separate functions and must agree on the same total.
    EXPECT_EQ(RVFileHelper::getFolderSizeWithFullPathByC(folder), expected);
    EXPECT_EQ(RVFileHelper::getFolderSizeWithPath(folder), expected);
    EXPECT_EQ(RVFileHelper::getFolderSizeWithFullPathByC(dir_ + "/missing"), 0u);
    EXPECT_EQ(RVFileHelper::getFolderSizeWithPath(dir_ + "/missing"), 0u);
    EXPECT_EQ(RVFileHelper::getFolderSizeWithPathByC(nullptr), 0u);
}

TEST_F(RVFileHelperTest, FolderWalkHandlesPathsLongerThanAnyBuffer) {
    std::string deep = dir_ + "/deep";
    // Each level adds a slash and 80 letters, 81 characters, so 25 levels add 2025. Single names
    // stay short enough for common file systems; only the whole path is long.
    for (int i = 0; i < 25; ++i) deep += "/" + std::string(80, static_cast<char>('a' + i));
    ASSERT_GT(deep.size(), 2000u);
    ASSERT_TRUE(RVFileHelper::saveDataToDiskWithFullFilePathFileData(deep + "/f", Bytes(10, 0)));
    // The folder entries add an amount that depends on the file system, so only the 10 bytes of
    // the file are a certain lower bound. The comparison with the other walk covers the rest.
    EXPECT_GE(RVFileHelper::getFolderSizeWithFullPathByC(dir_ + "/deep"), 10u);
    EXPECT_EQ(RVFileHelper::getFolderSizeWithFullPathByC(dir_ + "/deep"), RVFileHelper::getFolderSizeWithPath(dir_ + "/deep"));
}

}  // namespace
