/*
 * Builds a voice-first input bar and turns its touches into delegate calls. The side buttons
 * report single taps, while the middle button runs through connectRecordPhases, whose status codes
 * a switch maps onto the public record methods. Those methods funnel into report, so calling one
 * directly has the same effect as the matching touch. The delegate is held weakly, and events are
 * dropped without notice when it is gone.
 */
#include "PublicUIClass/ChatInput/BaseToolView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Buttons/CustomButton.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"

namespace kvr {

// Adds one touch action per table row, so a press arrives as a sequence of codes. Pressing,
// sliding off and letting go outside gives 0, 3, 2; sliding off, coming back and letting go gives
// 0, 3, 4, 1. The chat bar's own voice button uses this too, so a changed pairing affects both
// bars.
void connectRecordPhases(ui::Control& button, const std::function<void(int status)>& report) {
    const std::pair<ui::ControlEvent, int> phases[] = {
        {ui::ControlEventTouchDown, RecordStatusPressed},
        {ui::ControlEventTouchUpInside, RecordStatusReleasedInside},
        {ui::ControlEventTouchUpOutside, RecordStatusReleasedOutside},
        {ui::ControlEventTouchDragExit, RecordStatusDraggedOut},
        {ui::ControlEventTouchDragEnter, RecordStatusDraggedIn},
    };
    // The init-capture copies status because, before C++20, a lambda cannot capture a structured
    // binding by its plain name.
    for (const auto& [event, status] : phases)
        button.addTargetActionForControlEvents([report, status = status](ui::Control&) { report(status); }, event);
}

void BaseToolView::init() {
    View::init();
    const ui::Float w = frame().size.width;
    setBackgroundColor(ui::Color::rgb255(230, 230, 230));
    // The view owns the buttons and the buttons own these closures, so a strong capture would form
    // a cycle and keep the view alive.
    std::weak_ptr<BaseToolView> weak = sharedAs<BaseToolView>();

    leftBtn_ = CustomButton::buttonWithFrameTypeAction({0, -5, 52, 52}, 0, [weak]() {
        if (auto self = weak.lock()) self->leftBtnAction();
    });
    leftBtn_->setImageForState(BaseHelper::themeImageWithImageName("circle_ablum_btn"), ui::ControlStateNormal);
    leftBtn_->setImageEdgeInsets({11, 10, 11, 10});
    addSubview(leftBtn_);

    rightBtn_ = CustomButton::buttonWithFrameTypeAction({w - 44, 0, 44, 44}, 0, [weak]() {
        if (auto self = weak.lock()) self->rightBtnAction();
    });
    rightBtn_->setImageForState(BaseHelper::themeImageWithImageName("circle_face_btn"), ui::ControlStateNormal);
    addSubview(rightBtn_);

    // Fills the gap between two 44-point slots: a width of 320 gives a button from 44 to 276.
    voiceBtn_ = CustomButton::initWithFrame({44, 5, w - 88, 34});
    voiceBtn_->setTitleForState("按住说话", ui::ControlStateNormal);
    voiceBtn_->setTitleForState("释放发送", ui::ControlStateHighlighted);
    voiceBtn_->setTitleColorForState(ui::Color::darkGray(), ui::ControlStateNormal);
    voiceBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    voiceBtn_->setBackgroundColor(ui::Color::whiteColor());
    connectRecordPhases(*voiceBtn_, [weak](int status) {
        auto self = weak.lock();
        if (!self) return;
        switch (status) {
            case RecordStatusPressed: self->startRecord(); break;
            case RecordStatusReleasedInside: self->endRecord(); break;
            case RecordStatusReleasedOutside: self->cancelRecord(); break;
            case RecordStatusDraggedOut: self->recordDragOutside(); break;
            // The one code left for this branch is RecordStatusDraggedIn.
            default: self->recordDragInside(); break;
        }
    });
    addSubview(voiceBtn_);
}

void BaseToolView::report(int status) {
    if (auto d = delegate_.lock()) d->recordWithStatus(status);
}

void BaseToolView::leftBtnAction() {
    if (auto d = delegate_.lock()) d->choosePicture();
}
void BaseToolView::rightBtnAction() {
    if (auto d = delegate_.lock()) d->rightAction();
}
void BaseToolView::startRecord() { report(RecordStatusPressed); }
void BaseToolView::endRecord() { report(RecordStatusReleasedInside); }
void BaseToolView::cancelRecord() { report(RecordStatusReleasedOutside); }
void BaseToolView::recordDragOutside() {
    textEntryConsoleLine(__func__, __LINE__, "recordDragOutside");
    report(RecordStatusDraggedOut);
}
void BaseToolView::recordDragInside() {
    textEntryConsoleLine(__func__, __LINE__, "recordDragInside");
    report(RecordStatusDraggedIn);
}

}  // namespace kvr
