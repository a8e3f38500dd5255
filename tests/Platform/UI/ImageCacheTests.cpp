/*
 * Drives the shared image cache and the shared downloader through storing, clearing, loading over
 * HTTP and filling views and buttons. Both objects outlive a test, so the tests use their own
 * keys, clear what they depend on and put back a changed limit. Disk writes, clearing and most
 * loads finish later, so a test waits with `runUntil` before it checks them, and the callbacks
 * write into the test's locals by reference. A local server counts its requests, which tells an
 * answer from the network apart from one out of the cache.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/Pixels.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"

namespace {

using ui::ImageCache;
using ui::ImageCacheType;
using ui::ImageDownloader;
using namespace pf::testing;

// The default side of 4 gives the 64-byte memory cost that the limit test counts on.
std::shared_ptr<ui::Image> colourSquare(ui::Color c, double side = 4) { return solidImage(c, ui::Size{side, side}); }

// Building the string from a range keeps the zero bytes that PNG data contains.
std::string pngOf(ui::Color c) {
    auto data = colourSquare(c)->pngData();
    return std::string(data.begin(), data.end());
}

// Reads the image without a null check, so the caller must know it is there. For a 4 x 4 square
// this is pixel (2, 2).
Rgba centre(const std::shared_ptr<ui::Image>& image) {
    return image->rgbaAtPixel(image->pixelWidth() / 2, image->pixelHeight() / 2);
}


// Waits until the queued write of the key has reached the disk.
void waitForDiskWrites(const std::string& key) {
    // A failed ASSERT returns from this helper only: the test is marked as failed, but the caller
    // goes on with its next line.
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return pf::FileManager::fileExistsAtPath(ImageCache::sharedImageCache().defaultCachePathForKey(key)); }));
}

TEST(ImageCache, MemoryThenDiskAndClearing) {
    auto& cache = ImageCache::sharedImageCache();
    const std::string key = "cache-test-red";
    // The picture is in memory as soon as this returns, while the file is written later. The
    // lookups that follow rely on the first, and `waitForDiskWrites` covers the second.
    cache.storeImageForKey(colourSquare(ui::Color::red()), key);

    ImageCacheType type;
    ASSERT_TRUE(cache.imageFromCacheForKey(key, &type));
    EXPECT_EQ(type, ImageCacheType::Memory);
    // A pending write already counts as on disk, with its bytes.
    EXPECT_TRUE(cache.diskImageExistsWithKey(key));
    ASSERT_TRUE(cache.diskImageDataBySearchingAllPathsForKey(key));
    waitForDiskWrites(key);
    EXPECT_EQ(pf::FileManager::lastPathComponent(cache.defaultCachePathForKey(key)),
              ImageCache::cachedFileNameForKey(key));
    EXPECT_EQ(ImageCache::cachedFileNameForKey(key).size(), 32u);
    EXPECT_GT(cache.getSize(), 0u);
    EXPECT_GE(cache.getDiskCount(), 1u);

    // With memory emptied, the next lookup can be answered only by the file, which is why the
    // write had to be waited for above.
    cache.clearMemory();
    EXPECT_FALSE(cache.imageFromMemoryCacheForKey(key));
    auto fromDisk = cache.imageFromCacheForKey(key, &type);
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(type, ImageCacheType::Disk);
    // The colour has been through encoding and decoding here, so this also checks that the stored
    // file is a faithful copy.
    EXPECT_EQ(centre(fromDisk), kRed);
    EXPECT_TRUE(cache.imageFromMemoryCacheForKey(key)) << "a disk hit is kept in memory";

    bool cleared = false;
    // The clearing reports back through the callback, which sets a local by reference; the wait
    // must come before the disk is checked.
    cache.clearDisk([&] { cleared = true; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return cleared; }));
    EXPECT_FALSE(cache.diskImageExistsWithKey(key));
    EXPECT_EQ(cache.getSize(), 0u);
    // A write in flight is not yet in the cache's size or count.
    const std::string inFlight =
        pf::FileManager::appendingPathComponent(pf::FileManager::parentPath(cache.defaultCachePathForKey(key)), ".kvr-tmp-a1B2c3");
    // The file lies in the cache's own folder, beside the real entries, so its 4096 bytes would
    // show in both numbers if its temporary name were not passed over.
    ASSERT_TRUE(pf::FileManager::createFileAtPath(inFlight, std::vector<std::uint8_t>(4096, 1)));
    EXPECT_EQ(cache.getSize(), 0u);
    EXPECT_EQ(cache.getDiskCount(), 0u);
    pf::FileManager::removeItemAtPath(inFlight);
    // The disk hit above put the picture back into memory, and the lookup must fail only once both
    // places are empty.
    cache.clearMemory();
    EXPECT_FALSE(cache.imageFromCacheForKey(key));
}

TEST(ImageCache, ClearBeatsAQueuedWriteAndMemoryHasALimit) {
    auto& cache = ImageCache::sharedImageCache();
    // No wait between storing and clearing: whether the write has already run or is still queued,
    // the key must be gone when the clearing reports back.
    cache.storeImageForKey(colourSquare(ui::Color::blue()), "cache-test-queued");
    bool cleared = false;
    cache.clearDisk([&] { cleared = true; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return cleared; }));
    EXPECT_FALSE(cache.diskImageExistsWithKey("cache-test-queued"));

    // 4 x 4 pixels cost 64 bytes: two fit under 150, the least recently used goes.
    std::size_t saved = cache.maxMemoryCost();
    // Starts from an empty memory cache so that only the three pictures below count towards the
    // limit.
    cache.clearMemory();
    cache.setMaxMemoryCost(150);
    cache.storeImageForKey(colourSquare(ui::Color::red()), "lru-a", false);
    cache.storeImageForKey(colourSquare(ui::Color::green()), "lru-b", false);
    // A lookup counts as a use, which makes "lru-b" the oldest. The third picture would bring the
    // cost to 192, over 150, so "lru-b" is dropped and 128 remain.
    ASSERT_TRUE(cache.imageFromMemoryCacheForKey("lru-a"));  // now the most recent
    cache.storeImageForKey(colourSquare(ui::Color::blue()), "lru-c", false);
    EXPECT_TRUE(cache.imageFromMemoryCacheForKey("lru-a"));
    EXPECT_FALSE(cache.imageFromMemoryCacheForKey("lru-b"));
    EXPECT_TRUE(cache.imageFromMemoryCacheForKey("lru-c"));
    EXPECT_LE(cache.memoryCost(), 150u);
    // The limit belongs to the shared cache, so later tests would otherwise run with 150 bytes.
    cache.setMaxMemoryCost(saved);
    cache.clearMemory();
}

// A loopback picture server counting its requests.
class PictureServer : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = pf::HttpServer::create();
        for (auto [path, color] : {std::pair{"/red.png", ui::Color::red()}, {"/green.png", ui::Color::green()},
                                   {"/blue.png", ui::Color::blue()}, {"/ahead.png", ui::Color::blue()}}) {
            // The colour is copied into each handler because the handler runs long after this loop
            // has ended.
            server_->get(path, [this, color = color](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
                ++hits_;
                res.setBody(pngOf(color), "image/png");
            });
        }
        // The reply claims to be a PNG but cannot be decoded, so the request reaches the server
        // and the load still fails.
        server_->get("/garbage.png", [this](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
            ++hits_;
            res.setBody("not a picture", "image/png");
        });
        ASSERT_TRUE(server_->start());
        // An address remembered as failed is not requested again without the retry option, so
        // failures left by earlier tests are forgotten here.
        ImageDownloader::sharedDownloader().clearFailedURLs();
    }
    // The handlers hold `this` and count into the fixture, so the server is stopped before the
    // fixture goes away.
    void TearDown() override { server_->stop(); }
    std::string url(const std::string& path) const { return server_->baseUrl() + path; }

    std::shared_ptr<pf::HttpServer> server_;
    // Atomic, so that a handler may count on another thread while the test reads the value.
    std::atomic<int> hits_{0};
};

TEST_F(PictureServer, DownloadsOnceThenAnswersFromTheCache) {
    auto& downloader = ImageDownloader::sharedDownloader();
    const std::string address = url("/red.png");
    EXPECT_FALSE(downloader.cachedImageExistsForURL(address));

    std::vector<std::pair<ImageCacheType, Rgba>> answers;
    std::int64_t received = 0;
    // Each call adds exactly one entry to `answers` when it completes, so the length of the list
    // tells which request has been answered, and the entry tells where the picture came from.
    auto ask = [&] {
        downloader.downloadImageWithURLOptionsProgressCompleted(
            address, 0, [&](std::int64_t got, std::int64_t) { received = got; },
            [&](const std::shared_ptr<ui::Image>& image, const std::string& error, ImageCacheType type, bool finished,
                const std::string& u) {
                EXPECT_TRUE(error.empty()) << error;
                EXPECT_TRUE(finished);
                EXPECT_EQ(u, address);
                // A missing picture is recorded as all zeros, so the comparison with red fails
                // instead of the test crashing on a null image.
                answers.emplace_back(type, image ? centre(image) : Rgba{});
            });
    };
    ask();
    ASSERT_TRUE(pf::testing::runUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0], (std::pair{ImageCacheType::None, kRed}));
    EXPECT_GT(received, 0);
    EXPECT_TRUE(downloader.cachedImageExistsForURL(address));

    ask();  // memory answers at once
    // Checked without a wait: a memory hit calls the completion before the request call returns.
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].first, ImageCacheType::Memory);

    // Leaves the file as the only copy, so the third answer has to come from disk; unlike the
    // memory hit, it has to be waited for.
    ImageCache::sharedImageCache().clearMemory();
    ask();
    ASSERT_TRUE(pf::testing::runUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers[2], (std::pair{ImageCacheType::Disk, kRed}));
    // One request for three answers shows that neither cached answer touched the network.
    EXPECT_EQ(hits_, 1);
}

// A picture fetched ahead is kept as its bytes on disk, not as pixels: it is decoded when
// it is asked for.
TEST_F(PictureServer, APrefetchStoresTheBytesAndDecodesNothing) {
    auto& downloader = ImageDownloader::sharedDownloader();
    auto& cache = ImageCache::sharedImageCache();
    const std::string address = url("/ahead.png");
    // Removes whatever an earlier run left under this key, before the cost is noted, so that the
    // picture really has to be fetched and the later comparison of costs is fair.
    cache.removeImageForKey(ImageDownloader::cacheKeyForURL(address));
    const std::size_t cost = cache.memoryCost();
    // The ftp address cannot be loaded; it must neither hold up the first one nor add a picture.
    downloader.prefetchURLs({address, "ftp://example.invalid/x.png"});
    ASSERT_TRUE(pf::testing::runUntil([&] { return downloader.diskImageExistsForURL(address); }));
    EXPECT_FALSE(cache.imageFromMemoryCacheForKey(ImageDownloader::cacheKeyForURL(address)));
    // An unchanged cost shows that no decoded pixels were kept under some other key either.
    EXPECT_EQ(cache.memoryCost(), cost);
    downloader.prefetchURLs({address});  // already there: not asked again
    std::shared_ptr<ui::Image> shown;
    ImageCacheType from = ImageCacheType::None;
    downloader.downloadImageWithURLOptionsProgressCompleted(
        address, 0, nullptr,
        [&](const std::shared_ptr<ui::Image>& image, const std::string&, ImageCacheType type, bool, const std::string&) {
            shown = image;
            from = type;
        });
    ASSERT_TRUE(pf::testing::runUntil([&] { return shown != nullptr; }));
    EXPECT_EQ(from, ImageCacheType::Disk);
    EXPECT_EQ(centre(shown), kBlue);
    // The one request is the first prefetch: the second prefetch and the load itself found the
    // file.
    EXPECT_EQ(hits_, 1);
}

TEST_F(PictureServer, FailedAddressesAreRetriedOnlyWhenAsked) {
    auto& downloader = ImageDownloader::sharedDownloader();
    std::vector<std::string> errors;
    // Each call adds one entry to `errors`, even when no request is made, so the waits below count
    // completed calls while `hits_` counts requests.
    auto ask = [&](const std::string& address, unsigned options) {
        downloader.downloadImageWithURLOptionsProgressCompleted(
            address, options, nullptr,
            [&](const std::shared_ptr<ui::Image>& image, const std::string& error, ImageCacheType, bool,
                const std::string&) {
                EXPECT_FALSE(image);
                errors.push_back(error);
            });
    };
    ask(url("/garbage.png"), 0);
    ASSERT_TRUE(pf::testing::runUntil([&] { return errors.size() == 1; }));
    EXPECT_TRUE(downloader.hasFailedURL(url("/garbage.png")));
    ask(url("/garbage.png"), 0);
    ASSERT_TRUE(pf::testing::runUntil([&] { return errors.size() == 2; }));
    EXPECT_EQ(hits_, 1) << "not asked again without the retry option";
    // The retry option overrides the remembered failure, so the server is asked a second time; the
    // body is still no picture, so the load fails again.
    ask(url("/garbage.png"), ui::ImageRetryFailed);
    ASSERT_TRUE(pf::testing::runUntil([&] { return errors.size() == 3; }));
    EXPECT_EQ(hits_, 2);

    // Not loadable at all: no request.
    for (const char* bad : {"", "ftp://127.0.0.1/x.png", "http://", "pictures/x.png"}) ask(bad, 0);
    // Three earlier failures plus these four make seven: an address that is refused outright still
    // gets its completion call.
    ASSERT_TRUE(pf::testing::runUntil([&] { return errors.size() == 7; }));
    EXPECT_EQ(hits_, 2);
}

TEST_F(PictureServer, ImageViewShowsPlaceholderThenPictureAndDropsTheEarlierLoad) {
    auto view = ui::ImageView::create(ui::Rect(0, 0, 20, 20));
    auto placeholder = colourSquare(ui::Color::white(0.5));
    std::vector<std::string> finished;
    auto done = [&](const std::shared_ptr<ui::Image>&, const std::string&, ImageCacheType, const std::string& u) {
        finished.push_back(u);
    };
    ImageDownloader::setImageWithURLPlaceholderImageOptionsCompleted(view, url("/green.png"), placeholder, 0, done);
    // The placeholder is set during the call, before any answer from the server, so no wait is
    // needed.
    EXPECT_EQ(view->image(), placeholder);
    // A new address at once: the green load is cancelled and never lands.
    ImageDownloader::setImageWithURLPlaceholderImageOptionsCompleted(view, url("/blue.png"), placeholder, 0, done);
    ASSERT_TRUE(pf::testing::runUntil([&] { return !finished.empty(); }));
    // The wait above ends at the first completion. This extra time gives a green load that was not
    // cancelled the chance to show up in the list or in the view.
    pf::testing::runFor(0.2);
    EXPECT_EQ(finished, std::vector<std::string>{url("/blue.png")});
    EXPECT_EQ(centre(view->image()), kBlue);

    // No address: the placeholder stays and the completion hears a failure.
    bool failed = false;
    ImageDownloader::setImageWithURLPlaceholderImageOptionsCompleted(
        view, "", placeholder, 0,
        [&](const std::shared_ptr<ui::Image>& image, const std::string& error, ImageCacheType, const std::string&) {
            failed = !image && !error.empty();
        });
    ASSERT_TRUE(pf::testing::runUntil([&] { return failed; }));
    // The view showed the blue picture before this call, so the placeholder was really set again
    // and not just left in place.
    EXPECT_EQ(view->image(), placeholder);
}

TEST_F(PictureServer, ButtonsLoadPerStateAndBackground) {
    auto button = ui::Button::create(ui::Rect(0, 0, 40, 40));
    // Put in place before the button's own URL setters are called; the third load below goes to
    // the downloader directly.
    ImageDownloader::installButtonLoader();
    EXPECT_TRUE(button->setImageWithURLStringForState(url("/red.png"), ui::ControlStateNormal));
    EXPECT_TRUE(button->setBackgroundImageWithURLStringForState(url("/green.png"), ui::ControlStateNormal));
    ImageDownloader::setButtonImageWithURLForState(button, url("/blue.png"), ui::ControlStateSelected);
    // The three loads may finish in any order. The selected state counts as loaded only once its
    // image differs from the normal one, so the normal picture cannot be taken for it.
    ASSERT_TRUE(pf::testing::runUntil([&] {
        return button->imageForState(ui::ControlStateNormal) && button->backgroundImageForState(ui::ControlStateNormal) &&
               button->imageForState(ui::ControlStateSelected) != button->imageForState(ui::ControlStateNormal);
    }));
    EXPECT_EQ(centre(button->imageForState(ui::ControlStateNormal)), kRed);
    EXPECT_EQ(centre(button->backgroundImageForState(ui::ControlStateNormal)), kGreen);
    EXPECT_EQ(centre(button->imageForState(ui::ControlStateSelected)), kBlue);
}

TEST_F(PictureServer, RequestLoaderKeepsHeadersAndHandsThePictureOver) {
    std::string accept;
    // A server of its own, because the handler has to look at the request's headers. It writes
    // `accept` before it replies, so the value is set by the time the picture arrives.
    auto server = pf::HttpServer::create();
    server->get("/p.png", [&](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
        accept = req.header("Accept");
        res.setBody(pngOf(ui::Color::red()), "image/png");
    });
    ASSERT_TRUE(server->start());
    auto view = ui::ImageView::create(ui::Rect(0, 0, 10, 10));
    auto request = pf::HttpRequest::get(server->baseUrl() + "/p.png");
    request.headers.set("Accept", "image/*");
    std::shared_ptr<ui::Image> got;
    // No placeholder is passed, so a view that is still empty at the end shows that the loader put
    // nothing into it.
    ImageDownloader::setImageWithURLRequestPlaceholderImageSuccessFailure(
        view, request, nullptr,
        [&](const pf::HttpRequest* req, const pf::HttpResponse* res, const std::shared_ptr<ui::Image>& image) {
            EXPECT_TRUE(req && res);
            got = image;
        },
        nullptr);
    ASSERT_TRUE(pf::testing::runUntil([&] { return got != nullptr; }));
    EXPECT_EQ(accept, "image/*");
    EXPECT_FALSE(view->image()) << "with a success callback the view is left to it";
    // The handler refers to the local `accept`, so the server is stopped before the test's locals
    // are destroyed.
    server->stop();
}

}  // namespace
