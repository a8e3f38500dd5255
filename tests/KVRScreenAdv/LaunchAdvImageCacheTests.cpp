// The launch ad's picture cache, its downloader and the image-view setter, against a
// loopback server: option bits, refused addresses, oversized and undecodable bodies.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <string>
#include <vector>

#include "KVRScreenAdv/ViewControllers/LaunchAdViewController.h"
#include "KVRScreenAdv/Views/LaunchAdvImageCache.h"
#include "KVRScreenAdv/Views/LaunchAdvWebImageDownload.h"
#include "KVRScreenAdv/Views/UIImageLaunchAdvEnlarge.h"
#include "KVRScreenAdv/Views/UIImageViewLaunchAdvWebCache.h"
#include "LaunchAdTestSupport.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"

namespace {

using kvr::LaunchAdvImageCache;
using kvr::LaunchAdvWebImageDownload;
using kvr::UIImageViewLaunchAdvWebCache;

// One completion as it looked when it ran. The queue has to be asked inside the callback, because
// afterwards nothing tells where it was called.
struct Delivery {
    bool hasImage;
    bool onMain;
};

// Puts the loopback server under each cache test. The inherited requests_ counter is what tells an
// answer from the cache apart from one that went over the network.
class LaunchAdvCache : public launchadtest::LaunchAdTest {
protected:
    void SetUp() override {
        launchadtest::LaunchAdTest::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so without this
        // check the server would be started on a half-built fixture.
        if (HasFatalFailure()) return;
        base_ = startServer();
        // Skipping here keeps the test body from running, so the tests can use base_ without
        // checking it. This also skips the tests that only touch the folder.
        if (base_.empty()) GTEST_SKIP() << "no HTTP server library";
    }
    // Runs the downloader; `sync` is what was delivered before it returned.
    std::vector<Delivery> download(const std::string& url, unsigned options, std::size_t expected,
                                   std::vector<Delivery>* sync = nullptr) {
        // The callback shares ownership of the list, so a delivery that comes after the wait has
        // run out still writes to live memory.
        auto got = std::make_shared<std::vector<Delivery>>();
        LaunchAdvWebImageDownload::LaunchAdv_downLoadImage_asyncWithURLOptionsCompleted(
            url, options, [got](const std::shared_ptr<ui::Image>& image, const std::string&) {
                got->push_back({image != nullptr, pf::DispatchQueue::main()->isCurrent()});
            });
        // Copied before the main queue is run again, so it holds only what arrived during the call
        // itself.
        if (sync) *sync = *got;
        // The wait ends at the expected count or at the time limit. Draining the main queue
        // afterwards lets a surplus delivery already queued there be counted, so an exact count
        // also catches one too many.
        pf::testing::runUntil([&] { return got->size() >= expected; }, 10);
        pf::testing::drainMain();
        return *got;
    }
    // Asks only whether the file exists, not whether it decodes, so a saved web page counts as
    // cached too.
    bool cached(const std::string& url) {
        return std::filesystem::exists(LaunchAdvImageCache::LaunchAdv_cachePathForURL(url));
    }
    std::string base_;
};

TEST_F(LaunchAdvCache, FilesAreNamedByTheMd5OfTheAddressText) {
    const std::string url = base_ + "/ad.png";
    const std::string folder = pf::AppFolders::library() + "/LaunchAdvLaunchAdCache";
    // The digest covers the whole text of the address, so a different query or a trailing slash
    // means a different file.
    EXPECT_EQ(LaunchAdvImageCache::LaunchAdv_cachePathForURL(url), folder + "/" + pf::Crypto::md5Hex(url));
    EXPECT_EQ(LaunchAdvImageCache::LaunchAdv_md5String("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Empty text gives no digest at all, rather than the digest of zero bytes.
    EXPECT_FALSE(LaunchAdvImageCache::LaunchAdv_md5String(""));
    EXPECT_NE(LaunchAdvImageCache::LaunchAdv_cachePathForURL(url),
              LaunchAdvImageCache::LaunchAdv_cachePathForURL(url + "/"));
    // A file in the folder's place gives way to the folder.
    std::filesystem::remove_all(folder);
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the path is asked for.
    std::ofstream(folder) << "x";
    // Asking for the path has a side effect: it is this call that replaces the file with a folder,
    // as the next check shows.
    EXPECT_EQ(LaunchAdvImageCache::LaunchAdv_cacheImagePath(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Saving no bytes reports failure and leaves no empty file that could later pass for a cached
    // picture.
    EXPECT_FALSE(LaunchAdvImageCache::LaunchAdv_saveImageDataImageURL({}, url));
    EXPECT_FALSE(cached(url));
}

// Each row sets the option bits and whether a picture is already saved, then states what must
// follow. With 0 or 1 a saved picture is the whole answer; with 2 or 3 it is passed over and the
// server is asked; with 4 it is delivered at once and the downloaded one follows, hence 2
// deliveries for 1 request.
TEST_F(LaunchAdvCache, OptionsDecideBetweenCacheAndDownload) {
    struct Case {
        unsigned options;
        bool cachedFirst;
        std::vector<bool> syncImages;  // delivered before the call returned
        std::size_t deliveries;
        int requests;
        bool writesCache;
    };
    const std::vector<Case> cases = {
        {0, true, {true}, 1, 0, false},  {1, true, {true}, 1, 0, false},  {1, false, {}, 1, 1, true},
        {2, true, {}, 1, 1, false},      {3, true, {}, 1, 1, false},      {4, true, {true}, 2, 1, false},
        {4, false, {}, 1, 1, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // The running number gives each row its own address and so its own cache file. Without it,
        // the rows that must start uncached would find the file of an earlier row.
        const std::string url = base_ + "/ad.png?case=" + std::to_string(n++);
        if (c.cachedFirst) {
            const std::string png = launchadtest::pngBytes(8, 8);
            ASSERT_TRUE(LaunchAdvImageCache::LaunchAdv_saveImageDataImageURL({png.begin(), png.end()}, url));
        }
        // Reset just before the download, so the count belongs to this row alone.
        requests_ = 0;
        std::vector<Delivery> sync;
        auto got = download(url, c.options, c.deliveries, &sync);
        // Must be fatal: got.back() below is undefined on an empty list.
        ASSERT_EQ(got.size(), c.deliveries);
        EXPECT_EQ(sync.size(), c.syncImages.size());
        for (const auto& d : got) EXPECT_TRUE(d.hasImage);
        // A downloaded picture always arrives on the main queue.
        if (c.requests) {
            // The last delivery is the downloaded one. With option 4 and a saved picture, the
            // first entry came from the cache.
            EXPECT_TRUE(got.back().onMain);
        }
        EXPECT_EQ(requests_.load(), c.requests);
        // Only rows that start uncached can show a write, since in the others the file is there
        // beforehand.
        if (!c.cachedFirst) {
            EXPECT_EQ(cached(url), c.writesCache);
        }
    }
}

// Every refusal or failure must still complete exactly once, without a picture, so a caller is not
// left waiting.
TEST_F(LaunchAdvCache, BadAddressesAndBodiesDeliverNone) {
    struct Case {
        std::string url;
        bool reachesServer;
        bool keepsBytes;
    };
    // Takes the scheme off the server's address, so the ftp and malformed addresses still point at
    // the live server. No request then means the address was refused, not that the host could not
    // be reached.
    const std::string host = base_.substr(base_.find("://") + 3);
    for (const auto& c : std::vector<Case>{{"", false, false},
                                           {"ftp://" + host + "/ad.png", false, false},
                                           {"file:///etc/hostname", false, false},
                                           {"http//" + host + "/ad.png", false, false},
                                           {base_ + "/missing", true, false},
                                           {base_ + "/huge.png", true, false},
                                           // Bytes that are no picture are kept; reading them gives none.
                                           {base_ + "/page.html", true, true}}) {
        SCOPED_TRACE(c.url);
        requests_ = 0;
        // Option 1 writes to the cache after a download, as the option table above shows, so a
        // missing file here is due to the address or the body.
        auto got = download(c.url, 1, 1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_FALSE(got[0].hasImage);
        EXPECT_EQ(requests_.load() > 0, c.reachesServer);
        // Empty text has no digest to name a file by, so there is no file to look for.
        if (!c.url.empty()) {
            EXPECT_EQ(cached(c.url), c.keepsBytes);
        }
        EXPECT_FALSE(LaunchAdvImageCache::LaunchAdv_getCacheImageWithURL(c.url));
    }
}

// A failed download replaces the placeholder with nothing and stays silent towards the caller; an
// empty address leaves the placeholder standing. Only a real picture calls the completion.
TEST_F(LaunchAdvCache, ImageViewShowsEveryDeliveryButReportsOnlyPictures) {
    auto placeholder = ui::Image::imageWithData(launchadtest::pngBytes(2, 2));
    struct Case {
        std::string url;
        bool keepsPlaceholder;
        bool shows;
        int completions;
    };
    for (const auto& c : std::vector<Case>{{"", true, false, 0},
                                           {base_ + "/missing", false, false, 0},
                                           {base_ + "/ad2.png", false, true, 1}}) {
        SCOPED_TRACE(c.url);
        auto view = ui::ImageView::create(ui::Rect(0, 0, 40, 20));
        int completions = 0;
        // The counter is not reset here, so the empty address is checked against this earlier
        // value.
        const int before = requests_.load();
        UIImageViewLaunchAdvWebCache::LaunchAdv_setImageWithURLPlaceholderImageOptionsCompleted(
            view, c.url, placeholder, 1, [&](const std::shared_ptr<ui::Image>&, const std::string&) { ++completions; });
        // The placeholder must be up as soon as the call returns, before a download can answer.
        EXPECT_EQ(view->image(), placeholder);
        // A null image also differs from the placeholder, so this wait ends for the missing
        // picture too. The empty address changes nothing and would use up the whole limit.
        if (!c.url.empty()) pf::testing::runUntil([&] { return view->image() != placeholder; }, 10);
        pf::testing::drainMain();
        EXPECT_EQ(view->image() == placeholder, c.keepsPlaceholder);
        EXPECT_EQ(view->image() != nullptr && view->image() != placeholder, c.shows);
        EXPECT_EQ(completions, c.completions);
        if (c.url.empty()) {
            EXPECT_EQ(requests_.load(), before);
        }
    }
}

TEST_F(LaunchAdvCache, SizeAndClearingOfTheFolder) {
    // 1u << 20 is 1048576 bytes, so two files make exactly 2.0 in the reported unit. The bytes are
    // no picture, which saving does not mind. Any other file in the folder would upset the sum.
    std::vector<std::uint8_t> bytes(1u << 20, 7);
    ASSERT_TRUE(LaunchAdvImageCache::LaunchAdv_saveImageDataImageURL(bytes, base_ + "/a"));
    ASSERT_TRUE(LaunchAdvImageCache::LaunchAdv_saveImageDataImageURL(bytes, base_ + "/b"));
    EXPECT_FLOAT_EQ(kvr::LaunchAdViewController::imagesCacheSize(), 2.0f);
    kvr::LaunchAdViewController::clearDiskCache();
    // Emptied on the background queue: removed, then made again.
    const std::string folder = pf::AppFolders::library() + "/LaunchAdvLaunchAdCache";
    EXPECT_TRUE(pf::testing::runUntil(
        [&] {
            std::error_code ec;
            // Between removal and re-creation the folder is absent. The error_code overloads then
            // give false instead of throwing, and the poll goes on.
            return std::filesystem::is_directory(folder, ec) && std::filesystem::is_empty(folder, ec) && !ec;
        },
        10));
    EXPECT_FLOAT_EQ(kvr::LaunchAdViewController::imagesCacheSize(), 0.0f);
}

}  // namespace

namespace {

// Builds one 2 x 2 frame for each delay, filled with palette entry 0 or 1 in turn, so three delays
// give red, green, red.
std::vector<std::uint8_t> adGifOfDelays(const std::vector<std::optional<int>>& delays) {
    std::vector<pf::testing::GifFrameSpec> frames;
    for (std::size_t i = 0; i < delays.size(); ++i)
        frames.push_back({0, 0, 2, 2, std::vector<std::uint8_t>(4, static_cast<std::uint8_t>(i % 2)), delays[i]});
    return pf::testing::makeGIF(2, 2, {{255, 0, 0}, {0, 255, 0}}, frames);
}

TEST(LaunchAdvGif, FrameDelaysGiveTheAnimationsDuration) {
    struct Case {
        std::vector<std::optional<int>> delays;  // hundredths, none: no control block
        double duration;
    } cases[] = {
        {{25, 10}, 0.35},
        {{0, 0}, 0.2},  // a declared 0 plays for 0.1 s
        {{1, 2}, 0.12},  // 0.01 s is below the floor, 0.02 s is not
        {{std::nullopt, 50, std::nullopt}, 0.7},
    };
    for (const auto& c : cases) {
        auto image = kvr::UIImageLaunchAdvEnlarge::LaunchAdv_animatedGIFWithData(adGifOfDelays(c.delays));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->images().size(), c.delays.size());
        EXPECT_NEAR(image->duration(), c.duration, 1e-9);
        EXPECT_EQ(image->scale(), ui::Screen::mainScreen().scale());
    }
    // A single frame comes back as a plain picture with an empty frame list, so callers cannot
    // take an empty list for a failure; failure is null.
    auto still = kvr::UIImageLaunchAdvEnlarge::LaunchAdv_animatedGIFWithData(adGifOfDelays({0}));
    ASSERT_TRUE(still);
    EXPECT_TRUE(still->images().empty());
    EXPECT_EQ(kvr::UIImageLaunchAdvEnlarge::LaunchAdv_animatedGIFWithData({}), nullptr);
}

TEST(LaunchAdvGif, AnAnimationHoldsNoMoreWholeFramesThanTheSourceMayDecode) {
    // A 2048 x 2048 ad whose 24 frames after the first change one pixel each: the source keeps
    // little, but every frame of the animation is a whole canvas. 16 of them fill the cap.
    std::vector<pf::testing::GifFrameSpec> frames = {{0, 0, 2048, 2048, std::vector<std::uint8_t>(2048 * 2048, 0), 10}};
    // Frame i paints one pixel at (i, i). At four bytes a pixel a whole canvas is 16 MiB, so 16
    // frames come to 256 MiB and all 25 would need 400 MiB.
    for (int i = 1; i < 25; ++i) frames.push_back({i, i, 1, 1, {1}, 10});
    const auto data = pf::testing::makeGIF(2048, 2048, {{255, 0, 0}, {0, 255, 0}}, frames);
    // Decoded in a child, so that the frames' memory is not this process's.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        auto image = kvr::UIImageLaunchAdvEnlarge::LaunchAdv_animatedGIFWithData(data);
        // -1 stands for no picture, which the parent can tell from any real frame count.
        const double answer[2] = {image ? static_cast<double>(image->images().size()) : -1, image ? image->duration() : -1};
        (void)!write(fds[1], answer, sizeof answer);
        // _exit leaves out the exit handlers and the flushing of buffers copied from the parent,
        // so the child does not repeat the test program's output.
        _exit(0);
    }
    // The parent must give up its own write end. Otherwise, if the child died without answering,
    // the read below would block forever instead of seeing the end of the pipe.
    close(fds[1]);
    double answer[2] = {0, 0};
    // A child that died gives a short read. The result is kept until the pipe is closed and the
    // child reaped, because a failing ASSERT returns at once.
    const bool read_ = read(fds[0], answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(read_);
    EXPECT_EQ(answer[0], 16.0);
    // The sixteen frames that are kept play 0.1 s each; the other nine add nothing to the
    // duration.
    EXPECT_NEAR(answer[1], 1.6, 1e-9);
}

}  // namespace

TEST_F(LaunchAdvCache, AnimatedAdsComeBackFromTheCacheAnimated) {
    const std::string url = base_ + "/ad.gif";
    // This download fills the cache, so the picture examined below is decoded from the saved file
    // and not taken from the delivery.
    ASSERT_EQ(download(url, 0, 1).size(), 1u);
    ASSERT_TRUE(cached(url));
    auto image = LaunchAdvImageCache::LaunchAdv_getCacheImageWithURL(url);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->images().size(), 2u);
    EXPECT_NEAR(image->duration(), 0.2, 1e-9);
    // The second frame must be opaque green, which shows that the frames keep their order and
    // their own pixels.
    EXPECT_EQ(image->images()[1]->rgbaAtPixel(0, 0), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
}
