/*
 * Lays out a reason card from top to bottom, tracks whether the answer comes from a check box or
 * from typed text, and submits one of the two. The factory runs three build steps in a fixed
 * order, each placing its views at the running height multiHeight_ and moving it on. Check box
 * taps and text view callbacks then update editMainReason_ and editOtherReason_, which
 * submitButtonClick reads to choose a hint, a reason title or the typed text. The dim overlay is a
 * sibling of the card in the window, so show and dismiss handle both together.
 */
#include "PublicUIClass/Dialogs/MultipleBoxView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/DialogAnimator.h"

namespace kvr {

namespace {
// Distance between the tops of two check boxes. The boxes are 24 high, which leaves a gap of 6.
constexpr ui::Float kReasonStep = 30;
constexpr ui::Float kBoxAnimationSeconds = 0.25;
constexpr ui::Float kEditingY = 0;
// The y the card takes after editing ends, whatever y the factory was given. A card that should
// return to its starting place has to be created at y 80.
constexpr ui::Float kRestingY = 80;

// A missing key yields an empty string, so an incomplete item still gets its button and its slot
// in the title list.
std::string valueOf(const MultipleBoxView::CheckItem& item, const std::string& key) {
    auto it = item.find(key);
    return it == item.end() ? std::string() : it->second;
}
}  // namespace

// The build steps run here and not in the constructor because they call sharedAs, which needs an
// object already owned by a shared_ptr. Their order matters: createCheckBoxView reads
// detailLabel_, and createOtherUI starts from the height left by the check boxes. The final height
// is known only after the last step, hence the setFrame at the end.
std::shared_ptr<MultipleBoxView> MultipleBoxView::initWithFrameCheckList(const ui::Rect& frame,
                                                                         const std::vector<CheckItem>& checkList) {
    auto box = ui::make<MultipleBoxView>(frame);
    box->setBackgroundColor(ui::Color::whiteColor());
    box->layer()->setCornerRadius(3);
    box->createTitleView();
    box->createCheckBoxView(checkList);
    box->createOtherUI();
    box->setFrame(ui::Rect(frame.origin.x, frame.origin.y, frame.size.width, box->multiHeight_));
    return box;
}

void MultipleBoxView::createTitleView() {
    const ui::Float w = frame().size.width;
    // The card owns the overlay and the overlay owns this closure, so a strong pointer here would
    // keep the card alive for good.
    std::weak_ptr<MultipleBoxView> weak = sharedAs<MultipleBoxView>();
    overlayView_ = DialogAnimator::makeDimBackdrop([weak] {
        if (auto self = weak.lock()) self->dismiss();
    });
    titleLabel_ = ui::Label::create(ui::Rect(10, 10, w - 20, 25));
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(20));
    titleLabel_->setTextColor(ui::Color::gray());
    titleLabel_->setText("做不完，太可惜了");
    addSubview(titleLabel_);
    multiHeight_ = titleLabel_->frame().maxY();
    detailLabel_ = ui::Label::create(ui::Rect(10, multiHeight_, w - 20, 20));
    detailLabel_->setFont(ui::Font::systemFontOfSize(14));
    detailLabel_->setTextColor(ui::Color::gray());
    detailLabel_->setText("这是为什么呢?");
    addSubview(detailLabel_);
    multiHeight_ = DialogAnimator::endY(*detailLabel_, 5);
    // Closes the keyboard when the card is tapped outside the text box. It works through the key
    // window and needs no pointer to the card.
    endEditingTap_ = ui::TapGestureRecognizer::create([](ui::GestureRecognizer&) {
        if (auto window = DialogAnimator::keyWindow()) window->endEditing(true);
    });
    // Without this the recognizer would swallow the touch, and the check boxes and the submit
    // button could miss their taps.
    endEditingTap_->setCancelsTouchesInView(false);
    addGestureRecognizer(endEditingTap_);
}

void MultipleBoxView::createCheckBoxView(const std::vector<CheckItem>& checkList) {
    // The title ends at 35 and the detail line at 55, so the first check box starts at 60 and the
    // third, with i = 2, at 120.
    const ui::Float y0 = DialogAnimator::endY(*detailLabel_, 5);
    std::weak_ptr<MultipleBoxView> weak = sharedAs<MultipleBoxView>();
    for (std::size_t i = 0; i < checkList.size(); ++i) {
        const auto& item = checkList[i];
        auto button = ui::Button::create(ui::Rect(10, y0 + i * kReasonStep, 120, 24));
        // The tag doubles as the index into checkData_ and checkTitles_. Both lists grow once per
        // item in this loop and must stay in the same order, or a tap would submit another
        // reason's title.
        button->setTag(static_cast<long>(i));
        button->setBackgroundColor(ui::Color::clear());
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        button->setTitleForState(valueOf(item, "title"), ui::ControlStateNormal);
        button->setTitleColorForState(ui::Color::gray(), ui::ControlStateNormal);
        const std::string bundle = valueOf(item, "pathName");
        button->setImageForState(BaseHelper::imageFromBundleName(bundle, valueOf(item, "normalImage")),
                                 ui::ControlStateNormal);
        auto selected = BaseHelper::imageFromBundleName(bundle, valueOf(item, "selectImage"));
        button->setImageForState(selected, ui::ControlStateSelected);
        // The same picture serves the pressed state, so the box already looks checked while the
        // finger is down.
        button->setImageForState(selected, ui::ControlStateHighlighted);
        button->setImageEdgeInsets(ui::EdgeInsets(0, -35, 0, 0));
        button->setTitleEdgeInsets(ui::EdgeInsets(0, 0, 0, 30));
        button->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->checkBoxButtonClick(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
        addSubview(button);
        checkData_.push_back(button);
        checkTitles_.push_back(valueOf(item, "title"));
    }
    // With an empty list this stays at y0 and the next section follows directly under the detail
    // line.
    multiHeight_ = y0 + static_cast<ui::Float>(checkList.size()) * kReasonStep;
}

void MultipleBoxView::createOtherUI() {
    const ui::Float w = frame().size.width;
    auto other = ui::Label::create(ui::Rect(0, multiHeight_, w, 20));
    other->setText("  其他原因：");
    other->setBackgroundColor(ui::Color::clear());
    other->setTextColor(ui::Color::gray());
    other->setFont(ui::Font::systemFontOfSize(14));
    addSubview(other);
    multiHeight_ = DialogAnimator::endY(*other, 5);

    textView_ = ui::TextView::create(ui::Rect(10, multiHeight_, w - 20, 100));
    // The conversion shares ownership with the card but points at its TextViewDelegate base,
    // through which the text view calls back.
    textView_->setDelegate(std::shared_ptr<ui::TextViewDelegate>(sharedAs<MultipleBoxView>()));
    textView_->setFont(ui::Font::systemFontOfSize(14));
    textView_->layer()->setCornerRadius(3);
    textView_->layer()->setBorderColor(ui::Color::lightGray());
    textView_->layer()->setBorderWidth(0.5);
    // On a 2x screen half a point is one whole pixel, so 8.5 lands on pixel 17 and the text stays
    // sharp.
    const ui::Float top = ui::Screen::mainScreen().scale() == 2 ? 8.5 : 8;
    placeholder_ = ui::Label::create(ui::Rect(2, top, w - 24, 20));
    placeholder_->setNumberOfLines(0);
    placeholder_->setBackgroundColor(ui::Color::clear());
    placeholder_->setTextColor(ui::Color::rgb255(187, 187, 187));
    // Takes the font from the text view so that the hint matches typed text; the text view's font
    // must therefore be set first.
    placeholder_->setFont(textView_->font());
    placeholder_->setText("如果有其他原因，请填到这里哦");
    textView_->addSubview(placeholder_);
    addSubview(textView_);
    multiHeight_ = DialogAnimator::endY(*textView_, 15);

    // Centred for a width of 120: with w = 280 the button runs from 80 to 200.
    submitButton_ = ui::Button::create(ui::Rect(w / 2 - 60, multiHeight_, 120, 40));
    submitButton_->layer()->setCornerRadius(3);
    submitButton_->setBackgroundColor(sureBtnColor_);
    submitButton_->setTitleForState("确认提交", ui::ControlStateNormal);
    submitButton_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    submitButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(18));
    std::weak_ptr<MultipleBoxView> weak = sharedAs<MultipleBoxView>();
    submitButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->submitButtonClick();
        },
        ui::ControlEventTouchUpInside);
    addSubview(submitButton_);
    multiHeight_ = DialogAnimator::endY(*submitButton_, 15);
}

// Works before and after the button exists: the stored colour is used by createOtherUI, and an
// existing button is repainted at once.
void MultipleBoxView::setSureBtnColor(const ui::Color& color) {
    sureBtnColor_ = color;
    if (submitButton_) submitButton_->setBackgroundColor(color);
}

void MultipleBoxView::checkBoxButtonClick(ui::Button& button) {
    // Typed text takes precedence: once it has cleared editMainReason_, taps on the reasons are
    // ignored.
    if (!editMainReason_) return;
    // Reads the state before the toggle below. Tapping an unchecked box gives false, which locks
    // the text box and makes the reason the answer; tapping the checked box again gives true and
    // reopens the text box.
    editOtherReason_ = button.isSelected();
    textView_->setEditable(editOtherReason_);
    currentIndex_ = button.tag();
    dimAllButtonWithIndex(button.tag());
}

void MultipleBoxView::dimAllButtonWithIndex(long index) {
    // Toggles the tapped button and clears the others, so at most one stays checked and a second
    // tap on the same one leaves none.
    for (auto& b : checkData_) b->setSelected(b->tag() == index ? !b->isSelected() : false);
}

bool MultipleBoxView::textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange,
                                                                     const std::string&) {
    // This callback is asked before the edit is applied, so the text read here is the old one.
    // Returning true lets the edit through in either case.
    const bool empty = textView.text().empty();
    if (!empty) {
        editOtherReason_ = true;
        editMainReason_ = false;
    } else {
        editMainReason_ = true;
    }
    for (auto& b : checkData_) b->setEnabled(empty);
    return true;
}

// Runs after the edit, so here the text is current and the hint hides with the first character.
void MultipleBoxView::textViewDidChange(ui::TextView& textView) { placeholder_->setHidden(!textView.text().empty()); }

void MultipleBoxView::moveToY(ui::Float y) {
    auto f = frame();
    setFrame(ui::Rect(f.origin.x, y, f.size.width, f.size.height));
}

void MultipleBoxView::textViewDidBeginEditing(ui::TextView&) { moveToY(kEditingY); }
void MultipleBoxView::textViewDidEndEditing(ui::TextView&) { moveToY(kRestingY); }

void MultipleBoxView::submitButtonClick() {
    // The typed reason is the user's own words: it is handed to the delegate only.
    const std::string typed = textView_->text();
    // The flags were last set from the text before the latest edit, so they are brought in line
    // with what the box holds now. After a single typed character editMainReason_ can still be
    // true.
    if (!typed.empty()) {
        editMainReason_ = false;
        editOtherReason_ = true;
    }
    auto d = delegate_.lock();
    // Without a live delegate nothing is submitted, no hint appears and the card stays open.
    if (!d) return;
    // Both flags true is the untouched state, also reached by unchecking the chosen reason.
    if (editMainReason_ && editOtherReason_ && typed.empty()) {
        BaseHelper::showProgressHudWithText("请选择原因或填写原因后再提交");
    } else if (!editMainReason_ && editOtherReason_ && typed.empty()) {
        BaseHelper::showProgressHudWithText("请填写原因后再提交");
    } else if (editMainReason_ && !editOtherReason_) {
        // Guards the lookup, since currentIndex_ is -1 until a reason has been tapped. With the
        // second box checked it is 1 and checkTitles_[1] is sent.
        if (currentIndex_ < 0 || currentIndex_ >= static_cast<std::int64_t>(checkTitles_.size())) return;
        // The closing animation starts before the delegate is told, so the delegate can put up its
        // next view straight away; its closure keeps the card alive meanwhile.
        dismiss();
        d->submitMutipleBoxData(checkTitles_[static_cast<std::size_t>(currentIndex_)]);
    } else if (!editMainReason_ && editOtherReason_) {
        dismiss();
        d->submitMutipleBoxData(typed);
    }
}

void MultipleBoxView::show() {
    auto window = DialogAnimator::keyWindow();
    if (!window) return;
    // The overlay goes in first so that the card lies above it and receives its own touches.
    window->addSubview(overlayView_);
    window->addSubview(sharedView());
    auto overlay = overlayView_;
    overlay->setAlpha(0);
    DialogAnimator::zoom(sharedView(), 0.5, 0, 1, 1, kBoxAnimationSeconds, [overlay] { overlay->setAlpha(0.6); });
}

void MultipleBoxView::dismiss() {
    auto self = sharedAs<MultipleBoxView>();
    auto overlay = overlayView_;
    DialogAnimator::zoomTo(self, 0.5, 0, kBoxAnimationSeconds, [overlay] { overlay->setAlpha(0); },
                           [self, overlay](bool finished) {
                               if (!finished) return;
                               overlay->removeFromSuperview();
                               self->removeFromSuperview();
                           });
}

}  // namespace kvr
