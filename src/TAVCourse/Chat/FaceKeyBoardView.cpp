/*
 * Builds one page of emoji keys as a row-by-row grid and turns each tap into a call on a weakly
 * held delegate. Cell size, padding and counts come from the settings shared through
 * CourseExpressionView, and init reads them once while it places the buttons. findHitemNumber
 * returns a column count without storing it, while horizontalGap and init work from the stored
 * count, so a new count has to be in the settings before a page is made.
 */
#include "TAVCourse/Chat/FaceKeyBoardView.h"

#include <algorithm>
#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Screen.h"
#include "TAVCourse/Chat/CourseExpressionView.h"

namespace kvr {

std::shared_ptr<FaceKeyBoardView> FaceKeyBoardView::initWithFrameWithImagesWithPage(
    const ui::Rect& frame, std::vector<FaceKeyBoardViewKey> images, long page) {
    return ui::make<FaceKeyBoardView>(frame, std::move(images), page);
}

std::int32_t FaceKeyBoardView::findHitemNumber() {
    const auto& s = CourseExpressionView::settings();
    // Outside landscape the vertical gap is the target, so the spacing comes out about even in
    // both directions.
    const double target = s.isLandspace ? 15.0 : verticalGap();
    const double screenWidth = ui::Screen::mainScreen().bounds().size.width;
    // A count whose gap misses the target by more than 100 is not taken; if none comes closer, the
    // stored count is returned.
    double best = 100;
    std::int32_t result = s.HitemNumber;
    for (std::int32_t n = 5; n <= 15; ++n) {
        // With width 375, paddings of 10, keys 30 wide and target 15, 8 columns leave (355 - 240)
        // / 7 = 16.4 and 9 leave 10.6, so 8 wins.
        const float gap = static_cast<float>((screenWidth - s.Lpadding - s.Rpadding - n * s.ItemWidth) / (n - 1));
        const double difference = std::fabs(static_cast<double>(gap) - target);
        if (difference <= best) {
            best = difference;
            result = n;
        }
    }
    return result;
}

double FaceKeyBoardView::horizontalGap() {
    const auto& s = CourseExpressionView::settings();
    // A single column has no gap, and the division below would be by zero.
    if (s.HitemNumber <= 1) return 0;
    return (ui::Screen::mainScreen().bounds().size.width - s.Lpadding - s.Rpadding - s.HitemNumber * s.ItemWidth) /
           (s.HitemNumber - 1);
}

double FaceKeyBoardView::verticalGap() {
    const auto& s = CourseExpressionView::settings();
    if (s.VitemNumber <= 1) return 0;
    return (s.ExpressViewHeight - s.Tpadding - s.Bpadding - s.VitemNumber * s.ItemHeight) / (s.VitemNumber - 1);
}

void FaceKeyBoardView::init() {
    View::init();
    const auto& s = CourseExpressionView::settings();
    setBackgroundColor(ui::Screen::mainScreen().isPad() ? ui::Color::rgb255(235, 240, 246) : ui::Color::whiteColor());
    const double hGap = horizontalGap(), vGap = verticalGap();
    // At least 1, because the column count divides i below.
    const long columns = std::max<long>(1, s.HitemNumber);
    // One cell of a full page belongs to the delete key, so 8 columns by 3 rows hold 23 faces.
    const long perPage = static_cast<long>(s.HitemNumber) * s.VitemNumber - 1;
    // The page owns its buttons and they own these handlers; a strong pointer in them would keep
    // the page alive for good.
    std::weak_ptr<FaceKeyBoardView> weak = sharedAs<FaceKeyBoardView>();
    for (long i = 0; i < static_cast<long>(images_.size()); ++i) {
        const ui::Rect frame{static_cast<ui::Float>(s.Lpadding + static_cast<double>(i % columns) * (s.ItemWidth + hGap)),
                             static_cast<ui::Float>(s.Tpadding + static_cast<double>(i / columns) * (s.ItemHeight + vGap)),
                             static_cast<ui::Float>(s.ItemWidth), static_cast<ui::Float>(s.ItemHeight)};
        auto button = ui::Button::create(frame);
        const auto& key = images_[static_cast<std::size_t>(i)];
        if (key.isDelete) {
            button->setImageForState(BaseHelper::themeImageWithImageName("faceDelete"), ui::ControlStateNormal);
            button->addTargetActionForControlEvents(
                [weak](ui::Control&) {
                    if (auto self = weak.lock()) self->deleteClick();
                },
                ui::ControlEventTouchUpInside);
        } else {
            button->setBackgroundImageForState(key.image, ui::ControlStateNormal);
            // Continues the numbering across pages: with 23 faces a page, cell 4 of page 2 is face
            // 2 * 23 + 4 = 50. This holds as long as the pages before it are full.
            const long tag = page_ * perPage + i;
            button->setTag(tag);
            button->addTargetActionForControlEvents(
                [weak, tag](ui::Control&) {
                    if (auto self = weak.lock()) self->faceClick(tag);
                },
                ui::ControlEventTouchUpInside);
        }
        addSubview(button);
    }
}

void FaceKeyBoardView::faceClick(long tag) {
    if (auto d = delegate_.lock()) d->faceBtnClick(tag);
}

void FaceKeyBoardView::deleteClick() {
    if (auto d = delegate_.lock()) d->faceDeleteBtnClick();
}

}  // namespace kvr
