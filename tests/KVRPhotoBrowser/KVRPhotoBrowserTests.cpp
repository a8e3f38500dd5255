// The window photo browser: opens at a page in its own window, moves its closing target
// along the thumbnail grid as it pages (both ends included), zooms between 1 and 3 with a
// double tap toggling 2, and closes back into the grid cell.

#include <gtest/gtest.h>

#include "KVRPhotoBrowser/KVRPhotoBrowser.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace {

using kvr::KVRPhotoBrowser;

std::shared_ptr<ui::Image> windowBrowserPicture(ui::Float w, ui::Float h) {
    auto ctx = ui::GraphicsContext::createBitmap({w, h}, 1, true);
    ctx->setFillColor(ui::Color::rgba(0.2, 0.7, 0.4));
    ctx->fillRect({0, 0, w, h});
    return ui::Image::imageWithBitmap(ctx->makeBitmap(), 1);
}

class WindowBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        ui::Screen::mainScreen().setBounds({0, 0, 375, 667});
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        pf::testing::runFor(1);
        ui::Screen::mainScreen().configureAsPhone();
    }
    std::shared_ptr<KVRPhotoBrowser> open(std::size_t count, std::int64_t index, const ui::Rect& cell) {
        auto browser = KVRPhotoBrowser::create();
        browser->setNumberOfItemsInSection(4);
        browser->setSpacingHorizontal(10);
        browser->setSpacingVertical(10);
        browser->setCurrentIndex(index);
        std::vector<std::shared_ptr<ui::Image>> photos;
        for (std::size_t i = 0; i < count; ++i) photos.push_back(windowBrowserPicture(300, 200 + 10 * static_cast<ui::Float>(i)));
        browser->setPhotos(photos);
        browser->showInRect(cell);
        pf::testing::runFor(0.5);
        return browser;
    }
    void pageTo(const std::shared_ptr<KVRPhotoBrowser>& b, std::int64_t index) {
        b->scrollView()->setContentOffset({375 * static_cast<ui::Float>(index), 0});
        b->scrollViewDidScroll(*b->scrollView());
    }

    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
};

TEST_F(WindowBrowserTest, OpensAtItsPageInAWindowAboveAlerts) {
    auto browser = open(6, 3, {10 + 3 * 80, 20, 70, 70});
    ASSERT_TRUE(browser->browserWindow());
    EXPECT_EQ(browser->browserWindow()->windowLevel(), ui::WindowLevelAlert + 1);
    EXPECT_EQ(browser->scrollView()->contentOffset().x, 3 * 375);
    EXPECT_EQ(browser->alpha(), 1);
    EXPECT_FALSE(browser->pageControl()->isHidden());
    auto iv = std::dynamic_pointer_cast<ui::ImageView>(browser->pageAtIndex(3)->subviews().front());
    EXPECT_EQ(iv->frame(), KVRPhotoBrowser::imageViewFrameWithSize({300, 230}));
    EXPECT_EQ(KVRPhotoBrowser::imageViewFrameWithSize({100, 1000}), ui::Rect(0, 0, 375, 667));
    auto single = open(1, 0, {10, 20, 70, 70});
    EXPECT_TRUE(single->pageControl()->isHidden());
}

TEST_F(WindowBrowserTest, TheClosingTargetFollowsTheGridToBothEnds) {
    const ui::Rect last{10 + 3 * 80, 20, 70, 70};
    auto browser = open(9, 3, last);
    pageTo(browser, 4);
    EXPECT_EQ(browser->currentRect(), ui::Rect(10, 100, 70, 70));
    pageTo(browser, 3);
    EXPECT_EQ(browser->currentRect(), last);
    for (std::int64_t i = 2; i >= 0; --i) pageTo(browser, i);
    EXPECT_EQ(browser->currentIndex(), 0);
    EXPECT_EQ(browser->currentRect(), ui::Rect(10, 20, 70, 70));
    for (std::int64_t i = 1; i <= 8; ++i) pageTo(browser, i);
    EXPECT_EQ(browser->currentIndex(), 8);
    EXPECT_EQ(browser->currentRect(), ui::Rect(10, 180, 70, 70));
    EXPECT_EQ(browser->pageControl()->currentPage(), 8);
}

TEST_F(WindowBrowserTest, DoubleTapTogglesTwoAndNeighboursUnzoom) {
    auto browser = open(3, 1, {90, 20, 70, 70});
    auto page = browser->pageAtIndex(1);
    EXPECT_EQ(page->minimumZoomScale(), 1);
    EXPECT_EQ(page->maximumZoomScale(), 3);
    browser->handleDoubleTap();
    pf::testing::runFor(0.5);
    EXPECT_EQ(page->zoomScale(), 2);
    browser->handleDoubleTap();
    pf::testing::runFor(0.5);
    EXPECT_EQ(page->zoomScale(), 1);
    page->setZoomScale(3);
    browser->handleDoubleTap();
    pf::testing::runFor(0.5);
    EXPECT_EQ(page->zoomScale(), 1);
    browser->pageAtIndex(0)->setZoomScale(2.5);
    browser->scrollViewDidEndDecelerating(*browser->scrollView());
    pf::testing::runFor(0.5);
    EXPECT_EQ(browser->pageAtIndex(0)->zoomScale(), 1);
    ASSERT_TRUE(ui::render(browser->browserWindow(), pf::testing::outputDirectory() + "/KVRPhotoBrowser_phone.png"));
}

TEST_F(WindowBrowserTest, ASingleTapClosesIntoTheGridCell) {
    auto browser = open(3, 0, {10, 20, 70, 70});
    pageTo(browser, 1);
    browser->handleSingleTap();
    pf::testing::runFor(0.5);
    EXPECT_FALSE(browser->superview());
    EXPECT_FALSE(browser->browserWindow());
    EXPECT_TRUE(window->isKeyWindow());
}

}  // namespace
