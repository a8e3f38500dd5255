// The sandbox's cloud storage: signed multipart uploads into bucket "kvr2", and plain
// whole or ranged reads of what was stored.

#include <atomic>
#include <thread>

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Text.h"
#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

// The access key is sent openly in the Authorization header and names the signer. The secret below
// serves only as the key of the signature. Both go into the server's settings in SetUp, so the two
// sides agree.
constexpr const char* kAccess = "AKLTstorageFixture1";
constexpr const char* kStorageSecret = "storage-fixture-secret-0123456789abcdef";

// Runs a server of its own, because the storage keys must be in the settings before it is created.
// Helpers build on one another: initiate and part both sign through send.
class ObjectStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvr::sandbox::SandboxOptions options;
        // A fresh folder for each test, on which the check for no stored objects at all depends.
        options.dataDirectory = pf::testing::freshDirectory("sandbox-storage");
        auto config = json::parse(fixtureConfig());
        config["cloudStorage"] = {{"accessKey", kAccess}, {"secretKey", kStorageSecret}};
        options.configText = config.dump();
        server_ = kvr::sandbox::SandboxServer::create(options);
        std::string error;
        // Port 0 lets the system pick a free port, so addresses are built from baseUrl() after the
        // start and not written down beforehand.
        ASSERT_TRUE(server_->start(0, &error)) << error;
    }
    void TearDown() override { server_->stop(); }

    // The key as it goes into an address: each segment percent-encoded, "/" kept.
    static std::string encodedKey(const std::string& key) {
        std::string out;
        // Has no condition of its own: it ends at the return, after the segment with no slash
        // behind it. "a/b" gives two segments; a key ending in a slash gives an empty last one, so
        // the slash is kept.
        for (std::size_t start = 0;;) {
            const std::size_t slash = key.find('/', start);
            // Without a further slash the length is npos, which takes the rest of the key.
            out += pf::Text::percentEncode(std::string_view(key).substr(start, slash == std::string::npos ? slash : slash - start));
            if (slash == std::string::npos) return out;
            out += '/';
            start = slash + 1;
        }
    }

    // A request signed as the storage client signs it: over the key as sent (encoded), or,
    // with `signDecoded`, over the key itself.
    pf::HttpResponse send(const std::string& method, const std::string& key, const std::string& query,
                          const std::string& resourceQuery, std::string body = "", const std::string& secret = kStorageSecret,
                          const std::string& md5Header = "", double dateSkew = 0, bool signDecoded = false) {
        pf::HttpRequest r;
        r.method = method;
        const std::string sentPath = "/kvr2/" + encodedKey(key);
        // The address is encoded in both cases. signDecoded changes only the path that goes into
        // the signature, so the two can be made to disagree.
        const std::string path = signDecoded ? "/kvr2/" + key : sentPath;
        // The query of the address and the one signed are separate arguments, and callers here
        // pass the same text for both.
        r.url = server_->baseUrl() + sentPath + query;
        r.body = std::move(body);
        // One string serves the header and the signature, since a second reading of the clock
        // could differ. UTC and the fixed locale keep English day and month names on machines set
        // to another language. dateSkew is in seconds.
        const std::string date = pf::DateFormatter::format(pf::Date::now().dateByAddingTimeInterval(dateSkew),
                                                           "EEE, d MMM yyyy HH:mm:ss 'GMT'", "UTC", "en_US_POSIX");
        const std::string type = method == "PUT" ? "binary/octet-stream" : "";
        // Only the request that opens an upload asks for public reading, and its ACL header is
        // then part of what is signed.
        const std::string acl = resourceQuery == "?uploads" ? "public-read" : "";
        r.headers.set("Date", date);
        if (!type.empty()) r.headers.set("Content-Type", type);
        if (!acl.empty()) r.headers.set("x-kss-acl", acl);
        if (!md5Header.empty()) r.headers.set("Content-MD5", md5Header);
        // Digest, type and date keep their line even when empty, while the ACL line is left out
        // altogether. A plain GET thus signs "GET", two empty lines, the date, then path and
        // query.
        const std::string toSign = method + "\n" + md5Header + "\n" + type + "\n" + date + "\n" +
                                   (acl.empty() ? "" : "x-kss-acl:" + acl + "\n") + path + resourceQuery;
        r.headers.set("Authorization", std::string("KSS ") + kAccess + ":" +
                                           pf::Base64::encode(pf::Crypto::hmacSha1(secret, toSign)));
        return pf::HttpClient::create()->sendSync(r);
    }
    // The text between the first opening and first closing tag, or an empty string when either is
    // missing. The 2 stands for the angle brackets: with the tag Code at 0 and its closing tag at
    // 7, the value starts at 6 and has 7 - 0 - 4 - 2 = 1 character.
    static std::string between(const std::string& xml, const std::string& tag) {
        auto a = xml.find("<" + tag + ">");
        auto b = xml.find("</" + tag + ">");
        return a == std::string::npos || b == std::string::npos ? "" : xml.substr(a + tag.size() + 2, b - a - tag.size() - 2);
    }
    // Opens an upload and returns its id. A refusal leaves the id empty, which is why callers
    // assert on it before going on.
    std::string initiate(const std::string& key) {
        auto answer = send("POST", key, "?uploads", "?uploads");
        EXPECT_EQ(answer.statusCode, 200);
        return between(answer.body, "UploadId");
    }
    // Sends one part with the digest of its bytes, the 16 raw bytes of the MD5 in Base64. The same
    // query text is used for address and signature.
    pf::HttpResponse part(const std::string& key, const std::string& id, int n, const std::string& bytes) {
        const std::string q = "?partNumber=" + std::to_string(n) + "&uploadId=" + id;
        return send("PUT", key, q, q, bytes, kStorageSecret, pf::Base64::encode(pf::Crypto::md5(bytes)));
    }

    std::shared_ptr<kvr::sandbox::SandboxServer> server_;
};

TEST_F(ObjectStorageTest, AMultipartUploadIsStoredAndReadWholeOrByRange) {
    const std::string key = "PlaybackData/CR1004/doodle_body_0";
    const std::string id = initiate(key);
    ASSERT_FALSE(id.empty());
    // The first part is 6000 bytes long, so the ranged read below, from offset 6000, begins
    // exactly at the second.
    const std::string one(6000, 'a'), two = "tail-bytes";
    auto p1 = part(key, id, 1, one);
    auto p2 = part(key, id, 2, two);
    ASSERT_EQ(p1.statusCode, 200);
    ASSERT_EQ(p2.statusCode, 200);
    // Asked while the upload is still open: the parts received so far can be listed before they
    // are joined.
    auto listed = send("GET", key, "?uploadId=" + id, "?uploadId=" + id);
    EXPECT_NE(listed.body.find("<PartNumber>2</PartNumber>"), std::string::npos);
    // Completing names each part with the tag its upload was answered with, passed back unchanged.
    const std::string xml = "<CompleteMultipartUpload><Part><PartNumber>1</PartNumber><ETag>" + p1.header("ETag") +
                            "</ETag></Part><Part><PartNumber>2</PartNumber><ETag>" + p2.header("ETag") +
                            "</ETag></Part></CompleteMultipartUpload>";
    ASSERT_EQ(send("POST", key, "?uploadId=" + id, "?uploadId=" + id, xml).statusCode, 200);
    EXPECT_EQ(server_->storedObject(key), one + two);

    // Public reads: whole, HEAD for the length, and a range from an offset on.
    auto whole = pf::HttpClient::create()->sendSync(pf::HttpRequest::get(server_->baseUrl() + "/kvr2/" + key));
    EXPECT_EQ(whole.statusCode, 200);
    // Compared as a truth value, so a failure does not print two bodies of 6010 bytes.
    EXPECT_TRUE(whole.body == one + two);
    auto head = pf::HttpRequest::get(server_->baseUrl() + "/kvr2/" + key);
    head.method = "HEAD";
    EXPECT_EQ(pf::HttpClient::create()->sendSync(head).header("Content-Length"), std::to_string(one.size() + two.size()));
    auto ranged = pf::HttpRequest::get(server_->baseUrl() + "/kvr2/" + key);
    // No end is given, so the range runs to the end of the object and the answer is the 10 bytes
    // of the second part, with status 206 for partial content.
    ranged.setRange(6000);
    auto rest = pf::HttpClient::create()->sendSync(ranged);
    EXPECT_EQ(rest.statusCode, 206);
    EXPECT_EQ(rest.body, two);
    EXPECT_EQ(pf::HttpClient::create()->sendSync(pf::HttpRequest::get(server_->baseUrl() + "/kvr2/none")).statusCode, 404);
    auto missing = pf::HttpRequest::get(server_->baseUrl() + "/kvr2/none");
    missing.method = "HEAD";
    EXPECT_EQ(pf::HttpClient::create()->sendSync(missing).statusCode, 404);
}

// A key of Chinese characters and spaces goes out percent-encoded, and is signed so: the
// upload is taken whole, stored under the key itself and read back by its address; the same
// request signed over the decoded key is refused.
TEST_F(ObjectStorageTest, AKeyOfChineseAndSpacesIsSignedAsSent) {
    const std::string key = "PlaybackData/CR1004/课堂 录音 第1段.mp4";
    // If encoding left the key as it was, both ways of signing would be the same and the refusals
    // below would prove nothing.
    ASSERT_NE(encodedKey(key), key);
    EXPECT_EQ(send("POST", key, "?uploads", "?uploads", "", kStorageSecret, "", 0, true).statusCode, 403);
    const std::string id = initiate(key);
    ASSERT_FALSE(id.empty());
    const std::string bytes(5000, 'v');
    // The upload is open and the digest fits the bytes; the path signed in decoded form is all
    // that is wrong. The same part signed as sent is accepted next.
    EXPECT_EQ(send("PUT", key, "?partNumber=1&uploadId=" + id, "?partNumber=1&uploadId=" + id, bytes, kStorageSecret,
                   pf::Base64::encode(pf::Crypto::md5(bytes)), 0, true)
                  .statusCode,
              403);
    auto p1 = part(key, id, 1, bytes);
    ASSERT_EQ(p1.statusCode, 200) << p1.body;
    const std::string xml = "<CompleteMultipartUpload><Part><PartNumber>1</PartNumber><ETag>" + p1.header("ETag") +
                            "</ETag></Part></CompleteMultipartUpload>";
    auto done = send("POST", key, "?uploadId=" + id, "?uploadId=" + id, xml);
    ASSERT_EQ(done.statusCode, 200) << done.body;
    EXPECT_EQ(server_->storedObject(key), bytes);
    // The address needs the encoded key, while storedObject above is asked with the key itself.
    auto read = pf::HttpClient::create()->sendSync(pf::HttpRequest::get(server_->baseUrl() + "/kvr2/" + encodedKey(key)));
    EXPECT_EQ(read.statusCode, 200);
    EXPECT_TRUE(read.body == bytes);
}

TEST_F(ObjectStorageTest, AHeadTellsTheStoredLengthWhileTheObjectIsReplaced) {
    auto head = [&](const std::string& key) {
        auto r = pf::HttpRequest::get(server_->baseUrl() + "/kvr2/" + key);
        r.method = "HEAD";
        return pf::HttpClient::create()->sendSync(r);
    };
    // Stored directly through the server, with no upload. An empty object exists and has length 0,
    // which is different from a missing one with its 404.
    ASSERT_TRUE(server_->storeObject("empty.mp4", ""));
    auto empty = head("empty.mp4");
    EXPECT_EQ(empty.statusCode, 200);
    EXPECT_EQ(empty.header("Content-Length"), "0");
    EXPECT_TRUE(empty.body.empty());

    // Replaced over and over while it is asked for: each answer is one whole version's length.
    const std::string small(10, 's'), large(300000, 'l');
    // Stored once before the writer starts, so the first question already finds an object.
    ASSERT_TRUE(server_->storeObject("turn.mp4", small));
    // Atomic because this thread sets it while the writer reads it.
    std::atomic<bool> stop{false};
    // Stores the large version on even rounds and the small one on odd rounds. It works on this
    // function's variables by reference, so it must be joined before they go.
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) server_->storeObject("turn.mp4", i % 2 ? small : large);
    });
    // Only EXPECT checks in this loop: an ASSERT would return with the writer still running, and
    // destroying a thread that is not joined ends the program.
    for (int i = 0; i < 40; ++i) {
        auto told = head("turn.mp4");
        EXPECT_EQ(told.statusCode, 200);
        const std::string length = told.header("Content-Length");
        EXPECT_TRUE(length == "10" || length == "300000") << length;
        EXPECT_TRUE(told.body.empty());
    }
    stop = true;
    writer.join();
}

TEST_F(ObjectStorageTest, UnsignedOrDamagedUploadsAreRefused) {
    const std::string key = "PlaybackData/CR1004/ver";
    // Correct in form and signed with a secret the server does not know.
    EXPECT_EQ(send("POST", key, "?uploads", "?uploads", "", "another-secret").statusCode, 403);
    const std::string id = initiate(key);
    // A part whose digest does not match its bytes, and one of a foreign upload.
    EXPECT_EQ(send("PUT", key, "?partNumber=1&uploadId=" + id, "?partNumber=1&uploadId=" + id, "abcd", kStorageSecret,
                   pf::Base64::encode(pf::Crypto::md5("abce")))
                  .statusCode,
              400);
    // Neither an upload id that was never given out nor a real one used with another key is found:
    // an upload belongs to the key it was opened for.
    EXPECT_EQ(part(key, "upload-999", 1, "abcd").statusCode, 404);
    EXPECT_EQ(part("PlaybackData/other", id, 1, "abcd").statusCode, 404);
    auto p1 = part(key, id, 1, "abcd");
    ASSERT_EQ(p1.statusCode, 200);
    // Completing with another part's tag, or with no part, stores nothing.
    const std::string wrong = "<CompleteMultipartUpload><Part><PartNumber>1</PartNumber><ETag>\"x\"</ETag></Part>"
                              "</CompleteMultipartUpload>";
    // A completion that fails does not end the upload, as the DELETE below still finds it and
    // answers 204.
    EXPECT_EQ(send("POST", key, "?uploadId=" + id, "?uploadId=" + id, wrong).statusCode, 400);
    EXPECT_EQ(send("POST", key, "?uploadId=" + id, "?uploadId=" + id, "<CompleteMultipartUpload/>").statusCode, 400);
    EXPECT_EQ(send("DELETE", key, "?uploadId=" + id, "?uploadId=" + id).statusCode, 204);
    // Once aborted, the id takes no more parts.
    EXPECT_EQ(part(key, id, 2, "efgh").statusCode, 404);
    // The accepted part alone does not make an object; that takes a completion that succeeds.
    EXPECT_TRUE(server_->storedObjectKeys().empty());
}

// As the storage service does, a request dated more than 15 minutes from its clock is
// refused however well it is signed; the service's clock is not moved by the machine's.
TEST_F(ObjectStorageTest, ARequestDatedFarFromTheServicesClockIsRefused) {
    // The limit is 900 seconds either way: 840 passes and 960 is refused, both early and late. A
    // whole day ahead is refused as well.
    const struct {
        double skew;
        int status;
    } cases[] = {{0, 200}, {14 * 60, 200}, {-14 * 60, 200}, {16 * 60, 403}, {-16 * 60, 403}, {86400, 403}};
    for (const auto& c : cases) {
        // The shifted date is itself signed, so the signature holds and the date is the one thing
        // to object to.
        auto answer = send("POST", "skew.bin", "?uploads", "?uploads", "", kStorageSecret, "", c.skew);
        EXPECT_EQ(answer.statusCode, c.status) << c.skew;
        // A bad signature is also answered with 403, so the code in the body is needed to tell the
        // two apart.
        if (c.status == 403) EXPECT_EQ(between(answer.body, "Code"), "RequestTimeTooSkewed") << c.skew;
    }
}

}  // namespace
}  // namespace sandboxtest
