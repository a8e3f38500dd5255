#pragma once
// The launch ad's tests: a shown window owned by the application delegate on the virtual
// clock, a fresh home, a loopback picture server, and stepping of the ad's background
// timers one second at a time.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "../Base/BaseScreenTestSupport.h"
#include "KVRScreenAdv/ViewControllers/LaunchAdViewController.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/GifTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Image.h"

namespace launchadtest {

// A small opaque picture as PNG bytes.
inline std::string pngBytes(int width = 40, int height = 20, std::uint32_t argb = 0xFF3366CCu) {
    ui::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.assign(static_cast<std::size_t>(width * height), argb);
    auto bytes = ui::Image::imageWithBitmap(std::move(bitmap))->pngData();
    return {bytes.begin(), bytes.end()};
}

class LaunchAdTest : public basetest::ScreenTest {
protected:
    void SetUp() override {
        basetest::ScreenTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        ASSERT_TRUE(pf::AppFolders::setHome(
            pf::testing::freshDirectory(std::string("KVRScreenAdv/") + info->test_suite_name() + "." + info->name())));
    }
    void TearDown() override {
        if (server_) server_->stop();
        basetest::ScreenTest::TearDown();
    }

    // Two red-then-green frames of 4 x 4 that declare no delay.
    static std::vector<std::uint8_t> twoFrameGif() {
        pf::testing::GifFrameSpec red{0, 0, 4, 4, std::vector<std::uint8_t>(16, 0), 0};
        pf::testing::GifFrameSpec green{0, 0, 4, 4, std::vector<std::uint8_t>(16, 1), 0};
        return pf::testing::makeGIF(4, 4, {{255, 0, 0}, {0, 255, 0}}, {red, green});
    }

    // Serves "/ad.png", "/ad.gif", "/slow.png" (after 0.3 s of real time), "/huge.png" (past the size cap), "/page.html" (no
    // picture) and
    // "/missing" (404); counts the requests.
    std::string startServer() {
        if (!pf::HttpServer::isAvailable()) return {};
        server_ = pf::HttpServer::create();
        server_->get("/.*", [this](const pf::HttpServerRequest& request, pf::HttpServerResponse& response) {
            ++requests_;
            if (request.path == "/slow.png") {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                response.setBody(pngBytes(), "image/png");
            } else if (request.path == "/ad.png" || request.path == "/ad2.png") {
                response.setBody(pngBytes(), "image/png");
            } else if (request.path == "/ad.gif") {
                const auto gif = twoFrameGif();
                response.setBody(std::string(gif.begin(), gif.end()), "image/gif");
            } else if (request.path == "/huge.png") {
                std::string body = pngBytes();
                body.resize(5u << 20, '\0');
                response.setBody(std::move(body), "image/png");
            } else if (request.path == "/page.html") {
                response.setBody("<html>not a picture</html>", "text/html");
            } else {
                response.status = 404;
            }
        });
        EXPECT_TRUE(server_->start());
        return server_->baseUrl();
    }

    // One second of the virtual clock, then the main-queue hop of the tick it fired.
    void second(kvr::LaunchAdViewController& ad) {
        const auto before = ad.handledTicks();
        const bool running = ad.isTimerRunning();
        pf::testing::runFor(1);
        if (running) pf::testing::runUntil([&] { return ad.handledTicks() > before; }, 5);
    }
    // The first tick of a timer started just now.
    void firstTick(kvr::LaunchAdViewController& ad) {
        const auto before = ad.handledTicks();
        pf::testing::runUntil([&] { return ad.handledTicks() > before; }, 5);
    }

    std::shared_ptr<pf::HttpServer> server_;
    std::atomic<int> requests_{0};
};

}  // namespace launchadtest
