/*
 * Pins how storage requests are signed, against signatures worked out with another tool, at two
 * levels: the string helpers fed literal fields, and whole requests that KS3Client builds from
 * configuration. Both levels share the same keys, date and expected signatures, so a mismatch at
 * the second level alone points at how a request is built and not at the hashing. The remaining
 * tests cover the date text, the reading of the service's XML answers and the clock that dates a
 * request. Configuration and server time are shared by the whole process, so the tests that depend
 * on them set them first.
 */
#include <gtest/gtest.h>

#include "Base/CloudStorage/KS3Client.h"
#include "Base/CloudStorage/KS3Util.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Testing/Testing.h"

using kvr::KS3Client;
using kvr::KS3Util;

namespace {

// Expected values below were computed apart from this code, with the openssl tool.
const char* kUtilAccess = "AKLTkvrTestAccess001";
const char* kUtilSecret = "0123456789abcdefghijABCDEFGHIJ0123456789";
const char* kDate = "Sat, 5 Dec 2026 10:00:00 GMT";
// Names the same second as kDate. The date is part of the signed string, so changing either one
// means changing both, along with the expected signatures.
const double kEpoch = 1796464800;  // 2026-12-05 10:00:00 UTC

// hexEncodeText takes the key first and the text second, and returns the raw digest in Base64, not
// in hex digits.
TEST(KS3Util, HmacSha1IsBase64) {
    // RFC 2202, test case 2.
    EXPECT_EQ(KS3Util::hexEncodeText("Jefe", "what do ya want for nothing?"), "7/zfauXrL6LSdBbV8YTfnCWafHk=");
    EXPECT_EQ(KS3Util::contentMd5("hello"), "XUFAKrxLKna5cZ2REBfFkg==");
}

TEST(KS3Util, AuthorizationOfEachRequestKind) {
    struct Case {
        const char *verb, *md5, *type, *header, *resource, *signature;
    };
    // The header field brings its own newline because it is joined straight to the resource. With
    // no such header, as in the PUT, the resource directly follows the date line.
    const Case cases[] = {
        {"POST", "", "", "x-kss-acl:public-read\n", "/kvr2/replay/a%20b.zip?uploads", "4E52ysgfvXytYzhSSmBQy1ZiSck="},
        {"PUT", "XUFAKrxLKna5cZ2REBfFkg==", "binary/octet-stream", "", "/kvr2/replay/a%20b.zip?partNumber=2&uploadId=u-1",
         "GJ3AdZd7QWBtrQ1jDBNL2fJ/QCI="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb);
        auto auth = KS3Util::
            KSYAuthorizationWithAccessKeySecretKeyHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
                kUtilAccess, kUtilSecret, c.verb, c.md5, c.type, kDate, c.header, c.resource);
        EXPECT_EQ(auth, std::string("KSS ") + kUtilAccess + ":" + c.signature);
        auto signature = KS3Util::KSYSignatureWithHTTPVerbHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
            kUtilSecret, c.verb, c.md5, c.type, kDate, c.header, c.resource);
        // A SHA-1 digest has 20 bytes: six groups of three and two left over, which Base64 turns
        // into 7 * 4 = 28 characters ending in one '='.
        EXPECT_EQ(signature.size(), 28u);
        EXPECT_EQ(signature.back(), '=');
    }
}

TEST(KS3Util, RequestsAreSignedWithTheConfiguredKeys) {
    // A frozen clock makes the date, and with it the signature, the same on each run.
    pf::testing::VirtualClockScope clock(kEpoch);
    auto& config = pf::Config::shared();
    // The endpoint ends in a slash, yet the expected URL has only one before the bucket, so
    // joining must not double it.
    config.setString("cloudStorage.endpoint", "http://storage.test/");
    config.setString("cloudStorage.accessKey", kUtilAccess);
    config.setString("cloudStorage.secretKey", kUtilSecret);

    auto initiate = KS3Client::initiateRequest("replay/a b.zip", "kvr2", "public-read");
    EXPECT_EQ(initiate.url, "http://storage.test/kvr2/replay/a%20b.zip?uploads");
    EXPECT_EQ(initiate.date, kDate);
    // An empty digest and content type still take up their lines, hence three newlines in a row
    // after POST.
    EXPECT_EQ(KS3Util::stringToSign(initiate.method, initiate.contentMd5, initiate.contentType, initiate.date,
                                    initiate.canonicalizedKssHeader, initiate.canonicalizedResource),
              std::string("POST\n\n\n") + kDate + "\nx-kss-acl:public-read\n/kvr2/replay/a%20b.zip?uploads");
    EXPECT_EQ(KS3Util::getAuthorization(initiate), std::string("KSS ") + kUtilAccess + ":4E52ysgfvXytYzhSSmBQy1ZiSck=");

    auto upload = std::make_shared<kvr::KS3MultipartUpload>();
    upload->bucket = "kvr2";
    upload->key = "replay/a b.zip";
    upload->uploadId = "u-1";
    auto part = KS3Client::uploadPartRequest(upload, 2, "hello");
    // The digest has to be filled in before signing, since the expected signature covers it. That
    // signature is the one from the PUT case above, so the request must also carry the content
    // type used there.
    part.contentMd5 = KS3Util::contentMd5(part.body);
    EXPECT_EQ(part.url, "http://storage.test/kvr2/replay/a%20b.zip?partNumber=2&uploadId=u-1");
    EXPECT_EQ(KS3Util::getAuthorization(part), std::string("KSS ") + kUtilAccess + ":GJ3AdZd7QWBtrQ1jDBNL2fJ/QCI=");

    auto complete = KS3Client::completeRequest(upload);
    EXPECT_EQ(complete.contentType, "text/xml");
    EXPECT_EQ(complete.canonicalizedResource, "/kvr2/replay/a%20b.zip?uploadId=u-1");
    EXPECT_EQ(KS3Client::listPartsRequest(upload).method, "GET");
    config.setString("cloudStorage.secretKey", "");
}

TEST(KS3Client, HttpDateHasEnglishNamesAndNoLeadingZero) {
    struct Case {
        double epoch;
        const char* text;
    };
    // The last case is kEpoch plus ten days (864000 seconds) and 3661 seconds, which moves 5
    // December 10:00:00 to 15 December 11:01:01. It shows a two-digit day beside zero-padded
    // minutes and seconds.
    for (const auto& c : {Case{kEpoch, kDate}, Case{0, "Thu, 1 Jan 1970 00:00:00 GMT"},
                          Case{1797328800 + 3661, "Tue, 15 Dec 2026 11:01:01 GMT"}}) {
        EXPECT_EQ(KS3Client::httpDate(c.epoch), c.text);
    }
}

TEST(KS3Client, ReadsTheServiceAnswers) {
    pf::HttpResponse initiated;
    initiated.statusCode = 200;
    initiated.body = "<InitiateMultipartUploadResult><Bucket>kvr2</Bucket><Key>k</Key><UploadId>a&amp;b</UploadId>"
                     "</InitiateMultipartUploadResult>";
    auto record = KS3Client::multipartUploadFromResponse(initiated, "kvr2", "k");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->uploadId, "a&b");
    // The body is still the good one, so this refusal comes from the status alone. The case after
    // it has a good status but no upload id.
    initiated.statusCode = 403;
    EXPECT_FALSE(KS3Client::multipartUploadFromResponse(initiated, "kvr2", "k"));
    initiated.statusCode = 200;
    initiated.body = "<Error><Code>AccessDenied</Code></Error>";
    EXPECT_FALSE(KS3Client::multipartUploadFromResponse(initiated, "kvr2", "k"));

    // One tag has its quotes written as entities and the other has them plain. Both must come out
    // with the quotes kept as part of the tag.
    auto parts = KS3Client::partsFromListResponse(
        "<ListPartsResult><Part><PartNumber>1</PartNumber><ETag>&quot;e1&quot;</ETag></Part>"
        "<Part><PartNumber>2</PartNumber><ETag>\"e2\"</ETag></Part></ListPartsResult>");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].partNumber, 1);
    EXPECT_EQ(parts[0].etag, "\"e1\"");
    EXPECT_EQ(parts[1].etag, "\"e2\"");
}

}  // namespace

// Requests are signed by the server's clock as last told, moved on by elapsed time: a
// device clock an hour off, then set by a day, still signs the server's time.
TEST(KS3Client, SignsWithTheServersClockWhateverTheDevicesSays) {
    pf::testing::VirtualClockScope clock(kEpoch);
    // An earlier test may have left a server time behind. After the reset, signing falls back on
    // the device clock.
    KS3Client::resetServerTime();
    EXPECT_EQ(KS3Client::initiateRequest("k", "kvr2", "").date, KS3Client::httpDate(kEpoch));
    // The server is told to be at 09:00:00 while the device says 10:00:00. Ten seconds later the
    // signing time is 09:00:10, and the jump of the wall clock by a day must not count as elapsed
    // time.
    KS3Client::setServerTime(kEpoch - 3600);
    pf::Clock::advance(10);
    pf::Clock::setVirtualNow(pf::Clock::now() + 86400);
    EXPECT_EQ(KS3Client::initiateRequest("k", "kvr2", "").date, KS3Client::httpDate(kEpoch - 3600 + 10));
    // The device clock is now a day behind instead of a day ahead, and the signing time must not
    // have moved.
    pf::Clock::setVirtualNow(pf::Clock::now() - 2 * 86400);
    EXPECT_EQ(KS3Client::signingTime(), kEpoch - 3600 + 10);
    KS3Client::resetServerTime();
}
