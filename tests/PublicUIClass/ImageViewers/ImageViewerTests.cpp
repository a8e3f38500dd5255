// The zooming image viewer: fitting and zoom limits, paging, drag to close or snap back,
// and delete from its bar.

#include <gtest/gtest.h>

#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/ViewController.h"
#include "PublicUIClass/ImageViewers/BaseImageViewer.h"

namespace {

using kvr::BaseImageViewer;

// Scale 1 makes one point one pixel, so the bitmap's proportions are exactly w to h. The fitting
// numbers below depend on that.
std::shared_ptr<ui::Image> viewerPicture(ui::Float w, ui::Float h, ui::Color colour) {
    auto ctx = ui::GraphicsContext::createBitmap({w, h}, 1, true);
    ctx->setFillColor(colour);
    ctx->fillRect({0, 0, w, h});
    return ui::Image::imageWithBitmap(ctx->makeBitmap(), 1);
}

// Counts what the viewer reports, so a test can tell an announced closing from a completed one and
// read the deleted indexes in order.
class ViewerRecorder : public kvr::BaseImageViewerDelegate {
public:
    int willDismiss = 0, didDismiss = 0;
    std::vector<std::int64_t> deleted;
    std::shared_ptr<ui::ImageView> lastDismissed;
    bool dismissedWithNone = false;
    void imageViewerWillDismissWithSelectedView(BaseImageViewer&, const std::shared_ptr<ui::ImageView>&) override {
        ++willDismiss;
    }
    void imageViewerDidDismissWithSelectedView(BaseImageViewer&, const std::shared_ptr<ui::ImageView>& v) override {
        ++didDismiss;
        // Each report overwrites the flag, so it describes the latest closing. It is true when the
        // viewer closed with no picture to hand back.
        dismissedWithNone = v == nullptr;
    }
    void delBtnClickedIndex(BaseImageViewer&, std::int64_t index) override { deleted.push_back(index); }
};

// Puts three tappable thumbnails on a root controller and opens viewers over them. The same
// thumbnail objects are handed to the viewer, so tests can follow them into its pages and back to
// the root view.
class ImageViewerTest : public DialogTest {
protected:
    void SetUp() override {
        // The inherited set-up has to run first, because the window used below belongs to the base
        // fixture.
        DialogTest::SetUp();
        // Every frame, offset and zoom limit expected below is worked out from this 375 by 667
        // screen.
        useScreen(375, 667);
        root = ui::ViewController::create();
        window->setRootViewController(root);
        recorder = std::make_shared<ViewerRecorder>();
        for (int i = 0; i < 3; ++i) {
            // The thumbnails stand at x = 10, 70 and 130, the frames the closing test expects them
            // to return to.
            auto v = ui::ImageView::create({10 + 60.0 * i, 100, 50, 50});
            v->setImage(viewerPicture(200, 100, ui::Color::rgba(0.2 * i, 0.5, 0.8)));
            // The closing test checks that this flag is on again once the viewer has gone.
            v->setUserInteractionEnabled(true);
            root->view()->addSubview(v);
            thumbs.push_back(v);
        }
    }
    // Delegate and bar choice are set before showing, so the opening already runs with both. The
    // index goes into the thumbnail list unchecked and must be 0 to 2.
    std::shared_ptr<BaseImageViewer> open(long selected, bool bar = false) {
        auto viewer = BaseImageViewer::create();
        viewer->setDelegate(recorder);
        viewer->setIsShowNavigationBar(bar);
        // The iterator pair builds a new list, which lets the ImageView pointers convert to the
        // list's element type; that list also takes plain views.
        viewer->showWithImageViewsSelectedView({thumbs.begin(), thumbs.end()}, thumbs[static_cast<std::size_t>(selected)]);
        // Half a second of run time lets the opening animation end, so callers see the viewer at
        // rest.
        pf::testing::runFor(0.5);
        return viewer;
    }
    // Drags straight down by dy from near the middle of the screen, then waits until the viewer
    // has either settled back or closed.
    void pan(const std::shared_ptr<BaseImageViewer>& viewer, ui::Float dy) {
        pf::testing::drag(viewer, {180, 300}, {180, 300 + dy}, 10, 0.2);
        pf::testing::runFor(0.5);
    }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ViewerRecorder> recorder;
    std::vector<std::shared_ptr<ui::ImageView>> thumbs;
};

TEST_F(ImageViewerTest, PagesFitTheirPicturesAndZoomBetweenTheirLimits) {
    auto viewer = open(1);
    EXPECT_EQ(viewer->pageIndex(), 1);
    EXPECT_EQ(viewer->currentView(), thumbs[1]);
    // The 200 by 100 picture is widened to 375, a factor of 1.875, which makes it 187.5 high.
    // Centring it leaves (667 - 187.5) / 2 = 239.75 above.
    EXPECT_EQ(BaseImageViewer::fittedFrame(*thumbs[0], 375, 667), ui::Rect(0, 239.75, 375, 187.5));
    // While the viewer is open the thumbnail itself sits inside a page, three superviews below it.
    // If that nesting changes, the cast gives null and the next line ends the test.
    auto page = std::dynamic_pointer_cast<kvr::BaseZoomingImageView>(thumbs[1]->superview()->superview()->superview());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->scrollView()->minimumZoomScale(), 1);
    // The upper limit is the zoom at which the fitted picture fills the screen's height: 667 /
    // 187.5, about 3.56.
    EXPECT_NEAR(page->scrollView()->maximumZoomScale(), 667 / 187.5, 1e-6);
    EXPECT_FALSE(page->isViewing());
    page->scrollView()->setZoomScale(2);
    EXPECT_TRUE(page->isViewing());
    // A drag on a zoomed page neither moves the picture nor closes the viewer.
    pan(viewer, 150);
    // The drag was 150 points, more than the 120 that close an unzoomed page in the next test, so
    // it is the zoom that holds the viewer open.
    EXPECT_EQ(recorder->willDismiss, 0);
    EXPECT_TRUE(viewer->superview());
    page->scrollView()->setZoomScale(1);
    // Page 1 of pages 375 wide rests at x = 375, and zooming in and out has not shifted it.
    EXPECT_EQ(ui::Point(375, 0), viewer->scrollView()->contentOffset());
    // The view behind is shrunk to 95 percent while the viewer is up; closing must bring it back
    // to the identity.
    EXPECT_EQ(root->view()->transform(), ui::AffineTransform::makeScale(0.95, 0.95));
}

TEST_F(ImageViewerTest, DragOfAHundredPointsClosesAndAShorterOneSnapsBack) {
    auto viewer = open(0);
    pan(viewer, 60);
    // The will-dismiss message is sent even for a drag that snaps back, so a delegate must not
    // take it as proof that the viewer closes.
    EXPECT_EQ(recorder->willDismiss, 1);
    EXPECT_EQ(recorder->didDismiss, 0);
    EXPECT_TRUE(viewer->superview());
    EXPECT_EQ(viewer->scrollView()->alpha(), 1);
    // The same viewer takes a second drag after the snap back, and 120 points is past the closing
    // distance.
    pan(viewer, 120);
    EXPECT_EQ(recorder->didDismiss, 1);
    EXPECT_FALSE(viewer->superview());
    // Every picture is home, taking touches as before.
    for (std::size_t i = 0; i < thumbs.size(); ++i) {
        EXPECT_EQ(thumbs[i]->superview(), root->view());
        EXPECT_EQ(thumbs[i]->frame(), ui::Rect(10 + 60.0 * static_cast<ui::Float>(i), 100, 50, 50));
        EXPECT_TRUE(thumbs[i]->isUserInteractionEnabled());
    }
    EXPECT_EQ(root->view()->transform(), ui::AffineTransform::identity());
}

// Deletes all three pictures one by one. Each reported index refers to the list as it stands at
// that moment, which is why 0 comes up twice.
TEST_F(ImageViewerTest, DeleteFromTheBarReopensOnTheNeighbour) {
    auto viewer = open(2, true);
    // The label is dereferenced next, so the test stops here if the bar was not built.
    ASSERT_TRUE(viewer->labelIndex());
    EXPECT_EQ(viewer->labelIndex()->text(), "3/3");
    viewer->delBtnClicked();
    pf::testing::runFor(0.5);
    EXPECT_EQ(recorder->deleted, std::vector<std::int64_t>{2});
    EXPECT_EQ(viewer->imgViews().size(), 2u);
    // After the last of three goes, the viewer moves to the one before it. The label counts from
    // 1, so page 1 of two reads 2/2.
    EXPECT_EQ(viewer->labelIndex()->text(), "2/2");
    // Moving the offset by hand selects the first page; the next deletion must then report 0, not
    // the page shown after the earlier one.
    viewer->scrollView()->setContentOffset({0, 0});
    viewer->delBtnClicked();
    pf::testing::runFor(0.5);
    EXPECT_EQ(viewer->labelIndex()->text(), "1/1");
    viewer->delBtnClicked();
    pf::testing::runFor(0.5);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(recorder->deleted, (std::vector<std::int64_t>{2, 0, 0}));
    // Running out of pictures closes the viewer with the did-dismiss message alone, and with a
    // null picture.
    EXPECT_EQ(recorder->willDismiss, 0);
    EXPECT_EQ(recorder->didDismiss, 1);
    EXPECT_TRUE(recorder->dismissedWithNone);
    EXPECT_FALSE(viewer->superview());
}

TEST_F(ImageViewerTest, NoImageViewsOpenNothingAndAStrangerSelectsTheFirst) {
    auto viewer = BaseImageViewer::create();
    // The list is not empty, but its one entry is not an image view, so there is nothing to page
    // through and the viewer stays off the window.
    viewer->showWithImageViewsSelectedView({ui::View::create()}, nullptr);
    EXPECT_FALSE(viewer->superview());
    auto other = open(0);
    // This viewer is already open, and the selected view is not in the list; the page falls to 0.
    other->showWithImageViewsSelectedView({thumbs.begin(), thumbs.end()}, ui::ImageView::create());
    pf::testing::runFor(0.5);
    EXPECT_EQ(other->pageIndex(), 0);
}

TEST_F(ImageViewerTest, GalleryOnPhoneAndPad) {
    // The phone pass has to come first: nothing in the loop switches back from the pad.
    for (bool pad : {false, true}) {
        if (pad) usePad();
        auto viewer = open(1, true);
        const std::string path = pf::testing::outputDirectory() + "/BaseImageViewer_" + (pad ? "pad" : "phone") + ".png";
        ASSERT_TRUE(ui::render(window, path));
        // Leaves this viewer before the next pass opens another one on the same thumbnails.
        viewer->backBtnClicked();
        pf::testing::runFor(0.5);
    }
}

}  // namespace

// The base photo browser's bar look while it shows.
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "PublicUIClass/ImageViewers/BasePhotoBrowser.h"

namespace {

TEST_F(ImageViewerTest, BasePhotoBrowserStylesTheBarsWhileItShows) {
    kvr::WTPhotoPreviewController::Source source;
    source.count = [] { return std::size_t{1}; };
    // The one photo is a null asset. The bar styling under test does not need a picture.
    source.photoAtIndex = [](std::size_t) { return ui::PhotoAssetPtr{}; };
    source.isSelected = [](std::size_t) { return false; };
    source.selectionChanged = [](std::size_t, bool) {};
    auto browser = kvr::BasePhotoBrowser::create(source);
    // The fixture's root goes under a navigation controller so that the browser has bars to style
    // and a screen to pop back to.
    auto nav = ui::NavigationController::initWithRootViewController(root);
    window->setRootViewController(nav);
    nav->pushViewControllerAnimated(browser, false);
    pf::testing::runFor(0.5);
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
    EXPECT_EQ(nav->navigationBar()->barStyle(), ui::BarStyle::Black);
    nav->popViewControllerAnimated(false);
    pf::testing::runFor(0.5);
    // The status bar style belongs to the whole application, so leaving the browser must put it
    // back or the next screen would inherit it.
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::Default);
}

}  // namespace

// The side-scrolling strip opens this viewer on its pictures.
#include "PublicUIClass/ImageViewers/ZNSideScrollingImagePicker.h"

namespace {

TEST_F(ImageViewerTest, SideStripLaysOutItsPicturesAndOpensTheViewer) {
    auto strip = kvr::ZNSideScrollingImagePicker::initWithFrame({0, 300, 375, 100});
    // An empty strip is as wide as one 5 point gap.
    EXPECT_EQ(strip->contentSize().width, 5);
    root->view()->addSubview(strip);
    strip->setupWithImageURLArray({viewerPicture(60, 100, ui::Color::red()), std::monostate{}, viewerPicture(60, 100, ui::Color::green())});
    ASSERT_EQ(strip->imageViewArray().size(), 3u);
    // Each picture takes 60 points and a 5 point gap after the leading 5, so the second starts at
    // 5 + 65 = 70 and the content ends at 5 + 3 * 65 = 200.
    EXPECT_EQ(strip->imageViewArray()[1]->frame(), ui::Rect(70, 0, 60, 100));
    EXPECT_EQ(strip->contentSize().width, 200);
    // The middle entry carried no picture, yet its view holds an image and a full place in the
    // row.
    EXPECT_TRUE(strip->imageViewArray()[1]->image());
    // A hidden picture is left out of the viewer, which therefore gets two of the three.
    strip->imageViewArray()[0]->setHidden(true);
    strip->tapAction(strip->imageViewArray()[2]);
    pf::testing::runFor(0.5);
    // The strip does not hand out the viewer, so it is looked up among the window's subviews. The
    // window owns it, which keeps the raw pointer valid until the viewer is closed.
    BaseImageViewer* viewer = nullptr;
    for (const auto& v : window->subviews())
        if (auto b = std::dynamic_pointer_cast<BaseImageViewer>(v)) viewer = b.get();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->imgViews().size(), 2u);
    EXPECT_EQ(viewer->currentView(), strip->imageViewArray()[2]);
    viewer->backBtnClicked();
    pf::testing::runFor(0.5);
}

}  // namespace

// The paged image viewer over the window.
#include <filesystem>

#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/PhotoAlbum.h"
#include "PublicUIClass/ImageViewers/ScrollViewImageViewController.h"

namespace {

TEST_F(ImageViewerTest, PagedViewerReusesPageViewsAndSavesAPressedPicture) {
    auto pager = kvr::ScrollViewImageViewController::create();
    for (int i = 0; i < 5; ++i) pager->photoDataSource.push_back(viewerPicture(100, 80, ui::Color::rgba(0.1 * i, 0.4, 0.7)));
    pager->currentPageIndex = 0;
    pager->show();
    pf::testing::runFor(0.5);
    ASSERT_TRUE(pager->scrollView());
    EXPECT_EQ(pager->view()->superview(), window);
    // The view loads after the opening animation: its first page only, until a scroll.
    EXPECT_EQ(pager->visibleImageViews().size(), 1u);
    // At rest on a page the pass also places the next one.
    pager->showImages();
    EXPECT_EQ(pager->visibleImageViews().size(), 2u);
    // Page 3 of five comes to rest here, so the pass shows it and the next, tags 3 and 4; the
    // views of pages 0 and 1 must be gone from the set.
    pager->scrollView()->setContentOffset({375 * 3, 0});
    pager->showImages();
    std::set<long> tags;
    for (const auto& v : pager->visibleImageViews()) tags.insert(v->tag());
    EXPECT_EQ(tags, (std::set<long>{3, 4}));
    // The last page has no next one, so the set shrinks and views out of sight wait in the reuse
    // set.
    pager->scrollView()->setContentOffset({375 * 4, 0});
    pager->showImages();
    EXPECT_FALSE(pager->reusedImageViews().empty());
    // The directory starts out empty, so a file found there later comes from this save.
    const std::string album = pf::testing::freshDirectory("PagedViewerSave");
    ui::PhotoAlbum::setFolder(album);
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
    // The press marks the picture for saving; the menu action below then does the work.
    pager->longPressGestureRecognized(*pager->visibleImageViews().begin());
    EXPECT_TRUE(pager->willSaveImage());
    EXPECT_TRUE(pager->canPerformActionWithSender("saveImage:", nullptr));
    EXPECT_TRUE(pager->performActionWithSender("saveImage:", nullptr));
    // The save does not finish within the call, so the clock runs until a file turns up.
    ASSERT_TRUE(pf::testing::runUntil([&] { return !std::filesystem::is_empty(album); }));
    ui::PhotoAlbum::setFolder("");
    pager->handleSingleTap();
    // The tap closes the pager with an animation, so its view leaves the window later and not at
    // once.
    pf::testing::runFor(1.5);
    EXPECT_FALSE(pager->view()->superview());
}

}  // namespace
