// A page of the picture browser: what each photo shows, the double-tap zoom and the zoom
// reset on a new picture, progress passed on, and saving to the album on a long press
// (phone sheet, pad button, refused album, no picture).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Base/Overlays/ProgressHUD.h"
#include "Base/Overlays/SystemAlertView.h"
#include "HomeWork/Browser/HWPhotoBrowserCell.h"
#include "HomeWorkPictureFixture.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Render.h"

namespace kvr {
namespace {

using hwtest::plainPicture;

// Keeps all progress values, so a test can tell "none reported" from "ended at 1.0", and counts
// completed loads.
struct BrowserCellRecorder : HWPhotoBrowserCellDelegate {
    std::vector<double> progress;
    int completed = 0;
    void photoBrowserCellProgressViewWithProgress(double p) override { progress.push_back(p); }
    void photoBrowserCellLoadCompleted() override { ++completed; }
};

// A missing folder counts as 0, so "nothing was saved" can be checked before any save has created
// it. Only regular files directly in the folder are counted.
std::size_t albumFiles(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return 0;
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) n += entry.is_regular_file() ? 1 : 0;
    return n;
}

// The base decides between phone and pad; the helpers are shared. Because the base depends on the
// template argument, its members need `this->` in here.
template <class Base>
class BrowserCellFixture : public Base {
protected:
    std::shared_ptr<HWPhotoBrowserCell> placedCell() {
        const ui::Size s = ui::Screen::mainScreen().bounds().size;
        auto cell = HWPhotoBrowserCell::create({0, 64, s.width, s.height - 64});
        cell->setDelegate(recorder);
        this->root->view()->addSubview(cell);
        // Lays the page out at once, so that frames can be compared without first running the
        // loop.
        cell->layoutIfNeeded();
        return cell;
    }
    // A photo with a picture and no address, which the cell shows without loading anything.
    static HWPhotoPtr memoryPhoto(ui::Float w, ui::Float h) {
        auto photo = HWPhoto::create();
        photo->setImage(plainPicture(w, h, ui::Color::red()));
        return photo;
    }
    std::shared_ptr<BrowserCellRecorder> recorder = std::make_shared<BrowserCellRecorder>();
};

using HWPhotoBrowserCellTest = BrowserCellFixture<hwtest::PictureScreenFixture>;
using HWPhotoBrowserCellPadTest = BrowserCellFixture<hwtest::PadPictureScreenFixture>;

TEST_F(HWPhotoBrowserCellTest, WhatEachPhotoShows) {
    auto cell = placedCell();
    // In memory and no address: at once, without placeholder or progress.
    auto photo = memoryPhoto(200, 100);
    cell->setImageSouce(photo);
    EXPECT_EQ(cell->iconImgView()->image(), photo->image());
    EXPECT_TRUE(recorder->progress.empty());
    // Neither picture nor address: the previous picture stays.
    cell->setImageSouce(HWPhoto::create());
    EXPECT_EQ(cell->iconImgView()->image(), photo->image());
    // An address (even with a picture given, once `url` is set) loads with progress.
    auto remote = HWPhoto::create();
    remote->setImage(plainPicture(10, 10, ui::Color::blue()));
    // Not a real address: being set is enough to make the cell load instead of showing the picture
    // it was given.
    remote->setUrl("set");
    // The two addresses serve pictures of different sizes, so the 300 by 200 found below shows
    // that this one was loaded and not the 30 by 20 one.
    remote->setOrignalImgUrl(pictureUrl("green", 300, 200));
    remote->setHkImgUrl(pictureUrl("red", 30, 20));
    cell->setImageSouce(remote);
    EXPECT_NE(cell->iconImgView()->image(), remote->image());
    ASSERT_TRUE(pf::testing::runUntil([&] { return recorder->completed == 1; }, 20));
    ASSERT_FALSE(recorder->progress.empty());
    EXPECT_DOUBLE_EQ(recorder->progress.back(), 1.0);
    EXPECT_EQ(cell->iconImgView()->image()->size(), (ui::Size{300, 200}));
    ASSERT_TRUE(pf::testing::runUntil([&] { return cell->iconImgView()->imageResult() != nullptr; }, 20));
    // No length from the server: nothing to pass on.
    cell->homeWorkImageLoadingAndExpectedSize(100, -1);
    cell->homeWorkImageLoadingAndExpectedSize(100, 0);
    EXPECT_DOUBLE_EQ(recorder->progress.back(), 1.0);
}

TEST_F(HWPhotoBrowserCellTest, DoubleTapZoomAndANewPictureResetsIt) {
    auto cell = placedCell();
    cell->setImageSouce(memoryPhoto(400, 300));
    auto scroll = cell->scrollView();
    EXPECT_EQ(scroll->minimumZoomScale(), 1);
    EXPECT_EQ(scroll->maximumZoomScale(), 5);
    EXPECT_EQ(cell->iconImgView()->frame(), scroll->bounds());
    cell->handleDoubleTap();
    // The zoom is read after a pause, once it has had time to settle; the same goes for each zoom
    // below.
    pf::testing::runFor(0.5);
    EXPECT_TRUE(cell->isDoubleTap());
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1.5);
    cell->handleDoubleTap();
    pf::testing::runFor(0.5);
    // A second double tap does not toggle: at 1.5 the zoom stays at 1.5, and only at the maximum
    // does it go back to 1.
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1.5);
    // Pinched to the limit, a double tap goes back to 1.
    pf::testing::pinch(scroll, 8);
    pf::testing::runFor(0.5);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 5);
    cell->handleDoubleTap();
    pf::testing::runFor(0.5);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
    cell->handleSingleTap();
    EXPECT_FALSE(cell->isDoubleTap());
    // Zoomed, then another photo: unzoomed and at the origin.
    cell->handleDoubleTap();
    pf::testing::runFor(0.5);
    cell->setImageSouce(memoryPhoto(100, 400));
    // Checked without a pause: the new picture resets zoom and offset inside the call, so it is
    // never shown with the old zoom.
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
    EXPECT_EQ(scroll->contentOffset(), (ui::Point{0, 0}));
    EXPECT_EQ(cell->iconImgView()->frame(), scroll->bounds());
}

TEST_F(HWPhotoBrowserCellTest, ALongPressOnThePhoneSavesThroughTheSheet) {
    auto cell = placedCell();
    cell->setImageSouce(memoryPhoto(64, 48));
    // Set before the long press, since the save depends on the album permission and the tests in
    // this file use different ones.
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
    cell->handleLongPress();
    auto cover = HWPhotoBrowserCell::saveCover();
    ASSERT_TRUE(cover);
    EXPECT_FALSE(cover->isHidden());
    EXPECT_FALSE(HWPhotoBrowserCell::saveButton());
    // The sheet is looked for as the window's last subview, which is the topmost one.
    auto sheet = std::dynamic_pointer_cast<KVRActionSheetView>(window->subviews().back());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->dataSource(), std::vector<std::string>{"保存图片"});
    pf::testing::runFor(0.3);
    ASSERT_TRUE(ui::render(window, galleryPath("PictureSaveSheet")));
    // Button indices start with cancel at 0, so the sheet's first and only entry is number 1. The
    // cell is called directly, which is why the sheet has to be dismissed by hand afterwards.
    cell->actionSheetClickedButtonAtIndex(*sheet, 1);
    sheet->dismiss();
    // The save finishes later and hides the cover when it ends, so the file count and the toast
    // are checked only after that.
    ASSERT_TRUE(pf::testing::runUntil([&] { return cover->isHidden(); }, 20));
    EXPECT_EQ(albumFiles(ui::PhotoAlbum::folder()), 1u);
    EXPECT_TRUE(cover->isHidden());
    auto toast = ProgressHUD::HUDForView(window);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->detailsLabelText(), HWPhotoBrowserCell::kSavedToast);
    // Later long presses on a phone leave the existing cover hidden; cancel writes nothing.
    cell->handleLongPress();
    EXPECT_TRUE(cover->isHidden());
    EXPECT_EQ(HWPhotoBrowserCell::saveCover(), cover);
    // Index 0 is cancel, and the album still holds just the one file from before.
    cell->actionSheetClickedButtonAtIndex(*sheet, 0);
    EXPECT_EQ(albumFiles(ui::PhotoAlbum::folder()), 1u);
    pf::testing::runFor(3);
}

TEST_F(HWPhotoBrowserCellTest, RefusedAlbumAndNoPicture) {
    auto cell = placedCell();
    cell->setImageSouce(memoryPhoto(64, 48));
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Denied);
    cell->handleLongPress();
    // Called directly, without going through the sheet. Refused, it raises the alert, writes
    // nothing and leaves the cover up.
    cell->saveImg();
    auto alerts = SystemAlertView::visibleAlertViews();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->title(), "提示");
    EXPECT_EQ(alerts.back()->message(), "请在设备的\"设置-隐私-照片\"中允许访问照片");
    EXPECT_FALSE(HWPhotoBrowserCell::saveCover()->isHidden());
    EXPECT_EQ(albumFiles(ui::PhotoAlbum::folder()), 0u);
    // A page without a picture writes nothing and hides the cover.
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
    // Another cell that was never put on screen hides the cover raised by the first one: the cover
    // belongs to the class, not to a cell.
    auto empty = HWPhotoBrowserCell::create({0, 0, 100, 100});
    empty->saveImg();
    EXPECT_TRUE(HWPhotoBrowserCell::saveCover()->isHidden());
    EXPECT_EQ(albumFiles(ui::PhotoAlbum::folder()), 0u);
}

// Only a loaded picture is saved: the loading or failure placeholder is not, and the
// user hears why; a write the album refuses is told too. Neither claims success.
TEST_F(HWPhotoBrowserCellTest, PlaceholdersAreNotSavedAndAFailedWriteIsTold) {
    auto cell = placedCell();
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
    // One whole save as a user would make it: long press, save entry, sheet gone, then a second
    // for the result. With no sheet on top nothing is pressed, and the toast checks after it fail
    // instead.
    auto saveNow = [&] {
        cell->handleLongPress();
        auto sheet = std::dynamic_pointer_cast<KVRActionSheetView>(window->subviews().back());
        if (sheet) {
            cell->actionSheetClickedButtonAtIndex(*sheet, 1);
            sheet->dismiss();
        }
        pf::testing::runFor(1);
    };
    auto toast = [&] {
        auto hud = ProgressHUD::HUDForView(window);
        // No HUD reads as an empty text, which the wait for the failed write uses to tell "not
        // answered yet" from an answer.
        return hud ? hud->detailsLabelText() : std::string();
    };
    struct Case {
        const char* name;
        std::function<HWPhotoPtr()> photo;
    };
    const Case placeholders[] = {
        {"failed", [&] {
             auto p = HWPhoto::create();
             p->setOrignalImgUrl(brokenUrl());
             return p;
         }},
        {"loading", [&] {
             auto p = HWPhoto::create();
             // Saved before its load has come back.
             p->setOrignalImgUrl(pictureUrl("green", 40, 30));
             return p;
         }},
    };
    for (const Case& c : placeholders) {
        cell->setImageSouce(c.photo());
        // Right after the photo is set the image view holds the loading placeholder. Keeping it
        // lets the failed case recognise the moment when the failure picture replaces it.
        const auto loading = cell->iconImgView()->image();
        // Only the failed case waits; the other one has to be saved while its load is still
        // running.
        if (std::string(c.name) == "failed")
            ASSERT_TRUE(pf::testing::runUntil([&] { return cell->iconImgView()->image() != loading; }, 20));
        // A placeholder must really be showing, or the case would only repeat the page without a
        // picture.
        ASSERT_TRUE(cell->iconImgView()->image()) << c.name;
        saveNow();
        EXPECT_EQ(albumFiles(ui::PhotoAlbum::folder()), 0u) << c.name;
        EXPECT_TRUE(HWPhotoBrowserCell::saveCover()->isHidden()) << c.name;
        EXPECT_EQ(toast(), HWPhotoBrowserCell::kNotLoadedToast) << c.name;
        // Gives the toast time to go, so that the next check cannot read the text of the previous
        // case.
        pf::testing::runFor(3);
    }
    // A loaded picture whose write fails: no success, the user is told.
    cell->setImageSouce(memoryPhoto(64, 48));
    const std::string blocked = ui::PhotoAlbum::folder() + "-blocked";
    { std::ofstream(blocked) << "a file where the album's folder should be"; }
    // The album's folder now lies below a regular file, so it cannot be created and the write
    // fails, although the permission is granted and the picture is loaded.
    ui::PhotoAlbum::setFolder(blocked + "/album");
    saveNow();
    // The write runs on a worker: its answer may come after the pause on a loaded machine.
    EXPECT_TRUE(pf::testing::runUntil([&] { return !toast().empty(); }, 20));
    EXPECT_EQ(toast(), HWPhotoBrowserCell::kSaveFailedToast);
    EXPECT_TRUE(HWPhotoBrowserCell::saveCover()->isHidden());
    pf::testing::runFor(3);
}

TEST_F(HWPhotoBrowserCellPadTest, TwoLongPressesReuseTheCoverAndTheButton) {
    auto cell = placedCell();
    cell->setImageSouce(memoryPhoto(64, 48));
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
    cell->handleLongPress();
    auto cover = HWPhotoBrowserCell::saveCover();
    auto button = std::dynamic_pointer_cast<ui::Button>(HWPhotoBrowserCell::saveButton());
    ASSERT_TRUE(cover && button);
    // Centred in 1024 by 768: (1024 - 300) / 2 = 362 and (768 - 60) / 2 = 354.
    EXPECT_EQ(button->frame(), (ui::Rect{362, 354, 300, 60}));
    EXPECT_EQ(button->titleForState(ui::ControlStateNormal), "保存图片");
    pf::testing::runFor(0.3);
    ASSERT_TRUE(ui::render(window, galleryPath("PictureSaveButton")));
    // The point (20, 20) lies outside the button, so the tap lands on the cover, which closes both
    // without saving.
    pf::testing::tap(cover, ui::Point{20, 20});
    EXPECT_TRUE(cover->isHidden());
    EXPECT_TRUE(button->isHidden());
    cell->handleLongPress();
    EXPECT_EQ(HWPhotoBrowserCell::saveCover(), cover);
    EXPECT_EQ(HWPhotoBrowserCell::saveButton(), button);
    // On the pad a later long press shows the existing cover and button again, whereas on the
    // phone the existing cover stays hidden.
    EXPECT_FALSE(cover->isHidden());
    EXPECT_FALSE(button->isHidden());
    pf::testing::tap(button);
    ASSERT_TRUE(pf::testing::runUntil([&] { return cover->isHidden(); }, 20));
    // One file after two long presses: the first was closed through the cover, and the reused
    // button saved once.
    EXPECT_EQ(albumFiles(ui::PhotoAlbum::folder()), 1u);
    EXPECT_TRUE(cover->isHidden());
    EXPECT_TRUE(button->isHidden());
    pf::testing::runFor(3);
}

}  // namespace
}  // namespace kvr
