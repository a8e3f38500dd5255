/*
 * Builds the share panel's controls in code and passes taps on to the delegate. create picks the
 * frame for the phone or the tablet, and init derives five equal columns from it, adds the cancel
 * or close button and records the controls in the outlets of that layout. A tap runs from the
 * button's handler through an action method to the delegate, carrying the button's tag.
 */
#include "Base/Share/BaseShareView.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {

constexpr ui::Float kPhoneWidth = 375, kPhoneHeight = 180;
// The tablet layout fills the share panel's card.
constexpr ui::Float kPadWidth = 350, kPadHeight = 249;
constexpr ui::Float kButtonSide = 50;

// The position in the table decides both the column and the outlet: init gives buttons[0] to the
// WeChat outlet and so on, so a reordering must change those assignments too.
struct Slot {
    long tag;
    const char* caption;
};
// In the order the buttons stand.
constexpr Slot kSlots[] = {{BaseShareTagWechatSession, "微信好友"},
                           {BaseShareTagWechatTimeline, "朋友圈"},
                           {BaseShareTagQQ, "QQ好友"},
                           {BaseShareTagQzone, "QQ空间"},
                           {BaseShareTagSina, "新浪微博"}};

}  // namespace

std::shared_ptr<BaseShareView> BaseShareView::create(bool forPad) {
    ui::Rect frame = forPad ? ui::Rect{0, 0, kPadWidth, kPadHeight} : ui::Rect{0, 0, kPhoneWidth, kPhoneHeight};
    return ui::make<BaseShareView>(frame, forPad);
}

void BaseShareView::init() {
    View::init();
    setBackgroundColor(ui::Color::whiteColor());
    const ui::Float width = bounds().size.width;
    // One fifth of the width: 375 / 5 = 75 on the phone, 350 / 5 = 70 on the tablet.
    const ui::Float step = width / 5;
    const ui::Float top = forPad_ ? 50 : 30;
    // The handlers live in buttons that belong to this view, so capturing a strong pointer would
    // make a reference cycle.
    std::weak_ptr<BaseShareView> weak = sharedAs<BaseShareView>();

    std::shared_ptr<ui::Button> buttons[5];
    std::shared_ptr<ui::Label> labels[5];
    for (int i = 0; i < 5; ++i) {
        // Centres the button in its column: on the phone the first starts at (75 - 50) / 2 = 12.5
        // and the second at 87.5.
        auto button = ui::Button::create({step * i + (step - kButtonSide) / 2, top, kButtonSide, kButtonSide});
        button->setTag(kSlots[i].tag);
        const bool pad = forPad_;
        button->addTargetActionForControlEvents(
            [weak, pad](ui::Control& sender) {
                auto self = weak.lock();
                auto* b = dynamic_cast<ui::Button*>(&sender);
                if (!self || !b) return;
                if (pad)
                    self->shareAction1(*b);
                else
                    self->shareAction(*b);
            },
            ui::ControlEventTouchUpInside);
        addSubview(button);
        // The caption starts 6 below the button, at 30 + 50 + 6 = 86 on the phone and at 106 on
        // the tablet.
        auto label = ui::Label::create({step * i, top + kButtonSide + 6, step, 18});
        label->setText(kSlots[i].caption);
        label->setFont(ui::Font::systemFontOfSize(12));
        label->setTextColor(ui::Color::fromHex("333333"));
        label->setTextAlignment(ui::TextAlignment::Center);
        addSubview(label);
        buttons[i] = button;
        labels[i] = label;
    }

    // The tablet button sits in the top right corner at x = 350 - 44 = 306; the phone one is a
    // full-width strip from y = 180 - 44 = 136 to the bottom edge.
    auto close = ui::Button::create(forPad_ ? ui::Rect{width - 44, 0, 44, 44}
                                            : ui::Rect{0, bounds().size.height - 44, width, 44});
    close->setTitleForState(forPad_ ? "×" : "取消", ui::ControlStateNormal);
    close->setTitleColorForState(ui::Color::fromHex("333333"), ui::ControlStateNormal);
    close->addTargetActionForControlEvents(
        [weak](ui::Control& sender) {
            auto self = weak.lock();
            auto* b = dynamic_cast<ui::Button*>(&sender);
            if (self && b) self->cancelBtnAction(*b);
        },
        ui::ControlEventTouchUpInside);
    addSubview(close);

    // The outlets of the other layout stay empty, so their getters return null.
    if (forPad_) {
        weChat1_ = buttons[0], momentBtn1_ = buttons[1], qqBtn1_ = buttons[2], qzone1_ = buttons[3],
        weiboBtn1_ = buttons[4], closeShareBtn_ = close;
        weChatLabel1_ = labels[0], momemtLabel1_ = labels[1], qqLabel1_ = labels[2], qzoneLable1_ = labels[3],
        sinaLabel1_ = labels[4];
    } else {
        weChat_ = buttons[0], momentBtn_ = buttons[1], qqBtn_ = buttons[2], qzoneBtn_ = buttons[3],
        weiboBtn_ = buttons[4], cancelBtn_ = close;
        weChatLabel_ = labels[0], momentLabel_ = labels[1], qqLabel_ = labels[2], qzoneLabel_ = labels[3],
        sinaLabel_ = labels[4];
    }
}

void BaseShareView::shareAction(ui::Button& sender) {
    if (auto d = delegate()) d->shareSocialPlatInfo(sender.tag());
}

void BaseShareView::shareAction1(ui::Button& sender) {
    if (auto d = delegate()) d->shareSocialPlatInfo(sender.tag());
}

void BaseShareView::cancelBtnAction(ui::Button& sender) {
    (void)sender;
    if (auto d = delegate()) d->cancelShare();
}

}  // namespace kvr
