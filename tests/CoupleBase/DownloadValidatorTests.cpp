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
#include "ReplayFileServer.h"

namespace kvr {
namespace {

std::string readAll(const std::string& path) {
    return testing::fileBytes(path);
}

pf::ResourceVersion version(const std::string& etag, const std::string& modified = "", std::int64_t length = -1) {
    pf::ResourceVersion v;
    v.etag = etag;
    v.lastModified = modified;
    v.length = length;
    return v;
}

// A weak tag, the date and the length come back as they were kept, so a resume can compare
// all three; an older kept form (one bare value) or a damaged one is nothing named.
TEST(DownloadValidator, TheTagTheDateAndTheLengthAreKeptTogether) {
    const std::string folder = pf::testing::freshDirectory("CoupleBase/DownloadValidatorFields");
    const std::string partial = folder + "/tmp_c.mp4";
    ASSERT_TRUE(DownloadValidator::save(partial, version("W/\"5-abc\"", "Tue, 01 Dec 2026 10:00:00 GMT", 306990)));
    const auto kept = DownloadValidator::load(partial);
    EXPECT_EQ(kept.etag, "W/\"5-abc\"");
    EXPECT_EQ(kept.lastModified, "Tue, 01 Dec 2026 10:00:00 GMT");
    EXPECT_EQ(kept.length, 306990);
    ASSERT_TRUE(DownloadValidator::save(partial, version("", "Tue, 01 Dec 2026 10:00:00 GMT")));
    EXPECT_EQ(DownloadValidator::load(partial).length, -1);
    // Naming nothing forgets what was kept.
    ASSERT_TRUE(DownloadValidator::save(partial, version("")));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(DownloadValidator::pathFor(partial)));
    for (const std::string text : {"\"v1\"", "\"v1\"\n\nx\n", "\"v1\"\n\n12\nmore\n", "\"v1\"\n\n-5\n"}) {
        ASSERT_TRUE(pf::FileManager::createFileAtPath(DownloadValidator::pathFor(partial),
                                                      std::vector<std::uint8_t>(text.begin(), text.end())));
        EXPECT_FALSE(DownloadValidator::load(partial).named()) << text;
    }
}

TEST(DownloadValidator, OnlyAPlainFileOfItsOwnIsReadOrWritten) {
    const std::string folder = pf::testing::freshDirectory("CoupleBase/DownloadValidator");
    const std::string partial = folder + "/tmp_a.mp4";
    const std::string kept = DownloadValidator::pathFor(partial);
    EXPECT_EQ(kept, folder + "/.tmp_a.mp4.validator");

    ASSERT_TRUE(DownloadValidator::save(partial, version("\"v1\"")));
    EXPECT_EQ(DownloadValidator::load(partial).etag, "\"v1\"");

    // A link under the name: not read, and the file it names is not overwritten.
    const std::string outside = folder + "/outside.txt";
    ASSERT_TRUE(pf::FileManager::createFileAtPath(outside, {'"', 'x', '"'}));
    pf::FileManager::removeItemAtPath(kept);
    ASSERT_EQ(::symlink(outside.c_str(), kept.c_str()), 0);
    EXPECT_FALSE(DownloadValidator::load(partial).named());
    EXPECT_TRUE(DownloadValidator::save(partial, version("\"v2\"")));
    EXPECT_EQ(readAll(outside), "\"x\"");
    EXPECT_EQ(DownloadValidator::load(partial).etag, "\"v2\"");

    // A dangling link is forgotten like a file.
    pf::FileManager::removeItemAtPath(kept);
    ASSERT_EQ(::symlink((folder + "/gone").c_str(), kept.c_str()), 0);
    DownloadValidator::forget(partial);
    struct stat facts {};
    EXPECT_NE(::lstat(kept.c_str(), &facts), 0);

    // Too large, or no header value: nothing is kept.
    ASSERT_TRUE(pf::FileManager::createFileAtPath(kept, std::vector<std::uint8_t>(4096, 'a')));
    EXPECT_FALSE(DownloadValidator::load(partial).named());
    ASSERT_TRUE(pf::FileManager::createFileAtPath(kept, {'"', 'a', '\n', '"'}));
    EXPECT_FALSE(DownloadValidator::load(partial).named());
}

// A pipe under the name would hold a reader for ever: it is passed over at once.
TEST(DownloadValidator, APipeUnderTheNameDoesNotHoldTheReader) {
    const std::string folder = pf::testing::freshDirectory("CoupleBase/DownloadValidatorPipe");
    const std::string partial = folder + "/tmp_b.mp4";
    ASSERT_EQ(::mkfifo(DownloadValidator::pathFor(partial).c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            ::alarm(10);
            std::_Exit(DownloadValidator::load(partial).named() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kvr
