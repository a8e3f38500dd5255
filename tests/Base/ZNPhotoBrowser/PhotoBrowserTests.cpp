// The paged photo browser: fitted sizes, paging to both ends with the "i/n" bar, the page's
// zoom limits and double tap, and the fly-back over the window.

#include <gtest/gtest.h>

#include "Base/ZNPhotoBrowser/PhotoBrowserCollectionVC.h"
#include "Base/ZNPhotoBrowser/PhotoLoadingView.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/Foundation/Permissions.h"
#include "Base/Overlays/ProgressHUD.h"
#include <filesystem>

namespace {

using kvr::PhotoBrowserCollectionVC;
using kvr::PhotoBrowserModel;
using kvr::PhotoBrowser_Common;

// Paints a plain bitmap at scale 1, so the size in points equals the size in pixels and the tests
// can work out zoom scales from w and h.
std::shared_ptr<ui::Image> browserPicture(ui::Float w, ui::Float h) {
    auto ctx = ui::GraphicsContext::createBitmap({w, h}, 1, true);
    ctx->setFillColor(ui::Color::rgba(0.8, 0.4, 0.2));
    ctx->fillRect({0, 0, w, h});
    return ui::Image::imageWithBitmap(ctx->makeBitmap(), 1);
}

// Puts three thumbnails in a phone-sized window for the browser to open from and fly back to. The
// pages are 375 by 667, so page n starts at offset 375 * n.
class PhotoBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        ui::Screen::mainScreen().setBounds({0, 0, 375, 667});
        // Screen and Application are shared by the whole process, so the state is set here and
        // again in TearDown rather than relied on.
        ui::Application::shared().setStatusBarHidden(false);
        window = ui::Window::create();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
        root = ui::ViewController::create();
        window->setRootViewController(root);
        for (int i = 0; i < 3; ++i) {
            auto thumb = ui::ImageView::create({20 + 70.0 * i, 80, 60, 60});
            // Gives 200x150, 200x1500 and 1200x150: one picture smaller than the page, one too
            // tall and one too wide.
            thumb->setImage(browserPicture(i == 2 ? 1200 : 200, i == 1 ? 1500 : 150));
            thumb->setClipsToBounds(true);
            root->view()->addSubview(thumb);
            thumbs.push_back(thumb);
        }
    }
    void TearDown() override {
        // Runs before the members are destroyed, so animations and timers still pending can finish
        // while the window and thumbnails exist.
        pf::testing::runFor(1);
        ui::Application::shared().setStatusBarHidden(false);
        ui::Screen::mainScreen().configureAsPhone();
    }
    std::shared_ptr<PhotoBrowserCollectionVC> openOverWindow(std::int64_t index) {
        auto browser = PhotoBrowserCollectionVC::create();
        for (std::size_t i = 0; i < thumbs.size(); ++i)
            browser->dataSources.push_back(PhotoBrowserModel::localImgTitleStrDescStrSourceView(
                thumbs[i]->image(), "照片" + std::to_string(i + 1), "说明", thumbs[i]));
        // showIndex has to be set before showPhotoBrowserView, which opens on that page.
        browser->showIndex = index;
        browser->showPhotoBrowserView();
        // Lets the opening animation run out; the layout after it makes the cells exist before a
        // test asks for one.
        pf::testing::runFor(1);
        browser->mainCollectionView()->layoutIfNeeded();
        return browser;
    }
    // Gives null when the page has no cell at the moment or the cell is of another type, so
    // callers assert on the result first.
    std::shared_ptr<kvr::PhotoBrowserItemCell> pageCell(const std::shared_ptr<PhotoBrowserCollectionVC>& b, long item) {
        b->mainCollectionView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<kvr::PhotoBrowserItemCell>(
            b->mainCollectionView()->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(item, 0)));
    }
    // Plays the end of a swipe by hand: moves the offset, then makes the two delegate calls in the
    // order a real scroll would. x is an offset in points, not a page number.
    void settleOnPage(const std::shared_ptr<PhotoBrowserCollectionVC>& b, ui::Float x) {
        auto cv = b->mainCollectionView();
        cv->setContentOffset({x, 0});
        b->scrollViewDidScroll(*cv);
        b->scrollViewDidEndDecelerating(*cv);
    }

    // Declared first so that it is constructed before the window and views and destroyed after
    // them; the time they use stays virtual throughout.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::vector<std::shared_ptr<ui::ImageView>> thumbs;
};

TEST(PhotoBrowserCommon, FittedSizes) {
    struct Case {
        // The smaller of the two ratios decides, and nothing is enlarged. 750x600 is halved by its
        // width to 375x300, 200x1334 is halved by its height to 100x667, and 1500x667 shrinks to a
        // quarter, 375x166.75.
        ui::Size image, expected;
    } cases[] = {{{200, 150}, {200, 150}},   {{750, 600}, {375, 300}}, {{200, 1334}, {100, 667}},
                 {{1500, 667}, {375, 166.75}}, {{375, 667}, {375, 667}}};
    for (const auto& c : cases)
        EXPECT_EQ(PhotoBrowser_Common::decisionShowSizeWithImgSizeContentSize(c.image, {375, 667}), c.expected)
            << c.image.width << "x" << c.image.height;
}

TEST_F(PhotoBrowserTest, PagingToBothEndsUpdatesTheBar) {
    auto browser = openOverWindow(1);
    auto cv = browser->mainCollectionView();
    // Opening at index 1 puts the offset at 1 * 375, and the bar counts from one, hence "2/3".
    EXPECT_EQ(cv->contentOffset().x, 375);
    EXPECT_EQ(browser->photoBottomContentView()->countLabel()->text(), "2/3");
    settleOnPage(browser, 0);
    EXPECT_EQ(browser->page(), 0);
    EXPECT_EQ(browser->photoBottomContentView()->countLabel()->text(), "1/3");
    EXPECT_EQ(browser->photoBottomContentView()->titleLabel()->text(), "照片1");
    // 750 / 375 is 2, the last of the three pages.
    settleOnPage(browser, 750);
    EXPECT_EQ(browser->page(), 2);
    EXPECT_EQ(browser->photoBottomContentView()->countLabel()->text(), "3/3");
    // Past the last page the offset truncates to it; a new list goes back to the first shown.
    settleOnPage(browser, 760);
    EXPECT_EQ(browser->page(), 2);
    browser->updateForNewDataSource(browser->dataSources);
    pf::testing::runFor(0.1);
    // Back at 375 because showIndex is still 1, although page 2 was on screen when the list was
    // replaced.
    EXPECT_EQ(cv->contentOffset().x, 375);
}

TEST_F(PhotoBrowserTest, ZoomLimitsAndDoubleTap) {
    auto browser = openOverWindow(0);
    auto small = pageCell(browser, 0);
    ASSERT_TRUE(small);
    // A picture smaller than the page: shown at its own size, zoom from 0.8 to 2.
    EXPECT_EQ(small->scrolllView()->minimumZoomScale(), ui::Float(0.8));
    EXPECT_EQ(small->scrolllView()->maximumZoomScale(), 2);
    small->handleDoubleTap({187, 333});
    pf::testing::runFor(0.5);
    // The first double tap goes to the maximum scale and the next one to the minimum, 0.8, not to
    // 1.
    EXPECT_EQ(small->scrolllView()->zoomScale(), 2);
    small->handleDoubleTap({187, 333});
    pf::testing::runFor(0.5);
    EXPECT_EQ(small->scrolllView()->zoomScale(), ui::Float(0.8));
    // A double tap does not close the browser, though its first tap was a single one.
    small->handleSingleTap();
    small->handleDoubleTap({100, 100});
    pf::testing::runFor(0.5);
    // Half a second is left for a delayed single tap to act; the view still having a superview
    // shows that the second call cancelled it.
    EXPECT_TRUE(browser->view()->superview());
    settleOnPage(browser, 375);
    auto tall = pageCell(browser, 1);
    ASSERT_TRUE(tall);
    // The 200x1500 picture has to shrink to the page height to be seen whole, so its lower limit
    // is 667 / 1500, about 0.445, instead of 0.8.
    EXPECT_NEAR(tall->scrolllView()->minimumZoomScale(), 667.0 / 1500, 1e-6);
}

TEST_F(PhotoBrowserTest, ASingleTapFliesBackAndCloses) {
    auto browser = openOverWindow(0);
    // Writes the open browser to a picture file; the assertion covers the rendering succeeding,
    // not what the picture looks like.
    ASSERT_TRUE(ui::render(window, pf::testing::outputDirectory() + "/PhotoBrowser_phone.png"));
    auto cell = pageCell(browser, 0);
    ASSERT_TRUE(cell);
    cell->handleSingleTap();
    pf::testing::runFor(1);
    // Closing has to undo both links, the view in its superview and the controller in its parent.
    EXPECT_FALSE(browser->view()->superview());
    EXPECT_FALSE(browser->parentViewController());
    // The thumbnail must have its picture again once the flight is over, and it is the same object
    // the model gave as placeholder.
    EXPECT_EQ(thumbs[0]->image(), browser->dataSources[0]->placeholder());
}

TEST_F(PhotoBrowserTest, PushedBrowserTogglesItsBarsAndAFailedLoadSaysSo) {
    auto browser = PhotoBrowserCollectionVC::create();
    // There is no source view here, so there is nothing to fly back to; this browser is not opened
    // over the window.
    browser->dataSources.push_back(PhotoBrowserModel::localImgTitleStrDescStrSourceView(browserPicture(100, 100), "", "", nullptr));
    browser->showType = 0;
    browser->showIndex = 0;
    // Asking for the view builds it, so the buttons checked below exist without
    // showPhotoBrowserView.
    browser->view()->layoutIfNeeded();
    EXPECT_TRUE(browser->dismissBtn()->superview());
    EXPECT_FALSE(browser->saveButton()->superview());
    // A cell made by hand is enough, since the browser's tap handler is called directly with it.
    auto cell = kvr::PhotoBrowserItemCell::create({0, 0, 375, 667});
    // With showType 0 a single tap hides the bars and the next one shows them again, where the
    // browser over the window closes.
    browser->photoViewSingleTap(*cell);
    EXPECT_TRUE(browser->dismissBtn()->isHidden());
    browser->photoViewSingleTap(*cell);
    EXPECT_FALSE(browser->dismissBtn()->isHidden());
    // A null image is how a failed load is reported. The failure label is asserted first because
    // its text is read right after.
    cell->photoDidFinishLoadWithImage(nullptr);
    ASSERT_TRUE(cell->loadingView()->failureLabel());
    EXPECT_EQ(cell->loadingView()->failureLabel()->text(), kvr::PhotoLoadingView::kFailureText);
}

TEST_F(PhotoBrowserTest, SaveWritesTheNetworkPhotoOnScreenAndSaysSo) {
    // Permission is granted up front so that the save goes straight to writing, and the album is a
    // fresh directory whose files can be counted.
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
    const std::string album = pf::testing::freshDirectory("PhotoBrowserSaveAlbum");
    ui::PhotoAlbum::setFolder(album);
    const std::string loaded = "https://img.example.test/browser/loaded.jpg";
    // Only the first address is in the image cache, so page 0 has its picture at once and page 1
    // does not.
    ui::ImageCache::sharedImageCache().storeImageForKey(browserPicture(300, 200), loaded, false);
    auto browser = PhotoBrowserCollectionVC::create();
    for (const std::string& url : {loaded, std::string("https://img.example.test/browser/still-loading.jpg")})
        browser->dataSources.push_back(
            PhotoBrowserModel::hostHDImgURLHostThumbnailImgTitleStrDescStrSourceView(url, nullptr, "", "", nullptr));
    // Goes with models built from addresses. The save button is attached here, unlike in the test
    // above, which leaves photoType alone.
    browser->photoType = 1;
    browser->showType = 0;
    // As the root controller the browser sits in the window, which the tap and the HUD lookup
    // need.
    window->setRootViewController(browser);
    browser->view()->layoutIfNeeded();
    ASSERT_TRUE(browser->saveButton()->superview());
    auto hudText = [&] {
        auto hud = kvr::ProgressHUD::HUDForView(window);
        // The two labels are joined because a message may stand in either one; without a HUD the
        // text is empty.
        return hud ? hud->labelText() + hud->detailsLabelText() : std::string();
    };
    auto saved = [&] {
        std::size_t files = 0;
        // is_regular_file gives a bool, so each file adds one and directories add nothing.
        for (const auto& e : std::filesystem::directory_iterator(album)) files += e.is_regular_file();
        return files;
    };
    pf::testing::tap(browser->saveButton());
    // The success message is waited for, as the write need not be finished when the tap returns.
    ASSERT_TRUE(pf::testing::runUntil([&] { return hudText() == "已保存到相册"; })) << hudText();
    EXPECT_EQ(saved(), 1u);
    // Gives the first message time to leave, since hudText reads whichever HUD the window has.
    pf::testing::runFor(3);
    // The second photo has not loaded: nothing is written, and the user is told.
    browser->mainCollectionView()->setContentOffset({375, 0});
    // This call alone is enough to change page(), which decides the photo that save works on.
    browser->scrollViewDidScroll(*browser->mainCollectionView());
    ASSERT_EQ(browser->page(), 1);
    pf::testing::tap(browser->saveButton());
    // Read without running the clock, so the refusal must come within the tap itself.
    EXPECT_EQ(hudText(), "图片还未加载完成");
    pf::testing::runFor(1);
    // Counted after another second, so that a late write would show up as a second file.
    EXPECT_EQ(saved(), 1u);
    // Folder and permission are set through static calls and outlast the test unless they are set
    // again.
    ui::PhotoAlbum::setFolder("");
    pf::Permissions::reset();
}

}  // namespace
