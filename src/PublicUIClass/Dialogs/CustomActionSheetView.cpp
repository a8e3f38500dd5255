#include "PublicUIClass/Dialogs/CustomActionSheetView.h"

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/DialogAnimator.h"

namespace kvr {

namespace {
constexpr ui::Float kSlideSeconds = 0.25;
constexpr ui::Float kDimAlpha = 0.6;

void setFrameY(ui::View& view, ui::Float y) {
    auto f = view.frame();
    view.setFrame(ui::Rect(f.origin.x, y, f.size.width, f.size.height));
}
}  // namespace

std::shared_ptr<CustomActionSheetView> CustomActionSheetView::initWithButtons(
    const std::vector<std::shared_ptr<SheetInfoModel>>& buttons) {
    const ui::Float s = DialogAnimator::screenBounds().size.width - 20;
    const ui::Float n = static_cast<ui::Float>(buttons.size());
    const ui::Rect frame(10, 0, s, (n + 1) * kRowHeight + 20);
    auto sheet = ui::make<CustomActionSheetView>(frame);
    sheet->selfFrame_ = frame;
    sheet->setBackgroundColor(ui::Color::clear());
    std::weak_ptr<CustomActionSheetView> weak = sheet;
    sheet->overlayView_ = DialogAnimator::makeDimBackdrop([weak] {
        if (auto self = weak.lock()) self->dismiss();
    });
    sheet->createButtonView(buttons);
    return sheet;
}

void CustomActionSheetView::createButtonView(const std::vector<std::shared_ptr<SheetInfoModel>>& buttons) {
    const ui::Float s = selfFrame_.size.width;
    const std::size_t n = buttons.size();
    topView_ = ui::View::create(ui::Rect(0, 0, s, kRowHeight * n));
    topView_->setBackgroundColor(ui::Color::whiteColor());
    topView_->layer()->setCornerRadius(5);
    topView_->setClipsToBounds(true);
    addSubview(topView_);
    std::weak_ptr<CustomActionSheetView> weak = sharedAs<CustomActionSheetView>();
    for (std::size_t i = 0; i < n; ++i) {
        const ui::Float top = kRowHeight * i;
        const ui::Float d = i == 0 ? 0 : 0.5;
        auto row = ui::View::create(ui::Rect(0, top + d, s, kRowHeight - d));
        row->setBackgroundColor(ui::Color::clear());
        topView_->addSubview(row);

        // A title without a detail line sits in the middle of its row, not above an empty line.
        const bool hasDetail = buttons[i] && !buttons[i]->detailTitle().value_or("").empty();
        auto title = ui::Label::create(ui::Rect(5, hasDetail ? top : top + (kRowHeight - 30) / 2, s - 10, 30));
        title->setBackgroundColor(ui::Color::clear());
        title->setTextColor(ThemeColorHelper::currentThemeColor());
        title->setFont(ui::Font::boldSystemFontOfSize(18));
        title->setTextAlignment(ui::TextAlignment::Center);
        title->setText(buttons[i] ? buttons[i]->title().value_or("") : "");
        topView_->addSubview(title);

        // 2 pt above the bottom of a title at the row's top.
        auto detail = ui::Label::create(ui::Rect(5, top + 28, s - 10, 22));
        detail->setBackgroundColor(ui::Color::clear());
        detail->setTextAlignment(ui::TextAlignment::Center);
        detail->setTextColor(ui::Color::gray());
        detail->setFont(ui::Font::systemFontOfSize(14));
        detail->setText(buttons[i] ? buttons[i]->detailTitle().value_or("") : "");
        topView_->addSubview(detail);
        controlsArray_.insert(controlsArray_.end(), {row, title, detail});

        auto button = ui::Button::create(ui::Rect(5, top, s - 10, kRowHeight));
        button->setBackgroundColor(ui::Color::clear());
        button->setTag(static_cast<long>(i));
        button->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->didSelectOptionButton(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
        topView_->addSubview(button);
        rowButtons_.push_back(button);

        if (i + 1 < n) {
            auto line = DialogAnimator::line(ui::Rect(0, top + kRowHeight, s, 0.5), ui::Color::lightGray());
            topView_->addSubview(line);
            separators_.push_back(line);
        }
    }
    cancelView_ = ui::View::create(ui::Rect(0, kRowHeight * n + 10, s, kRowHeight));
    cancelView_->setBackgroundColor(ui::Color::whiteColor());
    cancelView_->layer()->setCornerRadius(5);
    addSubview(cancelView_);
    cancelButton_ = ui::Button::create(ui::Rect(5, 5, s - 10, 40));
    cancelButton_->setBackgroundColor(ui::Color::clear());
    cancelButton_->setTitleForState("取消", ui::ControlStateNormal);
    cancelButton_->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
    cancelButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(18));
    cancelButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->dismiss();
        },
        ui::ControlEventTouchUpInside);
    cancelView_->addSubview(cancelButton_);
}

void CustomActionSheetView::show() { slideUpToShow(); }
void CustomActionSheetView::dismiss() { slideDownToRemove(); }

void CustomActionSheetView::personalizedDetailTextColor() {
    if (auto d = delegate_.lock()) d->actionSheetViewWithDetailControls(controlsArray_);
}

void CustomActionSheetView::slideUpToShow() {
    auto window = DialogAnimator::keyWindow();
    if (!window) return;
    window->addSubview(overlayView_);
    window->addSubview(sharedView());
    const ui::Float screenHeight = DialogAnimator::screenBounds().size.height;
    overlayView_->setAlpha(0);
    setFrameY(*this, screenHeight);
    auto self = sharedAs<CustomActionSheetView>();
    ui::View::animateWithDurationAnimations(kSlideSeconds, [self, screenHeight] {
        self->overlayView_->setAlpha(kDimAlpha);
        setFrameY(*self, screenHeight - self->selfFrame_.size.height);
    });
}

void CustomActionSheetView::removeWhenFinished(bool finished) {
    if (!finished) return;
    overlayView_->removeFromSuperview();
    removeFromSuperview();
}

void CustomActionSheetView::slideDownToRemove() {
    const ui::Float screenHeight = DialogAnimator::screenBounds().size.height;
    auto self = sharedAs<CustomActionSheetView>();
    ui::View::animateWithDurationAnimationsCompletion(
        kSlideSeconds,
        [self, screenHeight] {
            self->overlayView_->setAlpha(0);
            setFrameY(*self, screenHeight);
        },
        [self](bool finished) { self->removeWhenFinished(finished); });
}

void CustomActionSheetView::fadeIn() {
    auto overlay = overlayView_;
    overlay->setAlpha(0);
    DialogAnimator::zoom(sharedView(), 0.5, 0, 1, 1, kSlideSeconds, [overlay] { overlay->setAlpha(kDimAlpha); });
}

void CustomActionSheetView::fadeOut() {
    auto self = sharedAs<CustomActionSheetView>();
    auto overlay = overlayView_;
    DialogAnimator::zoomTo(self, 0.5, 0, kSlideSeconds, [overlay] { overlay->setAlpha(0); },
                           [self](bool finished) { self->removeWhenFinished(finished); });
}

void CustomActionSheetView::didSelectOptionButton(ui::Button& button) {
    auto self = sharedAs<CustomActionSheetView>();
    const long index = button.tag();
    dismiss();
    if (auto d = delegate_.lock()) d->actionSheetViewDidSelectIndex(*this, index);
}

}  // namespace kvr
