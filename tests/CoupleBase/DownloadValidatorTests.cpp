// The kept version of a partial download is a plain file of its own beside the partial:
// what else stands under its name (a link, a pipe, something too large) is neither read
// nor written through.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "CoupleBase/Views/FileDownload/DownloadValidator.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Testing/Testing.h"

namespace kvr {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DownloadValidator, OnlyAPlainFileOfItsOwnIsReadOrWritten) {
    const std::string folder = pf::testing::freshDirectory("CoupleBase/DownloadValidator");
    const std::string partial = folder + "/tmp_a.mp4";
    const std::string kept = DownloadValidator::pathFor(partial);
    EXPECT_EQ(kept, folder + "/.tmp_a.mp4.validator");

    ASSERT_TRUE(DownloadValidator::save(partial, "\"v1\""));
    EXPECT_EQ(DownloadValidator::load(partial), "\"v1\"");

    // A link under the name: not read, and the file it names is not overwritten.
    const std::string outside = folder + "/outside.txt";
    ASSERT_TRUE(pf::FileManager::createFileAtPath(outside, {'"', 'x', '"'}));
    pf::FileManager::removeItemAtPath(kept);
    ASSERT_EQ(::symlink(outside.c_str(), kept.c_str()), 0);
    EXPECT_EQ(DownloadValidator::load(partial), "");
    EXPECT_TRUE(DownloadValidator::save(partial, "\"v2\""));
    EXPECT_EQ(readAll(outside), "\"x\"");
    EXPECT_EQ(DownloadValidator::load(partial), "\"v2\"");

    // A dangling link is forgotten like a file.
    pf::FileManager::removeItemAtPath(kept);
    ASSERT_EQ(::symlink((folder + "/gone").c_str(), kept.c_str()), 0);
    DownloadValidator::forget(partial);
    struct stat facts {};
    EXPECT_NE(::lstat(kept.c_str(), &facts), 0);

    // Too large, or no header value: nothing is kept.
    ASSERT_TRUE(pf::FileManager::createFileAtPath(kept, std::vector<std::uint8_t>(4096, 'a')));
    EXPECT_EQ(DownloadValidator::load(partial), "");
    ASSERT_TRUE(pf::FileManager::createFileAtPath(kept, {'"', 'a', '\n', '"'}));
    EXPECT_EQ(DownloadValidator::load(partial), "");
}

// A pipe under the name would hold a reader for ever: it is passed over at once.
TEST(DownloadValidator, APipeUnderTheNameDoesNotHoldTheReader) {
    const std::string folder = pf::testing::freshDirectory("CoupleBase/DownloadValidatorPipe");
    const std::string partial = folder + "/tmp_b.mp4";
    ASSERT_EQ(::mkfifo(DownloadValidator::pathFor(partial).c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            ::alarm(10);
            std::_Exit(DownloadValidator::load(partial).empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kvr
