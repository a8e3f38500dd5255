/*
 * Each round kills uploading children, lets a fresh one finish, then compares the stored file with
 * the source. A child is this same program started again: the namespace-scope constant uploads and
 * exits during static initialization, before any test runs.
 */
#include <gtest/gtest.h>

#include "KillResumeHarness.h"
#include "Platform/Testing/Testing.h"

namespace kvr {
namespace {

// Started again as the uploading child, this program does only that.
const bool kUploadChildChecked = (uploadtest::runUploadChildIfAsked(), true);

TEST(KillAndResume, AChildKilledMidUploadIsFinishedByTheNextAndTheFileIsIdentical) {
    ASSERT_TRUE(kUploadChildChecked);
    std::string storage = pf::testing::freshDirectory("kill-resume-service");
    auto service = sandbox::LargeFileService::create(storage);
    ASSERT_TRUE(service->start());
    std::string dir = pf::testing::freshDirectory("kill-resume-source");
    std::string file = dir + "/recording.mp4";
    std::string data = uploadtest::writeSampleFile(file, 30 * 1000 * 1000, 30);
    for (std::uint32_t round = 0; round < 3; ++round) {
        // Each round a new file content, so each upload starts from nothing.
        data[0] = char(round);
        // Opening with in and out together keeps the existing bytes, so only byte 0 changes; out
        // alone would truncate the file to 1 byte.
        std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out).write(data.data(), 1);
        auto result = uploadtest::killAndResume(*service, file, data, pf::testing::freshDirectory("kill-resume-home"),
                                                3, 100 + round);
        // 0 needs no error and a positive id; 2 means the upload answered otherwise.
        EXPECT_EQ(result.finalExit, 0) << round;
        EXPECT_TRUE(result.identical) << round;
        EXPECT_EQ(result.duplicateBytes, 0) << round;
        EXPECT_GE(result.kills, 1) << round;
    }
    service->stop();
}

}  // namespace
}  // namespace kvr
