#pragma once
// A small HTTP(S) server: the file-transfer page, the sandbox servers and tests.
// Handlers run on the server's own threads, several at once; they must not touch
// views or other main-thread state without going through the main queue.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/HttpHeaders.h"

namespace pf {

struct HttpServerFile {
    std::string name;  // the form field
    std::string fileName;
    std::string contentType;
    std::string content;
};

struct HttpServerRequest {
    std::string method;
    std::string path;  // without the query, percent-decoded
    std::string rawPath;  // the path as sent, still percent-encoded, without the query
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
    HttpHeaders headers;
    std::string body;
    std::vector<HttpServerFile> files;  // the parts of a multipart/form-data body
    std::string remoteAddress;

    bool hasParam(const std::string& name) const;
    // The first query parameter of that name, or "".
    std::string param(const std::string& name) const;
    std::string header(const std::string& name) const { return headers.get(name); }
    // The first multipart part with that field name, or nullptr.
    const HttpServerFile* file(const std::string& name) const;
};

// A file opened once, whose descriptor is sent (closed with the last holder).
class HttpServerOpenFile {
public:
    // Opens `path` read-only, never through a link; nullptr when it cannot.
    static std::shared_ptr<HttpServerOpenFile> open(const std::string& path);
    // Takes an open descriptor over (closed with the last holder); nullptr for a negative one.
    static std::shared_ptr<HttpServerOpenFile> adopt(int fd);
    ~HttpServerOpenFile();
    HttpServerOpenFile(const HttpServerOpenFile&) = delete;
    HttpServerOpenFile& operator=(const HttpServerOpenFile&) = delete;
    int descriptor() const { return fd_; }

private:
    explicit HttpServerOpenFile(int fd) : fd_(fd) {}
    int fd_;
};

struct HttpServerResponse {
    // 0: 200, or 206 with the asked part of the body when the request has a Range.
    int status = 0;
    HttpHeaders headers;
    std::string body;
    std::string contentType = "text/plain";
    // For a HEAD, in place of the body: the length a GET would send, so that a route
    // need not make a body only for its length to be told. Ignored for other methods.
    std::optional<std::uint64_t> headLength;
    // A file sent from disk in place of `body`, read in pieces of at most kFilePieceBytes
    // as the connection takes them (a Range of it too), so that no size of file is held
    // in memory. A file that cannot be opened is answered 404.
    std::string bodyFilePath;
    static constexpr std::size_t kFilePieceBytes = 64 * 1024;
    // As bodyFilePath, from a file the handler has open: what it learnt of that file
    // (fstat: its size, its version) describes the bytes sent, even when the path names
    // another file by then. Wins over bodyFilePath.
    std::shared_ptr<HttpServerOpenFile> bodyFile;
    // The request's Range is not applied: the whole body goes with 200 (an If-Range that
    // names another version than the one served).
    bool ignoreRange = false;

    void setBody(std::string text, std::string type) {
        body = std::move(text);
        contentType = std::move(type);
    }
};

class HttpServer {
public:
    using Handler = std::function<void(const HttpServerRequest&, HttpServerResponse&)>;

    // False when this build has no server library linked (then start() always fails).
    static bool isAvailable();

    static std::shared_ptr<HttpServer> create();
    // An https server with a PEM certificate (chain) and private key; nullptr when
    // they cannot be loaded.
    static std::shared_ptr<HttpServer> createTls(const std::string& certFile, const std::string& keyFile);

    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Routes are added before start(). `pattern` is a regular expression that must
    // match the whole path (a plain path matches itself). HEAD is served by GET routes.
    void get(const std::string& pattern, Handler handler);
    void post(const std::string& pattern, Handler handler);
    void put(const std::string& pattern, Handler handler);
    void del(const std::string& pattern, Handler handler);

    // Listens on `host` (loopback by default) and `port` (0: a free one) on a thread of
    // its own. False, with a reason in `error`, when the address cannot be bound.
    bool start(int port = 0, const std::string& host = "127.0.0.1", std::string* error = nullptr);
    // Stops listening and waits for the listening thread. Safe to call twice.
    void stop();

    bool isRunning() const;
    // Connections accepted so far (0 for a TLS server, which does not count them). A
    // connection serves several requests in turn, and TCP_NODELAY is set on each.
    std::size_t connectionCount() const;
    int port() const { return port_; }
    bool isTls() const { return tls_; }
    // "http://127.0.0.1:PORT" (https for a TLS server), no trailing "/".
    std::string baseUrl() const;

    struct Impl;

private:
    // How long an idle connection is kept, as each answer says.
    long keepAliveSeconds() const;
    explicit HttpServer(std::unique_ptr<Impl> impl, bool tls);
    std::unique_ptr<Impl> impl_;
    bool tls_ = false;
    int port_ = 0;
    std::string host_;
};

}  // namespace pf
