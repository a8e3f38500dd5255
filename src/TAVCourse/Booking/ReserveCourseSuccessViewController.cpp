/*
 * Lays out the booking result once, top to bottom, from the model set beforehand, then fetches the
 * QR picture in the background and lets a long press save it. Each block takes its y position from
 * the frame of the one above, so the building order in addSubviews is also the layout order. The
 * download callback swaps the placeholder for the real picture and sets qrImageLoaded_, which
 * saveImage checks. A long press leads to saveImage through an edit menu on a pad and through an
 * action sheet on a phone, and a save ends in one of two short messages.
 */
#include "TAVCourse/Booking/ReserveCourseSuccessViewController.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Platform/Foundation/Config.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/MenuController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "TAVCourse/Common/CourseWebAddress.h"
#include "TAVDatas/Model/AppointmentSucModel.h"

namespace kvr {

namespace {

ui::Color reserveSuccessHex(const char* hex) { return UIColorCategory::colorWithHexadecimal(hex); }

}  // namespace

// The model must be set before the view loads: addSubviews reads it once, so a later setSucModel
// changes nothing on screen.
void ReserveCourseSuccessViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupNavigationItem();
    addSubviews();
}

void ReserveCourseSuccessViewController::setupNavigationItem() {
    setTitle("预约结果");
    // A blank left item hides the back control: the form below is not to be returned to.
    navItemTypeAndIsLeftAndViewBlockAndAction(
        -1, true, [](ui::Button& button) { button.setHidden(true); }, [] {});
    const bool pad = isPadDevice();
    // The button's block holds the controller weakly; a strong hold could keep the screen alive
    // through its own navigation item.
    std::weak_ptr<ReserveCourseSuccessViewController> weak = sharedAs<ReserveCourseSuccessViewController>();
    navItemIsLeftAndNavTextAndViewBlockAndAction(
        false, std::string("完成"),
        [pad](ui::Button& button) {
            button.setTitleColorForState(pad ? ui::Color::black() : ThemeColorHelper::currentThemeColor(),
                                         ui::ControlStateNormal);
        },
        [weak] {
            if (auto self = weak.lock()) self->popViewController();
        });
}

void ReserveCourseSuccessViewController::addSubviews() {
    const bool pad = isPadDevice();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    // On a pad the screen sits in the split view's detail column, so widths come from that column,
    // while the height is still the whole screen's.
    const double W = pad ? BaseSplitViewController::detailColumnWidth() : screen.width;
    const double M = pad ? 94 : 40;
    const double lineWidth = pad ? 195 : 175;

    mainScrollView_ = ui::ScrollView::create(ui::Rect(0, 0, W, screen.height));
    view()->addSubview(mainScrollView_);

    // Icon and success line are centred as a pair. On a phone 375 wide the icon starts at (375 -
    // 175 - 40) / 2 = 80, and the line runs from 130 to 305 after a gap of 10.
    auto icon = ui::ImageView::create(ui::Rect((W - lineWidth - 40) / 2, pad ? 40 : 25, 40, 40));
    icon->setImage(BaseHelper::themeImageWithImageName("signupCourseSuccess"));
    mainScrollView_->addSubview(icon);

    auto success = ui::Label::create(ui::Rect(icon->frame().maxX() + 10, icon->frame().minY(), lineWidth, 40));
    success->setBackgroundColor(ui::Color::clear());
    success->setTextColor(reserveSuccessHex("333333"));
    success->setFont(ui::Font::boldSystemFontOfSize(pad ? 24 : 21));
    success->setText("恭喜你预约成功！");
    mainScrollView_->addSubview(success);

    // Heights are fixed and do not follow the text. On a phone the tips take y 77 to 117, the rule
    // 137 to 139 and the notice 159 to 209, and the QR box starts at 229; changing one height
    // moves everything below it.
    tipsLabel_ = ui::Label::create(ui::Rect(M, icon->frame().maxY() + (pad ? 10 : 12), W - 2 * M, 40));
    tipsLabel_->setNumberOfLines(0);
    tipsLabel_->setTextColor(reserveSuccessHex("777777"));
    tipsLabel_->setFont(ui::Font::systemFontOfSize(13));
    tipsLabel_->setClipsToBounds(true);
    tipsLabel_->setText(sucModel_ ? sucModel_->tips().value_or("") : "");
    mainScrollView_->addSubview(tipsLabel_);

    auto rule = ui::ImageView::create(ui::Rect(M, tipsLabel_->frame().maxY() + 20, W - 2 * M, 2));
    rule->setImage(BaseHelper::themeImageWithImageName("imaginary_line"));
    mainScrollView_->addSubview(rule);

    noticeLabel_ = ui::Label::create(ui::Rect(M, rule->frame().maxY() + 20, W - 2 * M, 50));
    noticeLabel_->setNumberOfLines(0);
    noticeLabel_->setTextColor(reserveSuccessHex("777777"));
    noticeLabel_->setFont(ui::Font::systemFontOfSize(13));
    const std::string notice = sucModel_ ? sucModel_->notice().value_or("") : "";
    const std::string handle = pf::Config::shared().string(kOperatorHandleSetting);
    // The test for an empty handle must stay: searching for an empty string succeeds at position
    // 0, so without it a missing setting would count as found in every notice.
    if (!handle.empty() && notice.find(handle) != std::string::npos) {
        auto font = ui::Font::systemFontOfSize(13);
        noticeLabel_->setAttributedText(BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor(
            notice, handle, font, reserveSuccessHex("006699"), font, reserveSuccessHex("777777")));
    } else {
        noticeLabel_->setText(notice);
    }
    mainScrollView_->addSubview(noticeLabel_);

    const double qr = pad ? 120 : 90;
    // The extra 25 points make room for the caption: on a phone the picture is 90 high, the
    // caption runs from 98 to 113, and the box ends at 115.
    auto box = ui::View::create(ui::Rect((W - qr) / 2, noticeLabel_->frame().maxY() + 20, qr, qr + 25));
    box->setBackgroundColor(ui::Color::clear());
    box->layer()->setCornerRadius(5);
    mainScrollView_->addSubview(box);

    qrImageView_ = ui::ImageView::create(ui::Rect(0, 0, qr, qr));
    // The picture has to accept touches, or the long press added below would never fire.
    qrImageView_->setUserInteractionEnabled(true);
    qrImageView_->setImage(UIImageViewCategory::grayPlaceholderImage());
    std::weak_ptr<ReserveCourseSuccessViewController> weak = sharedAs<ReserveCourseSuccessViewController>();
    auto press = ui::LongPressGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->longPressGestureRecognized(recognizer);
    });
    press->setMinimumPressDuration(0.4);
    qrImageView_->addGestureRecognizer(press);
    box->addSubview(qrImageView_);

    auto caption = ui::Label::create(ui::Rect(0, qrImageView_->frame().maxY() + 8, qr, 15));
    caption->setTextColor(reserveSuccessHex("999999"));
    caption->setFont(ui::Font::systemFontOfSize(12));
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setText("微信扫描二维码");
    box->addSubview(caption);

    // Comes last because the download callback writes to qrImageView_, which must exist by then. A
    // missing model or QR address goes through the same call.
    loadQRImage(courseWebAddress(sucModel_ ? sucModel_->assistantWX() : std::nullopt));
}

void ReserveCourseSuccessViewController::loadQRImage(const std::string& address) {
    // With no address the placeholder stays and qrImageLoaded_ remains false, so a later save
    // reports an error.
    if (address.empty()) return;
    std::weak_ptr<ReserveCourseSuccessViewController> weak = sharedAs<ReserveCourseSuccessViewController>();
    UIImageViewCategory::downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(
        address, nullptr,
        [weak](const std::shared_ptr<ui::Image>& image, const std::string& error, ui::ImageCacheType, bool,
               const std::string&) {
            auto self = weak.lock();
            // The reply may come after the screen has closed. A picture counts only when it is
            // present and the error text is empty; otherwise the placeholder and the flag stay as
            // they are.
            if (!self || !image || !error.empty()) return;
            self->qrImageView_->setImage(image);
            self->qrImageLoaded_ = true;
        });
}

// Goes to the root rather than one step back, since one step would land on the form that was just
// submitted. Outside a navigation stack it does nothing.
void ReserveCourseSuccessViewController::popViewController() {
    if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void ReserveCourseSuccessViewController::longPressGestureRecognized(ui::GestureRecognizer& recognizer) {
    // A long press reports several states as the finger stays, moves and lifts. Acting on Began
    // alone opens the menu or sheet once per press.
    if (recognizer.state() != ui::GestureRecognizerState::Began) return;
    if (isPadDevice()) {
        // The edit menu sends its action to the first responder, so the controller takes that role
        // before the menu is shown.
        becomeFirstResponder();
        auto& menu = ui::MenuController::sharedMenuController();
        menu.setMenuItems({ui::MenuItem{"保存图片", kSaveImageAction}});
        // The picture's frame is in its superview's coordinates, so the superview is passed along
        // with it.
        menu.setTargetRectInView(qrImageView_->frame(), qrImageView_->superview());
        menu.setMenuVisibleAnimated(true, true);
        return;
    }
    // Kept in a member, so the sheet lives on after this method returns; the next long press
    // replaces it.
    actionSheet_ = KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
        std::nullopt, std::static_pointer_cast<KVRActionSheetViewDelegate>(sharedAs<ReserveCourseSuccessViewController>()),
        "取消", std::nullopt, {"保存图片"});
    actionSheet_->setListTextColor(ThemeColorHelper::currentThemeColor());
    actionSheet_->show();
}

// Lets the save item through and refuses other edit actions, such as copy or paste, so the menu
// offers nothing else.
bool ReserveCourseSuccessViewController::canPerformActionWithSender(const std::string& action, ui::Object*) const {
    return action == kSaveImageAction;
}

bool ReserveCourseSuccessViewController::performActionWithSender(const std::string& action, ui::Object* sender) {
    // Actions other than save go on to the base class; true tells the caller that the action was
    // handled here.
    if (action != kSaveImageAction) return BaseViewController::performActionWithSender(action, sender);
    saveImage();
    return true;
}

void ReserveCourseSuccessViewController::actionSheetClickedButtonAtIndex(KVRActionSheetView&, std::int64_t index) {
    // Index 1 is the save button; cancel or any other index ends without saving.
    if (index == 1) saveImage();
}

void ReserveCourseSuccessViewController::saveImage() {
    // The grey placeholder is not the counsellor's code: saving it would report a
    // success for a picture nobody can scan.
    if (!qrImageLoaded_ || !qrImageView_ || !qrImageView_->image()) {
        // The text passed here is not shown: imageDidFinishSavingWithError looks only at whether
        // an error is present, so the user sees kSaveFailedText.
        imageDidFinishSavingWithError(std::string("二维码图片还未加载"));
        return;
    }
    std::weak_ptr<ReserveCourseSuccessViewController> weak = sharedAs<ReserveCourseSuccessViewController>();
    ui::PhotoAlbum::writeImageToSavedPhotosAlbum(
        qrImageView_->image(), [weak](const std::string&, const std::optional<std::string>& error) {
            // Writing to the album can outlast the screen. The user still learns the result,
            // because the message needs no view of this controller.
            if (auto self = weak.lock())
                self->imageDidFinishSavingWithError(error);
            else
                BaseHelper::showProgressHudWithText(error ? kSaveFailedText : kSavedText);
        });
}

// An empty optional means the picture was saved; any value, even an empty text, counts as a
// failure.
void ReserveCourseSuccessViewController::imageDidFinishSavingWithError(const std::optional<std::string>& error) {
    BaseHelper::showProgressHudWithText(error ? kSaveFailedText : kSavedText);
}

}  // namespace kvr
