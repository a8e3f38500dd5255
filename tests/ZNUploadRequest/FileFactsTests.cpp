/*
 * Checks how ZNFileManager measures a file, cuts it into blocks, computes checksums and derives an
 * identifier. The size decides the block size, the two together give the block count, and an index
 * with an optional range text then selects the bytes to read. The tests write sample files of
 * exact sizes into fresh directories and compare the results with slices of the same data and with
 * zlib's own crc32. The identifier also depends on a value in the shared user defaults, so the
 * test that changes it puts it back.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/Testing.h"
#include "UploadTestSupport.h"
#include "ZNUploadRequest/ZNFileManager.h"

namespace kvr {
namespace {

// The count is size / blockSize + 1 in whole numbers: 2097151 gives 0 + 1 = 1, while 2097152 gives
// 1 + 1 = 2. From 52428800 bytes on, the block size doubles to 4194304, so one more byte takes the
// count from 25 down to 13.
TEST(ZNFileManagerLayout, BlockSizeAndCountFollowTheFileSize) {
    struct Case {
        std::int64_t size, blockSize, count;
    } cases[] = {
        {3, 2097152, 1},        {2097151, 2097152, 1},  {2097152, 2097152, 2},  {4194304, 2097152, 3},
        {5000000, 2097152, 3},  {8388608, 2097152, 5},  {52428799, 2097152, 25}, {52428800, 4194304, 13},
        {60000000, 4194304, 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZNFileManager::blockSizeForFileSize(c.size), c.blockSize) << c.size;
        EXPECT_EQ(ZNFileManager::blockCountForFileSize(c.size), c.count) << c.size;
    }
}

TEST(ZNFileManagerBlocks, BlocksRemaindersAndChecksumsOfAFile) {
    std::string dir = pf::testing::freshDirectory("zn-blocks");
    std::string path = dir + "/lesson.mp4";
    std::string data = uploadtest::writeSampleFile(path, 5000000, 7);
    ZNFileManager files;
    EXPECT_EQ(files.getFileSize(path), 5000000);
    EXPECT_EQ(files.getFileExtension(path), "mp4");
    EXPECT_GT(files.getFileMofidyDate(path), 0);
    EXPECT_GT(files.getFileCreateDate(path), 0);
    EXPECT_TRUE(files.getFileOwner(path).has_value());

    EXPECT_EQ(files.getBlockDataWithFilePath(path, 0), data.substr(0, 2097152));
    EXPECT_EQ(files.getBlockDataWithFilePath(path, 2), data.substr(4194304));
    // Two full blocks cover 4194304 bytes, which leaves 5000000 - 4194304 = 805696 for the third.
    EXPECT_EQ(files.getBlockDataWithFilePath(path, 2).size(), 805696u);
    // The range counts from the start of the block, not of the file: block 1 without its first
    // 1000 bytes starts at file offset 2098152 and has 2096152 bytes left.
    EXPECT_EQ(files.getBlockDataWithFilePath(path, 1, "1000-2097152"), data.substr(2097152 + 1000, 2097152 - 1000));
    // Valid indexes are 0 to 2 here; one past the end gives empty data.
    EXPECT_EQ(files.getBlockDataWithFilePath(path, 3), "");

    uLong whole = crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
    EXPECT_EQ(files.getFileFCRC(path), std::to_string(whole));
    uLong block1 = crc32(0, reinterpret_cast<const Bytef*>(data.data() + 2097152), 2097152);
    EXPECT_EQ(files.getBlockCRCWithFilePath(path, 1), std::to_string(block1));
    EXPECT_EQ(CCCrc32::crc32WithData(data), whole);
}

TEST(ZNFileManagerBlocks, ExactMultiplesEndWithAnEmptyBlock) {
    std::string dir = pf::testing::freshDirectory("zn-multiple");
    for (std::int64_t size : {std::int64_t(2097152), std::int64_t(4194304)}) {
        std::string path = dir + "/f" + std::to_string(size);
        std::string data = uploadtest::writeSampleFile(path, size, 3);
        ZNFileManager files;
        // For 2097152 bytes the count is 2, so the last index is 1 and its block starts exactly at
        // the end of the file. Code that walks all blocks must therefore accept an empty one,
        // whose CRC-32 is 0.
        auto last = files.getFileBlockCount(path) - 1;
        EXPECT_EQ(files.getBlockDataWithFilePath(path, last), "") << size;
        EXPECT_EQ(files.getBlockCRCWithFilePath(path, last), "0") << size;
        EXPECT_EQ(files.getBlockDataWithFilePath(path, last - 1), data.substr(std::size_t(size - 2097152))) << size;
    }
}

TEST(ZNFileManagerBlocks, ASmallFileIsOneBlockAndItsRemainderRunsToTheEnd) {
    std::string path = pf::testing::freshDirectory("zn-small") + "/a.txt";
    std::string data = uploadtest::writeSampleFile(path, 100, 1);
    ZNFileManager files;
    EXPECT_EQ(files.getBlockDataWithFilePath(path, 0), data);
    // The end of the range is the file's length here, not the block size, and 60 bytes remain.
    EXPECT_EQ(files.getBlockDataWithFilePath(path, 0, "40-100"), data.substr(40));
}

TEST(ZNFileManagerBlocks, AMissingFileGivesEmptyFacts) {
    ZNFileManager files;
    std::string path = pf::testing::freshDirectory("zn-missing") + "/none.mp4";
    EXPECT_EQ(files.getFileSize(path), 0);
    EXPECT_EQ(files.getFileCreateDate(path), 0);
    EXPECT_EQ(files.getFileMofidyDate(path), 0);
    EXPECT_FALSE(files.getFileOwner(path).has_value());
    EXPECT_EQ(files.getBlockDataWithFilePath(path, 0), "");
    // The same text as the checksum of an empty block, so "0" alone does not show that a file is
    // missing.
    EXPECT_EQ(files.getFileFCRC(path), "0");
}

TEST(ZNFileManagerBlocks, AFileCutShortIsNotReadAsItsAnnouncedBlocks) {
    std::string path = pf::testing::freshDirectory("zn-cut") + "/cut.mp4";
    uploadtest::writeSampleFile(path, 3000000, 2);
    ZNFileManager files;
    EXPECT_TRUE(files.readBlock(path, 3000000, 1).has_value());
    ::truncate(path.c_str(), 2500000);
    // At the announced 3000000 bytes, block 1 should hold 902848, but the cut leaves only 402848.
    // The read yields no value instead of a short block.
    EXPECT_FALSE(files.readBlock(path, 3000000, 1).has_value());
    // An announced size of 3000000 means two blocks, so index 2 has no value either, where
    // getBlockDataWithFilePath would give empty text.
    EXPECT_FALSE(files.readBlock(path, 3000000, 2).has_value());
}

TEST(ZNFileManagerIdentity, TheIdentifierFollowsContentAndDevice) {
    std::string dir = pf::testing::freshDirectory("zn-fid");
    uploadtest::writeSampleFile(dir + "/one.mp4", 1000, 9);
    // The same last argument as for one.mp4 gives the same bytes, so the equal identifiers below
    // show that name and extension play no part.
    uploadtest::writeSampleFile(dir + "/two.mov", 1000, 9);
    uploadtest::writeSampleFile(dir + "/other.mp4", 1000, 10);
    ZNFileManager files;
    auto fid = files.getFileFID(dir + "/one.mp4");
    EXPECT_EQ(fid.size(), 32u);
    EXPECT_EQ(fid, files.getFileFID(dir + "/two.mov"));
    EXPECT_NE(fid, files.getFileFID(dir + "/other.mp4"));
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    std::string udid = defaults.stringForKey("udid");
    // The identifier is the MD5, in 32 hex digits, of the udid followed directly by the file's
    // decimal CRC.
    EXPECT_EQ(fid, stringWithMD5(udid + files.getFileFCRC(dir + "/one.mp4")));
    EXPECT_EQ(defaults.integerForKey("crc"), 4294967295LL);
    defaults.setStringForKey("another-installation", "udid");
    EXPECT_NE(fid, files.getFileFID(dir + "/one.mp4"));
    // User defaults are shared across the process, so a changed udid would alter the identifiers
    // that later code computes.
    defaults.setStringForKey(udid, "udid");
}

TEST(ZNFileManagerIdentity, PreviousBytesSentAndLogFiles) {
    // Only the number before the dash counts; a plain number is taken whole, and text that does
    // not start with a number gives 0.
    EXPECT_EQ(ZNFileManager::getPreviousBytesSent("1048576-2097152"), 1048576);
    EXPECT_EQ(ZNFileManager::getPreviousBytesSent("4096"), 4096);
    EXPECT_EQ(ZNFileManager::getPreviousBytesSent("x-1"), 0);
    std::string name = "zn-log-never-written";
    std::string path = ZNFileManager::appendLogTo("late", name);
    // Appending returns the path but does not create the file; only writeLogTo does. That is why
    // "late" is absent from the text read below, where a blank line separates the two entries.
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(path));
    ZNFileManager::writeLogTo("first", name);
    ZNFileManager::appendLogTo("second", name);
    EXPECT_EQ(uploadtest::readWholeFile(path), "first\n\nsecond");
    EXPECT_EQ(stringWithMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
}  // namespace kvr
