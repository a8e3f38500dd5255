/*
 * Takes a class code from typing or from the pasteboard, checks it and hands it to the hub. Both
 * sources meet in textFieldChanged, which stores the text and sets the enter button; the
 * pasteboard is read when the application returns to the foreground. Leaving through either button
 * first resets the field and then calls the delegate. The views must exist before the notification
 * is registered, because its handler writes to the field.
 */
#include "TAVLoginPhone/ParentAuditView_iPhone.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "PublicUIClass/Forms/RVTextFieldScrollView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVLoginPhone/LoginFormSupport.h"

namespace kvr {

namespace {

// An upper bound only: 8 characters pass and 9 are refused, while a shorter code goes on to the
// hub.
constexpr std::size_t kParentAuditMaxCodeLength = 8;

}  // namespace

// The observer was added under this address, so it is removed under the same one; otherwise the
// entry would outlive the view.
ParentAuditView_iPhone::~ParentAuditView_iPhone() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

void ParentAuditView_iPhone::init() {
    BaseView::init();
    setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    initUIViewsWithFrame(frame());
    registerNotify();
}

// The raw pointer serves as the key for removal, the weak one decides whether the view is still
// there when the notification arrives.
void ParentAuditView_iPhone::registerNotify() {
    std::weak_ptr<ParentAuditView_iPhone> weakSelf = sharedAs<ParentAuditView_iPhone>();
    pf::NotificationCenter::defaultCenter().addObserver(this, kWillEnterForegroundNotification,
                                                        [weakSelf](const pf::Notification&) {
                                                            if (auto me = weakSelf.lock()) me->modifyLessonInviteCode();
                                                        });
}

// The upper controls hang from the field, which ends at 104: the help link starts at 114 and the
// enter button at 154. The back button is placed from the bottom instead, so a height of 600 puts
// it at 540.
void ParentAuditView_iPhone::initUIViewsWithFrame(const ui::Rect& frame) {
    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    const ui::Float F = frame.size.height;
    auto self = sharedAs<ParentAuditView_iPhone>();
    std::weak_ptr<ParentAuditView_iPhone> weakSelf = self;

    scrollView_ = RVTextFieldScrollView::initWithFrame({0, 0, W, F});
    scrollView_->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    addSubview(scrollView_);

    classCodeField_ = ClearButtonTextField::initWithFrame({20, 60, W - 40, 44});
    classCodeField_->setBackgroundColor(ui::Color::whiteColor());
    classCodeField_->layer()->setCornerRadius(5);
    classCodeField_->setClipsToBounds(true);
    classCodeField_->setPlaceholder("输入听课码");
    classCodeField_->setFont(ui::Font::systemFontOfSize(15));
    classCodeField_->setTextColor(UIColorCategory::colorWithHexadecimal("333333"));
    classCodeField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self).lock());
    classCodeField_->addTargetActionForControlEvents(
        [weakSelf](ui::Control& sender) {
            auto me = weakSelf.lock();
            if (auto f = dynamic_cast<ui::TextField*>(&sender); me && f) me->textFieldChanged(*f);
        },
        ui::ControlEventEditingChanged);
    // Held text and button are both reset here, as clearing by this button is handled apart from
    // typing.
    classCodeField_->setClearButtonClickBlock([weakSelf](ClearButtonTextField&) {
        if (auto me = weakSelf.lock()) {
            me->classCodeText_.clear();
            me->updateGotoClassButtonState("");
        }
    });
    scrollView_->addSubview(classCodeField_);

    // Starting at W - 160 with a width of 140, the label ends at W - 20, flush with the field's
    // right edge.
    introduceLabel_ = ui::Label::create({W - 160, classCodeField_->frame().maxY() + 10, 140, 25});
    introduceLabel_->setText("怎么获取听课码");
    introduceLabel_->setTextColor(UIColorCategory::colorWithHexadecimal("315e8b"));
    introduceLabel_->setFont(ui::Font::systemFontOfSize(13));
    introduceLabel_->setTextAlignment(ui::TextAlignment::Right);
    introduceLabel_->setUserInteractionEnabled(true);
    introduceLabel_->addGestureRecognizer(ui::TapGestureRecognizer::create([weakSelf](ui::GestureRecognizer&) {
        if (auto me = weakSelf.lock()) me->introduceLabelAction();
    }));
    scrollView_->addSubview(introduceLabel_);

    gotoClassBtn_ = loginform::mainButton({20, classCodeField_->frame().maxY() + 50, W - 40, 40}, "进入旁听");
    gotoClassBtn_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            if (auto me = weakSelf.lock()) me->gotoClassAction();
        },
        ui::ControlEventTouchUpInside);
    scrollView_->addSubview(gotoClassBtn_);

    gobackLoginBtn_ = ui::Button::create({(W - 100) / 2, F - 60, 100, 36});
    gobackLoginBtn_->setImageForState(BaseHelper::themeImageWithImageName("parentaudit_back"), ui::ControlStateNormal);
    gobackLoginBtn_->setTitleForState(std::string("返回登录页"), ui::ControlStateNormal);
    gobackLoginBtn_->setTitleColorForState(UIColorCategory::colorWithHexadecimal("315e8b"), ui::ControlStateNormal);
    gobackLoginBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    // The negative left inset draws the image away from the title.
    gobackLoginBtn_->setImageEdgeInsets({0, -10, 0, 0});
    gobackLoginBtn_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            if (auto me = weakSelf.lock()) me->gobackButtonAction();
        },
        ui::ControlEventTouchUpInside);
    scrollView_->addSubview(gobackLoginBtn_);
}

void ParentAuditView_iPhone::modifyLessonInviteCode() {
    // Another application's clipboard is only looked at while the user is at this panel.
    if (isHidden()) return;
    auto text = ui::Pasteboard::generalPasteboard().string();
    if (!text || NSStringCategory::isNullOrEmpty(*text)) return;
    // Group 2 is the code itself, group 1 the words before it. "听课码是 AB12CD34" yields "AB12CD34";
    // a run of seven letters or digits, or a colon after the words, gives no match.
    const std::string code = NSStringCategory::subStringWithRegularGroupIndexIsFirstMatch(*text, kClassCodePattern, 2, true);
    // A copied text without a code says nothing about the one being typed.
    if (code.empty()) return;
    // A code that is found replaces what was typed. Text set from code raises no edit event, so
    // textFieldChanged is called by hand to store it and enable the button.
    classCodeField_->setText(code);
    textFieldChanged(*classCodeField_);
}

// There is just one field, so the sender is not compared. Length is not limited while typing;
// verificationParameter judges it on the tap.
void ParentAuditView_iPhone::textFieldChanged(ui::TextField& field) {
    classCodeText_ = field.text();
    updateGotoClassButtonState(classCodeText_);
}

// Takes the text as an argument so that callers resetting the field can pass an empty one,
// whatever is held at that moment.
void ParentAuditView_iPhone::updateGotoClassButtonState(const std::string& text) {
    LoginFormSupport::setMainButtonEnabled(*gotoClassBtn_, !loginform::isBlank(text));
}

// Measures a trimmed copy, so surrounding spaces do not count: " AB12CD34 " has length 8 and
// passes, "AB12CD345" has 9 and is refused. The first failing rule supplies the message.
bool ParentAuditView_iPhone::verificationParameter() {
    const std::string code = NSStringCategory::trimWithSpace(classCodeText_);
    std::string message;
    if (code.empty())
        message = "听课码不能为空";
    else if (pf::Text::length(code) > kParentAuditMaxCodeLength)
        message = "听课码错误";
    if (message.empty()) return true;
    BaseHelper::showProgressHudWithText(message);
    return false;
}

void ParentAuditView_iPhone::gotoClassAction() {
    if (!verificationParameter()) return;
    // The delegate is checked before the field is emptied; without one the typed code stays on
    // screen.
    auto delegate = delegate_.lock();
    if (!delegate) return;
    emptyClassCodeField();
    delegate->parentAuditWithClassCode(classCodeText_);
}

// Shared by both ways out of the panel. It must not assign classCodeText_, because gotoClassAction
// reads that string right after this call and would hand over an empty code.
void ParentAuditView_iPhone::emptyClassCodeField() {
    classCodeField_->setText("");
    // Text set by code leaves the field's clear button as it was: an empty field has none.
    classCodeField_->textFielDidChange(*classCodeField_);
    updateGotoClassButtonState("");
}

void ParentAuditView_iPhone::introduceLabelAction() {
    if (auto delegate = delegate_.lock()) delegate->sideNavigationPushVCWithPushVCType(5);
}

// Leaves without validating, so a half-typed code does not hold the user back. Route 3 is the way
// back to the password panel.
void ParentAuditView_iPhone::gobackButtonAction() {
    auto delegate = delegate_.lock();
    if (!delegate) return;
    emptyClassCodeField();
    delegate->sideNavigationPushVCWithPushVCType(3);
}

bool ParentAuditView_iPhone::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

}  // namespace kvr
