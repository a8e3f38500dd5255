// The upload's decisions against a scripted service: where it resumes, which body and
// range it sends, and how it ends on replies it cannot use.

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/Testing.h"
#include "UploadTestSupport.h"

namespace kvr {
namespace {

// Checks what an upload sends and how it ends when the service's replies are fixed in advance.
// ScriptedService runs a local HTTP server, puts its address into the shared configuration and
// records the block requests it receives. A test first scripts the replies for the
// file-information, block and hand-over steps, then calls run(), which uploads one sample file and
// waits for the end callback. Only then does it compare the recorded blocks with the file's bytes.
// The handlers and the test share the scripts and the records, so a mutex guards both.
struct SeenBlock {
    std::string index, range, crc;
    std::size_t bodySize = 0;
    std::string body;
};

// Answers each step from its own script; the last reply of a script repeats.
class ScriptedService {
public:
    ScriptedService() {
        server_ = pf::HttpServer::create();
        for (const char* path : {ZNUploadAddresses::kFileInfoPath, ZNUploadAddresses::kBlockPath, ZNUploadAddresses::kCloudPath})
            server_->post(path, [this, p = std::string(path)](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
                std::lock_guard<std::mutex> lock(mutex_);
                // Only block requests are recorded, so an empty record means that no file data was
                // sent, even if the other two steps were called.
                if (p == ZNUploadAddresses::kBlockPath)
                    blocks.push_back({req.param("index"), req.param("range"), req.param("crc"), req.body.size(), req.body});
                // A path without a script gets an empty one here and answers "{}".
                auto& script = scripts_[p];
                std::string reply = script.empty() ? "{}" : script.front();
                if (script.size() > 1) script.pop_front();
                res.setBody(reply, "application/json");
            });
        server_->start();
        pf::Config::shared().mergeText(
            nlohmann::json{{"largeFile",
                            {{"GET_FILE_INFORMATIOM_URL_DEV", server_->baseUrl()},
                             {"UPLOAD_BLOCK_URL_DEV", server_->baseUrl()},
                             {"UPLOAD_TO_CLOUD_URL_DEV", server_->baseUrl()}}}}
                .dump());
    }
    // The handlers hold this object's address, so the server is stopped before the scripts and the
    // mutex go away.
    ~ScriptedService() { server_->stop(); }
    void script(const std::string& path, std::deque<std::string> replies) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Replaces whatever was left of the earlier script, so a test can run several uploads,
        // each with its own replies.
        scripts_[path] = std::move(replies);
    }
    std::vector<SeenBlock> seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        // A copy made under the lock, so the caller can read it freely while the server goes on.
        return blocks;
    }

private:
    std::shared_ptr<pf::HttpServer> server_;
    std::mutex mutex_;
    std::map<std::string, std::deque<std::string>> scripts_;
    std::vector<SeenBlock> blocks;
};

std::string blockReply(int index, int status, const std::string& range) {
    // A json list of pairs that start with a string becomes an object, hence the doubled braces.
    // blockReply(1, 1, "0-902848") gives a blockMap whose key "1" holds status 1, that range and
    // index 1.
    return nlohmann::json{{"rtnCode", "0000000"},
                          {"bizData",
                           {{"blockMap",
                             {{std::to_string(index), {{"status", status}, {"range", range}, {"crc", "1"}, {"index", index}}}}}}}}
        .dump();
}

const std::string kCloudOk =
    R"({"rtnCode":"0000000","bizData":{"result":true,"des":"ok","file":{"fileUrl":"http://files/x.mp4","id":42}}})";

class UploadDecisions : public ::testing::Test {
protected:
    void SetUp() override {
        path = pf::testing::freshDirectory("decisions") + "/lesson.mp4";
        // 3000000 bytes make two blocks: block 0 with 2097152 bytes and block 1 with the remaining
        // 902848. The ranges in the tests follow from these numbers.
        data = uploadtest::writeSampleFile(path, 3000000, 21);
    }
    uploadtest::UploadOutcome run() {
        uploadtest::UploadOutcome outcome;
        auto request = ZNUploadRequest::requestWithSourcePath(path);
        // Goes with the _DEV addresses that the scripted service put into the configuration.
        request->testEnvironment = true;
        request->printUploadLog([this](const std::string& message, const std::string&) { logged.push_back(message); });
        request->uploadWithParameters(uploadtest::businessFields(), nullptr,
                                      [&outcome](const std::optional<ZNUploadError>& error,
                                                 const std::optional<std::string>& url, std::int64_t id,
                                                 const std::string&) {
                                          outcome.ended = true;
                                          outcome.error = error;
                                          outcome.fileUrl = url.value_or("");
                                          outcome.fileId = id;
                                      });
        // The callback writes into the local outcome, so run() waits for the end before handing it
        // back. EXPECT is used because the function returns a value.
        EXPECT_TRUE(pf::testing::runUntil([&] { return outcome.ended; }, 20 * pf::testing::waitScale()));
        return outcome;
    }
    bool wasLogged(const std::string& text) const {
        return std::find(logged.begin(), logged.end(), text) != logged.end();
    }

    ScriptedService service;
    std::string path, data;
    std::vector<std::string> logged;
};

TEST_F(UploadDecisions, AResumeSendsThePartialBlocksRemainderWithTheWholeBlocksCrc) {
    service.script(ZNUploadAddresses::kFileInfoPath,
                   {R"({"rtnCode":"0000000","bizData":{"fstatus":2,"blockMap":{"0":{"status":2,"range":"1048576-2097152","crc":"9","index":0}}}})"});
    // The first reply completes block 0 and the second completes block 1.
    service.script(ZNUploadAddresses::kBlockPath, {blockReply(0, 1, "0-2097152"), blockReply(1, 1, "0-902848")});
    service.script(ZNUploadAddresses::kCloudPath, {kCloudOk});
    auto outcome = run();
    ASSERT_FALSE(outcome.error) << outcome.error->message;
    EXPECT_EQ(outcome.fileId, 42);
    EXPECT_EQ(outcome.fileUrl, "http://files/x.mp4");
    auto blocks = service.seen();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].index, "0");
    EXPECT_EQ(blocks[0].range, "1048576-2097152");
    // The range in the file information is the part still missing, counted from the block's start,
    // so only the second half of block 0 travels.
    EXPECT_EQ(blocks[0].body, data.substr(1048576, 1048576));
    // The checksum covers all 2097152 bytes of the block although half of them are sent, and it is
    // computed from the file: the "9" in the service's reply is not passed on.
    EXPECT_EQ(blocks[0].crc, std::to_string(CCCrc32::crc32WithData(data.substr(0, 2097152))));
    // Block 1 is not in the service's blockMap, yet it follows block 0 and goes out whole.
    EXPECT_EQ(blocks[1].range, "0-902848");
    EXPECT_EQ(blocks[1].bodySize, 902848u);
}

TEST_F(UploadDecisions, AnEmptyRangeFromTheServiceSendsTheWholeBlock) {
    // The range starts and ends at 902848, so it names no bytes. Here rtnCode is the number 0,
    // where the test above has the string "0000000"; both count as success.
    service.script(ZNUploadAddresses::kFileInfoPath,
                   {R"({"rtnCode":0,"bizData":{"fstatus":2,"blockMap":{"1":{"status":2,"range":"902848-902848","index":1}}}})"});
    service.script(ZNUploadAddresses::kBlockPath, {blockReply(1, 1, "0-902848")});
    service.script(ZNUploadAddresses::kCloudPath, {kCloudOk});
    auto outcome = run();
    ASSERT_FALSE(outcome.error);
    EXPECT_TRUE(wasLogged("range参数错误"));
    auto blocks = service.seen();
    ASSERT_EQ(blocks.size(), 1u);
    // The upload falls back to the full range of block 1, whose bytes start at 2097152 in the
    // file. Block 0 is not named by the service and is not sent.
    EXPECT_EQ(blocks[0].range, "0-902848");
    EXPECT_EQ(blocks[0].body, data.substr(2097152));
}

TEST_F(UploadDecisions, RepliesTheUploadCannotUseEndItWithAFailure) {
    // The first five cases fail on the file information: an unknown fstatus, an error without
    // rtnCode, a refusal with its own message, a body that is not JSON, and block 9 of a file that
    // has only blocks 0 and 1. The last has fstatus 1, which skips the blocks and goes straight to
    // the hand-over, where the refusal ends it.
    struct Case {
        const char* info;
        const char* cloud;
        const char* message;
    } cases[] = {
        {R"({"rtnCode":"0","bizData":{"fstatus":5}})", "", "服务器返回数据有错误"},
        {R"({"error":"busy"})", "", "请求获取文件信息失败! 错误原因 --------> busy"},
        {R"({"rtnCode":"1","msg":"不允许"})", "", "不允许"},
        {R"(not json)", "", "服务器返回数据有错误"},
        {R"({"rtnCode":0,"bizData":{"fstatus":2,"blockMap":{"9":{"status":0,"index":9}}}})", "", "服务器返回数据有错误"},
        {R"({"rtnCode":0,"bizData":{"fstatus":1}})", R"({"rtnCode":"1"})", "请求上传金山失败，请重新上传"},
    };
    for (const auto& c : cases) {
        service.script(ZNUploadAddresses::kFileInfoPath, {c.info});
        service.script(ZNUploadAddresses::kCloudPath, {c.cloud});
        auto outcome = run();
        // Stops before error is dereferenced; the streamed reply tells which case failed.
        ASSERT_TRUE(outcome.error) << c.info;
        EXPECT_EQ(outcome.error->message, c.message) << c.info;
        EXPECT_EQ(outcome.fileId, 0) << c.info;
    }
    // The record is never cleared between runs, so this one check covers all the cases.
    EXPECT_TRUE(service.seen().empty());
}

}  // namespace
}  // namespace kvr
