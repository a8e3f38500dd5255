// The courseware picture preloader: what a new page list fetches at once, the neighbours
// of a shown page, the disk store and the name map.

#include <gtest/gtest.h>

#include <future>

#include <set>
#include <thread>

#include "Base/ImagePreload/ImagePreloadManager.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/Pixels.h"
#include "Platform/Testing/PictureServer.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageDownloader.h"

namespace {

using kvr::ImagePreloadManager;

// Gives each test its own picture server. The manager is one object for the whole process, so
// teardown hands it an empty list, without which the next test would start with this one's pages.
class ImagePreload : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start());
    }
    void TearDown() override {
        server_.stop();
        ImagePreloadManager::shareImagePreloadManager()->confParaAndArrayAndPreloadNumAndLoadingAndFinish(
            "", {}, 0, nullptr, nullptr);
    }

    // Page addresses unique to this test and `tag`, so the shared cache never answers.
    std::vector<std::string> pages(const std::string& tag, int count) const {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.push_back(server_.baseUrl() + path(tag, i));
        return out;
    }
    // The running test's name is part of the path, as in "/<test name>/ten/0.png", so two tests
    // may use the same tag without sharing cache entries.
    std::string path(const std::string& tag, int i) const {
        return "/" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/" + tag + "/" +
               std::to_string(i) + ".png";
    }
    // Comparing sets leaves out order and repeats. A page fetched twice goes unnoticed here, which
    // is why the test on repeated fetches counts downloader requests as well.
    std::set<std::string> paths(const std::string& tag, std::initializer_list<int> positions) const {
        std::set<std::string> out;
        for (int i : positions) out.insert(path(tag, i));
        return out;
    }
    pf::testing::PictureServer server_;
};

TEST_F(ImagePreload, ANewListFetchesItsFirstPagesAndRunsBothCallbacks) {
    auto manager = ImagePreloadManager::shareImagePreloadManager();
    EXPECT_EQ(manager, ImagePreloadManager::shareImagePreloadManager());
    struct Case {
        const char* tag;
        int pages;
        long preloadNum;
        std::initializer_list<int> fetched;
    };
    // The number of pages fetched is the smaller of the list's length and preloadNum, and nothing
    // for zero or below: 10 pages with 5 give 0 to 4, while 3 pages with 5 give 0 to 2.
    const Case cases[] = {
        {"ten", 10, 5, {0, 1, 2, 3, 4}},
        {"three", 3, 5, {0, 1, 2}},
        {"none", 10, 0, {}},
        {"negative", 4, -1, {}},
        {"empty", 0, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        std::vector<std::string> calls;
        manager->confParaAndArrayAndPreloadNumAndLoadingAndFinish(
            std::string("CR-") + c.tag, pages(c.tag, c.pages), c.preloadNum, [&] { calls.push_back("loading"); },
            [&] { calls.push_back("finish"); });
        // Both callbacks have run, in this order, by the time the call returns. They do not wait
        // for the downloads, and they run for an empty list too.
        EXPECT_EQ(calls, (std::vector<std::string>{"loading", "finish"}));
        EXPECT_EQ(manager->identifier(), std::string("CR-") + c.tag);
        EXPECT_EQ(manager->array().size(), static_cast<std::size_t>(c.pages));
        // The number is kept as given: -1 reads back as -1, and 5 stays 5 for a list of three
        // pages.
        EXPECT_EQ(manager->preloadNum(), c.preloadNum);
        EXPECT_EQ(server_.hitsAfter(c.fetched.size()), paths(c.tag, c.fetched));
    }

    // Addresses that are not http(s) take their place in the count but fetch nothing.
    auto mixed = pages("mixed", 3);
    // The four odd addresses take positions 0 to 3, so a limit of 5 reaches only one real page,
    // page 0 at position 4.
    mixed.insert(mixed.begin(), {"", "ftp://127.0.0.1/x.png", "/local/0.png", "file:///etc/passwd"});
    manager->confParaAndArrayAndPreloadNumAndLoadingAndFinish("CR-mixed", mixed, 5, nullptr, nullptr);
    EXPECT_EQ(server_.hitsAfter(1), paths("mixed", {0}));
}

TEST_F(ImagePreload, AShownPageFetchesUpToTwoPagesOnEachSide) {
    auto manager = ImagePreloadManager::shareImagePreloadManager();
    struct Case {
        const char* tag;
        int shown;  // -1: an address the list lacks
        std::initializer_list<int> fetched;
    };
    // The window is cut off at the ends of the list: page 5 of ten gives 3, 4, 6 and 7, while page
    // 9 has only 7 and 8 before it. An address the list lacks acts like the first page, so it
    // fetches 1 and 2.
    const Case cases[] = {
        {"first", 0, {1, 2}},
        {"middle", 5, {3, 4, 6, 7}},
        {"last", 9, {7, 8}},
        {"unknown", -1, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        auto list = pages(c.tag, 10);
        // A preload count of 0 keeps the new list from fetching anything, so the hits below come
        // from the shown page alone.
        manager->confParaAndArrayAndPreloadNumAndLoadingAndFinish("CR7", list, 0, nullptr, nullptr);
        bool called = false;
        manager->getImageCompleted(c.shown < 0 ? server_.baseUrl() + "/elsewhere.png" : list[c.shown],
                                   [&](const std::shared_ptr<ui::Image>&) { called = true; });
        // The shown page itself is not among the requests, and its callback has not run by then
        // either.
        EXPECT_EQ(server_.hitsAfter(c.fetched.size()), paths(c.tag, c.fetched));
        EXPECT_FALSE(called);
    }
    manager->confParaAndArrayAndPreloadNumAndLoadingAndFinish("CR7", {}, 5, nullptr, nullptr);
    manager->cacheNext(server_.baseUrl() + "/any.png");
    EXPECT_TRUE(server_.hitsAfter(0).empty());
}

TEST_F(ImagePreload, APageIsFetchedOnceWhileItsFetchRunsAndAgainOnceAnswered) {
    auto manager = ImagePreloadManager::shareImagePreloadManager();
    auto& downloader = ui::ImageDownloader::sharedDownloader();
    // The first page shows while the list's first pages are on their way: its neighbours
    // are among them and are not downloaded (and decoded) a second time.
    const auto list = pages("turn", 6);
    // The downloader is shared and its count keeps running, so only the difference from here means
    // anything.
    const auto before = downloader.requestCount();
    // The list starts pages 0, 1 and 2. Showing page 0 wants 1 and 2, which are already on their
    // way, and page 1 wants 0, 2 and 3, of which only 3 is new. That makes four requests.
    manager->confParaAndArrayAndPreloadNumAndLoadingAndFinish("CR-turn", list, 3, nullptr, nullptr);
    manager->getImageCompleted(list[0], nullptr);
    manager->cacheNext(list[1]);
    EXPECT_EQ(server_.hitsAfter(4), paths("turn", {0, 1, 2, 3}));
    EXPECT_EQ(downloader.requestCount() - before, 4u);

    // An answered fetch, a failure included, no longer holds its address back.
    pf::testing::PictureServer closed;
    // Starting and then stopping a server yields a well-formed address where nothing listens any
    // more, so the fetch fails.
    ASSERT_TRUE(closed.start());
    const std::string unanswered = closed.baseUrl() + "/turn.png";
    closed.stop();
    const auto sent = downloader.requestCount();
    manager->cacheImage(unanswered);
    manager->cacheImage(unanswered);
    // Calls made while the first fetch is pending are dropped. Once its failure has been handled,
    // the next call goes out and brings the count to two, so the loop has to keep asking.
    EXPECT_TRUE(pf::testing::runUntil([&] {
        manager->cacheImage(unanswered);
        return downloader.requestCount() >= sent + 2;
    }));
}

TEST_F(ImagePreload, ReleasedPagesLeaveMemoryButStayOnDisk) {
    auto manager = ImagePreloadManager::shareImagePreloadManager();
    auto& cache = ui::ImageCache::sharedImageCache();
    const auto list = pages("released", 3);
    auto picture = ui::GraphicsContext::createBitmap({8, 8}, 1)->makeImage();
    for (const auto& url : list) cache.storeImageForKey(picture, ui::ImageDownloader::cacheKeyForURL(url));
    const std::string other = server_.baseUrl() + "/not-a-page.png";
    cache.storeImageForKey(picture, other, false);
    // With a preload count of 0 nothing is downloaded, so the pictures found below are the ones
    // stored above.
    manager->confParaAndArrayAndPreloadNumAndLoadingAndFinish("CR-released", list, 0, nullptr, nullptr);

    // A lesson closing after the next one has opened leaves the next one's pages.
    manager->releaseImages("CR-before");
    EXPECT_EQ(manager->array(), list);
    for (const auto& url : list) EXPECT_EQ(cache.imageFromMemoryCacheForKey(url), picture) << url;
    // A matching identifier empties the list, clears the identifier and drops the pages from
    // memory, but leaves the disk copies.
    manager->releaseImages("CR-released");
    EXPECT_TRUE(manager->array().empty());
    EXPECT_EQ(manager->identifier(), "");
    for (const auto& url : list) {
        EXPECT_EQ(cache.imageFromMemoryCacheForKey(url), nullptr) << url;
        // The disk copy may be written after the store call has returned, hence the wait.
        EXPECT_TRUE(pf::testing::runUntil([&] { return cache.diskImageExistsWithKey(url); })) << url;
    }
    EXPECT_EQ(cache.imageFromMemoryCacheForKey(other), picture);  // not one of the lesson's pages
    // With no list left, a shown page fetches no neighbours.
    manager->cacheNext(list[1]);
    EXPECT_TRUE(server_.hitsAfter(0).empty());
    cache.removeImageForKey(other);

    // Reopened with the server gone: its pages come back from disk.
    server_.stop();
    manager->confParaAndArrayAndPreloadNumAndLoadingAndFinish("CR-released", list, 3, nullptr, nullptr);
    EXPECT_TRUE(pf::testing::runUntil([&] {
        for (const auto& url : list)
            if (!cache.imageFromMemoryCacheForKey(url)) return false;
        return true;
    }));
    // The cache outlives the test, so its entries are taken out again.
    for (const auto& url : list) cache.removeImageForKey(url);
}

TEST_F(ImagePreload, APageAnsweredAfterItsLessonClosedDoesNotStayInMemory) {
    // The page's answer is held until the lesson has closed.
    auto slow = pf::HttpServer::create();
    std::promise<void> answer;
    // Two requests wait on the same answer, and the handler holds its own copy of the future, so
    // it has to be a shared one.
    auto answered = answer.get_future().share();
    const auto png = pf::testing::solidImage(ui::Color::red(), {4, 4})->pngData();
    slow->get("/.*", [answered, body = std::string(png.begin(), png.end())](const pf::HttpServerRequest&,
                                                                           pf::HttpServerResponse& res) {
        answered.wait();
        res.setBody(body, "image/png");
    });
    ASSERT_TRUE(slow->start());
    auto manager = ImagePreloadManager::shareImagePreloadManager();
    auto& cache = ui::ImageCache::sharedImageCache();
    const std::string late = slow->baseUrl() + "/late/0.png", again = slow->baseUrl() + "/late/1.png";
    // Both pages are requested at once, and both handlers block until the promise is set.
    manager->confParaAndArrayAndPreloadNumAndLoadingAndFinish("CR-late", {late, again}, 2, nullptr, nullptr);
    manager->releaseImages("CR-late");
    // Reopened with its second page before that page's first answer came: that one is wanted.
    manager->confParaAndArrayAndPreloadNumAndLoadingAndFinish("CR-late", {again}, 0, nullptr, nullptr);
    // This has to come after the release and the reopening, so that both answers arrive for a
    // lesson that has changed in between.
    answer.set_value();
    // The unwanted page still reaches the disk, while the page listed again must also be in
    // memory.
    EXPECT_TRUE(pf::testing::runUntil([&] {
        return cache.diskImageExistsWithKey(late) && cache.diskImageExistsWithKey(again) &&
               cache.imageFromMemoryCacheForKey(again) != nullptr;
    }));
    // A picture wrongly put in memory could turn up after the wait above has ended. Without this
    // pause the check for its absence could pass too early.
    pf::testing::runFor(0.2);
    EXPECT_EQ(cache.imageFromMemoryCacheForKey(late), nullptr);
    EXPECT_NE(cache.imageFromMemoryCacheForKey(again), nullptr);
    slow->stop();
    cache.removeImageForKey(late);
    cache.removeImageForKey(again);
}

TEST_F(ImagePreload, TheDiskStoreWritesKnownTypesUnderSafeNames) {
    const std::string folder = pf::testing::freshDirectory("Base/ImagePreload.DiskStore");
    auto image = pf::testing::solidImage(ui::Color::red(), {3, 2});
    // The type is matched whatever its case and decides the extension: "PNG" gives a.png and
    // "JPEG" gives b.jpg.
    ImagePreloadManager::saveImageWithFileNameOfTypeInDirectory(image, "a", "PNG", folder);
    ImagePreloadManager::saveImageWithFileNameOfTypeInDirectory(image, "b", "JPEG", folder);
    // An unknown type, a name with a path separator and a missing image leave no file in the
    // folder, and report nothing to the caller.
    ImagePreloadManager::saveImageWithFileNameOfTypeInDirectory(image, "c", "gif", folder);
    ImagePreloadManager::saveImageWithFileNameOfTypeInDirectory(image, "../d", "png", folder);
    ImagePreloadManager::saveImageWithFileNameOfTypeInDirectory(nullptr, "e", "png", folder);
    auto names = pf::FileManager::contentsOfDirectoryAtPath(folder);
    ASSERT_TRUE(names);
    EXPECT_EQ(std::set<std::string>(names->begin(), names->end()), (std::set<std::string>{"a.png", "b.jpg"}));

    auto loaded = ImagePreloadManager::loadImageOfTypeInDirectory("a", "png", folder);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixelWidth(), 3);
    // Saved as "JPEG" but loaded as "jpg", since loading goes by the extension on disk.
    EXPECT_TRUE(ImagePreloadManager::loadImageOfTypeInDirectory("b", "jpg", folder));
    EXPECT_FALSE(ImagePreloadManager::loadImageOfTypeInDirectory("missing", "png", folder));
    // Joined as name, dot and type, this would be a path with a separator in it, and no image
    // comes back.
    EXPECT_FALSE(ImagePreloadManager::loadImageOfTypeInDirectory("..", "/a", folder));

    const std::string store = ImagePreloadManager::folderPath();
    EXPECT_TRUE(pf::FileManager::isDirectoryAtPath(store));
    // An ends-with check: the last match must begin exactly one suffix length before the end, so
    // the trailing slash belongs to the path.
    EXPECT_EQ(store.rfind("/course/images/"), store.size() - std::string("/course/images/").size());
}

TEST_F(ImagePreload, NamesAreKeptByKeyAndDownloadsBlockOnlyOffTheMainThread) {
    const std::string key = "preload-names";
    // Names are kept in the user defaults, which may survive from an earlier run, so the entry is
    // removed before checking that it is absent.
    pf::UserDefaults::standardUserDefaults().removeObjectForKey("kvr.imageCache." + key);
    EXPECT_FALSE(ImagePreloadManager::getImageNameForKey(key));
    ImagePreloadManager::saveImageForKeyAndName(key, "page_3");
    EXPECT_EQ(ImagePreloadManager::getImageNameForKey(key), "page_3");

    const std::string url = pages("sync", 1)[0];
    EXPECT_FALSE(ImagePreloadManager::getImageWithUrl(url)) << "the main thread is never blocked";
    std::shared_ptr<ui::Image> fetched, refused;
    // The download blocks its caller, so it gets a thread of its own. The join must come before
    // the results are read, because the worker writes them without a lock.
    std::thread worker([&] {
        fetched = ImagePreloadManager::getImageWithUrl(url);
        refused = ImagePreloadManager::getImageWithUrl("file:///etc/hosts");
    });
    worker.join();
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->pixelWidth(), 4);
    EXPECT_FALSE(refused);
}

}  // namespace
