// A download's partial file under a full disk (the shared harness of
// tests/Testing/StoreFaults.h): a block that does not fit is taken back whole, so the
// partial file still holds only what was counted and the download resumes from its end.

#include <gtest/gtest.h>

#include "Platform/Foundation/FileManager.h"
#include "Platform/Media/MediaFileSupport.h"
#include "Platform/Testing/Testing.h"
#include "Testing/StoreFaults.h"

namespace {

TEST(DownloadWriteFaults, ABlockThatDoesNotFitIsTakenBackWhole) {
    const std::string dir = pf::testing::freshDirectory("DownloadWriteFaults");
    const std::string partial = dir + "/video.mp4.part", block = dir + "/block", next = dir + "/next";
    const std::string held(1000, 'h'), big(300000, 'b'), small(5000, 's');
    ASSERT_TRUE(storefaults::writeAll(partial, held));
    ASSERT_TRUE(storefaults::writeAll(block, big));
    ASSERT_TRUE(storefaults::writeAll(next, small));
    int code = storefaults::runInChild([&] {
        if (!storefaults::limitFileSize(100000)) return 10;
        if (pf::mediaAppendFile(block, partial)) return 11;
        if (pf::FileManager::fileSizeAtPath(partial) != held.size()) return 12;
        if (!storefaults::liftFileSizeLimit()) return 13;
        return pf::mediaAppendFile(next, partial) ? 0 : 14;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(storefaults::readAll(partial), held + small);
}

}  // namespace
