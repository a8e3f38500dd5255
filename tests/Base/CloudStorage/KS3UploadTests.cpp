/*
 * Runs KS3Upload against an HTTP server on this machine and compares what the client reported with
 * what the server recorded. The fixture starts the fake, which writes its own address and keys
 * into the shared configuration, so the uploader and the signature check work from the same
 * values. A test sets the fake's switches under its mutex, lets go of the lock, drives the upload
 * by running the main loop until the completion callback, then locks again to read the records.
 * The later tests add dropped connections, 503 answers and pauses, and count the tries from what
 * the fake or the line saw.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Base/CloudStorage/KS3Client.h"
#include "Base/CloudStorage/KS3Upload.h"
#include "Base/CloudStorage/KS3Util.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/LineProxy.h"
#include "Platform/Testing/Testing.h"

using kvr::KS3Upload;
using pf::HttpServerRequest;
using pf::HttpServerResponse;

namespace {

// Used on both sides: start() puts the pair into the configuration the client reads, and
// checkSignature() signs with it again, so a changed value here needs no second edit.
const char* kAccess = "AKLTkvrTestAccess001";
const char* kSecret = "0123456789abcdefghijABCDEFGHIJ0123456789";
// 5 * 1024 * 1024 bytes, the part size the expectations are built on. File sizes are written
// relative to it, so kPart + 1 means one full part and a second part of a single byte.
constexpr std::int64_t kPart = 5242880;

// A loopback stand-in of the storage service's multipart calls. It checks every
// signature and Content-MD5, and can refuse a chosen part.
class FakeStorage {
public:
    // How refusePart is turned down: Status answers 403 and stores nothing, while NoETag answers
    // normally and stores the body but leaves out the header the client needs for the complete
    // request.
    enum class Refusal { None, Status, NoETag };

    FakeStorage() {
        // The handlers capture this, so the object must stay at one address and the server must be
        // stopped before the members go away, which the destructor does.
        server_ = pf::HttpServer::create();
        server_->post("/kvr2/(.+)", [this](const HttpServerRequest& req, HttpServerResponse& res) { onPost(req, res); });
        server_->put("/kvr2/(.+)", [this](const HttpServerRequest& req, HttpServerResponse& res) { onPut(req, res); });
        server_->get("/kvr2/(.+)", [this](const HttpServerRequest& req, HttpServerResponse& res) { onList(req, res); });
        server_->del("/kvr2/(.+)", [this](const HttpServerRequest& req, HttpServerResponse& res) {
            std::lock_guard<std::mutex> lock(mutex);
            // The signed resource holds the query as well as the path, so each handler passes the
            // query it expects to have been signed.
            checkSignature(req, "?uploadId=" + req.param("uploadId"));
            aborts.push_back(req.path + " " + req.param("uploadId"));
            res.status = 204;
        });
    }
    ~FakeStorage() { server_->stop(); }

    bool start() {
        // The configuration is written only once the server runs, and a failed start leaves it
        // untouched.
        if (!server_->start()) return false;
        auto& config = pf::Config::shared();
        config.setString("cloudStorage.endpoint", server_->baseUrl());
        config.setString("cloudStorage.accessKey", kAccess);
        config.setString("cloudStorage.secretKey", kSecret);
        return true;
    }
    std::string endpoint() const { return server_->baseUrl(); }
    int port() const { return server_->port(); }
    std::size_t connections() const { return server_->connectionCount(); }

    // Guards the settings and records below, which the request handlers and the test both use. A
    // test must not hold it while it waits for an upload, since each handler takes it first and
    // would block.
    std::mutex mutex;
    // Settings of the fake.
    bool refuseInitiate = false;
    // Part numbers begin at 1, so 0 matches no part and refuses nothing.
    std::int64_t refusePart = 0;
    Refusal refusal = Refusal::None;
    int completeStatus = 200;
    // Requests of each kind ("initiate", "part", "list", "complete") answered 503 before one
    // is served, as a service in trouble answers.
    std::map<std::string, int> unavailable;
    // What it saw.
    int initiates = 0;
    // Part numbers in order of arrival, including refused ones and repeats. Requests answered 503
    // are not listed, because they are turned away before this is filled.
    std::vector<std::int64_t> partOrder;
    std::map<std::int64_t, std::string> parts;  // accepted parts
    int lists = 0;
    std::optional<std::string> completeBody;
    std::vector<std::string> aborts;  // path and upload id of each abort
    std::vector<std::string> badSignatures;

    // The quotes belong to the value: part 2 gives "etag-2" with both quote marks, and the
    // complete body is expected to carry them unchanged.
    static std::string etagOf(std::int64_t n) { return "\"etag-" + std::to_string(n) + "\""; }

private:
    // Uses up one 503 of the given kind and tells the handler to stop. With {"part", 2} the first
    // two part requests get 503 and the third is served. The handlers call it before they record
    // anything, so the count left over is the only trace of such a request. The caller must hold
    // the mutex.
    bool answeredUnavailable(const char* kind, HttpServerResponse& res) {
        auto it = unavailable.find(kind);
        if (it == unavailable.end() || it->second <= 0) return false;
        --it->second;
        res.status = 503;
        res.setBody("<Error><Code>ServiceUnavailable</Code></Error>", "application/xml");
        return true;
    }

    // Rebuilds the text to sign from the request as received: method, MD5, type and date on a line
    // each, an ACL line only if that header was sent, then path and query. A mismatch is recorded
    // and the request is still served, so a test has to look at badSignatures itself.
    void checkSignature(const HttpServerRequest& req, const std::string& resourceQuery) {
        std::string acl = req.header("x-kss-acl");
        std::string toSign = req.method + "\n" + req.header("Content-MD5") + "\n" + req.header("Content-Type") + "\n" +
                             req.header("Date") + "\n" + (acl.empty() ? "" : "x-kss-acl:" + acl + "\n") + req.path +
                             resourceQuery;
        std::string expected = std::string("KSS ") + kAccess + ":" + kvr::KS3Util::hexEncodeText(kSecret, toSign);
        if (req.header("Authorization") != expected) badSignatures.push_back(req.method + " " + req.path + resourceQuery);
    }

    void onPost(const HttpServerRequest& req, HttpServerResponse& res) {
        std::lock_guard<std::mutex> lock(mutex);
        // Initiate and complete are both POSTs to the object's path and are told apart by the
        // "uploads" parameter alone.
        if (answeredUnavailable(req.hasParam("uploads") ? "initiate" : "complete", res)) return;
        if (req.hasParam("uploads")) {
            checkSignature(req, "?uploads");
            ++initiates;
            if (req.header("x-kss-acl") != "public-read" || refuseInitiate) {
                res.status = 403;
                res.setBody("<Error><Code>AccessDenied</Code></Error>", "application/xml");
                return;
            }
            // substr(6) drops "/kvr2/", so "/kvr2/replay/refused.zip" gives the key
            // "replay/refused.zip". The upload id is the same for every upload, which is why the
            // abort check can expect "u-1".
            res.setBody("<InitiateMultipartUploadResult><Bucket>kvr2</Bucket><Key>" + req.path.substr(6) +
                            "</Key><UploadId>u-1</UploadId></InitiateMultipartUploadResult>",
                        "application/xml");
            return;
        }
        checkSignature(req, "?uploadId=" + req.param("uploadId"));
        // Stored whatever the status will be, so a set completeBody means that complete was asked
        // for, not that it was accepted.
        completeBody = req.body;
        res.status = completeStatus;
        res.setBody("<CompleteMultipartUploadResult/>", "application/xml");
    }

    void onPut(const HttpServerRequest& req, HttpServerResponse& res) {
        std::lock_guard<std::mutex> lock(mutex);
        if (answeredUnavailable("part", res)) return;
        std::int64_t n = std::stoll(req.param("partNumber"));
        checkSignature(req, "?partNumber=" + req.param("partNumber") + "&uploadId=" + req.param("uploadId"));
        // Recorded ahead of the MD5 and refusal checks, so that a test can count how often a part
        // was sent even if none was accepted.
        partOrder.push_back(n);
        if (req.header("Content-MD5") != kvr::KS3Util::contentMd5(req.body)) {
            res.status = 400;
            return;
        }
        if (n == refusePart && refusal == Refusal::Status) {
            res.status = 403;
            return;
        }
        parts[n] = req.body;
        if (!(n == refusePart && refusal == Refusal::NoETag)) res.headers.set("ETag", etagOf(n));
    }

    void onList(const HttpServerRequest& req, HttpServerResponse& res) {
        std::lock_guard<std::mutex> lock(mutex);
        if (answeredUnavailable("list", res)) return;
        checkSignature(req, "?uploadId=" + req.param("uploadId"));
        ++lists;
        std::string xml = "<ListPartsResult>";
        // The map is sorted by part number, so the list comes out ascending however the parts
        // arrived.
        for (const auto& [n, body] : parts)
            xml += "<Part><PartNumber>" + std::to_string(n) + "</PartNumber><ETag>" + etagOf(n) + "</ETag></Part>";
        res.setBody(xml + "</ListPartsResult>", "application/xml");
    }

    std::shared_ptr<pf::HttpServer> server_;
};

std::string patterned(std::int64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // The bytes step by 7 and shift by one every 4096: byte 0 is 0, byte 1 is 7 and byte 4096 is
    // 1. The content depends only on the size, so a test can compare it without reading the file
    // back.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 4096) % 256);
    return bytes;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
    std::string path = pf::testing::freshDirectory("ks3-upload") + "/" + name;
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before the path is handed to an uploader.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// What the completion callback delivered. calls is counted rather than flagged so that a second
// callback shows up as 2.
struct Outcome {
    int calls = 0;
    bool success = false;
    std::optional<std::string> address;
    std::string info;
};

class KS3UploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so on a build without the server library the test bodies
        // do not run.
        if (!pf::HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
        ASSERT_TRUE(storage_.start());
        // The pause is a static setting shared by all uploaders, so it is shortened here to keep
        // retries quick and set again in TearDown for whatever runs next.
        KS3Upload::setFirstRetryPause(0.02);
    }
    void TearDown() override { KS3Upload::setFirstRetryPause(0.5); }

    // Runs one upload from the main thread until its completion (or `wait` seconds).
    Outcome run(const std::string& path, const std::string& key, double wait = 20) {
        Outcome out;
        progress_.clear();
        // Kept in the fixture rather than in a local, so the uploader outlives this call and a
        // test can still ask it for its part counts and file size.
        uploader_ = KS3Upload::initWithPathAndKeyAndProgressAndComplete(
            path, key, [this](std::int64_t sent, std::int64_t size, double) { progress_.emplace_back(sent, size); },
            [&out](bool success, const std::optional<std::string>& address, const std::string& info) {
                ++out.calls;
                out.success = success;
                out.address = address;
                out.info = info;
            });
        uploader_->upload();
        pf::testing::runUntil([&] { return out.calls > 0; }, wait);
        // The condition is never true, so this simply runs the loop for the given time and gives a
        // wrong second callback the chance to be counted.
        pf::testing::runUntil([] { return false; }, 0.05);  // nothing more may follow
        return out;
    }

    FakeStorage storage_;
    std::shared_ptr<KS3Upload> uploader_;
    std::vector<std::pair<std::int64_t, std::int64_t>> progress_;
};

TEST_F(KS3UploadTest, SendsThePartsInOrderAndCompletesWithTheirETags) {
    struct Case {
        std::int64_t size;
        std::vector<std::int64_t> partSizes;
    };
    // A file of exactly kPart must give one part with no empty one after it, one byte more must
    // give a second part, and 2 * kPart + 100 gives 5242880, 5242880 and 100.
    for (const auto& c : std::vector<Case>{{kPart, {kPart}}, {kPart + 1, {kPart, 1}}, {2 * kPart + 100, {kPart, kPart, 100}}}) {
        SCOPED_TRACE(c.size);
        {
            std::lock_guard<std::mutex> lock(storage_.mutex);
            storage_.parts.clear();
            storage_.partOrder.clear();
            storage_.completeBody.reset();
        }
        std::string bytes = patterned(c.size);
        auto out = run(writeFile("replay.zip", bytes), "replay/1001/lesson.zip");

        ASSERT_EQ(out.calls, 1);
        EXPECT_TRUE(out.success) << out.info;
        EXPECT_EQ(out.info, "文件分块上传成功");
        EXPECT_EQ(out.address, storage_.endpoint() + "/kvr2/replay/1001/lesson.zip");
        EXPECT_EQ(uploader_->totalNum(), static_cast<std::int64_t>(c.partSizes.size()));
        EXPECT_EQ(uploader_->uploadNum(), 0);
        EXPECT_EQ(uploader_->fileSize(), c.size);

        std::lock_guard<std::mutex> lock(storage_.mutex);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(storage_.badSignatures.empty()) << storage_.badSignatures.front();
        std::vector<std::int64_t> order, sizes;
        std::string joined, expectedXml = "<CompleteMultipartUpload>";
        for (std::size_t i = 0; i < c.partSizes.size(); ++i) {
            auto n = static_cast<std::int64_t>(i + 1);
            order.push_back(n);
            // Indexing adds an empty entry for a part that never came, so a missing part shows up
            // as size 0 in the comparison below.
            sizes.push_back(static_cast<std::int64_t>(storage_.parts[n].size()));
            joined += storage_.parts[n];
            expectedXml += "<Part><PartNumber>" + std::to_string(n) + "</PartNumber><ETag>" + FakeStorage::etagOf(n) +
                           "</ETag></Part>";
        }
        EXPECT_EQ(storage_.partOrder, order);
        EXPECT_EQ(sizes, c.partSizes);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, megabytes each,
        // on failure.
        EXPECT_TRUE(joined == bytes) << "the parts do not make up the file";
        EXPECT_EQ(storage_.completeBody, expectedXml + "</CompleteMultipartUpload>");

        // Progress stays within the file and starts each part at the part's offset.
        ASSERT_FALSE(progress_.empty());
        for (std::size_t i = 0; i < progress_.size(); ++i) {
            EXPECT_LE(progress_[i].first, c.size);
            EXPECT_EQ(progress_[i].second, c.size);
            if (i > 0) {
                EXPECT_GE(progress_[i].first, progress_[i - 1].first);
            }
        }
        EXPECT_EQ(progress_.back().first, c.size);
    }
}

TEST_F(KS3UploadTest, ARefusedPartIsNeverASuccess) {
    struct Case {
        const char* name;
        std::int64_t refusePart;
        FakeStorage::Refusal refusal;
        // The parts that must reach the storage. A refused part 1 ends the sending, so part 2 is
        // not in its list, while a missing ETag on part 2 shows only after both were sent.
        std::vector<std::int64_t> sentParts;
    };
    const std::vector<Case> cases = {
        {"first part answered 403", 1, FakeStorage::Refusal::Status, {1}},
        {"last part without an ETag", 2, FakeStorage::Refusal::NoETag, {1, 2}},
    };
    std::string path = writeFile("two-parts.zip", patterned(kPart + 10));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> lock(storage_.mutex);
            storage_.refusePart = c.refusePart;
            storage_.refusal = c.refusal;
            storage_.partOrder.clear();
            storage_.completeBody.reset();
            storage_.aborts.clear();
        }
        auto out = run(path, "replay/refused.zip");
        ASSERT_EQ(out.calls, 1);
        EXPECT_FALSE(out.success);
        EXPECT_EQ(out.address, std::nullopt);
        EXPECT_EQ(out.info, "文件分块上传失败");
        // The failed upload is aborted, so the storage keeps no orphan parts.
        EXPECT_TRUE(pf::testing::runUntil([&] {
            // The abort may arrive after the completion callback, so it is waited for. The
            // condition takes the lock afresh on each look, and the lock for the checks below is
            // taken only after the wait.
            std::lock_guard<std::mutex> seen(storage_.mutex);
            return !storage_.aborts.empty();
        }, 5));
        std::lock_guard<std::mutex> lock(storage_.mutex);
        EXPECT_EQ(storage_.partOrder, c.sentParts);
        EXPECT_FALSE(storage_.completeBody.has_value()) << "an upload with a refused part was completed";
        EXPECT_EQ(storage_.aborts, (std::vector<std::string>{"/kvr2/replay/refused.zip u-1"}));
        EXPECT_TRUE(storage_.badSignatures.empty());
    }
}

// Ends that come before or after the parts: a refused initiate sends no part, a missing file sends
// no request to start an upload, and a refused complete fails although its part went through.
TEST_F(KS3UploadTest, EarlyEnds) {
    struct Case {
        const char* name;
        bool refuseInitiate;
        bool fileExists;
        int completeStatus;
        const char* info;
        bool partsSent;
        int initiates;  // a missing file is found before anything is started
    };
    const std::vector<Case> cases = {
        {"initiate refused", true, true, 200, "初始化上传失败", false, 1},
        {"missing file", false, false, 200, "文件不存在", false, 0},
        {"complete refused", false, true, 400, "文件分块上传失败", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> lock(storage_.mutex);
            storage_.refuseInitiate = c.refuseInitiate;
            storage_.completeStatus = c.completeStatus;
            storage_.partOrder.clear();
            storage_.initiates = 0;
        }
        std::string path = c.fileExists ? writeFile("small.zip", "0123456789") : "no/such/file.zip";
        auto out = run(path, "replay/early.zip");
        ASSERT_EQ(out.calls, 1);
        EXPECT_FALSE(out.success);
        EXPECT_EQ(out.address, std::nullopt);
        EXPECT_EQ(out.info, c.info);
        std::lock_guard<std::mutex> lock(storage_.mutex);
        // The ten-byte file makes a single part, so one look at whether partOrder is empty tells
        // if the upload got past initiate.
        EXPECT_EQ(storage_.partOrder.empty(), !c.partsSent);
        EXPECT_EQ(storage_.initiates, c.initiates);
    }
    // An empty file is no file.
    {
        std::lock_guard<std::mutex> lock(storage_.mutex);
        storage_.refuseInitiate = false;
        storage_.partOrder.clear();
        storage_.initiates = 0;
    }
    auto out = run(writeFile("empty.zip", ""), "replay/empty.zip");
    EXPECT_EQ(out.info, "文件不存在");
    std::lock_guard<std::mutex> lock(storage_.mutex);
    EXPECT_TRUE(storage_.partOrder.empty());
    EXPECT_EQ(storage_.initiates, 0);
}

TEST_F(KS3UploadTest, AddressesCarryTheEncodedKey) {
    // Nothing is sent here. The space, the # and the three UTF-8 bytes of the last name are
    // percent-encoded, while the slashes between the folders stay as they are.
    auto upload = KS3Upload::initWithPathAndKeyAndProgressAndComplete("f.zip", "replay/a b#1/课.zip", nullptr, nullptr);
    EXPECT_EQ(upload->fileUrl(), storage_.endpoint() + "/kvr2/replay/a%20b%231/%E8%AF%BE.zip");

    auto record = std::make_shared<kvr::KS3MultipartUpload>();
    record->bucket = "kvr2";
    record->key = "replay/a b.zip";
    record->uploadId = "u/1+2";
    auto abort = kvr::KS3Client::abortRequest(record);
    EXPECT_EQ(abort.method, "DELETE");
    EXPECT_EQ(abort.url, storage_.endpoint() + "/kvr2/replay/a%20b.zip?uploadId=u%2F1%2B2");
    // The signed resource keeps the encoded path but carries the upload id raw, u/1+2, where the
    // URL has u%2F1%2B2. checkSignature() relies on the same form when it puts the id parameter
    // into the text.
    EXPECT_EQ(abort.canonicalizedResource, "/kvr2/replay/a%20b.zip?uploadId=u/1+2");
}

TEST_F(KS3UploadTest, PauseAbandonsWithoutACallback) {
    std::string path = writeFile("paused.zip", patterned(kPart + 10));
    int calls = 0;
    bool paused = false;
    std::shared_ptr<KS3Upload> uploader;
    // The progress callback reads uploader by reference, since the pointer is assigned only when
    // this call returns. A copy would be null, and a captured owner would keep the uploader alive
    // through its own callback.
    uploader = KS3Upload::initWithPathAndKeyAndProgressAndComplete(
        path, "replay/paused.zip",
        [&](std::int64_t, std::int64_t, double) {
            if (!paused) uploader->pause();
            paused = true;
        },
        [&](bool, const std::optional<std::string>&, const std::string&) { ++calls; });
    uploader->upload();
    ASSERT_TRUE(pf::testing::runUntil([&] { return paused; }));
    pf::testing::runUntil([] { return false; }, 0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(uploader->multipartUpload()->isPaused);
    std::lock_guard<std::mutex> lock(storage_.mutex);
    EXPECT_EQ(storage_.lists, 0);
    EXPECT_FALSE(storage_.completeBody.has_value());
    // Paused at the first progress report, when part 1 may already be on its way, so one part may
    // arrive but the second must not.
    EXPECT_LE(storage_.partOrder.size(), 1u);
}

TEST_F(KS3UploadTest, ReportsOnTheCallersQueue) {
    std::string path = writeFile("one.zip", "x");
    auto queue = pf::DispatchQueue::serial("ks3.upload.test");
    std::atomic<bool> done{false}, onQueue{false}, success{false};
    std::shared_ptr<KS3Upload> uploader;
    queue->async([&] {
        uploader = KS3Upload::initWithPathAndKeyAndProgressAndComplete(
            path, "replay/one.zip", nullptr, [&](bool ok, const std::optional<std::string>&, const std::string&) {
                onQueue = queue->isCurrent();
                success = ok;
                // Set last, so that onQueue and success already hold their values when the main
                // thread sees done.
                done = true;
            });
        uploader->upload();
    });
    ASSERT_TRUE(pf::testing::runUntil([&] { return done.load(); }));
    EXPECT_TRUE(onQueue);
    EXPECT_TRUE(success);
    // Lets go of the uploader on the queue it was made on. As the queue is serial, sync also waits
    // for the callback block to finish before the locals it refers to disappear.
    queue->sync([&] { uploader.reset(); });
}

}  // namespace

TEST_F(KS3UploadTest, ALossyLineIsRiddenOutAndOnlyALineThatStaysDownFails) {
    std::string path = writeFile("lossy.zip", patterned(2 * kPart + 5));
    // Connections dropped as their requests go out, and a service answering 503 now and
    // then, through a line of its own in front of the storage.
    pf::testing::LineProxy line(storage_.port());
    // Cuts connections 1, 4, 7 and so on, and lets the two after each through, so a try that
    // follows a cut can succeed.
    line.setCut([](int connection) { return connection % 3 == 1; });
    // Replaces the address start() set, so this must come before the upload is made.
    pf::Config::shared().setString("cloudStorage.endpoint", line.baseUrl());
    {
        std::lock_guard<std::mutex> lock(storage_.mutex);
        storage_.unavailable = {{"initiate", 2}, {"part", 2}, {"list", 1}, {"complete", 2}};
    }
    auto out = run(path, "replay/lossy.zip", 60);
    EXPECT_EQ(out.calls, 1);
    EXPECT_TRUE(out.success) << out.info;
    EXPECT_GT(line.cuts(), 0);
    {
        std::lock_guard<std::mutex> lock(storage_.mutex);
        EXPECT_EQ(storage_.parts.size(), 3u);
        EXPECT_TRUE(storage_.completeBody.has_value());
        EXPECT_TRUE(storage_.badSignatures.empty());
        storage_.unavailable.clear();
    }

    // Down for good: the upload fails, once, after its tries.
    line.setCut([](int) { return true; });
    // Connections let through earlier are dropped too, so the next upload cannot go out over one
    // of them. The count is read afterwards, so it covers only the tries of that upload.
    line.cutOpenConnections();
    const int cutsBefore = line.cuts();
    out = run(path, "replay/down.zip", 60);
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.success);
    EXPECT_EQ(out.info, "初始化上传失败");
    // Each try costs one cut connection: the first one plus kRetries more.
    EXPECT_EQ(line.cuts() - cutsBefore, 1 + KS3Upload::kRetries);

    // A refusal is not a passing fault: no second try.
    line.setCut(nullptr);
    {
        std::lock_guard<std::mutex> lock(storage_.mutex);
        storage_.refuseInitiate = true;
        storage_.initiates = 0;
    }
    out = run(path, "replay/refused-init.zip");
    EXPECT_FALSE(out.success);
    std::lock_guard<std::mutex> lock(storage_.mutex);
    EXPECT_EQ(storage_.initiates, 1);
}

TEST_F(KS3UploadTest, TheUploadsRequestsShareOneKeptConnection) {
    // Initiate, two parts, list and complete: on a long line each new connection costs a
    // round trip or two more, so they all go over the one the first opened.
    std::string path = writeFile("kept.zip", patterned(kPart + 3));
    // The server's count runs over its whole life, so only the difference belongs to this upload.
    const std::size_t before = storage_.connections();
    auto out = run(path, "replay/kept.zip");
    ASSERT_TRUE(out.success) << out.info;
    EXPECT_EQ(storage_.connections() - before, 1u);
}

TEST_F(KS3UploadTest, AServiceThatStaysUnavailableEndsTheUploadAfterItsTries) {
    // A 503 storm at each step: that step is tried 1 + kRetries times, then the upload fails
    // with one callback; a refused part (4xx) is not tried again.
    std::string path = writeFile("storm.zip", patterned(kPart + 5));
    for (const char* kind : {"initiate", "part", "list", "complete"}) {
        SCOPED_TRACE(kind);
        {
            std::lock_guard<std::mutex> lock(storage_.mutex);
            // 1000 is far more than the tries a step gets, so the 503s do not run out, and what is
            // missing from 1000 afterwards is the number of tries.
            storage_.unavailable = {{kind, 1000}};
        }
        auto out = run(path, std::string("replay/storm-") + kind + ".zip", 30);
        EXPECT_EQ(out.calls, 1);
        std::lock_guard<std::mutex> lock(storage_.mutex);
        // The list's answer is only logged: the complete after it settles the upload.
        if (std::string(kind) != "list") EXPECT_FALSE(out.success);
        // For "part" this also shows that part 2 was not asked for once part 1 had used up its
        // tries, since both would draw on the same count.
        EXPECT_EQ(storage_.unavailable[kind], 1000 - (1 + KS3Upload::kRetries));
        storage_.unavailable.clear();
    }
    {
        std::lock_guard<std::mutex> lock(storage_.mutex);
        storage_.refusePart = 1;
        storage_.refusal = FakeStorage::Refusal::Status;
        storage_.partOrder.clear();
    }
    auto out = run(path, "replay/refused-part.zip");
    EXPECT_FALSE(out.success);
    std::lock_guard<std::mutex> lock(storage_.mutex);
    // One entry means that part 1 was sent once and that part 2 did not follow it.
    EXPECT_EQ(storage_.partOrder.size(), 1u);
}

TEST_F(KS3UploadTest, APauseDuringARetryPauseEndsItWithoutACallback) {
    // Paused while waiting to ask the service again: the wait ends there, no failure is
    // reported for a pause, nothing more is sent, and the upload goes on once resumed.
    KS3Upload::setFirstRetryPause(0.2);
    std::string path = writeFile("paused-retry.zip", patterned(kPart + 5));
    for (const char* kind : {"initiate", "list", "complete"}) {
        SCOPED_TRACE(kind);
        {
            std::lock_guard<std::mutex> lock(storage_.mutex);
            storage_.unavailable = {{kind, 1000}};
            storage_.completeBody.reset();
        }
        int calls = 0;
        bool success = false;
        auto uploader = KS3Upload::initWithPathAndKeyAndProgressAndComplete(
            path, std::string("replay/paused-") + kind + ".zip", nullptr,
            [&](bool ok, const std::optional<std::string>&, const std::string&) {
                ++calls;
                success = ok;
            });
        std::atomic<bool> paused{false};
        // A separate thread watches for the first 503, seen as the count dropping from 1000 to
        // 999, and pauses the upload while the main thread runs the loop. It starts before
        // upload(), when uploader is already set.
        std::thread pauser([&] {
            for (;;) {
                {
                    std::lock_guard<std::mutex> lock(storage_.mutex);
                    if (storage_.unavailable[kind] < 1000) break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            uploader->pause();
            paused = true;
        });
        uploader->upload();
        EXPECT_TRUE(pf::testing::runUntil([&] { return paused.load(); }));
        pauser.join();
        // Longer than the 0.2 second retry pause, so a second try that was still due would come
        // within this time and bring the count to 998.
        pf::testing::runUntil([] { return false; }, 0.5);  // nothing may follow
        EXPECT_EQ(calls, 0) << "a pause was reported as the upload's end";
        {
            std::lock_guard<std::mutex> lock(storage_.mutex);
            EXPECT_EQ(storage_.unavailable[kind], 999) << "asked again after the pause";
            // An unanswered list does not stop an upload that is running, so here it is the pause
            // that must hold back the complete request.
            if (std::string(kind) == "list") EXPECT_FALSE(storage_.completeBody.has_value());
            storage_.unavailable.clear();
        }
        // The 503s are cleared by now. proceed() comes before upload() to lift the pause, and the
        // same callback must then fire exactly once, with success.
        uploader->proceed();
        uploader->upload();
        ASSERT_TRUE(pf::testing::runUntil([&] { return calls > 0; }, 20));
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(success);
    }
}
