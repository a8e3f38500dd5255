/*
 * Serves generated pictures over loopback HTTP and prepares the screen, window and configuration
 * that picture views need to load them. SetUp chooses the device before it creates the window,
 * then starts the server and merges its address into the shared configuration. The address
 * builders make URLs for the server's routes, and served_ counts the pictures it answered with.
 * Much of this state belongs to the process, so TearDown stops the server and then puts the
 * configuration, device and screen back.
 */
#pragma once
// Pictures for the homework picture views: a loopback server of plain pictures by name and
// size ("/pic/<colour>-<w>x<h>.png"; "/broken.png" answers 404), a phone or pad screen
// with a key window and a root screen, and the virtual clock.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace kvr::hwtest {

inline ui::Color pictureColour(const std::string& name) {
    if (name == "red") return ui::Color::rgba(0.9, 0.1, 0.1, 1);
    if (name == "green") return ui::Color::rgba(0.1, 0.7, 0.2, 1);
    if (name == "blue") return ui::Color::rgba(0.1, 0.3, 0.9, 1);
    // Other names give grey, so a misspelt colour in an address still yields a picture and not a
    // 404.
    return ui::Color::rgba(0.6, 0.6, 0.6, 1);
}

inline std::shared_ptr<ui::Image> plainPicture(ui::Float w, ui::Float h, const ui::Color& colour) {
    // At scale 1 points and pixels are the same, so a 400 x 200 picture has exactly that many
    // pixels.
    auto ctx = ui::GraphicsContext::createBitmap({w, h}, 1, true);
    ctx->setFillColor(colour);
    ctx->fillRect({0, 0, w, h});
    return ui::Image::imageWithBitmap(ctx->makeBitmap(), 1);
}

// The colour of one point of a picture (by points, at its scale).
inline ui::Color pixelOf(const ui::Image& image, ui::Float x, ui::Float y) {
    // The cast drops the fraction: x = 2 at scale 2 reads pixel 4, and x = 1.5 at scale 1 reads
    // pixel 1.
    return image.colorAtPixel(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}
inline bool nearColour(const ui::Color& a, const ui::Color& b, double tolerance = 0.08) {
    // Each channel must be within the tolerance by itself, and alpha is not compared. By default
    // 0.90 against 0.85 passes and 0.90 against 0.80 does not.
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

class PictureScreenFixture : public ::testing::Test {
protected:
    // Read from SetUp and not from a constructor, so the override of a derived fixture takes
    // effect.
    virtual bool onPad() const { return false; }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name make the folder, so tests do not see each other's files.
        home_ = pf::testing::freshDirectory(std::string("HomeWorkPictures/") + info->test_suite_name() + "." +
                                            info->name());
        ASSERT_TRUE(pf::AppFolders::setHome(home_ + "/home"));
        ui::PhotoAlbum::setFolder(home_ + "/album");
        pf::Permissions::reset();
        if (onPad()) {
            ui::Screen::mainScreen().configureAsPad();
            ui::Screen::mainScreen().setBounds({0, 0, 1024, 768});
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
            ui::Screen::mainScreen().setBounds({0, 0, 375, 667});
            pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        }
        window = ui::Window::create();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
        root = ui::ViewController::create();
        window->setRootViewController(root);
        server = pf::HttpServer::create();
        // The handler holds this fixture and runs on the server's threads, so the server has to
        // stop before the fixture goes away.
        server->get("/pic/([a-z]+)-([0-9]+)x([0-9]+)\\.png", [this](const pf::HttpServerRequest& req,
                                                                      pf::HttpServerResponse& res) {
            std::smatch m;
            static const std::regex shape("/pic/([a-z]+)-([0-9]+)x([0-9]+)\\.png");
            // Matched again to get the name and size out of the path. The whole path must match,
            // so the query that pictureUrl adds cannot be part of it.
            if (!std::regex_match(req.path, m, shape)) {
                res.status = 404;
                return;
            }
            // Only pictures are counted; a 404 leaves the number alone.
            ++served_;
            // "/pic/red-100x50.png" gives "red", 100 and 50, and so a red picture 100 wide and 50
            // high.
            auto picture = plainPicture(std::stod(m[2]), std::stod(m[3]), pictureColour(m[1]));
            auto bytes = picture->pngData();
            res.setBody(std::string(bytes.begin(), bytes.end()), "image/png");
        });
        server->get("/broken.png", [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) { res.status = 404; });
        ASSERT_TRUE(server->start());
        // The picture server stands for the file server, whose pictures may be shown.
        savedConfig_ = pf::Config::shared().text();
        // Merged only after the old text was saved, because TearDown loads that text to undo this
        // change.
        ASSERT_TRUE(pf::Config::shared().mergeText(
            std::string(R"({"server":{"test":{"fileBaseUrl":")") + server->baseUrl() +
            R"(/"}},"media":{"hostsOverHttp":true}})"));
    }

    void TearDown() override {
        // Work due within the next second still finds the window and the server.
        pf::testing::runFor(1);
        if (server) server->stop();
        // The downloader is shared by the process, so failures noted in this test must not reach
        // the next one.
        ui::ImageDownloader::sharedDownloader().clearFailedURLs();
        pf::Permissions::reset();
        ui::PhotoAlbum::setFolder("");
        pf::Config::shared().loadText(savedConfig_);
        pf::Device::resetOverrides();
        ui::Screen::mainScreen().configureAsPhone();
        ui::Screen::mainScreen().setBounds({0, 0, 375, 667});
    }

    // A fresh address each test, so the shared image cache never answers for another.
    std::string pictureUrl(const std::string& colour, int w, int h) {
        // Two calls with the same colour and size still differ in the last number. A test that
        // needs one address twice has to keep the string.
        return server->baseUrl() + "/pic/" + colour + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png?t=" +
               std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-" + std::to_string(++addresses_);
    }
    // The same picture server under another host name: a host the client must not load from.
    std::string foreignUrl(const std::string& colour, int w, int h) {
        std::string url = pictureUrl(colour, w, h);
        const auto at = url.find("127.0.0.1");
        if (at != std::string::npos) url.replace(at, 9, "localhost");
        return url;
    }
    std::string brokenUrl() { return server->baseUrl() + "/broken.png?n=" + std::to_string(++addresses_); }
    std::string galleryPath(const std::string& name) const {
        // The device suffix lets a phone test and a pad test use the same name without overwriting
        // each other's picture.
        return pf::testing::outputDirectory() + "/HomeWork_" + name + (onPad() ? "_pad" : "_phone") + ".png";
    }

    // Declared first, so it is built before the other members here and destroyed after them.
    pf::testing::VirtualClockScope clock;
    std::string home_;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<pf::HttpServer> server;
    std::string savedConfig_;
    // Counted on the server's threads, read by the tests on the main thread.
    std::atomic<int> served_{0};
    int addresses_ = 0;
};

class PadPictureScreenFixture : public PictureScreenFixture {
protected:
    // This one answer switches the screen to 1024 x 768, the device to pad and the gallery suffix
    // to "_pad".
    bool onPad() const override { return true; }
};

}  // namespace kvr::hwtest
