#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "Platform/Foundation/FileManager.h"
#include "Platform/Testing/Testing.h"

using pf::FileManager;
using Bytes = std::vector<std::uint8_t>;
using pf::testing::bytesOf;

namespace {


TEST(FileManager, ExistenceAndKinds) {
    const std::string dir = pf::testing::freshDirectory("FileManager/exist");
    const std::string file = dir + "/f.txt";
    ASSERT_TRUE(FileManager::createFileAtPath(file, bytesOf("x")));

    bool isDir = true;
    EXPECT_TRUE(FileManager::fileExistsAtPath(file, &isDir));
    EXPECT_FALSE(isDir);
    EXPECT_TRUE(FileManager::fileExistsAtPath(dir, &isDir));
    EXPECT_TRUE(isDir);
    EXPECT_FALSE(FileManager::fileExistsAtPath(""));
    EXPECT_FALSE(FileManager::fileExistsAtPath(dir + "/missing"));
    EXPECT_FALSE(FileManager::isDirectoryAtPath(file));
}

TEST(FileManager, CreateFoldersWithAndWithoutParents) {
    const std::string dir = pf::testing::freshDirectory("FileManager/mkdir");
    EXPECT_FALSE(FileManager::createDirectoryAtPath(dir + "/a/b", false));
    EXPECT_TRUE(FileManager::createDirectoryAtPath(dir + "/a/b", true));
    EXPECT_TRUE(FileManager::createDirectoryAtPath(dir + "/a/b", true));  // exists: fine
    ASSERT_TRUE(FileManager::createFileAtPath(dir + "/file"));
    std::string error;
    EXPECT_FALSE(FileManager::createDirectoryAtPath(dir + "/file", true, &error));
    EXPECT_FALSE(error.empty());
}

TEST(FileManager, MoveCopyAndRemove) {
    const std::string dir = pf::testing::freshDirectory("FileManager/move");
    ASSERT_TRUE(FileManager::createDirectoryAtPath(dir + "/src/inner", true));
    ASSERT_TRUE(FileManager::createFileAtPath(dir + "/src/inner/f", bytesOf("hello")));

    EXPECT_TRUE(FileManager::copyItemAtPath(dir + "/src", dir + "/copy"));
    EXPECT_EQ(FileManager::contentsAtPath(dir + "/copy/inner/f"), bytesOf("hello"));
    EXPECT_FALSE(FileManager::copyItemAtPath(dir + "/src", dir + "/copy"));  // destination taken

    EXPECT_TRUE(FileManager::moveItemAtPath(dir + "/src", dir + "/moved"));
    EXPECT_FALSE(FileManager::fileExistsAtPath(dir + "/src"));
    EXPECT_FALSE(FileManager::moveItemAtPath(dir + "/moved", dir + "/copy"));
    EXPECT_FALSE(FileManager::moveItemAtPath(dir + "/missing", dir + "/other"));

    EXPECT_TRUE(FileManager::removeItemAtPath(dir + "/moved"));
    EXPECT_FALSE(FileManager::fileExistsAtPath(dir + "/moved"));
    EXPECT_FALSE(FileManager::removeItemAtPath(dir + "/moved"));
}

TEST(FileManager, AtomicWriteReplacesWholeAndSetsMode) {
    const std::string dir = pf::testing::freshDirectory("FileManager/atomic");
    const std::string file = dir + "/data.bin";
    ASSERT_TRUE(FileManager::writeAtomically(file, bytesOf("first, longer text")));
    ASSERT_TRUE(FileManager::writeAtomically(file, bytesOf("second"), 0600));
    EXPECT_EQ(FileManager::contentsAtPath(file), bytesOf("second"));
    auto attrs = FileManager::attributesOfItemAtPath(file);
    ASSERT_TRUE(attrs);
    EXPECT_EQ(attrs->permissions, 0600u);
    // No temporary file is left beside the target.
    EXPECT_EQ(FileManager::contentsOfDirectoryAtPath(dir), std::vector<std::string>{"data.bin"});
    EXPECT_FALSE(FileManager::writeAtomically(dir + "/missing/x", bytesOf("x")));
    // A name at the file system's limit still works.
    const std::string longName = dir + "/" + std::string(255, 'n');
    EXPECT_TRUE(FileManager::writeAtomically(longName, bytesOf("x")));
    EXPECT_EQ(FileManager::contentsAtPath(longName), bytesOf("x"));
}

TEST(FileManager, AppendKeepsWhatIsThere) {
    const std::string dir = pf::testing::freshDirectory("FileManager/append");
    const std::string file = dir + "/log";
    EXPECT_FALSE(FileManager::appendToFile(file, bytesOf("x")));  // must exist
    ASSERT_TRUE(FileManager::createFileAtPath(file, bytesOf("ab")));
    ASSERT_TRUE(FileManager::appendToFile(file, bytesOf("cd")));
    EXPECT_EQ(FileManager::contentsAtPath(file), bytesOf("abcd"));
}

TEST(FileManager, ListingsAndSizes) {
    const std::string dir = pf::testing::freshDirectory("FileManager/sizes");
    ASSERT_TRUE(FileManager::createFileAtPath(dir + "/a", Bytes(100, 1)));
    ASSERT_TRUE(FileManager::createDirectoryAtPath(dir + "/sub", false));
    ASSERT_TRUE(FileManager::createFileAtPath(dir + "/sub/b", Bytes(200, 2)));
    ASSERT_EQ(::symlink("a", (dir + "/link").c_str()), 0);

    auto names = FileManager::contentsOfDirectoryAtPath(dir);
    ASSERT_TRUE(names);
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"a", "link", "sub"}));
    EXPECT_FALSE(FileManager::contentsOfDirectoryAtPath(dir + "/a"));

    auto subpaths = FileManager::subpathsOfDirectoryAtPath(dir);
    ASSERT_TRUE(subpaths);
    std::sort(subpaths->begin(), subpaths->end());
    EXPECT_EQ(*subpaths, (std::vector<std::string>{"a", "link", "sub", "sub/b"}));

    EXPECT_EQ(FileManager::fileSizeAtPath(dir + "/link"), 100u);  // followed
    EXPECT_EQ(FileManager::itemSizeAtPath(dir + "/link"), 1u);    // the link's own text "a"
    EXPECT_EQ(FileManager::attributesOfItemAtPath(dir + "/link")->type, pf::FileType::SymbolicLink);

    struct stat st {};
    ASSERT_EQ(::lstat((dir + "/sub").c_str(), &st), 0);
    const auto subEntry = static_cast<std::uint64_t>(st.st_size);
    EXPECT_EQ(FileManager::folderSizeAtPath(dir), 100u + 200u + 1u + subEntry);
    EXPECT_EQ(FileManager::folderSizeAtPath(dir + "/"), 100u + 200u + 1u + subEntry);
    EXPECT_EQ(FileManager::folderSizeAtPath(dir + "/missing"), 0u);
    EXPECT_EQ(FileManager::fileSizeAtPath(dir + "/missing"), 0u);
}

TEST(FileManager, PathComponents) {
    struct Case {
        std::string path, last, parent;
    };
    const std::vector<Case> cases = {
        {"/a/b/c.txt", "c.txt", "/a/b"},
        {"/a/b/", "b", "/a"},
        {"/a", "a", "/"},
        {"name", "name", ""},
        {"/", "/", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileManager::lastPathComponent(c.path), c.last) << c.path;
        EXPECT_EQ(FileManager::parentPath(c.path), c.parent) << c.path;
    }
    EXPECT_EQ(FileManager::appendingPathComponent("/a/", "/b"), "/a/b");
    EXPECT_EQ(FileManager::appendingPathComponent("/a", "b"), "/a/b");
}

}  // namespace
