// Pictures of the thumbnail strip: a teacher's pad strip with its tab row, a few
// courseware pages and the current one marked; a phone-wide photo row ending in the add
// cell. The pixels that matter are checked.

#include <memory>
#include <string>

#include "MiniStripFixture.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Render.h"
#include "TAVCourse/Board/CourseWareCameraCell.h"
#include "TAVCourse/Board/CourseWareMiniTabItem.h"

namespace ministriptest {
namespace {

kvr::CourseWareMiniView::Pages miniStripGalleryPages(std::int64_t type, const std::string& name, int count) {
    const ui::Color colours[] = {ui::Color::rgb255(70, 130, 180), ui::Color::rgb255(60, 179, 113),
                                 ui::Color::rgb255(238, 232, 170), ui::Color::rgb255(205, 92, 92),
                                 ui::Color::rgb255(147, 112, 219), ui::Color::rgb255(244, 164, 96)};
    auto pages = miniStripPages(type, name, count);
    for (int i = 0; i < count; ++i) miniStripCachePicture(pages[std::size_t(i)]->url(), colours[i % 6]);
    return pages;
}

TEST_F(MiniStripTest, GalleryPadTeacherStripWithTabsAndTheCurrentPage) {
    const auto teacher = miniStripGalleryPages(1, "gallery-t", 6);
    makeStrip(1, 1, teacher);
    strip_->setTeacherDataAndAssistantData(teacher, {});
    strip_->selectItemAtIndexAndDoodlePage(2, 2);
    pf::testing::runFor(0.5);
    window_->layoutIfNeeded();
    ASSERT_TRUE(ui::render(*strip_, pf::testing::outputDirectory() + "/ministrip-pad-teacher.png", 1));
    auto shot = ui::renderToImage(*strip_, 1, true);
    ASSERT_TRUE(shot);
    // The third thumbnail's orange border, on the left edge of its picture.
    const ui::Rect pic = thumbAt(2)->imageView()->convertRectToView(thumbAt(2)->imageView()->bounds(), strip_.get());
    const auto border = shot->rgbaAtPixel(int(pic.origin.x) + 1, int(pic.origin.y + pic.size.height / 2));
    EXPECT_GT(border[0], 240);
    EXPECT_NEAR(border[1], 128, 12);
    EXPECT_LT(border[2], 20);
    // An unmarked thumbnail shows its own picture up to its edge.
    const ui::Rect other = thumbAt(1)->imageView()->convertRectToView(thumbAt(1)->imageView()->bounds(), strip_.get());
    const auto edge = shot->rgbaAtPixel(int(other.origin.x) + 1, int(other.origin.y + other.size.height / 2));
    EXPECT_NEAR(edge[1], 179, 6);
    // The selected tab's title is in the theme colour: some orange text in the first tab.
    bool orange = false;
    for (int x = 30; x < 150 && !orange; ++x) {
        for (int y = 6; y < 26 && !orange; ++y) {
            const auto p = shot->rgbaAtPixel(x, y);
            orange = p[0] > 200 && p[1] > 100 && p[1] < 150 && p[2] < 60;
        }
    }
    EXPECT_TRUE(orange);
}

TEST_F(MiniStripTest, GalleryPhonePhotoRowWithTheAddCell) {
    makeStrip(4, 3, miniStripGalleryPages(3, "gallery-c", 2), 667);
    strip_->selectItemAtIndexAndDoodlePage(1, 19);
    pf::testing::runFor(0.5);
    window_->layoutIfNeeded();
    ASSERT_TRUE(ui::render(*strip_, pf::testing::outputDirectory() + "/ministrip-phone-photos.png", 1));
    auto shot = ui::renderToImage(*strip_, 1, true);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(strip_->tabView()->isHidden());
    auto add = std::dynamic_pointer_cast<kvr::CourseWareCameraCell>(
        strip_->mainCollectionView()->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(2, 0)));
    ASSERT_TRUE(add);
    // The white add picture sits in the middle of the last cell.
    const ui::Rect button = add->cameraButton()->convertRectToView(add->cameraButton()->bounds(), strip_.get());
    int white = 0;
    for (int x = int(button.origin.x); x < int(button.origin.x + button.size.width); ++x) {
        for (int y = int(button.origin.y); y < int(button.origin.y + button.size.height); ++y) {
            const auto p = shot->rgbaAtPixel(x, y);
            if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
        }
    }
    EXPECT_GT(white, 100);
}

}  // namespace
}  // namespace ministriptest
