/*
 * Answers any GET path with the same 4 by 4 blue PNG, encoded once in the constructor, and records
 * the path under a mutex shared with the test's thread.
 */
#include "Platform/Testing/PictureServer.h"

#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/Pixels.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"

namespace pf::testing {

PictureServer::PictureServer() : server_(HttpServer::create()) {
    const auto png = solidImage(ui::Color::blue(), {4, 4})->pngData();
    server_->get("/.*", [this, body = std::string(png.begin(), png.end())](const HttpServerRequest& req,
                                                                             HttpServerResponse& res) {
        // Raised first and lowered last, after served_ has grown, so a watcher that sees no
        // request in flight also sees the finished one counted.
        ++inFlight_;
        {
            std::lock_guard guard(mutex_);
            hits_.insert(req.path);
        }
        res.setBody(body, "image/png");
        ++served_;
        --inFlight_;
    });
}

// The handler uses the mutex and the set, which are destroyed before server_, so the server is
// stopped first.
PictureServer::~PictureServer() { stop(); }

bool PictureServer::start() { return server_->start(); }

void PictureServer::stop() { server_->stop(); }

std::string PictureServer::baseUrl() const { return server_->baseUrl(); }

std::size_t PictureServer::hitCount() {
    std::lock_guard guard(mutex_);
    return hits_.size();
}

std::set<std::string> PictureServer::hitsAfter(std::size_t expected) {
    runUntil([&] { return hitCount() >= expected; }, 5);
    // Real time for a stray fetch to arrive, whichever clock the test runs on.
    runUntil([] { return false; }, 0.3);
    runFor(0.3);
    std::lock_guard guard(mutex_);
    // A moved-from set has no promised content, hence the clear.
    auto out = std::move(hits_);
    hits_.clear();
    return out;
}

}  // namespace pf::testing
