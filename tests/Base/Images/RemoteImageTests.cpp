#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "Base/Images/UIImageViewCategory.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/Pixels.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"

namespace {

using kvr::UIImageViewCategory;
using ui::Color;
using ui::Size;
using namespace pf::testing;

std::shared_ptr<ui::Image> remoteSolid(Color c, Size size = {8, 8}) { return solidImage(c, size); }

Rgba centre(const std::shared_ptr<ui::Image>& image) {
    return image->rgbaAtPixel(image->pixelWidth() / 2, image->pixelHeight() / 2);
}

class RemoteImages : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();  // scale 2
        server_ = pf::HttpServer::create();
        server_->get("/.*\\.png", [this](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
            ++hits_;
            if (req.path.find("missing") != std::string::npos) {
                res.status = 404;
                return;
            }
            auto data = remoteSolid(req.path.find("blue") != std::string::npos ? Color::blue() : Color::green())->pngData();
            res.setBody(std::string(data.begin(), data.end()), "image/png");
        });
        ASSERT_TRUE(server_->start());
        ui::ImageDownloader::sharedDownloader().clearFailedURLs();
    }
    void TearDown() override { server_->stop(); }
    // A fresh address per test, so the shared cache never answers for another test.
    std::string url(const std::string& name) const {
        return server_->baseUrl() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name;
    }

    std::shared_ptr<pf::HttpServer> server_;
    std::atomic<int> hits_{0};
};

TEST_F(RemoteImages, AddressKinds) {
    EXPECT_TRUE(UIImageViewCategory::isRemoteAddress("HTTPS://host/a.png"));
    EXPECT_TRUE(UIImageViewCategory::isRemoteAddress("http://host/a.png"));
    EXPECT_FALSE(UIImageViewCategory::isRemoteAddress("/var/a.png"));
    EXPECT_FALSE(UIImageViewCategory::isRemoteAddress(""));
}

TEST_F(RemoteImages, ComposedSetterShowsPlaceholderThenPictureOrFailure) {
    auto view = ui::ImageView::create(ui::Rect(0, 0, 20, 20));
    UIImageViewCategory::setImageWithURLStr(view, url("green.png"));
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->pixelWidth(), 40) << "the placeholder composed at the show size";
    EXPECT_EQ(centre(view->image()), (Rgba{227, 227, 227, 255}));
    ASSERT_TRUE(pf::testing::runUntil([&] { return view->image() && centre(view->image()) == kGreen; }));

    // A failed load composes the failure picture on the colour.
    UIImageViewCategory::setImageWithURLStrPlaceholderImageFailImageBgColor(view, url("missing.png"), nullptr,
                                                                            remoteSolid(Color::red()), Color::blue());
    ASSERT_TRUE(pf::testing::runUntil([&] { return view->image() != nullptr; }));
    EXPECT_EQ(centre(view->image()), kRed);
    EXPECT_EQ(view->image()->rgbaAtPixel(1, 1), kBlue);

    // A zero frame: the placeholder as it is, and nothing after a failure.
    auto bare = ui::ImageView::create();
    UIImageViewCategory::setImageWithURLStr(bare, url("missing.png"));
    ASSERT_TRUE(bare->image());
    EXPECT_EQ(bare->image()->size(), (Size{1, 1}));
    ASSERT_TRUE(pf::testing::runUntil([&] { return bare->image() == nullptr; }));
}

TEST_F(RemoteImages, AvatarsComeFromTheCacheAtTheSameSizeOnly) {
    auto first = ui::ImageView::create(ui::Rect(0, 0, 20, 20));
    UIImageViewCategory::setCornerImageWithURLStr(first, url("face.png"));
    ASSERT_TRUE(first->image());
    EXPECT_EQ(first->image()->pixelWidth(), 80) << "the round grey placeholder";
    ASSERT_TRUE(pf::testing::runUntil([&] { return centre(first->image()) == kGreen; }));
    EXPECT_EQ(first->image()->pixelWidth(), 80);
    EXPECT_EQ(first->image()->rgbaAtPixel(4, 4)[3], 0) << "a circle";
    EXPECT_EQ(hits_, 1);

    auto second = ui::ImageView::create(ui::Rect(0, 0, 20, 20));
    UIImageViewCategory::setCornerImageWithURLStr(second, url("face.png"));
    EXPECT_EQ(second->image(), first->image()) << "shown at once, no request";
    EXPECT_EQ(hits_, 1);

    auto larger = ui::ImageView::create(ui::Rect(0, 0, 40, 40));
    UIImageViewCategory::setCornerImageWithURLStr(larger, url("face.png"));
    ASSERT_TRUE(pf::testing::runUntil([&] { return larger->image()->pixelWidth() == 160 && centre(larger->image()) == kGreen; }));
    EXPECT_EQ(hits_, 2) << "another size is another picture";

    // The rounded-rectangle setter rounds by its own radius, not into the cached circle.
    auto corner = ui::ImageView::create(ui::Rect(0, 0, 20, 20));
    UIImageViewCategory::setCornerImageWithURLStrRadius(corner, url("face.png"), 2);
    ASSERT_TRUE(pf::testing::runUntil([&] { return centre(corner->image()) == kGreen && corner->image()->pixelWidth() == 80; }));
    EXPECT_EQ(corner->image()->rgbaAtPixel(4, 4), kGreen);
    EXPECT_EQ(corner->image()->rgbaAtPixel(0, 0)[3], 0);
}

TEST_F(RemoteImages, FailedAvatarKeepsTheRoundPlaceholder) {
    auto view = ui::ImageView::create(ui::Rect(0, 0, 10, 10));
    auto placeholder = remoteSolid(Color::red());
    ::testing::internal::CaptureStderr();
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(view, url("missing.png"), placeholder);
    auto round = view->image();
    ASSERT_TRUE(round);
    EXPECT_EQ(round->pixelWidth(), 40);
    ASSERT_TRUE(pf::testing::runUntil([&] { return hits_ == 1; }));
    pf::testing::runFor(0.2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("下载图片失败"), std::string::npos);
    EXPECT_EQ(centre(view->image()), kRed);
    EXPECT_EQ(view->image()->rgbaAtPixel(1, 1)[3], 0);
}

TEST_F(RemoteImages, LocalFilesOnlyInsideTheAppFolders) {
    std::string inside = pf::AppFolders::caches() + "/local-blue.png";
    ASSERT_TRUE(remoteSolid(Color::blue())->writePNGToFile(inside));
    std::string outsideDir = pf::testing::freshDirectory("remote-image-outside");
    std::string outside = outsideDir + "/blue.png";
    ASSERT_TRUE(remoteSolid(Color::blue())->writePNGToFile(outside));
    bool outsideIsOutside = !std::filesystem::path(outside).lexically_relative(pf::AppFolders::home()).empty() &&
                            *std::filesystem::path(outside).lexically_relative(pf::AppFolders::home()).begin() == "..";

    auto view = ui::ImageView::create(ui::Rect(0, 0, 10, 10));
    UIImageViewCategory::setLocalImageWithFullFile(view, inside);
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->scale(), 2);
    if (outsideIsOutside) {
        UIImageViewCategory::setLocalImageWithFullFile(view, outside);
        EXPECT_FALSE(view->image());
    }
    UIImageViewCategory::setLocalImageWithFullFile(view, pf::AppFolders::home() + "/../x/../" +
                                                             std::filesystem::path(outside).filename().string());
    EXPECT_FALSE(view->image());
    UIImageViewCategory::setLocalImageWithFullFile(view, "");
    EXPECT_EQ(view->image()->size(), (Size{1, 1}));

    // A file path given to the rounded-corner setter shows a circle.
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImageRadius(view, inside, nullptr, 2);
    EXPECT_EQ(view->image()->pixelWidth(), 40);
    EXPECT_EQ(centre(view->image()), kBlue);
    EXPECT_EQ(view->image()->rgbaAtPixel(4, 4)[3], 0);
    EXPECT_EQ(hits_, 0);
}

TEST_F(RemoteImages, LoadWithAFileCopy) {
    std::string savePath = pf::AppFolders::documents() + "/copy-" + std::to_string(server_->port()) + ".jpg";
    pf::FileManager::removeItemAtPath(savePath);
    auto view = ui::ImageView::create(ui::Rect(0, 0, 10, 10));
    int successes = 0;
    bool sawRequest = false;
    auto success = [&](const pf::HttpRequest* req, const pf::HttpResponse* res, const std::shared_ptr<ui::Image>&) {
        ++successes;
        sawRequest = req && res && req->headers.get("Accept") == "image/*";
    };
    UIImageViewCategory::setImageWithDefaultImgImgUrlStringSavePathSuccessFailure(view, nullptr, url("blue.png"),
                                                                                  savePath, success, nullptr);
    ASSERT_TRUE(pf::testing::runUntil([&] { return successes == 1; }));
    EXPECT_TRUE(sawRequest);
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(savePath));

    // The copy answers next time: no request, no request or response handed over.
    UIImageViewCategory::setImageWithDefaultImgImgUrlStringSavePathSuccessFailure(view, nullptr, url("blue.png"),
                                                                                  savePath, success, nullptr);
    EXPECT_EQ(successes, 2);
    EXPECT_FALSE(sawRequest);
    EXPECT_EQ(hits_, 1);
    auto shown = view->image();
    ASSERT_TRUE(shown);
    EXPECT_GT(shown->colorAtPixel(4, 4).b, 0.9);

    std::string failure;
    UIImageViewCategory::setImageWithDefaultImgImgUrlStringSavePathSuccessFailure(
        view, remoteSolid(Color::red()), url("missing.png"), "", nullptr,
        [&](const pf::HttpRequest*, const pf::HttpResponse*, const std::string& error) { failure = error; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return !failure.empty(); }));
    EXPECT_EQ(centre(view->image()), kRed) << "the placeholder stays";
}

TEST_F(RemoteImages, DownloadWithProgressReportsACachedPictureTwice) {
    std::vector<ui::ImageCacheType> kinds;
    auto completed = [&](const std::shared_ptr<ui::Image>& image, const std::string&, ui::ImageCacheType type, bool,
                         const std::string&) {
        EXPECT_TRUE(image);
        kinds.push_back(type);
    };
    bool progressed = false;
    UIImageViewCategory::downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(
        url("green.png"), [&](std::int64_t received, std::int64_t) { progressed = received > 0; }, completed);
    ASSERT_TRUE(pf::testing::runUntil([&] { return kinds.size() == 1; }));
    EXPECT_TRUE(progressed);
    UIImageViewCategory::downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(url("green.png"), nullptr,
                                                                                     completed);
    ASSERT_TRUE(pf::testing::runUntil([&] { return kinds.size() == 3; }));
    EXPECT_EQ(kinds, (std::vector<ui::ImageCacheType>(3, ui::ImageCacheType::Disk)));
    UIImageViewCategory::downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted("", nullptr, completed);
    pf::testing::runFor(0.1);
    EXPECT_EQ(kinds.size(), 3u);
}

}  // namespace
