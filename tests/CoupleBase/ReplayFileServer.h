#pragma once
// A loopback server of replay files for the download tests: "/r/<name>" serves the
// file's bytes (Range asked parts included). Behaviour by name: "cut..." sends only
// the first half of the body the first time; "bloated..." announces its length to
// HEAD but sends twice as much to GET; "nohead..." answers HEAD with 404; "gate..."
// holds its GETs until the gate opens; "missing..." answers 404; "whole..." answers every
// GET with the whole file and status 200, whatever its Range. Each version of a file is
// named by a strong tag of its bytes (`tagOf`), as file servers name theirs, except for
// "untagged..." files, whose answers name no version at all.

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/HttpServer.h"
#include "Testing/StoreFaults.h"

namespace kvr::testing {

class ReplayFileServer {
public:
    ReplayFileServer() {
        http_ = pf::HttpServer::create();
        http_->get("/r/([A-Za-z0-9_.]+)", [this](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
            serve(req, res);
        });
    }
    ~ReplayFileServer() {
        openGate();
        http_->stop();
    }
    bool start() { return http_->start(); }
    // Replay files are fetched from the service's hosts only: this server stands for them.
    static void admitAsMediaHost() {
        pf::Config::shared().mergeText(R"({"media": {"hosts": ["127.0.0.1"], "hostsOverHttp": true}})");
    }
    static void dismissAsMediaHost() {
        pf::Config::shared().mergeText(R"({"media": {"hosts": null, "hostsOverHttp": null}})");
    }
    std::string url(const std::string& name) const { return http_->baseUrl() + "/r/" + name; }

    void put(const std::string& name, std::string bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        files_[name] = std::move(bytes);
    }
    void openGate() {
        std::lock_guard<std::mutex> lock(mutex_);
        gateOpen_ = true;
        wake_.notify_all();
    }
    void closeGate() {
        std::lock_guard<std::mutex> lock(mutex_);
        gateOpen_ = false;
    }
    int getsOf(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return gets_[name];
    }
    int waitingAtGate() {
        std::lock_guard<std::mutex> lock(mutex_);
        return atGate_;
    }
    // The tag the server names the file's bytes by ("" for none).
    std::string tagOf(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = files_.find(name);
        return it == files_.end() ? std::string() : tagOfBytes(name, it->second);
    }
    std::vector<std::string> rangesOf(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return ranges_[name];
    }

private:
    void serve(const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
        const std::string name = req.path.substr(3);
        std::unique_lock<std::mutex> lock(mutex_);
        auto it = files_.find(name);
        const bool head = req.method == "HEAD";
        if (!head) {
            ++gets_[name];
            ranges_[name].push_back(req.header("Range"));
        }
        if (it == files_.end() || name.rfind("missing", 0) == 0) {
            res.status = 404;
            return;
        }
        if (head && name.rfind("nohead", 0) == 0) {
            res.status = 404;
            return;
        }
        std::string body = it->second;
        if (const std::string tag = tagOfBytes(name, body); !tag.empty()) {
            res.headers.set("ETag", tag);
            // Honoured as file servers do: another version comes whole.
            if (const std::string ifRange = req.header("If-Range"); !ifRange.empty() && ifRange != tag)
                res.ignoreRange = true;
        }
        if (!head) {
            const int turn = gets_[name];
            if (name.rfind("gate", 0) == 0) {
                ++atGate_;
                wake_.wait(lock, [&] { return gateOpen_; });
                --atGate_;
            }
            if (name.rfind("cut", 0) == 0 && turn == 1) {
                res.status = 200;
                res.setBody(body.substr(0, body.size() / 2), "application/octet-stream");
                return;
            }
            if (name.rfind("bloated", 0) == 0) body += body;
            if (name.rfind("whole", 0) == 0) {
                // A server that ignores ranges: no Range handling on the way out either.
                res.status = 200;
                res.headers.set("Content-Range", "");
                res.setBody(std::move(body), "application/octet-stream");
                return;
            }
        }
        res.setBody(std::move(body), "application/octet-stream");
    }

    static std::string tagOfBytes(const std::string& name, const std::string& bytes) {
        if (name.rfind("untagged", 0) == 0) return "";
        return "\"" + std::to_string(std::hash<std::string>()(bytes)) + "\"";
    }

    std::shared_ptr<pf::HttpServer> http_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool gateOpen_ = false;
    int atGate_ = 0;
    std::map<std::string, std::string> files_;
    std::map<std::string, int> gets_;
    std::map<std::string, std::vector<std::string>> ranges_;
};

// Bytes that differ from position to position, so a shifted or doubled copy shows.
inline std::string patternedBytes(std::size_t size, unsigned seed = 1) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed * 7 + i / 251) & 0xFF);
    return bytes;
}

// A file's bytes, read in blocks (a stream iterator's call per byte is most of a download
// test's time unoptimised); `missing` where there is no file (a folder is none either).
inline std::string fileBytes(const std::string& path, const std::string& missing = "") {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return missing;
    return ::storefaults::readAll(path);
}

}  // namespace kvr::testing
