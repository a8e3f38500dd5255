#pragma once
// A small client of the cloud object-storage service: builds the multipart-upload
// requests (path-style addresses under the "cloudStorage.endpoint" setting), fills
// their signing parts, and sends them through pf::HttpClient.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/HttpClient.h"

namespace pf {
class DispatchQueue;
}

namespace kvr {

// The service's record of one multipart upload.
struct KS3MultipartUpload {
    std::string bucket;
    std::string key;
    std::string uploadId;
    int uploadType = 0;  // 1: sent in parts
    std::atomic<bool> isPaused{false};
    std::atomic<bool> isCancelled{false};
};

struct KS3Part {
    std::int64_t partNumber = 0;
    std::string etag;
};

struct KS3Request {
    enum class Kind { Initiate, UploadPart, ListParts, Complete, Abort, WholeObject };
    Kind kind = Kind::WholeObject;
    std::string method;
    std::string url;
    // Signing parts.
    std::string contentMd5;
    std::string contentType;
    std::string date;
    std::string canonicalizedKssHeader;
    std::string canonicalizedResource;
    // Sent as the "Authorization" header.
    std::string authorization;
    pf::HttpHeaders kssHeaders;  // the "x-kss-" headers that canonicalizedKssHeader covers
    std::string body;
    std::int64_t partNumber = 0;
    std::vector<KS3Part> completeParts;  // Complete: the parts to join, in order
    std::shared_ptr<KS3MultipartUpload> multipartUpload;
};

// Reports of an asynchronous request; the defaults ignore them.
class KS3RequestDelegate {
public:
    virtual ~KS3RequestDelegate() = default;
    virtual void requestDidCompleteWithResponse(const KS3Request&, const pf::HttpResponse&) {}
    virtual void requestDidFailWithError(const KS3Request&, const pf::HttpResponse&) {}
    virtual void requestDidSendBodyDataTotalBytesWrittenTotalBytesExpectedToWrite(const KS3Request&, std::int64_t,
                                                                                   std::int64_t, std::int64_t) {}
};

class KS3Client {
public:
    // "cloudStorage.endpoint" without a trailing "/".
    static std::string endpoint();
    // An HTTP date in GMT with English names, day of month without a leading zero.
    static std::string httpDate(pf::TimeInterval epochSeconds);
    // The server's clock as last told ("system/time", seconds since 1970): from then on the
    // signing time is that moved on by elapsed time, so a device clock that is wrong, or is
    // set meanwhile, still signs within the storage service's few minutes.
    static void setServerTime(pf::TimeInterval serverEpochSeconds);
    // The time to sign a request with: the server's as above, else the device's.
    static pf::TimeInterval signingTime();
    // Forgets the server's clock (a sign-out of the process, a test).
    static void resetServerTime();
    // Percent-encodes an object key, keeping "/" and the unreserved characters.
    static std::string urlEncodeKey(const std::string& key);
    // The address of a stored object: endpoint, bucket and the encoded key.
    static std::string objectUrl(const std::string& bucket, const std::string& key);

    static KS3Request initiateRequest(const std::string& key, const std::string& bucket, const std::string& acl);
    static KS3Request uploadPartRequest(const std::shared_ptr<KS3MultipartUpload>& upload, std::int64_t partNumber,
                                        std::string data);
    static KS3Request listPartsRequest(const std::shared_ptr<KS3MultipartUpload>& upload);
    static KS3Request completeRequest(const std::shared_ptr<KS3MultipartUpload>& upload);
    // Drops an unfinished multipart upload and the parts it holds.
    static KS3Request abortRequest(const std::shared_ptr<KS3MultipartUpload>& upload);
    static void addPart(KS3Request& complete, std::int64_t partNumber, const std::string& etag);

    // Blocks the calling thread.
    static pf::HttpResponse sendSync(const KS3Request& request);
    // The HTTP request that carries a storage request (its headers, and the XML body of a
    // complete request).
    static pf::HttpRequest httpRequestOf(const KS3Request& request);
    // Reports to `delegate` on `queue`. The request is cancelled at its next progress
    // report once its upload record is paused or cancelled; no report follows then.
    static std::shared_ptr<pf::HttpTask> sendAsync(KS3Request request, std::weak_ptr<KS3RequestDelegate> delegate,
                                                   std::shared_ptr<pf::DispatchQueue> queue);

    // The record of an initiate answer (status 200 with an upload id), or nullptr.
    static std::shared_ptr<KS3MultipartUpload> multipartUploadFromResponse(const pf::HttpResponse& response,
                                                                         const std::string& bucket,
                                                                         const std::string& key);
    static std::vector<KS3Part> partsFromListResponse(const std::string& body);
};

}  // namespace kvr
