// The editable photo grid (album and camera paths, its layout and deletes) and the
// self-sizing photo grid with delete.

#include <gtest/gtest.h>

#include <filesystem>

#include "PublicUIClass/DialogTestFixture.h"
#include "Base/Overlays/SystemAlertView.h"
#include "KVRImagePicker/Main/DataManager.h"
#include "Platform/UI/Application.h"
#include "KVRImagePicker/Main/KVRImagePickerViewController.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Media/MediaTestCardCamera.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/ViewController.h"
#include "PublicUIClass/Photos/PhotosCollectionView.h"
#include "PublicUIClass/Photos/PhotosGridView.h"

namespace {

using kvr::PhotosCollectionView;
using kvr::PhotosGridView;

// The scale is 1, so the size in points equals the size in pixels, and the tests can compare both
// with the numbers they pass in.
std::shared_ptr<ui::Image> gridPicture(ui::Float w, ui::Float h) {
    auto ctx = ui::GraphicsContext::createBitmap({w, h}, 1, true);
    ctx->setFillColor(ui::Color::rgba(0.3, 0.6, 0.9));
    ctx->fillRect({0, 0, w, h});
    return ui::Image::imageWithBitmap(ctx->makeBitmap(), 1);
}

// Only counts the reports. The camera test compares the count before and after the shot instead of
// expecting an exact number, as earlier steps may have reported too.
class GridOwner : public kvr::PhotosCollectionViewDelegate {
public:
    int updates = 0;
    void completeUpdateUI(PhotosCollectionView&) override { ++updates; }
};

class PhotoGridTest : public DialogTest {
protected:
    // The base set-up has to come first, because the window used here belongs to it. Permissions
    // are reset so that each test starts without a status granted or refused by another.
    void SetUp() override {
        DialogTest::SetUp();
        useScreen(375, 667);
        host = ui::ViewController::create();
        window->setRootViewController(host);
        owner = std::make_shared<GridOwner>();
        pf::Permissions::reset();
    }
    void TearDown() override {
        // Pickers and alerts a test opened leave with it.
        for (const auto& w : ui::Application::shared().windows())
            if (auto picker = std::dynamic_pointer_cast<kvr::KVRImagePickerViewController>(w->rootViewController()))
                picker->dismiss();
        // Gives the dismissed pickers half a second to finish before the alerts are closed and the
        // shared state under them is reset.
        pf::testing::runFor(0.5);
        for (auto& a : kvr::SystemAlertView::visibleAlertViews()) a->dismissWithClickedButtonIndexAnimated(0, false);
        // From here on process-wide state is put back: the picker's device, the album folder, the
        // permissions and the shared data manager with its selection limit. The base tear-down
        // runs last, after everything that was built on top of it.
        ui::ImagePickerController::resetDevice();
        ui::PhotoAlbum::setFolder("");
        pf::Permissions::reset();
        kvr::DataManager::sharedDataManager()->cleanData();
        DialogTest::TearDown();
    }
    // The feedback form's phone grid.
    std::shared_ptr<PhotosCollectionView> feedbackGrid() {
        auto grid = PhotosCollectionView::initWithFramePaddingPhotoSizeIsEditIsAddIcon({15, 150, 375, 50}, 15, {50, 50},
                                                                                        true, true);
        // Four is the limit the later tests count from: with two pictures held, the album may add
        // two more. Side 50 and padding 15 put neighbouring cells 65 apart.
        grid->setMaxShowPhoto(4);
        grid->setIsShowNavigationBar(true);
        grid->setViewControllerDelegate(owner);
        host->view()->addSubview(grid);
        return grid;
    }
    // Splits the grid's image views by tag. The comparison with slot turns the test round: false
    // returns the pictures, true returns only the add slot.
    std::vector<std::shared_ptr<ui::ImageView>> cells(const std::shared_ptr<PhotosCollectionView>& grid, bool slot = false) {
        std::vector<std::shared_ptr<ui::ImageView>> out;
        for (const auto& v : grid->subviews())
            if (auto iv = std::dynamic_pointer_cast<ui::ImageView>(v); iv && (iv->tag() == PhotosCollectionView::kAddSlotTag) == slot)
                out.push_back(iv);
        return out;
    }

    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<GridOwner> owner;
};

// Cells are 65 apart, and on a width of 375 a row holds five, since 375 / 65 rounds down to 5.
// With five pictures and a limit of six the add slot therefore opens a second row at (0, 65), and
// the height becomes 50 + 15 + 50 = 115. At the limit there is no slot, and an empty grid has none
// either.
TEST_F(PhotoGridTest, RowsSlotsAndHeightFollowThePictures) {
    struct Case {
        ui::Float width;
        std::int64_t max;
        int pictures;
        std::vector<ui::Float> xs;
        std::optional<ui::Point> slot;
        ui::Float height;
    } cases[] = {
        {375, 4, 3, {0, 65, 130}, ui::Point{195, 0}, 50},
        {320, 4, 4, {0, 65, 130, 195}, std::nullopt, 50},
        {375, 6, 5, {0, 65, 130, 195, 260}, ui::Point{0, 65}, 115},
        {375, 4, 0, {}, std::nullopt, 50},
    };
    for (const auto& c : cases) {
        auto grid = PhotosCollectionView::initWithFramePaddingPhotoSizeIsEditIsAddIcon({0, 0, c.width, 50}, 15, {50, 50},
                                                                                        true, true);
        grid->setMaxShowPhoto(c.max);
        std::vector<PhotosCollectionView::Photo> photos;
        for (int i = 0; i < c.pictures; ++i) photos.push_back(gridPicture(50, 50));
        grid->setResultPhotos(photos);
        std::vector<ui::Float> xs;
        for (const auto& cell : cells(grid)) xs.push_back(cell->frame().origin.x);
        EXPECT_EQ(xs, c.xs) << c.width << "/" << c.pictures;
        auto slots = cells(grid, true);
        EXPECT_EQ(slots.size(), c.slot ? 1u : 0u);
        if (c.slot && !slots.empty()) EXPECT_EQ(slots[0]->frame().origin, *c.slot);
        EXPECT_EQ(grid->frame().size.height, c.height);
        // The camera button stands in for the add slot while the grid is empty, so it is visible
        // only in the case with no pictures.
        EXPECT_EQ(grid->cameraButton()->isHidden(), c.pictures > 0);
    }
}

// Runs from the sheet's button through the picker to the stored picture. The action sheet is built
// just to be passed to the callback and is never shown.
TEST_F(PhotoGridTest, TheCameraPathAddsTheTestCardShot) {
    pf::installTestCardCamera();
    pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Authorized);
    auto grid = feedbackGrid();
    // Index 1 is the first of the other buttons, the camera one, which the picker's source type
    // confirms below.
    grid->actionSheetClickedButtonAtIndex(
        *kvr::KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
            std::nullopt, {}, "取消", std::nullopt, {"拍照", "从相册选择"}),
        1);
    pf::testing::runFor(1);
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(host->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerController::SourceType::Camera);
    // Read after the picker has opened and before the shot, so only a report caused by the shot
    // can raise it.
    const int before = owner->updates;
    pf::testing::tap(picker->pickButton());
    pf::testing::runFor(1);
    ASSERT_EQ(grid->resultPhotos().size(), 1u);
    // An entry of the result list can hold more than one kind of photo, and std::get throws if
    // this one is not an image. The line thus also checks that a shot is stored as a picture.
    auto shot = std::get<std::shared_ptr<ui::Image>>(grid->resultPhotos()[0]);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth(), 640);
    EXPECT_EQ(shot->pixelHeight(), 480);
    EXPECT_GT(owner->updates, before);
    EXPECT_FALSE(host->presentedViewController());
    // One picture out of four leaves room, so the add slot follows it.
    EXPECT_EQ(cells(grid).size(), 1u);
    EXPECT_EQ(cells(grid, true).size(), 1u);
    // A refused camera shows the hint and opens nothing.
    pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Denied);
    grid->capturePhotoFromCamera();
    pf::testing::runFor(1);
    EXPECT_FALSE(host->presentedViewController());
}

// The limit given to the shared data manager is the grid's own limit less what it holds, here 4 -
// 2 = 2. Confirming two photos then brings the grid to four and takes the add slot away.
TEST_F(PhotoGridTest, TheAlbumPathAllowsTheLimitMinusWhatTheGridHolds) {
    const std::string album = pf::testing::freshDirectory("PhotoGridAlbum");
    // The folder, the permission and the sample photos must all be in place before the album is
    // opened, since opening it is what starts the load.
    ui::PhotoAlbum::setFolder(album);
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
    ASSERT_TRUE(ui::writeSamplePhotoAlbum(album, 4, 2, pf::Date::now()));
    auto grid = feedbackGrid();
    grid->setResultPhotos({gridPicture(50, 50), gridPicture(3000, 4000)});
    grid->capturePhotoFromAlbum();
    // This can be checked at once, whereas the assets arrive later and have to be waited for.
    EXPECT_EQ(kvr::DataManager::sharedDataManager()->maxCountOfSelected(), 2);
    ASSERT_TRUE(pf::testing::runUntil([] { return kvr::DataManager::sharedDataManager()->allAssetArray().size() == 4; }));
    pf::testing::runFor(0.3);
    // Two photos chosen and confirmed, as the picker's bar does.
    auto data = kvr::DataManager::sharedDataManager();
    std::vector<ui::PhotoAssetPtr> chosen = {data->allAssetArray()[0]->asset(), data->allAssetArray()[1]->asset()};
    // This picker is only an argument for the delegate call. The chosen assets come from the
    // shared data manager, which is why they must have finished loading.
    auto picker = kvr::KVRImagePickerViewController::create();
    grid->imagePickerViewControllerArrayOfAssetIsOriginal(*picker, chosen, false);
    // The pictures for the chosen assets need not be there when the call returns, so the test
    // waits for the count to reach four.
    ASSERT_TRUE(pf::testing::runUntil([&] { return grid->resultPhotos().size() == 4; }));
    EXPECT_EQ(cells(grid, true).size(), 0u);
    // A large picture is scaled down with its proportions kept: 3000 by 4000 becomes 750 by 1000,
    // a quarter of each side. One of 600 by 800 keeps its size.
    EXPECT_EQ(PhotosCollectionView::storedPicture(gridPicture(3000, 4000))->size(), ui::Size(750, 1000));
    EXPECT_EQ(PhotosCollectionView::storedPicture(gridPicture(600, 800))->size(), ui::Size(600, 800));
    // A refused album shows its alert instead of the picker.
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Denied);
    // Clears the limit of 2 left by the first opening, which would otherwise still be in the
    // shared manager when it is read below.
    data->cleanData();
    grid->capturePhotoFromAlbum();
    EXPECT_EQ(data->maxCountOfSelected(), 0);
}

// Takes the grid from three pictures to one along two routes: the badge shown by a long press, and
// the delete button in the full-size viewer.
TEST_F(PhotoGridTest, LongPressBadgeAndViewerDeleteRemoveTheirPicture) {
    auto grid = feedbackGrid();
    grid->setResultPhotos({gridPicture(50, 50), gridPicture(60, 50), gridPicture(70, 50)});
    auto second = cells(grid)[1];
    grid->longTap(second);
    ASSERT_TRUE(grid->delButton());
    // The badge is centred on the top right corner of the pressed cell, so part of its 44 by 44
    // area lies outside that cell.
    EXPECT_EQ(grid->delButton()->center(), ui::Point(second->frame().maxX(), second->frame().minY()));
    EXPECT_EQ(grid->delButton()->frame().size, ui::Size(44, 44));
    grid->delBtnClicked(*grid->delButton());
    EXPECT_EQ(grid->resultPhotos().size(), 2u);
    // The cells are fetched again because the one held in "second" belonged to the picture just
    // removed. Index 1 now means the picture that used to be third.
    grid->imgViewTap(cells(grid)[1]);
    pf::testing::runFor(0.5);
    ASSERT_TRUE(grid->lastViewer());
    // The viewer is told to delete, yet it is the grid that must lose the picture and its cell, so
    // both counts are checked afterwards.
    grid->lastViewer()->delBtnClicked();
    pf::testing::runFor(0.5);
    EXPECT_EQ(grid->resultPhotos().size(), 1u);
    EXPECT_EQ(cells(grid).size(), 1u);
}

// Columns and lines are 65 apart with 5 left over, so n of them measure 65 * n + 5: one gives 70,
// three give 200, four give 265. Four photos in rows of three need two lines, hence 200 by 135. A
// count or a row length of zero gives an empty size.
TEST_F(PhotoGridTest, SelfSizingGridSizesAndSlidesBackOnDelete) {
    struct Size {
        std::uint64_t count, row;
        ui::Size size;
    } sizes[] = {{0, 3, {0, 0}},     {1, 3, {70, 70}},   {3, 3, {200, 70}},  {4, 3, {200, 135}},
                 {9, 3, {200, 200}}, {4, 4, {265, 70}},  {9, 4, {265, 200}}, {3, 0, {0, 0}}};
    for (const auto& s : sizes) EXPECT_EQ(PhotosGridView::getGridViewSizeForCountForRow(s.count, s.row), s.size);
    std::vector<PhotosGridView::Photo> photos;
    for (int i = 0; i < 5; ++i) photos.push_back(gridPicture(60, 60));
    // The 10 by 10 frame does not last: the grid takes the size worked out for five photos in rows
    // of three.
    auto grid = PhotosGridView::initWithFrameWithArrayRowCanEditCanVeiwer({0, 0, 10, 10}, photos, 3, true, true);
    ASSERT_EQ(grid->containerArray().size(), 5u);
    EXPECT_EQ(grid->frame().size, ui::Size(200, 135));
    // Index 4 is the second cell of the second line, at 5 + 65 = 70 both ways.
    EXPECT_EQ(grid->containerArray()[4]->frame().origin, ui::Point(70, 70));
    EXPECT_EQ(grid->containerArray()[0]->delBtn->center(), ui::Point(58, 2));
    // Removing index 1 moves each later cell one place forward: the third goes to (70, 5), the
    // fourth from the start of the second line up to (135, 5), and the fifth to (5, 70). The
    // positions are read after the slide has had time to end.
    grid->deleteImage(*grid->containerArray()[1]->delBtn);
    pf::testing::runFor(0.5);
    ASSERT_EQ(grid->containerArray().size(), 4u);
    EXPECT_EQ(grid->containerArray()[1]->frame().origin, ui::Point(70, 5));
    EXPECT_EQ(grid->containerArray()[2]->frame().origin, ui::Point(135, 5));
    EXPECT_EQ(grid->containerArray()[3]->frame().origin, ui::Point(5, 70));
    // Tags must match the new indexes with no gap, so the cells behind the deleted one are
    // numbered again.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(grid->containerArray()[i]->tag(), static_cast<long>(i));
    // Fewer photos hide the extra cells without a report; a delete past the list is refused.
    grid->setArray({gridPicture(60, 60), gridPicture(60, 60)});
    EXPECT_EQ(grid->frame().size, ui::Size(135, 70));
    grid->deleteImage(*grid->containerArray()[3]->delBtn);
    EXPECT_EQ(grid->containerArray().size(), 4u);
}

// Draws both grids side by side in one picture per device. The phone goes first because the switch
// to the pad stays in force for the rest of the test.
TEST_F(PhotoGridTest, GalleryOnPhoneAndPad) {
    for (bool pad : {false, true}) {
        if (pad) usePad();
        auto grid = pad ? PhotosCollectionView::initWithFramePaddingPhotoSizeIsEditIsAddIcon({20, 250, 600, 70}, 20,
                                                                                              {70, 70}, true, true)
                        : PhotosCollectionView::initWithFramePaddingPhotoSizeIsEditIsAddIcon({15, 150, 375, 50}, 15,
                                                                                              {50, 50}, true, true);
        grid->setMaxShowPhoto(4);
        grid->setBackgroundColor(ui::Color::whiteColor());
        host->view()->addSubview(grid);
        grid->setResultPhotos({gridPicture(50, 50), gridPicture(80, 50)});
        std::vector<PhotosGridView::Photo> photos = {gridPicture(60, 60), gridPicture(60, 60), gridPicture(60, 60),
                                                     gridPicture(60, 60)};
        auto small = PhotosGridView::initWithFrameWithArrayRowCanEditCanVeiwer({15, 260, 10, 10}, photos, 3, true, true);
        host->view()->addSubview(small);
        // Makes one delete button visible, so that it appears in the rendered picture.
        small->containerArray()[0]->delBtn->setHidden(false);
        pf::testing::runFor(0.5);
        // The device is part of the name, which keeps the pad pass from overwriting the phone's
        // picture.
        const std::string path = pf::testing::outputDirectory() + "/PhotoGrids_" + (pad ? "pad" : "phone") + ".png";
        ASSERT_TRUE(ui::render(window, path));
        // Both grids leave the host view before the next pass, or the phone's would show up in the
        // pad's picture.
        grid->removeFromSuperview();
        small->removeFromSuperview();
    }
}

}  // namespace

// The URL photo grid.
#include "BaseDatas/Model/ImageModel.h"
#include "PublicUIClass/Photos/GridPhotoCollectionView.h"

namespace {

// Returning true tells the grid that the touch has been dealt with, so it should open nothing of
// its own.
class GridTouchTaker : public kvr::GridPhotoCollectionViewDelegate {
public:
    int taken = 0;
    bool gridPhotoCollectionViewDidSelectItemAtIndexPath(kvr::GridPhotoCollectionView&, const ui::IndexPath&) override {
        ++taken;
        return true;
    }
};

// A line holds four photos and is 80 high. The width is 85 per photo less 10, so one gives 75, two
// give 160 and four give 330. Five photos need a second line, 160 high, and nine a third, 240
// high.
TEST_F(PhotoGridTest, UrlGridSizesToItsLinesAndReservesItsHeight) {
    using G = kvr::GridPhotoCollectionView;
    struct Case {
        std::size_t photos;
        ui::Size size;
        double reserved;
    } cases[] = {{1, {75, 80}, 90}, {2, {160, 80}, 90}, {4, {330, 80}, 90}, {5, {330, 160}, 170}, {9, {330, 240}, 250}};
    for (const auto& c : cases) {
        auto grid = G::initWithFrame({0, 0, 320, 10});
        std::vector<std::shared_ptr<kvr::ImageModel>> photos;
        for (std::size_t i = 0; i < c.photos; ++i) photos.push_back(kvr::ImageModel::create());
        grid->setPhotoURLs(photos);
        EXPECT_EQ(grid->frame().size, c.size) << c.photos;
        // The reserved height comes from a count and a width alone, so it can be asked for before
        // a grid exists. It is the height of the lines plus 10, which is why zero photos still
        // give 10.
        EXPECT_EQ(G::getGridPhotoCollectionViewHeightWithPhotoUrlsArrayAndViewFrameWidth(c.photos, 320), c.reserved);
        // An empty list keeps the last frame.
        grid->setPhotoURLs({});
        EXPECT_EQ(grid->frame().size, c.size);
    }
    EXPECT_EQ(G::getGridPhotoCollectionViewHeightWithPhotoUrlsArrayAndViewFrameWidth(0, 320), 10);
    auto taker = std::make_shared<GridTouchTaker>();
    auto grid = G::initWithFrame({0, 0, 320, 10});
    grid->setGridPhotoDelegate(taker);
    grid->setPhotoURLs({kvr::ImageModel::create(), kvr::ImageModel::create()});
    host->view()->addSubview(grid);
    grid->collectionView()->layoutIfNeeded();
    grid->collectionViewDidSelectItemAtIndexPath(*grid->collectionView(), ui::IndexPath::indexPathForItemInSection(1, 0));
    EXPECT_EQ(taker->taken, 1);
    // The window still holds just the root view, so no viewer was laid over it once the delegate
    // had taken the touch.
    EXPECT_EQ(window->subviews().size(), 1u);
}

// The avatar addresses win over the general ones: "avatar" over "original", and "avatarThumb" over
// "thumb". A missing thumbnail stays unset, and a record whose only address is empty gives no
// object at all.
TEST(LoadImageRecord, AddressesFromARecord) {
    auto both = kvr::LoadImage::initWithDictionary({{"avatar", "a"}, {"original", "o"}});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->originPicURL.value_or(""), "a");
    EXPECT_FALSE(both->thumbPicURL);
    EXPECT_FALSE(kvr::LoadImage::initWithDictionary({{"thumb", ""}}));
    auto thumbs = kvr::LoadImage::initWithDictionary({{"thumb", "t"}, {"avatarThumb", "at"}});
    ASSERT_TRUE(thumbs);
    EXPECT_EQ(thumbs->thumbPicURL.value_or(""), "at");
}

}  // namespace

// The picture capture control.
#include "PublicUIClass/Photos/TakePhotoControl.h"

namespace {

// Counts a result only if it carries the original image, so a callback without a picture does not
// pass for a pick.
class CaptureReceiver : public kvr::TakePhotoControlDelegate {
public:
    int results = 0;
    void takePhotoControlDidFinishPickingMediaWithInfo(kvr::TakePhotoControl&, const ui::ImagePickerMediaInfo& info) override {
        if (info.originalImage) ++results;
    }
};

// After the reset the device has no camera, so asking for one presents nothing. Once a library
// picture is set, the saved photos open, and the pick both reaches the delegate and closes the
// picker.
TEST_F(PhotoGridTest, CaptureControlOpensOnlyWhatTheDeviceHasAndPassesThePick) {
    ui::ImagePickerController::resetDevice();
    auto control = kvr::TakePhotoControl::create();
    auto receiver = std::make_shared<CaptureReceiver>();
    control->setDelegate(receiver);
    control->openImagePickerControllerWithSourceTypeInViewController(ui::ImagePickerController::SourceType::Camera, host);
    pf::testing::runFor(1);
    EXPECT_FALSE(host->presentedViewController());
    ui::ImagePickerController::setLibraryPicture(gridPicture(40, 40));
    control->openImagePickerControllerWithSourceTypeInViewController(ui::ImagePickerController::SourceType::SavedPhotosAlbum, host);
    pf::testing::runFor(1);
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(host->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->pickPicture());
    pf::testing::runFor(1);
    EXPECT_EQ(receiver->results, 1);
    EXPECT_FALSE(host->presentedViewController());
}

}  // namespace

// The photo-selection view.
#include "KVRPhotoBrowser/KVRPhotoBrowser.h"
#include "PublicUIClass/Photos/KVRSelectPhotosView.h"

namespace {

// Follows one photo through the view with a maximum of 1: taken by the camera, refused a second,
// opened in the browser, then deleted. The steps build on each other, so their order matters.
TEST_F(PhotoGridTest, SelectionViewTakesCameraShotsUpToItsMaximum) {
    pf::installTestCardCamera();
    pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Authorized);
    auto holder = ui::View::create({0, 100, 375, 90});
    host->view()->addSubview(holder);
    auto select = kvr::KVRSelectPhotosView::initWithFrame(holder->bounds());
    holder->addSubview(select);
    select->setMaxWidth(330);
    // With a maximum of 1 a single shot is enough to reach the limit and its alert.
    select->setMaximumOfSelected(1);
    select->actionSheetClickedButtonAtIndex(
        *kvr::KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
            std::nullopt, {}, "取消", std::nullopt, {"拍照"}),
        1);
    pf::testing::runFor(1);
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(host->presentedViewController());
    ASSERT_TRUE(picker);
    // The user may crop the shot, yet the photo kept is the one taken.
    EXPECT_TRUE(picker->allowsEditing());
    EXPECT_TRUE(picker->pickPicture());
    pf::testing::runFor(1);
    ASSERT_EQ(select->bigPhotos().size(), 1u);
    // The test card shot is 640 by 480, so unequal sides tell it from a square crop.
    EXPECT_NE(select->bigPhotos()[0]->pixelWidth(), select->bigPhotos()[0]->pixelHeight());
    EXPECT_EQ(select->photosDisplayView()->photos().size(), 1u);
    EXPECT_EQ(select->frame().size, ui::Size(170, 90));
    // At the maximum the add cell says so instead of offering the sheet.
    select->photosDisplayViewDidSelectItemAtAddBtn(*select->photosDisplayView());
    auto alerts = kvr::SystemAlertView::visibleAlertViews();
    // Has to stop the test on a mismatch, since the next lines index into the list.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "最多只能选择1张，请删除一些已选择后再试试");
    alerts[0]->dismissWithClickedButtonIndexAnimated(0, false);
    select->photosDisplayView()->collectionView()->layoutIfNeeded();
    select->photosDisplayViewDidSelectItemAtIndex(*select->photosDisplayView(), 0);
    pf::testing::runFor(0.5);
    // The browser is looked for among the direct subviews of all windows, because it is laid over
    // a window and not presented by the host.
    bool browsing = false;
    for (const auto& w : ui::Application::shared().windows())
        for (const auto& v : w->subviews())
            if (auto b = std::dynamic_pointer_cast<kvr::KVRPhotoBrowser>(v)) {
                browsing = true;
                b->disMiss();
            }
    EXPECT_TRUE(browsing);
    pf::testing::runFor(0.5);
    // Deleting from the display must also empty the list of full-size photos. If only one of the
    // two changed, later indexes would point at the wrong picture.
    select->photosDisplayViewDeleteSelectItemAtIndex(*select->photosDisplayView(), 0);
    EXPECT_TRUE(select->bigPhotos().empty());
}

}  // namespace
