// The album picker end to end: opened from a host screen, photos chosen in the grid's day
// sections and the browse screen, the result handed back once; limits, deleted photos and
// the pictures of its screens.

#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "Base/Overlays/RVUIViewHelper.h"
#include "Base/Overlays/SystemAlertView.h"
#include "ImagePickerFixture.h"
#include "KVRImagePicker/Controllers/BrowseViewController.h"
#include "KVRImagePicker/Controllers/RootImageViewController.h"
#include "KVRImagePicker/Controllers/SelectImagesViewController.h"
#include "KVRImagePicker/Main/KVRImagePickerViewController.h"
#include "KVRImagePicker/Views/GroupListCell.h"
#include "KVRImagePicker/Views/SelectImageViewCell.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/ViewController.h"

namespace {

using kvr::KVRImagePickerViewController;

// Runs the whole picker from a host screen to the delegate's result, with photos written to disk
// and taps on the picker's own buttons. Choices gather in the shared DataManager, the grid, the
// badges and the OK button show them, and PickerHost records what is handed back. The album list
// lies under the first grid and is reached by popping, while the browse screen opens from a grid
// item. Photos are written before the picker opens, because opening loads the store, and the clock
// runs after gestures so that reloads and animations finish.
class PickerHost : public kvr::KVRImagePickerViewControllerDelegate {
public:
    std::vector<std::vector<ui::PhotoAssetPtr>> results;
    bool original = false;
    void imagePickerViewControllerArrayOfAssetIsOriginal(KVRImagePickerViewController&,
                                                         const std::vector<ui::PhotoAssetPtr>& assets,
                                                         bool isOriginal) override {
        // Every call is appended rather than stored over the last, so a result delivered twice
        // shows up as two entries.
        results.push_back(assets);
        original = isOriginal;
    }
};

// Adds a host screen and a recording delegate to the album fixture. The base SetUp must run first,
// since it creates the window the host is placed in.
class ImagePickerFlowTest : public ImagePickerTest {
protected:
    void SetUp() override {
        ImagePickerTest::SetUp();
        host = ui::ViewController::create();
        window->setRootViewController(host);
        delegate = std::make_shared<PickerHost>();
    }
    // Opens the picker over the host, as the homework answer screen does, and waits for its album.
    std::shared_ptr<KVRImagePickerViewController> openPicker(std::int64_t max) {
        auto picker = KVRImagePickerViewController::create();
        picker->setSelectImageDelegate(delegate);
        picker->setMaxCountOfSelected(max);
        picker->show();
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one. The wait ends when the first grid has its album; the test of
        // the empty library waits for the store to be loaded instead.
        EXPECT_TRUE(pf::testing::runUntil([&] { return picker->firstGrid()->groupModel() != nullptr; }));
        pf::testing::runFor(0.3);
        return picker;
    }
    // Finds a cell by section and row, scrolling to it first because cells exist only for items in
    // view. The layout before the scroll settles the content size, and the one after it creates
    // the cells at the new offset. Null if there is still no cell. The index path factory takes
    // the item first and the section second, the reverse of this helper.
    std::shared_ptr<kvr::SelectImageViewCell> gridCell(const std::shared_ptr<kvr::SelectImagesViewController>& grid,
                                                       long section, long row) {
        grid->collectionView()->layoutIfNeeded();
        auto ip = ui::IndexPath::indexPathForItemInSection(row, section);
        grid->collectionView()->scrollToItemAtIndexPathAtScrollPositionAnimated(ip, 0, false);
        grid->collectionView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<kvr::SelectImageViewCell>(grid->collectionView()->cellForItemAtIndexPath(ip));
    }
    void tapSelect(const std::shared_ptr<kvr::SelectImagesViewController>& grid, long section, long row) {
        auto cell = gridCell(grid, section, row);
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(cell) << section << "/" << row;
        pf::testing::tap(cell->selectedButton());
        pf::testing::runFor(0.6);
    }
    // Nine saved photos, three a day at 10:00, 11:00 and 12:00, plus one in Trip. Names carry day
    // and position, so d3_1.jpg is the 11:00 photo of 3 March. Tests rely on these counts.
    void addWeek() {
        // Three days of photos, oldest first; the camera roll and one album.
        for (int d = 1; d <= 3; ++d)
            for (int i = 0; i < 3; ++i)
                addPhoto("d" + std::to_string(d) + "_" + std::to_string(i) + ".jpg",
                         "2016:03:0" + std::to_string(d) + " 1" + std::to_string(i) + ":00:00", "", 0.1 * (d * 3 + i));
        addPhoto("trip.jpg", "2016:03:05 09:00:00", "Trip", 0.9);
    }

    // Fixes the zone for the life of the fixture, so the day sections do not depend on the
    // machine's own setting.
    pf::TimeZoneScope zone{"Asia/Shanghai"};
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<PickerHost> delegate;
};

TEST_F(ImagePickerFlowTest, PhotosChosenAcrossTwoDaysComeBackOnceInTheirOrder) {
    addWeek();
    auto picker = openPicker(5);
    ASSERT_TRUE(picker->window());
    // One level above normal keeps the picker's window in front of the caller's.
    EXPECT_EQ(picker->window()->windowLevel(), ui::WindowLevelNormal + 1);
    auto grid = picker->firstGrid();
    EXPECT_EQ(grid->groupModel()->name(), "相机胶卷");
    EXPECT_EQ(grid->title(), "相机胶卷");
    EXPECT_FALSE(picker->okBtn()->isEnabled());

    pf::testing::tap(picker->isGroupBtn());
    // Grouping finishes some time after the tap, so the sections may be counted only once all
    // three days are there.
    ASSERT_TRUE(pf::testing::runUntil([&] { return grid->dataSourceOfGroup().size() == 3; }));
    pf::testing::runFor(0.1);
    EXPECT_EQ(grid->collectionView()->numberOfSections(), 3);

    tapSelect(grid, 2, 1);  // 2016-03-03, chosen first
    tapSelect(grid, 0, 0);  // 2016-03-01
    auto data = kvr::DataManager::sharedDataManager();
    ASSERT_EQ(data->selectedAssetArray().size(), 2u);
    // The tap in the first section scrolled the grid, so the cell is looked up again, which
    // scrolls back to it.
    auto first = gridCell(grid, 2, 1);
    EXPECT_TRUE(first->selectedButton()->isSelected());
    // The number on the button is the place in the order of choosing, not in the grid: this photo
    // is of the last day but was chosen first.
    EXPECT_EQ(first->selectedButton()->titleForState(ui::ControlStateSelected).value_or(""), "1");
    EXPECT_FALSE(first->layerView()->isHidden());
    EXPECT_TRUE(picker->okBtn()->isEnabled());
    EXPECT_FALSE(picker->redDotBtn()->isHidden());
    EXPECT_EQ(picker->redDotBtn()->titleForState(ui::ControlStateNormal).value_or(""), "2");

    // Copied now because the picker empties the store's selection when it finishes.
    const auto expected = std::vector<ui::PhotoAssetPtr>{data->selectedAssetArray()[0]->asset(),
                                                         data->selectedAssetArray()[1]->asset()};
    pf::testing::tap(picker->okBtn());
    // The second tap comes before the clock has moved, while the picker is still closing, and must
    // not deliver the result again.
    pf::testing::tap(picker->okBtn());
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0], expected);
    // The photo of 3 March comes before that of 1 March, so the result keeps the order of choosing
    // and is not sorted by date.
    EXPECT_EQ(std::filesystem::path(expected[0]->path()).filename(), "d3_1.jpg");
    EXPECT_FALSE(delegate->original);
    pf::testing::runFor(0.3);
    EXPECT_FALSE(picker->window());
    EXPECT_TRUE(data->selectedAssetArray().empty());
}

TEST_F(ImagePickerFlowTest, TheSixthChoiceOfFiveIsUndoneWithTheAlert) {
    addWeek();
    auto picker = openPicker(5);
    auto grid = picker->firstGrid();
    // Without day grouping all nine photos are in section 0, so rows 0 to 5 are six different
    // photos, one more than the limit.
    for (long row = 0; row < 6; ++row) tapSelect(grid, 0, row);
    auto data = kvr::DataManager::sharedDataManager();
    EXPECT_EQ(data->selectedAssetArray().size(), 5u);
    // The album keeps a selection of its own beside the store's, and the trim has to reach both or
    // the badges would disagree with the result.
    EXPECT_EQ(grid->groupModel()->selectedAssetArray().size(), 5u);
    auto alerts = kvr::SystemAlertView::visibleAlertViews();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "最多选择5张");
    alerts[0]->dismissWithClickedButtonIndexAnimated(0, false);
    EXPECT_FALSE(gridCell(grid, 0, 5)->selectedButton()->isSelected());
    EXPECT_EQ(picker->redDotBtn()->titleForState(ui::ControlStateNormal).value_or(""), "5");
    // Unchoosing the first renumbers the rest at once.
    tapSelect(grid, 0, 0);
    // This photo was the second choice and showed "2"; with the first gone it moves up to "1".
    EXPECT_EQ(gridCell(grid, 0, 1)->selectedButton()->titleForState(ui::ControlStateSelected).value_or(""), "1");
}

TEST_F(ImagePickerFlowTest, SelectAllOfADayFillsTheRemainingPlacesInDayOrder) {
    // Seven photos on the first day and five on the second, against a limit of nine: the first day
    // fits whole and leaves two places.
    for (int i = 0; i < 7; ++i) addPhoto("a" + std::to_string(i) + ".jpg", "2016:03:01 0" + std::to_string(i) + ":00:00");
    for (int i = 0; i < 5; ++i) addPhoto("b" + std::to_string(i) + ".jpg", "2016:03:02 0" + std::to_string(i) + ":00:00");
    auto picker = openPicker(9);
    auto grid = picker->firstGrid();
    pf::testing::tap(picker->isGroupBtn());
    ASSERT_TRUE(pf::testing::runUntil([&] { return grid->dataSourceOfGroup().size() == 2; }));
    pf::testing::runFor(0.1);
    auto data = kvr::DataManager::sharedDataManager();
    // Returns the "select all" button of a section's header, or null if that header is not laid
    // out at the moment.
    auto allButton = [&](long section) {
        grid->collectionView()->layoutIfNeeded();
        auto header = std::dynamic_pointer_cast<kvr::HeaderReusableView>(grid->collectionView()->supplementaryViewForElementKindAtIndexPath(
            ui::CollectionElementKindSectionHeader, ui::IndexPath::indexPathForItemInSection(0, section)));
        return header ? header->button() : nullptr;
    };
    ASSERT_TRUE(allButton(0));
    grid->AllSelectButton(*allButton(0));
    pf::testing::runFor(0.6);
    EXPECT_EQ(data->selectedAssetArray().size(), 7u);
    auto day2 = grid->dataSourceOfGroup()[1]->assetArray();
    grid->collectionView()->setContentOffset({0, 0});
    // The handler takes the section from the button's tag, so a loose button with tag 1 can act
    // for the second day's header even when that header is out of view.
    auto button = ui::Button::create();
    button->setTag(1);
    grid->AllSelectButton(*button);
    pf::testing::runFor(0.6);
    ASSERT_EQ(data->selectedAssetArray().size(), 9u);
    // Places 7 and 8 go to the first two photos of the second day; its other three find no room
    // and cause the single alert.
    EXPECT_EQ(data->selectedAssetArray()[7], day2[0]);
    EXPECT_EQ(data->selectedAssetArray()[8], day2[1]);
    EXPECT_EQ(grid->groupModel()->selectedAssetArray().size(), 9u);
    EXPECT_EQ(kvr::SystemAlertView::visibleAlertViews().size(), 1u);
    for (auto& a : kvr::SystemAlertView::visibleAlertViews()) a->dismissWithClickedButtonIndexAnimated(0, false);
    // A day all chosen is cleared by its "全选".
    button->setTag(0);
    grid->AllSelectButton(*button);
    pf::testing::runFor(0.6);
    // Clearing the first day takes its seven photos away from nine and leaves the two of the
    // second day.
    EXPECT_EQ(data->selectedAssetArray().size(), 2u);
}

TEST_F(ImagePickerFlowTest, BrowseScreenSendsThePhotoOnScreenWhenNoneIsChosen) {
    addWeek();
    auto picker = openPicker(5);
    auto grid = picker->firstGrid();
    grid->collectionViewDidSelectItemAtIndexPath(*grid->collectionView(), ui::IndexPath::indexPathForItemInSection(4, 0));
    pf::testing::runFor(0.6);
    auto browse = std::dynamic_pointer_cast<kvr::BrowseViewController>(picker->topViewController());
    ASSERT_TRUE(browse);
    EXPECT_EQ(browse->currentIndex(), 4);
    EXPECT_TRUE(picker->isNavigationBarHidden());
    EXPECT_TRUE(picker->preViewBtn()->isHidden());
    // Nothing is chosen, yet OK is enabled here, because the photo on screen will be sent.
    EXPECT_TRUE(picker->okBtn()->isEnabled());
    // Photo 4 lies four screen widths along. The browse screen has one section for each photo, so
    // its paths read item 0 of section 4, where the grid's read item 4 of section 0.
    EXPECT_EQ(browse->collectionView()->contentOffset().x, 4 * ui::Screen::mainScreen().bounds().size.width);
    // A tap on the page hides the back button and a second shows it.
    browse->collectionViewDidSelectItemAtIndexPath(*browse->collectionView(), ui::IndexPath::indexPathForItemInSection(0, 4));
    EXPECT_TRUE(browse->topView()->isHidden());
    browse->collectionViewDidSelectItemAtIndexPath(*browse->collectionView(), ui::IndexPath::indexPathForItemInSection(0, 4));
    EXPECT_FALSE(browse->topView()->isHidden());
    // Read before OK is tapped, while the browse screen still holds its list.
    const auto onScreen = browse->dataSource()[4]->asset();
    pf::testing::tap(picker->okBtn());
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0], std::vector<ui::PhotoAssetPtr>{onScreen});
}

TEST_F(ImagePickerFlowTest, CancelNeverCallsTheDelegateAndAlbumListShowsBadges) {
    addWeek();
    auto picker = openPicker(0);
    auto grid = picker->firstGrid();
    tapSelect(grid, 0, 0);
    tapSelect(grid, 0, 1);
    // The grid was pushed on top of the album list, so popping it shows the list.
    picker->popViewControllerAnimated(false);
    pf::testing::runFor(0.5);
    auto list = std::dynamic_pointer_cast<kvr::RootImageViewController>(picker->topViewController());
    ASSERT_TRUE(list);
    EXPECT_FALSE(picker->isGroupBtn()->isEnabled());
    list->tableView()->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<kvr::GroupListCell>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel()->text(), "相机胶卷");
    // The Trip photo is not counted among the saved photos: nine here, although the store holds
    // ten.
    EXPECT_EQ(row->countLabel()->text(), "(9)");
    EXPECT_FALSE(row->selectedCountButton()->isHidden());
    EXPECT_EQ(row->selectedCountButton()->titleForState(ui::ControlStateNormal).value_or(""), "2");
    auto trip = std::dynamic_pointer_cast<kvr::GroupListCell>(list->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(trip);
    // An album with nothing chosen hides its badge instead of showing a zero.
    EXPECT_TRUE(trip->selectedCountButton()->isHidden());
    list->rightItemAction();
    pf::testing::runFor(0.3);
    // Two photos were chosen at this point, so an empty record shows that cancelling drops them
    // without a call.
    EXPECT_TRUE(delegate->results.empty());
    EXPECT_FALSE(picker->window());
}

TEST_F(ImagePickerFlowTest, TheCallersBarDoesNotShowThroughThePickersBar) {
    addWeek();
    auto picker = openPicker(5);
    ASSERT_TRUE(picker->window());
    // Only the picker's own window is drawn, so nothing behind it can make a clear pixel look
    // solid. At scale 1 a point equals a pixel, and positions in the bar can be used as pixel
    // positions.
    auto picture = ui::renderToImage(*picker->window(), 1);
    ASSERT_TRUE(picture);
    // The picker's window is clear over the caller's screen: its bar must cover it fully.
    const ui::Rect bar = picker->navigationBar()->frame();
    for (ui::Float x : {bar.minX() + 4, bar.midX() + 60, bar.maxX() - 4}) {
        const auto pixel = picture->rgbaAtPixel(static_cast<int>(x), static_cast<int>(bar.midY()));
        // The fourth value is alpha; less than 255 would let the caller's bar show through.
        EXPECT_EQ(pixel[3], 255) << x;
    }
    // Cancels so that the picker's window is gone before the next test begins.
    picker->firstGrid()->rightItemAction();
    pf::testing::runFor(0.5);
}

// A day of six photos on the phone's four columns: the last row's two thumbnails stand
// under the first two columns.
TEST_F(ImagePickerFlowTest, TheLastRowLinesUpWithTheColumnsAbove) {
    for (int i = 0; i < 6; ++i)
        addPhoto("p" + std::to_string(i) + ".jpg", "2016:03:01 10:0" + std::to_string(i) + ":00", "", 0.1 * i);
    auto picker = openPicker(0);
    auto grid = picker->firstGrid();
    grid->collectionView()->layoutIfNeeded();
    ui::render(*picker->view(), pf::testing::outputDirectory() + "/image_picker_last_row_phone.png");
    // Gives an empty rectangle when an item has no layout. Two of those would have equal x
    // positions, but the check that the lower row has a greater y would then fail, so missing
    // items cannot pass.
    auto at = [&](long item) {
        auto a = grid->collectionView()->layoutAttributesForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(item, 0));
        return a ? a->frame : ui::Rect{};
    };
    // With four columns, items 4 and 5 form the last row and are compared with items 0 and 1.
    for (long item = 4; item < 6; ++item) {
        EXPECT_EQ(at(item).origin.x, at(item - 4).origin.x) << item;
        EXPECT_GT(at(item).origin.y, at(item - 4).origin.y) << item;
    }
    // The right edge of the last full row stays on the inset.
    EXPECT_NEAR(at(3).maxX(), window->bounds().size.width - 5, 0.01);
}

TEST_F(ImagePickerFlowTest, AFolderNamedCameraRollIsItsOwnAlbum) {
    addWeek();
    // The folder has the same title as the saved photos' album, so the two can be told apart only
    // by what they contain: one photo against nine.
    addPhoto("own.jpg", "2016:03:06 09:00:00", "Camera Roll", 0.7);
    auto picker = openPicker(0);
    auto grid = picker->firstGrid();
    // The picker opens the saved photos, not the folder of the same English title.
    EXPECT_EQ(grid->groupModel()->assetArray().size(), 9u);
    // A photo chosen on the browse page counts in the album it was listed through.
    grid->collectionViewDidSelectItemAtIndexPath(*grid->collectionView(), ui::IndexPath::indexPathForItemInSection(2, 0));
    pf::testing::runFor(0.6);
    auto browse = std::dynamic_pointer_cast<kvr::BrowseViewController>(picker->topViewController());
    ASSERT_TRUE(browse);
    // The browse screen takes the photo's index from the button's tag, so a loose button with tag
    // 2 chooses the third photo.
    auto select = ui::Button::create();
    select->setTag(2);
    browse->selectButton(*select);
    pf::testing::runFor(0.3);
    // Two pops: from the browse screen to the grid, then from the grid to the album list.
    picker->popViewControllerAnimated(false);
    picker->popViewControllerAnimated(false);
    pf::testing::runFor(0.5);
    auto list = std::dynamic_pointer_cast<kvr::RootImageViewController>(picker->topViewController());
    ASSERT_TRUE(list);
    list->tableView()->layoutIfNeeded();
    // Both albums titled "Camera Roll" read 相机胶卷; the badge stays with the saved photos.
    std::vector<std::tuple<std::string, std::string, std::string>> rows;
    for (long r = 0; r < list->tableView()->numberOfRowsInSection(0); ++r) {
        auto row = std::dynamic_pointer_cast<kvr::GroupListCell>(list->tableView()->cellForRowAtIndexPath({0, r}));
        ASSERT_TRUE(row) << r;
        // A hidden badge is recorded as empty text, which keeps it apart from one that is shown.
        rows.emplace_back(row->nameLabel()->text(), row->countLabel()->text(),
                          row->selectedCountButton()->isHidden()
                              ? ""
                              : row->selectedCountButton()->titleForState(ui::ControlStateNormal).value_or(""));
    }
    using Row = std::tuple<std::string, std::string, std::string>;
    // Matching albums by title would put the badge on both of the first two rows. Only the row
    // with nine photos may carry the "1".
    EXPECT_EQ(rows, (std::vector<Row>{Row{"相机胶卷", "(9)", "1"}, Row{"相机胶卷", "(1)", ""}, Row{"Trip", "(1)", ""}}));
    list->rightItemAction();
    pf::testing::runFor(0.3);
}

TEST_F(ImagePickerFlowTest, APhotoDeletedWhileOpenDisappears) {
    addWeek();
    auto picker = openPicker(5);
    auto grid = picker->firstGrid();
    // The photo is chosen first, so its removal has to clear the selection as well as the list.
    tapSelect(grid, 0, 0);
    // Held here because the grid's list will no longer contain the asset once the deletion is
    // noticed.
    const auto gone = grid->dataSource()[0]->asset();
    std::filesystem::remove(gone->path());
    // A cached thumbnail would still be shown without the file being read, and the deletion would
    // go unnoticed.
    ui::PhotoLibrary::clearThumbnailCache();
    grid->collectionView()->reloadData();
    grid->collectionView()->layoutIfNeeded();
    // The deletion is noticed some time after the reload, so the test waits for nine photos to
    // become eight.
    ASSERT_TRUE(pf::testing::runUntil([&] { return grid->dataSource().size() == 8; }));
    pf::testing::runFor(0.3);
    auto data = kvr::DataManager::sharedDataManager();
    EXPECT_TRUE(data->selectedAssetArray().empty());
    for (const auto& m : data->allAssetArray()) EXPECT_NE(m->asset(), gone);
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 8);
}

TEST_F(ImagePickerFlowTest, ALargeAlbumOpensOnItsLastRowNotPastIt) {
    // Counting from 1000 gives names of equal length, so sorting by name is also sorting by
    // number; all the dates are the same. At four columns 120 photos make 30 rows, more than the
    // screen holds.
    for (int i = 0; i < 120; ++i) addPhoto("p" + std::to_string(1000 + i) + ".jpg", "2016:03:01 10:00:00");
    auto picker = openPicker(0);
    auto cv = picker->firstGrid()->collectionView();
    cv->layoutIfNeeded();
    EXPECT_GT(cv->contentOffset().y, 0);
    // Equal to the largest offset, not merely near it: a greater one would leave empty space under
    // the last row.
    EXPECT_EQ(cv->contentOffset().y, cv->maximumContentOffset().y);
    EXPECT_FALSE(cv->visibleCells().empty());
    EXPECT_TRUE(cv->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(119, 0)));
}

TEST_F(ImagePickerFlowTest, GalleryOfThePickerOnPhoneAndPad) {
    for (bool pad : {false, true}) {
        if (pad) usePad();
        ui::PhotoAlbum::setFolder(pf::testing::freshDirectory(std::string("ImagePickerGallery/") + (pad ? "pad" : "phone")));
        // addPhoto writes into this member, so it has to follow the change of folder or the Trip
        // photo would land in the old one.
        album = ui::PhotoAlbum::folder();
        const pf::Date last = *pf::DateFormatter::parse("2016-03-10 18:00:00", "yyyy-MM-dd HH:mm:ss");
        ASSERT_TRUE(ui::writeSamplePhotoAlbum(album, 30, 4, last));
        addPhoto("trip.jpg", "2016:03:05 09:00:00", "Trip", 0.9);
        auto picker = openPicker(5);
        auto grid = picker->firstGrid();
        // The pad's wider screen has seven columns and the phone's has four.
        EXPECT_EQ(grid->maxCount(), pad ? 7 : 4);
        pf::testing::tap(picker->isGroupBtn());
        ASSERT_TRUE(pf::testing::runUntil([&] { return grid->dataSourceOfGroup().size() == 4; }));
        grid->collectionView()->setContentOffset({0, 0});
        grid->collectionView()->layoutIfNeeded();
        tapSelect(grid, 0, 1);
        tapSelect(grid, 1, 0);
        grid->collectionView()->setContentOffset({0, 0});
        grid->collectionView()->layoutIfNeeded();
        // Thumbnails are decoded in the background; drawing sooner could save a picture of blank
        // cells.
        ASSERT_TRUE(pf::testing::runUntil([&] { return ui::PhotoLibrary::thumbnailCacheCount() >= 8; }));
        pf::testing::runFor(0.3);
        const std::string kind = pad ? "pad" : "phone";
        ASSERT_TRUE(ui::render(picker->window(), pf::testing::outputDirectory() + "/ImagePicker_grid_" + kind + ".png"));
        picker->popViewControllerAnimated(false);
        pf::testing::runFor(0.5);
        // The condition is never true, so this waits its full 0.1 seconds and lets background work
        // reach the main queue.
        pf::testing::runUntil([] { return false; }, 0.1);
        pf::testing::runFor(0.1);
        ASSERT_TRUE(ui::render(picker->window(), pf::testing::outputDirectory() + "/ImagePicker_albums_" + kind + ".png"));
        // The first grid was popped to draw the album list, so a new one is pushed for the browse
        // picture. It is given its album before the push, so it has photos when it appears.
        auto again = kvr::SelectImagesViewController::create();
        again->setGroupModel(kvr::DataManager::sharedDataManager()->assetGroupArrayByAlbum()[0]);
        picker->pushViewControllerAnimated(again, false);
        pf::testing::runFor(0.3);
        again->collectionViewDidSelectItemAtIndexPath(*again->collectionView(), ui::IndexPath::indexPathForItemInSection(2, 0));
        pf::testing::runFor(0.6);
        pf::testing::runUntil([] { return false; }, 0.2);
        pf::testing::runFor(0.1);
        ASSERT_TRUE(ui::render(picker->window(), pf::testing::outputDirectory() + "/ImagePicker_browse_" + kind + ".png"));
        picker->dismiss();
        pf::testing::runFor(0.3);
    }
}

}  // namespace

namespace {

// The text of the empty-state prompt the view shows, or "" without one.
std::string promptTextIn(const std::shared_ptr<ui::View>& view) {
    auto prompt = view ? view->viewWithTag(kvr::RVUIViewHelper::kPromptViewTag) : nullptr;
    // A prompt that exists but is hidden counts as none, since the user does not see it.
    if (!prompt || prompt->isHidden()) return "";
    // Walks the prompt's subviews depth first with a list of views still to visit, and returns the
    // first label that has text, however deeply it is nested.
    std::vector<std::shared_ptr<ui::View>> open{prompt};
    while (!open.empty()) {
        auto v = open.back();
        open.pop_back();
        if (auto label = std::dynamic_pointer_cast<ui::Label>(v); label && !label->text().empty()) return label->text();
        for (const auto& sub : v->subviews()) open.push_back(sub);
    }
    return "";
}

}  // namespace

// A library with no photo says so in the grid and in the album list, not a blank page; a
// library with photos shows no such word.
TEST_F(ImagePickerFlowTest, AnEmptyLibrarySaysSo) {
    // The empty case has to come first: both passes use the same folder, and photos once written
    // stay there.
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty library" : "photos");
        if (!empty) addWeek();
        // Opened by hand because openPicker waits for the first grid to get an album, and this
        // library may have none.
        auto picker = KVRImagePickerViewController::create();
        picker->setSelectImageDelegate(delegate);
        picker->show();
        ASSERT_TRUE(pf::testing::runUntil([] { return kvr::DataManager::sharedDataManager()->isLoaded(); }));
        pf::testing::runFor(0.3);
        auto grid = picker->firstGrid();
        EXPECT_EQ(promptTextIn(grid->view()), empty ? "相册中没有照片" : "");
        if (empty) ui::render(picker->window(), pf::testing::outputDirectory() + "/image_picker_empty.png");
        picker->popViewControllerAnimated(false);
        pf::testing::runFor(0.5);
        // The album list has a prompt of its own, so the same text is checked again after leaving
        // the grid.
        auto list = std::dynamic_pointer_cast<kvr::RootImageViewController>(picker->topViewController());
        ASSERT_TRUE(list);
        EXPECT_EQ(promptTextIn(list->view()), empty ? "相册中没有照片" : "");
        list->rightItemAction();
        pf::testing::runFor(0.5);
    }
}
