// The system picker over the photo library: it shows the album's photos, a tap marks one
// and "选取" hands that one on; the settable picture stays for the headless runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "Platform/Foundation/Date.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

namespace {

// Records what the picker reports and closes it at once without animation, so a test can present
// another picker from the same root straight after an answer.
class PickerHost : public ui::ImagePickerControllerDelegate {
public:
    std::vector<ui::ImagePickerMediaInfo> picked;
    int cancels = 0;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override {
        picked.push_back(info);
        picker.dismissViewControllerAnimatedCompletion(false);
    }
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override {
        ++cancels;
        picker.dismissViewControllerAnimatedCompletion(false);
    }
};

// Each test gets its own window and an album folder holding only what the test writes into it.
// Photos and the settable picture have to be in place before present() is called, as that call
// waits for the library to load.
class ImagePickerLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPad();
        album_ = pf::testing::freshDirectory("ImagePickerLibrary");
        ui::PhotoAlbum::setFolder(album_);
        // The folder name is the same for all tests here, so paths can repeat from one test to the
        // next; clearing the cache keeps an earlier test's thumbnails out of this one.
        ui::PhotoLibrary::clearThumbnailCache();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        root_ = ui::ViewController::create();
        window_->setRootViewController(root_);
        host_ = std::make_shared<PickerHost>();
    }
    // The album folder, the picker's device state and the screen are set through static calls and
    // would outlive the fixture, so they are put back for whatever test runs next.
    void TearDown() override {
        window_->setHidden(true);
        ui::PhotoAlbum::setFolder("");
        ui::ImagePickerController::resetDevice();
        ui::Screen::mainScreen().configureAsPhone();
    }
    // Returns a picker whose library has loaded and whose views are laid out, so cells can be
    // measured and tapped right away. The wait uses EXPECT because gtest's ASSERT macros need a
    // function returning void.
    std::shared_ptr<ui::ImagePickerController> present() {
        auto picker = ui::ImagePickerController::create();
        picker->setSourceType(ui::ImagePickerController::SourceType::PhotoLibrary);
        picker->setDelegate(host_);
        root_->presentViewControllerAnimatedCompletion(picker, false);
        EXPECT_TRUE(pf::testing::runUntil([&] { return picker->hasLoadedLibrary(); }, 20));
        window_->layoutIfNeeded();
        return picker;
    }

    // Declared first, so it is constructed before the views and destroyed after them.
    pf::testing::VirtualClockScope clock_;
    std::string album_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> root_;
    std::shared_ptr<PickerHost> host_;
};

TEST_F(ImagePickerLibrary, TheAlbumsPhotosShowAndTheMarkedOneIsHandedOn) {
    ASSERT_TRUE(ui::writeSamplePhotoAlbum(album_, 30, 3, pf::Date::now()));
    auto picker = present();
    ASSERT_EQ(picker->libraryAssets().size(), 30u);
    ASSERT_EQ(picker->libraryCells().size(), 30u);
    // The grid lies between the bar and "选取", its cells inside it and apart.
    const ui::Rect grid = picker->libraryGrid()->frame();
    EXPECT_GT(grid.size.height, 300);
    EXPECT_LE(grid.maxY(), picker->pickButton()->frame().minY());
    // Cells 0 and 1 share a row, and the strict comparison demands a gap between them.
    EXPECT_LT(picker->libraryCells()[0]->frame().maxX(), picker->libraryCells()[1]->frame().minX());
    pf::testing::runFor(1);
    ui::render(window_, pf::testing::outputDirectory() + "/image-picker-library.png");

    // Nothing marked and no settable picture: "选取" gives nothing.
    pf::testing::tap(picker->pickButton());
    EXPECT_TRUE(host_->picked.empty());
    // Marks cell 4 and then cell 2: the second tap moves the mark, so a single index is held and
    // photo 2 is the one handed on.
    pf::testing::tap(picker->libraryCells()[4]);
    EXPECT_EQ(picker->markedAsset(), std::optional<std::size_t>(4));
    pf::testing::tap(picker->libraryCells()[2]);
    EXPECT_EQ(picker->markedAsset(), std::optional<std::size_t>(2));
    pf::testing::tap(picker->pickButton());
    ASSERT_EQ(host_->picked.size(), 1u);
    // Only the dimensions are compared, so fullScreenImage need not return the same object on each
    // call.
    const auto expected = picker->libraryAssets()[2]->fullScreenImage();
    ASSERT_TRUE(host_->picked[0].originalImage && expected);
    EXPECT_EQ(host_->picked[0].originalImage->pixelWidth(), expected->pixelWidth());
    EXPECT_EQ(host_->picked[0].originalImage->pixelHeight(), expected->pixelHeight());
    EXPECT_EQ(host_->picked[0].mediaType, ui::ImagePickerController::kMediaTypeImage);
    EXPECT_FALSE(picker->pickPicture()) << "one answer";
}

TEST_F(ImagePickerLibrary, AnEmptyAlbumLeavesTheSettablePictureAndTheCancel) {
    // The vector must hold width times height pixels, here 6 x 4 = 24.
    auto picture = ui::Image::imageWithBitmap(ui::Bitmap{6, 4, std::vector<std::uint32_t>(24, 0xff00ff00u)}, 1);
    ui::ImagePickerController::setLibraryPicture(picture);
    auto picker = present();
    EXPECT_TRUE(picker->libraryAssets().empty());
    // The empty library says so, across the grid's middle.
    std::shared_ptr<ui::Label> word;
    for (const auto& sub : picker->libraryGrid()->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(sub)) word = label;
    ASSERT_TRUE(word);
    EXPECT_EQ(word->text(), "相册中没有照片");
    EXPECT_FALSE(word->isHidden());
    // The label is a child of the grid, so its frame is in the grid's own coordinates and is
    // compared with bounds, not frame.
    EXPECT_EQ(word->frame(), picker->libraryGrid()->bounds());
    ui::render(window_, pf::testing::outputDirectory() + "/image-picker-empty-library.png");
    // With no photo marked, the pick falls back to the settable picture, and the very same object
    // reaches the delegate.
    EXPECT_TRUE(picker->pickPicture());
    ASSERT_EQ(host_->picked.size(), 1u);
    EXPECT_EQ(host_->picked[0].originalImage, picture);

    auto second = present();
    pf::testing::tap(second->cancelButton());
    EXPECT_EQ(host_->cancels, 1);
}

TEST_F(ImagePickerLibrary, AMarkedPhotoThatDoesNotDecodeHandsNothingOn) {
    // A damaged photo in the album, and a settable picture that must not stand in for it.
    ASSERT_TRUE(ui::writeSamplePhotoAlbum(album_, 2, 1, pf::Date::now()));
    {
        // The enclosing block closes the stream, so the bytes are on disk before the picker reads
        // the folder.
        std::ofstream bad(album_ + "/damaged.jpg", std::ios::binary);
        // Starts with the bytes of a JPEG and goes on as plain text. The space after the last
        // escape matters: a hex escape swallows every hex digit that follows it.
        bad << "\xff\xd8\xff\xe0 not a picture at all";
    }
    ui::ImagePickerController::setLibraryPicture(
        ui::Image::imageWithBitmap(ui::Bitmap{6, 4, std::vector<std::uint32_t>(24, 0xff00ff00u)}, 1));
    auto picker = present();
    // The damaged file is found by path, so the test does not depend on the order in which the
    // library lists its photos.
    std::optional<std::size_t> damaged;
    for (std::size_t i = 0; i < picker->libraryAssets().size(); ++i)
        if (picker->libraryAssets()[i]->path().find("damaged.jpg") != std::string::npos) damaged = i;
    ASSERT_TRUE(damaged);
    pf::testing::runFor(1);  // its thumbnail fails too; the cell stays blank
    pf::testing::tap(picker->libraryCells()[*damaged]);
    // A failed decode must not use up the picker's one answer: the delegate hears nothing and the
    // picker stays open for another choice.
    EXPECT_FALSE(picker->pickPicture());
    EXPECT_TRUE(host_->picked.empty());
    EXPECT_FALSE(picker->hasAnswered());
    // Another photo still goes, and the cancel still answers once after nothing went.
    pf::testing::tap(picker->libraryCells()[*damaged == 0 ? 1 : 0]);
    EXPECT_TRUE(picker->pickPicture());
    ASSERT_EQ(host_->picked.size(), 1u);
    // The settable picture is 6 pixels wide, so any other width shows that an album photo was
    // handed on.
    EXPECT_NE(host_->picked[0].originalImage->pixelWidth(), 6);
}

// Presents by hand because present() would wait for the very load that this test cancels ahead of.
TEST_F(ImagePickerLibrary, ACancelBeforeTheAlbumIsReadLeavesTheGridEmpty) {
    ASSERT_TRUE(ui::writeSamplePhotoAlbum(album_, 5, 1, pf::Date::now()));
    auto picker = ui::ImagePickerController::create();
    picker->setSourceType(ui::ImagePickerController::SourceType::PhotoLibrary);
    picker->setDelegate(host_);
    root_->presentViewControllerAnimatedCompletion(picker, false);
    pf::testing::tap(picker->cancelButton());
    std::weak_ptr<ui::ImagePickerController> gone = picker;
    // Drops the test's own reference, so the picker may be destroyed while its load is pending. If
    // something still holds it after the clock has run, its grid must have stayed empty.
    picker.reset();
    pf::testing::runFor(2);
    EXPECT_EQ(host_->cancels, 1);
    EXPECT_TRUE(host_->picked.empty());
    if (auto still = gone.lock()) EXPECT_TRUE(still->libraryCells().empty());
}

}  // namespace
