// The web pages' album picker: opens on the first album's grid, ticks up to nine with its
// alert, keeps the order of ticking, previews and hands the photos back once.

#include <gtest/gtest.h>

#include <filesystem>

#include "Base/Overlays/SystemAlertView.h"
#include "Base/WTImagePickerController/WTImagePickerController.h"
#include "Base/WTImagePickerController/WTPhotoPreviewController.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace {

using kvr::WTAssetCollectionViewController;
using kvr::WTImagePickerController;

// Plays the page that asked for photos and records what the picker tells it. Every finish is
// appended as a list of its own, so the size of `results` shows whether photos were handed back
// once or twice.
class WebPageHost : public kvr::WTImagePickerControllerDelegate {
public:
    std::vector<std::vector<kvr::WTMediaInfo>> results;
    int cancels = 0, willFinish = 0;
    void imagePickerControllerWillFinishPickingMedia(WTImagePickerController&) override { ++willFinish; }
    void WTImagePickerControllerDidFinishPickingMediaWithInfo(WTImagePickerController&,
                                                              const std::vector<kvr::WTMediaInfo>& info) override {
        results.push_back(info);
    }
    void WTImagePickerControllerDidCancel(WTImagePickerController&) override { ++cancels; }
    // The picker adds the count to this word itself, which is why the tests read "上传(0/9)" from
    // the button.
    std::optional<std::string> WTImagePickerControllerTitleForToolbarDoneButton(WTImagePickerController&,
                                                                              ui::Button&) override {
        return std::string("上传");
    }
};

// Each test gets its own album folder, window and host screen under a virtual clock, so waits cost
// no real time. Tests fill the folder before they open the picker, then work on the grid through
// slot() and tapSlot().
class WTImagePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Permissions::reset();
        // Granted in advance because a refused album keeps the picker from opening; the test of
        // the refusal overrides this.
        pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
        ui::Screen::mainScreen().configureAsPhone();
        // A width of 375 gives four slots in a row, which the grid test expects.
        ui::Screen::mainScreen().setBounds({0, 0, 375, 667});
        album = pf::testing::freshDirectory("WTImagePicker");
        ui::PhotoAlbum::setFolder(album);
        window = ui::Window::create();
        window->makeKeyAndVisible();
        host = ui::ViewController::create();
        window->setRootViewController(host);
        page = std::make_shared<WebPageHost>();
    }
    void TearDown() override {
        // Work still pending is run off first, while the album folder and the permission it may
        // need are still in place.
        pf::testing::runFor(1);
        // An alert left open would be counted by the next test that expects exactly one.
        for (auto& a : kvr::SystemAlertView::visibleAlertViews()) a->dismissWithClickedButtonIndexAnimated(0, false);
        ui::PhotoAlbum::setFolder("");
        pf::Permissions::reset();
        ui::Screen::mainScreen().configureAsPhone();
    }
    // The web bridge's settings: photos only, several, at most nine.
    std::shared_ptr<WTImagePickerController> openAsTheBridgeDoes() {
        auto picker = WTImagePickerController::create();
        picker->setDelegate(page);
        picker->setShowsCancelButton(true);
        picker->setFilterType(1);
        picker->setAllowsMultipleSelection(true);
        picker->setLimitsMaximumNumberOfSelection(true);
        // The lower limit is switched on but given no number here, and the grid test relies on it
        // counting as 0.
        picker->setLimitsMinimumNumberOfSelection(true);
        picker->setMaximumNumberOfSelection(9);
        picker->showOnViewController(host);
        // The container appears some time after the show call, so the wait ends on it, and the
        // second after that lets the presentation finish. EXPECT is used because ASSERT can only
        // leave a function that returns void.
        EXPECT_TRUE(pf::testing::runUntil([&] { return picker->container() != nullptr; }));
        pf::testing::runFor(1);
        return picker;
    }
    // Gives null when another screen is on top, such as the picker's own album list, so callers
    // assert the result before using it. The container itself must already exist.
    std::shared_ptr<WTAssetCollectionViewController> grid(const std::shared_ptr<WTImagePickerController>& picker) {
        return std::dynamic_pointer_cast<WTAssetCollectionViewController>(picker->container()->topViewController());
    }
    // Finds the view of one asset by its place in the grid. With four slots in a row, index 9 is
    // row 9 / 4 = 2 and column 9 % 4 = 1. The result is null when the row has no cell of the
    // expected class.
    std::shared_ptr<kvr::WTImagePickerAssetView> slot(const std::shared_ptr<WTAssetCollectionViewController>& g,
                                                      std::size_t index) {
        const auto row = static_cast<long>(index / g->numberOfAssetsInRow());
        // A table view hands out cells just for rows on screen, so the row is scrolled into view
        // without animation, and the layout below creates its cell at once instead of on a later
        // pass.
        g->tableView()->scrollToRowAtIndexPathAtScrollPositionAnimated(ui::IndexPath::indexPathForRowInSection(row, 0),
                                                                       ui::TableViewScrollPosition::Middle, false);
        g->tableView()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<kvr::WTImagePickerAssetCell>(
            g->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 0)));
        return cell ? cell->assetViewAtIndex(index % g->numberOfAssetsInRow()) : nullptr;
    }
    // Ticks through a tap, as a finger would, so the grid's limit and its alert take part. A
    // missing slot ends this helper and is recorded with its index.
    void tapSlot(const std::shared_ptr<WTAssetCollectionViewController>& g, std::size_t index) {
        auto s = slot(g, index);
        ASSERT_TRUE(s) << index;
        pf::testing::tap(s);
        pf::testing::runFor(0.1);
    }

    // Declared first, so it is destroyed last: members go in reverse order, and the window, host
    // and page are released while the virtual clock is still running.
    pf::testing::VirtualClockScope clock;
    std::string album;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<WebPageHost> page;
};

// More width does not always mean more slots: 320 and 375 both hold four, and the extra 55 points
// go into the margin, which grows from 2 to 20. At 414 a fifth slot fits and the margin falls back
// to 5.
TEST(WTAssetGrid, RowGeometryAndSummaryTexts) {
    struct Row {
        ui::Float width;
        std::size_t slots;
        ui::Float margin;
    } rows[] = {{320, 4, 2}, {375, 4, 20}, {414, 5, 5}, {768, 9, 8}};
    for (const auto& r : rows) {
        const auto [n, m] = WTAssetCollectionViewController::rowGeometryForWidth(r.width);
        EXPECT_EQ(n, r.slots) << r.width;
        EXPECT_EQ(m, r.margin) << r.width;
    }
    // The first argument chooses what is counted: 1 photos, 2 videos, 0 both. Zero photos have a
    // wording of their own, while zero videos are written as a number.
    EXPECT_EQ(WTAssetCollectionViewController::summaryText(1, 0, 0), "无照片");
    EXPECT_EQ(WTAssetCollectionViewController::summaryText(1, 12, 0), "共12张照片");
    EXPECT_EQ(WTAssetCollectionViewController::summaryText(2, 0, 0), "共0个视频");
    EXPECT_EQ(WTAssetCollectionViewController::summaryText(0, 12, 3), "共12张照片，3个视频");
}

TEST_F(WTImagePickerTest, NineTicksThenTheAlertAndThePhotosComeBackInTickOrder) {
    ASSERT_TRUE(ui::writeSamplePhotoAlbum(album, 12, 3, pf::Date::now()));
    auto picker = openAsTheBridgeDoes();
    EXPECT_EQ(host->presentedViewController(), picker->container());
    auto g = grid(picker);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->title(), "相机胶卷");
    EXPECT_EQ(g->assets().size(), 12u);
    EXPECT_EQ(g->numberOfAssetsInRow(), 4u);
    EXPECT_EQ(g->doneBtn()->titleForState(ui::ControlStateNormal).value_or(""), "上传(0/9)");
    // A minimum of 0 lets done through with nothing ticked.
    EXPECT_TRUE(g->doneBtn()->isEnabled());
    // Deliberately out of grid order, so that a result sorted by position would fail the
    // comparison further down.
    for (std::size_t i : {3, 0, 5, 1, 2, 4, 6, 7, 8}) tapSlot(g, i);
    EXPECT_EQ(g->selectedAssets()->size(), 9u);
    EXPECT_EQ(g->doneBtn()->titleForState(ui::ControlStateNormal).value_or(""), "上传(9/9)");
    // The tenth tick is refused: the count stays at nine, the slot stays unticked and one alert
    // explains why.
    tapSlot(g, 9);
    EXPECT_EQ(g->selectedAssets()->size(), 9u);
    EXPECT_FALSE(slot(g, 9)->assetSelected());
    auto alerts = kvr::SystemAlertView::visibleAlertViews();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "温馨提示");
    EXPECT_EQ(alerts[0]->message(), "最多只能选择9张照片");
    alerts[0]->dismissWithClickedButtonIndexAnimated(0, false);
    // An untick makes room for another.
    tapSlot(g, 5);
    tapSlot(g, 10);
    EXPECT_EQ(g->selectedAssets()->size(), 9u);
    // After slot 5 is unticked and slot 10 added, the order is 3, 0, 1, 2, 4, 6, 7, 8, 10: the gap
    // closes and the newcomer goes last. The list is copied so that finishing cannot change what
    // the results are compared with.
    const auto order = *g->selectedAssets();
    EXPECT_EQ(order.front(), g->assets()[3]);
    EXPECT_EQ(order.back(), g->assets()[10]);
    g->doneBtnTouched();
    ASSERT_EQ(page->results.size(), 1u);
    EXPECT_EQ(page->willFinish, 1);
    ASSERT_EQ(page->results[0].size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        const auto& info = page->results[0][i];
        // at() throws when a key is missing and any_cast when the value has another type, so this
        // loop also checks the shape of the info that the page receives.
        EXPECT_EQ(std::any_cast<std::string>(info.at("UIImagePickerControllerReferenceURL")), order[i]->url());
        EXPECT_TRUE(std::any_cast<std::shared_ptr<ui::Image>>(info.at("UIImagePickerControllerOriginalImage")));
        EXPECT_EQ(std::any_cast<std::string>(info.at("UIImagePickerControllerMediaType")), "public.image");
    }
    ASSERT_TRUE(ui::render(window, pf::testing::outputDirectory() + "/WTImagePicker_grid_phone.png"));
}

TEST_F(WTImagePickerTest, PreviewUntickIsAppliedOnTheWayBack) {
    ASSERT_TRUE(ui::writeSamplePhotoAlbum(album, 6, 2, pf::Date::now()));
    auto picker = openAsTheBridgeDoes();
    auto g = grid(picker);
    ASSERT_TRUE(g);
    for (std::size_t i : {0, 1, 2}) tapSlot(g, i);
    g->previewBtnTouched();
    pf::testing::runFor(1);
    auto preview = std::dynamic_pointer_cast<kvr::WTPhotoPreviewController>(picker->container()->topViewController());
    ASSERT_TRUE(preview);
    // The preview shows the three ticked photos, so index 1 is the second of them.
    preview->setCurrentIndex(1);
    preview->toggleSelection();
    // The count on the button follows the preview at once, but the grid's own selection still
    // holds three. It is brought up to date when the preview is popped, which leaves photos 0 and
    // 2 in their old order.
    EXPECT_EQ(g->doneBtn()->titleForState(ui::ControlStateNormal).value_or(""), "上传(2/9)");
    EXPECT_EQ(g->selectedAssets()->size(), 3u);
    picker->container()->popViewControllerAnimated(false);
    pf::testing::runFor(0.5);
    ASSERT_EQ(g->selectedAssets()->size(), 2u);
    EXPECT_EQ((*g->selectedAssets())[0], g->assets()[0]);
    EXPECT_EQ((*g->selectedAssets())[1], g->assets()[2]);
}

TEST_F(WTImagePickerTest, RefusedAlbumShowsTheHintAndOpensNothing) {
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Denied);
    auto picker = WTImagePickerController::create();
    picker->setDelegate(page);
    // Shown directly, because openAsTheBridgeDoes() waits for a container, and here none is ever
    // made.
    picker->showOnViewController(host);
    pf::testing::runFor(0.5);
    EXPECT_FALSE(picker->container());
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_TRUE(page->results.empty());
}

TEST_F(WTImagePickerTest, AnEmptyFirstAlbumOpensTheAlbumList) {
    // The album folder itself has no photos and counts as the empty first album; the subfolder is
    // the one that holds some.
    std::filesystem::create_directories(std::filesystem::path(album) / "Trip");
    ASSERT_TRUE(ui::writeSamplePhotoAlbum((std::filesystem::path(album) / "Trip").string(), 3, 1, pf::Date::now()));
    auto picker = openAsTheBridgeDoes();
    // The picker is itself the album list, so finding it on top means that no grid was opened.
    EXPECT_EQ(picker->container()->topViewController(), picker);
    // The albums may arrive after the picker is up, hence the wait. One entry is expected, as the
    // empty first album is left out.
    ASSERT_TRUE(pf::testing::runUntil([&] { return picker->assetsGroups().size() == 1; }));
    EXPECT_EQ(picker->assetsGroups()[0].name, "Trip");
    ASSERT_TRUE(picker->emptyLabel());
    EXPECT_TRUE(picker->emptyLabel()->isHidden()) << "an album with photos is listed, nothing said";
    picker->tableViewDidSelectRowAtIndexPath(*picker->tableView(), {0, 0});
    pf::testing::runFor(1);
    auto g = grid(picker);
    ASSERT_TRUE(g);
    // Cancelling from the grid has to reach the same delegate as cancelling from the album list.
    g->cancelButtonTouchAction();
    EXPECT_EQ(page->cancels, 1);
}

TEST_F(WTImagePickerTest, ALibraryWithoutAnyAlbumStillOpensThePickerToCancel) {
    // No album folder at all: the end of the albums is all the library tells.
    ui::PhotoAlbum::setFolder((std::filesystem::path(album) / "none").string());
    auto picker = openAsTheBridgeDoes();
    ASSERT_TRUE(picker->container());
    EXPECT_EQ(host->presentedViewController(), picker->container());
    EXPECT_EQ(picker->container()->topViewController(), picker);
    EXPECT_TRUE(picker->assetsGroups().empty());
    // It says why it is empty, as the system picker does.
    ASSERT_TRUE(picker->emptyLabel());
    EXPECT_FALSE(picker->emptyLabel()->isHidden());
    EXPECT_EQ(picker->emptyLabel()->text(), "相册中没有照片");
    EXPECT_TRUE(ui::render(*window, pf::testing::outputDirectory() + "/wt-picker-empty-library.png", 2));
    // With no grid to open, the way out is the button in the album list's own bar, so the test
    // taps that view rather than calling the action.
    auto cancel = picker->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(cancel && cancel->customView());
    pf::testing::tap(cancel->customView());
    EXPECT_EQ(page->cancels, 1);
}

}  // namespace
