// The sandbox's resumable large-file service as a client without the library sees it:
// announcing, blocks and their remainders, refusals of what does not fit the file, and
// what it keeps across a restart on the same folder.

#include <zlib.h>

#include "../../sandbox/lib/LargeFileService.h"
#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

// One id shared by the helpers and tests here, in the form the service accepts: 32 hexadecimal
// digits.
constexpr const char* kLargeFid = "0123456789abcdef0123456789abcdef";

struct LargeFileCall {
    int status = 0;
    json body;
};

class LargeFileServiceTest : public SandboxTest {
protected:
    // The parameters travel in the query, pasted in as given, and the body holds nothing but file
    // bytes. The call blocks until the reply is there, so steps run strictly in the order written.
    LargeFileCall post(const std::string& path, const std::string& query, std::string body = "") {
        auto service = server_->largeFileService();
        auto request = pf::HttpRequest::post(service->baseUrl() + path + "?" + query, std::move(body),
                                             "application/octet-stream");
        auto response = pf::HttpClient::shared()->sendSync(request);
        LargeFileCall call;
        call.status = response.statusCode;
        // Parsing without exceptions: a reply that is not JSON gives a discarded value, and the
        // status can still be looked at.
        call.body = json::parse(response.body, nullptr, false);
        return call;
    }
    // The checksum as unsigned decimal text, between 0 and 4294967295. A negative one is therefore
    // malformed, as one of the refused announcements below relies on.
    static std::string crcOf(const std::string& data) {
        return std::to_string(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    }
    // The block count is derived from the size: 3000000 / 2097152 + 1 is 2, and 5000 bytes give 1.
    // The checksum is that of the whole file.
    LargeFileCall announce(const std::string& data) {
        return post("/rest/v1/large_file/upload_file",
                    std::string("fid=") + kLargeFid + "&fcrc=" + crcOf(data) + "&fileExt=mp4&fileSize=" +
                        std::to_string(data.size()) + "&createDate=0&lastModifyDate=0&blockCount=" +
                        std::to_string(data.size() / 2097152 + 1) + "&blockSize=2097152");
    }
    // The range is counted within the block and its end is exclusive: "0-2097152" is a full block.
    // The crc belongs to the whole block even when the body is only its remainder.
    LargeFileCall block(int index, const std::string& range, const std::string& crc, std::string body) {
        return post("/rest/v1/large_file/upload_block",
                    std::string("fid=") + kLargeFid + "&index=" + std::to_string(index) + "&range=" + range +
                        "&crc=" + crc,
                    std::move(body));
    }
};

TEST_F(LargeFileServiceTest, TheClientSettingsNameTheServiceForEveryStep) {
    auto config = json::parse(server_->clientConfigText());
    auto base = server_->largeFileService()->baseUrl();
    // The key names must match the settings letter for letter. A missing key reads as null, which
    // differs from the address and fails the comparison instead of ending the test.
    for (const char* key : {"GET_FILE_INFORMATIOM_URL_DEV", "UPLOAD_BLOCK_URL_DEV", "UPLOAD_TO_CLOUD_URL_PRO"})
        EXPECT_EQ(config["largeFile"][key], base) << key;
    EXPECT_TRUE(config["server"]["test"].contains("appBaseUrl"));
}

TEST_F(LargeFileServiceTest, ARemainderContinuesWhereTheServiceStands) {
    std::string data(3000000, '\0');
    // The pattern repeats every 256 bytes, and 1000 is not a multiple of 256, so bytes taken from
    // offset 1000 cannot pass for the start of the block.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7 + 3);
    auto first = announce(data);
    EXPECT_EQ(first.body["rtnCode"], "0000000");
    // The file status as these steps show it: 0 when nothing is held yet, 2 when some blocks are,
    // 1 when the file is complete.
    EXPECT_EQ(first.body["bizData"]["fstatus"], 0);
    std::string block0 = data.substr(0, 2097152);
    // A remainder the service does not hold the start of is answered with where it stands.
    auto early = block(0, "1000-2097152", crcOf(block0), block0.substr(1000));
    EXPECT_EQ(early.body["bizData"]["blockMap"]["0"]["status"], 0);
    EXPECT_EQ(early.body["bizData"]["blockMap"]["0"]["range"], "0-2097152");
    EXPECT_EQ(block(0, "0-2097152", crcOf(block0), block0).body["bizData"]["blockMap"]["0"]["status"], 1);
    auto again = announce(data);
    // Announcing the same file again keeps what has arrived. It is how a client learns which
    // blocks are still wanted.
    EXPECT_EQ(again.body["bizData"]["fstatus"], 2);
    EXPECT_EQ(again.body["bizData"]["blockMap"]["1"]["status"], 0);
    // The second block is the shorter one: 3000000 - 2097152 = 902848 bytes, sent with the range
    // "0-902848".
    std::string block1 = data.substr(2097152);
    // The bytes and the range are right and the checksum alone is wrong. The block is answered
    // with -1 and can then be sent again from its start.
    auto wrongCrc = block(1, "0-" + std::to_string(block1.size()), "12345", block1);
    EXPECT_EQ(wrongCrc.body["bizData"]["blockMap"]["1"]["status"], -1);
    auto last = block(1, "0-" + std::to_string(block1.size()), crcOf(block1), block1);
    EXPECT_EQ(last.body["bizData"]["blockMap"]["1"]["status"], 1);
    EXPECT_TRUE(last.body["bizData"].contains("furl"));
    EXPECT_EQ(announce(data).body["bizData"]["fstatus"], 1);
    // Storing the finished file is a call of its own, made after the last block. This is the first
    // file stored on this server, hence the id 1.
    auto stored = post("/rest/v1/uploadFileForLargeFile", std::string("bizSystem=kvr&dirId=0&fid=") + kLargeFid);
    EXPECT_EQ(stored.body["bizData"]["file"]["id"], 1);
    auto state = server_->largeFileService()->fileState(kLargeFid);
    ASSERT_TRUE(state);
    // Only the checksum failure counts as a refused block; the remainder that came too early does
    // not.
    EXPECT_EQ(state->refusedBlocks, 1);
}

TEST_F(LargeFileServiceTest, RequestsThatDoNotFitTheFileAreRefused) {
    std::string data(5000, 'x');
    struct Case {
        std::string query;
    } announcements[] = {
        {"fid=../../etc&fcrc=1&fileSize=10&blockCount=1&blockSize=2097152"},
        {std::string("fid=") + kLargeFid + "&fcrc=1&fileSize=10&blockCount=2&blockSize=2097152"},
        {std::string("fid=") + kLargeFid + "&fcrc=1&fileSize=10&blockCount=1&blockSize=4194304"},
        {std::string("fid=") + kLargeFid + "&fcrc=-1&fileSize=10&blockCount=1&blockSize=2097152"},
        {std::string("fid=") + kLargeFid + "&fcrc=1&fileSize=0&blockCount=1&blockSize=2097152"},
    };
    for (const auto& c : announcements)
        EXPECT_EQ(post("/rest/v1/large_file/upload_file", c.query).body["rtnCode"], "1000002") << c.query;
    // A block of a file never announced, and one outside an announced file's layout.
    EXPECT_EQ(block(0, "0-5000", crcOf(data), data).body["rtnCode"], "1000002");
    announce(data);
    // A file of 5000 bytes has one block, so index 3 lies outside it.
    EXPECT_EQ(block(3, "0-5000", crcOf(data), data).body["rtnCode"], "1000002");
    // A body longer than its range is not taken.
    auto longer = block(0, "0-4000", crcOf(data), data);
    EXPECT_EQ(longer.body["bizData"]["blockMap"]["0"]["status"], 0);
    // The 5000 bytes are not cut down to the 4000 of the range: nothing of the body is kept.
    EXPECT_EQ(server_->largeFileService()->fileState(kLargeFid)->heldBytes, 0);
    // A file still lacking its block cannot be stored.
    EXPECT_EQ(post("/rest/v1/uploadFileForLargeFile", std::string("fid=") + kLargeFid).body["rtnCode"], "1000002");
}

TEST_F(LargeFileServiceTest, WhatArrivedIsKeptAcrossARestart) {
    std::string folder = pf::testing::freshDirectory("large-file-restart");
    // Splits into one full block and a last one of 2500000 - 2097152 = 402848 bytes.
    std::string data(2500000, 'k');
    {
        // A service of the test's own on a folder it chooses, since it has to be stopped and
        // opened again. The inner scope ends the first one before the second is created on the
        // same folder.
        auto service = kvr::sandbox::LargeFileService::create(folder);
        ASSERT_TRUE(service->start());
        std::string block0 = data.substr(0, 2097152);
        auto reply = pf::HttpClient::shared()->sendSync(pf::HttpRequest::post(
            service->baseUrl() + "/rest/v1/large_file/upload_file?fid=" + kLargeFid + "&fcrc=" + crcOf(data) +
                "&fileSize=2500000&blockCount=2&blockSize=2097152",
            "", "text/plain"));
        ASSERT_EQ(reply.statusCode, 200);
        reply = pf::HttpClient::shared()->sendSync(pf::HttpRequest::post(
            service->baseUrl() + "/rest/v1/large_file/upload_block?fid=" + kLargeFid +
                "&index=0&range=0-2097152&crc=" + crcOf(block0),
            block0, "application/octet-stream"));
        ASSERT_EQ(reply.statusCode, 200);
        service->stop();
    }
    auto service = kvr::sandbox::LargeFileService::create(folder);
    ASSERT_TRUE(service->start());
    // Read before a single request reaches the new service, so what it knows can only have come
    // from the folder.
    auto state = service->fileState(kLargeFid);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->heldBytes, 2097152);
    auto reply = pf::HttpClient::shared()->sendSync(pf::HttpRequest::post(
        service->baseUrl() + "/rest/v1/large_file/upload_file?fid=" + kLargeFid + "&fcrc=" + crcOf(data) +
            "&fileSize=2500000&blockCount=2&blockSize=2097152",
        "", "text/plain"));
    auto body = json::parse(reply.body);
    EXPECT_EQ(body["bizData"]["fstatus"], 2);
    // The full block is not asked for again; the second is still wanted from its first byte to its
    // last.
    EXPECT_EQ(body["bizData"]["blockMap"]["1"]["range"], "0-402848");
    service->stop();
}

}  // namespace
}  // namespace sandboxtest
