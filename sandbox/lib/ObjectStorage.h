#pragma once
// The sandbox's cloud object storage: bucket "kvr2" under "/kvr2/<key>", path-style.
// Multipart uploads (initiate, parts, list, complete, abort) must carry the storage
// signature made with the configured key pair; stored objects are public-read and are
// fetched whole or by Range with plain GET and HEAD requests.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pf {
class HttpServer;
struct HttpServerRequest;
struct HttpServerResponse;
}  // namespace pf

namespace kvr::sandbox {

class ObjectStorage {
public:
    static constexpr const char* kBucket = "kvr2";
    // At most this many bytes in one part, and this many unfinished uploads at once.
    static constexpr std::size_t kMaxPartBytes = 64u << 20;
    static constexpr std::size_t kMaxOpenUploads = 64;
    // A signed request whose Date lies further than this from the service's clock is refused.
    static constexpr double kMaxDateSkewSeconds = 15 * 60;

    // Objects live as files in `folder` (made afresh); an empty key pair refuses every upload.
    ObjectStorage(std::string folder, std::string accessKey, std::string secretKey);
    void routes(pf::HttpServer& http);

    // Stores an object as a completed upload would.
    bool put(const std::string& key, const std::string& bytes);
    std::vector<std::string> keys() const;
    std::optional<std::string> object(const std::string& key) const;
    // The stored object's length, without reading it.
    std::optional<std::uint64_t> objectLength(const std::string& key) const;
    // How many multipart uploads of the key were begun.
    std::size_t uploadsBegun(const std::string& key) const;

private:
    struct Upload {
        std::string key;
        std::map<long long, std::pair<std::string, std::string>> parts;  // number -> body, ETag
    };
    bool signedByClient(const pf::HttpServerRequest& req, const std::string& resourceQuery) const;
    // The error code a signed request is refused with, or none.
    const char* refusalOf(const pf::HttpServerRequest& req, const std::string& resourceQuery) const;
    double now() const;
    std::string filePathOf(const std::string& key) const;
    std::optional<std::string> storedPath(const std::string& key) const;
    void onPost(const pf::HttpServerRequest& req, pf::HttpServerResponse& res);
    void onPut(const pf::HttpServerRequest& req, pf::HttpServerResponse& res);
    void onGet(const pf::HttpServerRequest& req, pf::HttpServerResponse& res);
    void onDelete(const pf::HttpServerRequest& req, pf::HttpServerResponse& res);

    std::string folder_, accessKey_, secretKey_;
    mutable std::mutex mutex_;
    std::map<std::string, Upload> uploads_;  // by upload id
    std::map<std::string, std::string> stored_;  // key -> file path
    std::map<std::string, std::size_t> begun_;   // key -> uploads initiated
    unsigned long long nextUpload_ = 1;
    double startedWall_ = 0, startedMonotonic_ = 0;
};

}  // namespace kvr::sandbox
