// The selected-photos strip: its size for the photos it holds, edit mode and deletes.

#include <gtest/gtest.h>

#include "KVRSelectedPhotosDisplayView/KVRSelectedPhotosDisplayView.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace {

using kvr::KVRSelectedPhotosDisplayView;

// Each call draws a new image, so a list of several calls holds separate photos rather than one
// photo repeated.
std::shared_ptr<ui::Image> stripPicture() {
    auto ctx = ui::GraphicsContext::createBitmap({70, 70}, 1, true);
    ctx->setFillColor(ui::Color::rgba(0.3, 0.6, 0.9));
    ctx->fillRect({0, 0, 70, 70});
    return ui::Image::imageWithBitmap(ctx->makeBitmap(), 1);
}

// Keeps every callback in the order it came. A tap on the add cell is counted apart from
// `selected`, so a test can tell it from a tap on a photo.
class StripRecorder : public kvr::KVRSelectedPhotosDisplayViewDelegate {
public:
    std::vector<ui::Size> sizes;
    std::vector<std::int64_t> selected, deleted;
    int adds = 0;
    void photosDisplayViewViewSizeChanged(KVRSelectedPhotosDisplayView&, ui::Size s) override { sizes.push_back(s); }
    void photosDisplayViewDidSelectItemAtIndex(KVRSelectedPhotosDisplayView&, std::int64_t i) override { selected.push_back(i); }
    void photosDisplayViewDidSelectItemAtAddBtn(KVRSelectedPhotosDisplayView&) override { ++adds; }
    void photosDisplayViewDeleteSelectItemAtIndex(KVRSelectedPhotosDisplayView&, std::int64_t i) override { deleted.push_back(i); }
};

class StripTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main screen is shared between tests and the gallery test leaves it set as a pad, so
        // each test sets the phone again before it creates its window.
        ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
        container = ui::View::create({10, 100, 355, 90});
        window->addSubview(container);
        // Built from the container's bounds, not its frame: the strip sits at (0, 0) inside the
        // container, which itself stands at (10, 100).
        strip = KVRSelectedPhotosDisplayView::initWithFrame(container->bounds());
        container->addSubview(strip);
        recorder = std::make_shared<StripRecorder>();
        strip->setDelegate(recorder);
    }
    // Lays the collection out first, so that cells for photos just added or removed exist. Photos
    // take the first indexes and the add cell comes after them: with two photos it is item 2. The
    // result is null when there is no such cell or it is of another class.
    std::shared_ptr<kvr::KVREditablePhotoCollectionViewCell> cell(long item) {
        strip->collectionView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<kvr::KVREditablePhotoCollectionViewCell>(
            strip->collectionView()->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(item, 0)));
    }
    // Calls the selection handler directly, so no touch or hit test is involved.
    void select(long item) {
        strip->collectionViewDidSelectItemAtIndexPath(*strip->collectionView(), ui::IndexPath::indexPathForItemInSection(item, 0));
    }

    // Declared first and so destroyed last: the fixture lets go of its views and window while the
    // virtual clock is still in place.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> container;
    std::shared_ptr<KVRSelectedPhotosDisplayView> strip;
    std::shared_ptr<StripRecorder> recorder;
};

TEST_F(StripTest, SizeFollowsTheRowsWithinTheLimits) {
    strip->setMaxWidth(330);
    strip->addPhotos({stripPicture()});
    // The expected sizes fit cells of 70 with 10 around and between them. One photo and the add
    // cell give 2 * 70 + 3 * 10 = 170 wide and 70 + 2 * 10 = 90 high.
    EXPECT_EQ(recorder->sizes.back(), ui::Size(170, 90));
    strip->addPhotos({stripPicture(), stripPicture()});
    EXPECT_EQ(recorder->sizes.size(), 3u);
    // Three photos and the add cell still fit one row: 4 * 70 + 5 * 10 = 330, exactly the maximum
    // width.
    EXPECT_EQ(recorder->sizes.back(), ui::Size(330, 90));
    strip->addPhotos({stripPicture()});
    // The fifth cell starts a second row: the height is 2 * 70 + 3 * 10 = 170 and the width stays
    // at 330.
    EXPECT_EQ(recorder->sizes.back(), ui::Size(330, 170));
    // The strip resizes its container too, which keeps its origin.
    EXPECT_EQ(container->frame(), ui::Rect(10, 100, 330, 170));
    EXPECT_EQ(strip->frame().origin, ui::Point(0, 0));
    strip->setMaxHeight(150);
    strip->updateViewSize();
    // The two rows need 170, so the height is cut to the limit of 150.
    EXPECT_EQ(recorder->sizes.back(), ui::Size(330, 150));
}

TEST_F(StripTest, EditModeBadgesAndDeletes) {
    strip->addPhotos({stripPicture(), stripPicture()});
    // A long press on the add cell does nothing; on a photo every photo wobbles with a badge.
    strip->photoCollectionViewCellLongpress(*cell(2));
    EXPECT_FALSE(strip->collectionViewEditing());
    strip->photoCollectionViewCellLongpress(*cell(0));
    EXPECT_TRUE(strip->collectionViewEditing());
    EXPECT_TRUE(cell(0)->editing());
    EXPECT_TRUE(cell(1)->isWobbling());
    EXPECT_FALSE(cell(2)->editing());
    EXPECT_FALSE(cell(2)->isWobbling());
    // A tap on a photo in edit mode only ends it.
    select(0);
    EXPECT_FALSE(strip->collectionViewEditing());
    EXPECT_TRUE(recorder->selected.empty());
    EXPECT_FALSE(cell(0)->isWobbling());
    // Edit mode is over, so the same kind of tap now reaches the delegate as a selection.
    select(1);
    EXPECT_EQ(recorder->selected, std::vector<std::int64_t>{1});
    select(2);
    EXPECT_EQ(recorder->adds, 1);
    strip->photoCollectionViewCellLongpress(*cell(1));
    auto first = cell(0);
    strip->photoCollectionViewCellDelBtnClicked(*first, *first->delBtn());
    EXPECT_EQ(recorder->deleted, std::vector<std::int64_t>{0});
    EXPECT_EQ(strip->photos().size(), 1u);
    // A delete leaves edit mode on, so further photos can be removed without another long press.
    EXPECT_TRUE(strip->collectionViewEditing());
    // The add cell has no badge to delete it by.
    auto add = cell(1);
    strip->photoCollectionViewCellDelBtnClicked(*add, *add->delBtn());
    EXPECT_EQ(strip->photos().size(), 1u);
}

TEST_F(StripTest, PathsOutsideTheHomeShowNothing) {
    strip->addPhotos({std::string("/etc/passwd")});
    ASSERT_TRUE(cell(0));
    EXPECT_FALSE(cell(0)->photoView()->image());
}

TEST_F(StripTest, GalleryOnPhoneAndPad) {
    for (bool pad : {false, true}) {
        if (pad) {
            ui::Screen::mainScreen().configureAsPad();
            window->setFrame(ui::Screen::mainScreen().bounds());
        }
        strip->setMaxWidth(330);
        // Both passes use the same strip, so the pad pass adds its four pictures to those of the
        // phone pass.
        strip->addPhotos({stripPicture(), stripPicture(), stripPicture(), stripPicture()});
        strip->photoCollectionViewCellLongpress(*cell(0));
        strip->collectionView()->layoutIfNeeded();
        const std::string path = pf::testing::outputDirectory() + "/SelectedPhotos_" + (pad ? "pad" : "phone") + ".png";
        ASSERT_TRUE(ui::render(window, path));
        // Ends edit mode, so the pad pass starts outside it and its long press has to turn it on
        // again.
        select(0);
    }
}

}  // namespace
