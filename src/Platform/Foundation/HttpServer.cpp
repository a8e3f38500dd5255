#include "Platform/Foundation/HttpServer.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

// Debian's cpp-httplib is a compiled library built with TLS support, and the header
// must see the same setting. The server is built in where the build links that library:
// it then defines KVR_WITH_HTTPLIB, or passes on the library's own CPPHTTPLIB_* flags.
#if defined(KVR_WITH_HTTPLIB) || defined(CPPHTTPLIB_OPENSSL_SUPPORT)
#define KVR_HTTP_SERVER_BUILT_IN 1
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>
#endif

namespace pf {

bool HttpServerRequest::hasParam(const std::string& name) const {
    for (const auto& [k, v] : query)
        if (k == name) return true;
    return false;
}

std::string HttpServerRequest::param(const std::string& name) const {
    for (const auto& [k, v] : query)
        if (k == name) return v;
    return {};
}

const HttpServerFile* HttpServerRequest::file(const std::string& name) const {
    for (const auto& f : files)
        if (f.name == name) return &f;
    return nullptr;
}

#ifdef KVR_HTTP_SERVER_BUILT_IN

struct HttpServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::mutex mutex;
};

namespace {

httplib::Server::Handler wrap(HttpServer::Handler handler) {
    return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        HttpServerRequest r;
        r.method = req.method;
        r.path = req.path;
        for (const auto& [k, v] : req.params) r.query.emplace_back(k, v);
        for (const auto& [k, v] : req.headers) r.headers.add(k, v);
        r.body = req.body;
        for (const auto& [k, f] : req.files) r.files.push_back({f.name, f.filename, f.content_type, f.content});
        r.remoteAddress = req.remote_addr;

        HttpServerResponse out;
        handler(r, out);
        if (out.status > 0) res.status = out.status;
        for (const auto& [k, v] : out.headers.fields()) {
            if (HttpHeaders::equalsIgnoringCase(k, "Content-Type")) continue;
            res.headers.emplace(k, v);
        }
        std::string type = out.headers.has("Content-Type") ? out.headers.get("Content-Type") : out.contentType;
        res.set_content(out.body, type);
    };
}

bool readable(const std::string& path) {
    std::ifstream in(path);
    return in.good();
}

}  // namespace

bool HttpServer::isAvailable() { return true; }

// One request a connection: stop() would otherwise wait out every idle keep-alive
// connection. A given port is never shared with another listener.
static void configure(httplib::Server& server) {
    server.set_keep_alive_max_count(1);
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof(yes));
    });
}

std::shared_ptr<HttpServer> HttpServer::create() {
    auto impl = std::make_unique<Impl>();
    impl->server = std::make_unique<httplib::Server>();
    configure(*impl->server);
    return std::shared_ptr<HttpServer>(new HttpServer(std::move(impl), false));
}

std::shared_ptr<HttpServer> HttpServer::createTls(const std::string& certFile, const std::string& keyFile) {
    if (!readable(certFile) || !readable(keyFile)) return nullptr;
    auto server = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    if (!server->is_valid()) return nullptr;
    auto impl = std::make_unique<Impl>();
    configure(*server);
    impl->server = std::move(server);
    return std::shared_ptr<HttpServer>(new HttpServer(std::move(impl), true));
}

HttpServer::HttpServer(std::unique_ptr<Impl> impl, bool tls) : impl_(std::move(impl)), tls_(tls) {}

HttpServer::~HttpServer() { stop(); }

void HttpServer::get(const std::string& pattern, Handler handler) { impl_->server->Get(pattern, wrap(std::move(handler))); }
void HttpServer::post(const std::string& pattern, Handler handler) { impl_->server->Post(pattern, wrap(std::move(handler))); }
void HttpServer::put(const std::string& pattern, Handler handler) { impl_->server->Put(pattern, wrap(std::move(handler))); }

bool HttpServer::start(int port, const std::string& host, std::string* error) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->thread.joinable()) {
        if (error) *error = "already started";
        return false;
    }
    auto& server = *impl_->server;
    int bound = -1;
    if (port == 0) {
        bound = server.bind_to_any_port(host);
    } else if (server.bind_to_port(host, port)) {
        bound = port;
    }
    if (bound <= 0) {
        if (error) *error = "cannot listen on " + host + ":" + std::to_string(port);
        return false;
    }
    port_ = bound;
    host_ = host;
    impl_->thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() only reaches a server whose loop has begun; wait for it.
    for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void HttpServer::stop() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->thread.joinable()) return;
    impl_->server->stop();
    impl_->thread.join();
}

bool HttpServer::isRunning() const { return impl_->server->is_running(); }

#else  // no server library in this build

struct HttpServer::Impl {};

bool HttpServer::isAvailable() { return false; }

std::shared_ptr<HttpServer> HttpServer::create() {
    return std::shared_ptr<HttpServer>(new HttpServer(std::make_unique<Impl>(), false));
}

std::shared_ptr<HttpServer> HttpServer::createTls(const std::string&, const std::string&) { return nullptr; }

HttpServer::HttpServer(std::unique_ptr<Impl> impl, bool tls) : impl_(std::move(impl)), tls_(tls) {}
HttpServer::~HttpServer() = default;
void HttpServer::get(const std::string&, Handler) {}
void HttpServer::post(const std::string&, Handler) {}
void HttpServer::put(const std::string&, Handler) {}

bool HttpServer::start(int, const std::string&, std::string* error) {
    if (error) *error = "this build has no HTTP server library";
    return false;
}

void HttpServer::stop() {}
bool HttpServer::isRunning() const { return false; }

#endif

std::string HttpServer::baseUrl() const {
    return std::string(tls_ ? "https://" : "http://") + (host_.empty() ? "127.0.0.1" : host_) + ":" + std::to_string(port_);
}

}  // namespace pf
