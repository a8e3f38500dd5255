/*
 * Runs the customer service and feedback form: a service card, a text box with photos and a
 * contact field, each in its own table section, with the submit button in the table's footer. The
 * views are built on first use by getters that keep them in members, and the table cells only host
 * them. Text changes drive the submit button, photo changes drive the height of the middle row,
 * and keyboard notifications shift the whole view. The service details are fetched once and kept
 * in serverModel_; chat and phone calls depend on them. After a successful submit the phone pops
 * the screen, while the tablet empties the form and posts a notification.
 */
#include "Messages/Feedback/FeedBackViewController.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Screens/BaseSplitViewController.h"
#include "RVUtils/RVStaticHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Overlays/SystemAlertView.h"
#include "BaseDatas/Model/SuggestParam.h"
#include "BaseDatas/Model/SysServiceModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ShapeLayer.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/TableViewCell.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/TextInput/PWTextView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

// Lets an absent optional be handled as empty text by the callers below.
std::string feedbackText(const std::optional<std::string>& text) { return text.value_or(""); }

// "服务时间: %@", or the hours already shown when the reply has none.
void showHours(ui::Label& label, const std::optional<std::string>& hours) {
    if (hours && !hours->empty()) label.setText("服务时间: " + *hours);
}

// On a tablet the form stands in the detail column with 30 points at each side.
ui::Float feedbackPadFormWidth() { return BaseSplitViewController::detailColumnWidth() - 60; }

}  // namespace

// Shared by the view, the table, the footer and the section headers, so that the gaps between the
// cards look like one surface.
ui::Color FeedBackViewController::screenGrey() const { return ui::Color::white((isPadDevice() ? 247 : 241) / 255.0); }

// Built once and then returned from the member. The sizes here have to agree with the row height
// of section 0 (78 on a tablet, 70 on a phone).
const std::shared_ptr<FeedbackServerView>& FeedBackViewController::feedBackServerView() {
    if (!feedBackServerView_) {
        const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
        const bool pad = isPadDevice();
        feedBackServerView_ = FeedbackServerView::create({0, 0, pad ? feedbackPadFormWidth() : W, pad ? 78.0 : 70.0});
        if (pad) {
            feedBackServerView_->layer()->setCornerRadius(6);
            feedBackServerView_->setClipsToBounds(true);
        }
        feedBackServerView_->setDelegate(sharedAs<FeedBackViewController>());
    }
    return feedBackServerView_;
}

const std::shared_ptr<ui::View>& FeedBackViewController::limitViewContainer() {
    if (!limitViewContainer_) {
        const bool pad = isPadDevice();
        const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
        limitViewContainer_ = ui::View::create({0, 0, pad ? feedbackPadFormWidth() : W, pad ? 250.0 : 150.0});
        limitViewContainer_->setBackgroundColor(ui::Color::whiteColor());
        if (pad) limitViewContainer_->layer()->setCornerRadius(6);
        // The text box goes in before the photo button because their areas overlap: on a phone the
        // box covers 0 to 150 and the button 121 to 141. Added later, the button lies on top and
        // gets the taps.
        limitViewContainer_->addSubview(limitTextView());
        limitViewContainer_->addSubview(addPhotoBtn());
    }
    return limitViewContainer_;
}

const std::shared_ptr<LimitTextView>& FeedBackViewController::limitTextView() {
    if (!limitTextView_) {
        const bool pad = isPadDevice();
        const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
        limitTextView_ = LimitTextView::initWithFrame(pad ? ui::Rect{13, 0, feedbackPadFormWidth() - 26, 241} : ui::Rect{8, 0, W - 16, 150});
        limitTextView_->textView()->setPlaceholderText("请详细描述您的问题，若是文字无法表达，尽情地添加图片吧！");
        limitTextView_->setMaxCount(kMaxTextLength);
        limitTextView_->setDelegate(sharedAs<FeedBackViewController>());
    }
    return limitTextView_;
}

const std::shared_ptr<ui::Button>& FeedBackViewController::addPhotoBtn() {
    if (!addPhotoBtn_) {
        const bool pad = isPadDevice();
        const ui::Float height = pad ? 250 : 150;
        // Placed from the container's bottom edge, so height must match the one in
        // limitViewContainer: 250 - 33 puts the button at 217 on a tablet, 150 - 29 at 121 on a
        // phone.
        addPhotoBtn_ = ui::Button::create(pad ? ui::Rect{11, height - 33, 80, 20} : ui::Rect{7, height - 29, 80, 20});
        addPhotoBtn_->setTitleForState(std::string("添加图片"), ui::ControlStateNormal);
        addPhotoBtn_->setTitleColorForState(ui::Color::white(136 / 255.0), ui::ControlStateNormal);
        addPhotoBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(pad ? 14 : 13));
        addPhotoBtn_->setImageForState(BaseHelper::themeImageWithBundleNameImageName("Feedback", "addPhoto_small"),
                                       ui::ControlStateNormal);
        addPhotoBtn_->setImageEdgeInsets({0, pad ? -4.0 : -5.0, 0, 0});
        // The button is owned by this screen, so a strong capture in its action would form a cycle
        // and keep both alive.
        std::weak_ptr<FeedBackViewController> weak = sharedAs<FeedBackViewController>();
        addPhotoBtn_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->addPhotoAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return addPhotoBtn_;
}

const std::shared_ptr<PhotosCollectionView>& FeedBackViewController::collectionView() {
    if (!collectionView_) {
        const bool pad = isPadDevice();
        const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
        // The grid starts exactly where limitViewContainer ends (250 or 150) because both sit in
        // the same cell. Its width on the tablet is taken from that container, which is created
        // here if it does not exist yet.
        collectionView_ = PhotosCollectionView::initWithFramePaddingPhotoSizeIsEditIsAddIcon(
            pad ? ui::Rect{20, 250, limitViewContainer()->frame().size.width, 70} : ui::Rect{15, 150, W, 50},
            pad ? 20 : 15, pad ? ui::Size{70, 70} : ui::Size{50, 50}, true, true);
        collectionView_->setBackgroundColor(ui::Color::whiteColor());
        collectionView_->setMaxShowPhoto(kMaxPhotos);
        collectionView_->setIsShowNavigationBar(true);
        collectionView_->setViewControllerDelegate(sharedAs<FeedBackViewController>());
        // Stays hidden until completeUpdateUI sees a photo; the row height of section 1 reads this
        // flag.
        collectionView_->setHidden(true);
    }
    return collectionView_;
}

const std::shared_ptr<ui::TextField>& FeedBackViewController::contactTextField() {
    if (!contactTextField_) {
        const bool pad = isPadDevice();
        const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
        const ui::Float cellWidth = pad ? W - 420 : W;
        contactTextField_ = ui::TextField::create(pad ? ui::Rect{14, 0, cellWidth - 15, 48} : ui::Rect{15, 0, cellWidth - 15, 44});
        contactTextField_->setFont(ui::Font::systemFontOfSize(pad ? 16 : 14));
        contactTextField_->setTextColor(ui::Color::white(51 / 255.0));
        contactTextField_->setPlaceholder("请留下您的QQ或电话以便我们尽快回复");
        if (pad) contactTextField_->layer()->setCornerRadius(6);
        contactTextField_->setDelegate(sharedAs<FeedBackViewController>());
    }
    return contactTextField_;
}

const std::shared_ptr<ui::Button>& FeedBackViewController::submitBtn() {
    if (!submitBtn_) {
        const bool pad = isPadDevice();
        const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
        submitBtn_ = ui::Button::create(pad ? ui::Rect{0, 50, feedbackPadFormWidth(), 46} : ui::Rect{15, 40, W - 30, 40});
        if (pad) {
            submitBtn_->layer()->setBorderWidth(0.5);
            submitBtn_->layer()->setBorderColor(ui::Color::white(204 / 255.0));
        }
        submitBtn_->setTitleForState(std::string("提交"), ui::ControlStateNormal);
        submitBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(pad ? 16 : 14));
        submitBtn_->layer()->setCornerRadius(6);
        submitBtn_->setClipsToBounds(true);
        std::weak_ptr<FeedBackViewController> weak = sharedAs<FeedBackViewController>();
        submitBtn_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->submitBtnAction();
            },
            ui::ControlEventTouchUpInside);
        // Has to come after submitBtn_ is assigned: setupSubmitEnable calls submitBtn() again,
        // which would recurse without end if the member were still null.
        setupSubmitEnable(false);
    }
    return submitBtn_;
}

// Keeps the enabled state and the background colour in step, since the background is set for the
// button as a whole and not per control state. Calling it creates the button if needed.
void FeedBackViewController::setupSubmitEnable(bool enabled) {
    auto button = submitBtn();
    button->setEnabled(enabled);
    button->setBackgroundColor(enabled ? ThemeColorHelper::barTitleTextColor() : ui::Color::fromHex("dddddd"));
    button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->setTitleColorForState(ui::Color::fromHex("ffffff"), ui::ControlStateDisabled);
}

// The bar item is set first, then the form is built, and the service request goes last because its
// callbacks show progress in the view and write into the service card.
void FeedBackViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    std::weak_ptr<FeedBackViewController> weak = sharedAs<FeedBackViewController>();
    navItemTypeAndIsLeftAndNavTextAndViewBlockAndAction(1, true, std::nullopt, [](ui::Button&) {}, [weak] {
        if (auto self = weak.lock()) self->leaveCheck();
    });
    congiUI();
    setupForDismissKeyboard();
    // On a tablet the left item is set again with a hidden button and an empty action.
    if (isPadDevice())
        navItemIsLeftAndNavTextAndViewBlockAndAction(true, std::string(), [](ui::Button& b) { b.setHidden(true); },
                                                     [] {});
    getServerModel();
}

// Builds the table and puts the submit button into its footer, outside the three sections, so
// reloading rows does not touch the button. The data source and delegate are set before the table
// joins the view.
void FeedBackViewController::congiUI() {
    setTitle("客服与反馈");
    const bool pad = isPadDevice();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const ui::Float height = screen.height - 20 - 44;
    view()->setBackgroundColor(screenGrey());
    tableView_ = ui::TableView::create(pad ? ui::Rect{30, 0, feedbackPadFormWidth(), height} : ui::Rect{0, 0, screen.width, height},
                                       ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(screenGrey());
    auto footer = ui::View::create({0, 0, tableView_->frame().size.width, 120});
    footer->setBackgroundColor(screenGrey());
    footer->addSubview(submitBtn());
    tableView_->setTableFooterView(footer);
    auto self = sharedAs<FeedBackViewController>();
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
}

void FeedBackViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    monitorKeyboardEvent();
    // The form rises under the bar for the keyboard: a see-through bar would show the
    // service card's texts behind its title. The bar is the stack's: it gets its look back.
    if (auto nav = navigationController(); nav && !barMadeOpaque_) {
        // The old look is read before it is overwritten. The barMadeOpaque_ guard matters when
        // this runs twice without a disappearance between: the second pass would otherwise store
        // the opaque state as the one to restore.
        barWasTranslucent_ = nav->navigationBar()->isTranslucent();
        nav->navigationBar()->setTranslucent(false);
        barMadeOpaque_ = true;
    }
}

// Undoes viewWillAppear: the keyboard observers go, so another screen's keyboard does not move
// this form, and the bar gets its saved translucency back.
void FeedBackViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    if (auto nav = navigationController(); nav && barMadeOpaque_) nav->navigationBar()->setTranslucent(barWasTranslucent_);
    // Cleared even when there is no navigation controller, so the next appearance saves the bar's
    // state afresh.
    barMadeOpaque_ = false;
}

void FeedBackViewController::monitorKeyboardEvent() {
    auto& center = pf::NotificationCenter::defaultCenter();
    std::weak_ptr<FeedBackViewController> weak = sharedAs<FeedBackViewController>();
    // viewWillAppear can run many times; dropping the two observers first keeps one registration
    // of each, so a notification is not handled twice.
    center.removeObserver(this, ui::KeyboardWillShowNotification);
    center.removeObserver(this, ui::KeyboardWillHideNotification);
    center.addObserver(this, ui::KeyboardWillShowNotification, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->keyboardWillShow();
    });
    center.addObserver(this, ui::KeyboardWillHideNotification, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->keyboardWillHide();
    });
}

void FeedBackViewController::keyboardWillShow() {
    // The form rises by what the keyboard covers of the box being edited and of 提交 below
    // it, and only then: a fixed shift would move the form under the user's pointer, the
    // next tap landing on another control than the one aimed at. The box being edited never
    // rises past the top of the screen's view to bring 提交 up.
    auto v = view();
    std::shared_ptr<ui::View> input;
    // The members are read directly instead of through the getters, so a keyboard notification
    // does not create views. With neither box being edited, input stays null and the lift is 0.
    if (contactTextField_ && contactTextField_->isFirstResponder()) input = contactTextField_;
    else if (limitTextView_ && limitTextView_->textView()->isFirstResponder()) input = limitTextView_->textView();
    ui::Float lift = 0;
    auto window = v->window();
    if (input && window) {
        constexpr ui::Float kGap = 10;
        const ui::Float keyboardTop = ui::Keyboard::shared().frame().minY();
        // Where a view sits with the form at rest, on the screen.
        auto atRest = [&](ui::View& item) {
            // Converting to a null view gives window coordinates, to which the window's own origin
            // is added. Subtracting the current shift undoes an earlier lift: a box seen at 270
            // while ty is -100 rests at 270 + 100 = 370. Without this a second keyboard
            // notification would measure the raised form.
            ui::Rect r = item.convertRectToView(item.bounds(), nullptr);
            r.origin.y += window->frame().origin.y - v->transform().ty;
            return r;
        };
        // How far the keyboard, plus the gap, reaches over a view: a bottom edge at 414 with the
        // keyboard's top at 400 gives 414 + 10 - 400 = 24. A view clear of the keyboard gives 0,
        // not a negative lift.
        auto covered = [&](ui::View& item) { return std::max<ui::Float>(0, atRest(item).maxY() + kGap - keyboardTop); };
        const ui::Rect box = atRest(*input);
        const ui::Float room = std::max<ui::Float>(0, box.minY() - atRest(*v).minY());
        lift = covered(*input);
        // The edited box's own need always counts; the button's need is capped by room. With 24
        // for the box, 100 for the button and a room of 306 the lift is 100; with a room of 60 it
        // is 60.
        if (submitBtn_ && submitBtn_->window()) lift = std::max(lift, std::min(covered(*submitBtn_), room));
    }
    // The shift is absolute, not added to the last one, so a lift of 0 also brings a raised form
    // back to rest.
    ui::View::animateWithDurationAnimations(0.7, [v, lift] {
        v->setTransform(lift > 0 ? ui::AffineTransform::makeTranslation(0, -lift) : ui::AffineTransform::identity());
    });
}

void FeedBackViewController::keyboardWillHide() {
    auto v = view();
    ui::View::animateWithDurationAnimations(0.7, [v] { v->setTransform(ui::AffineTransform::identity()); });
    isContactFieldEdited_ = false;
}

// Fetches the service details unless they are already held. viewDidLoad calls it first, and the
// chat and phone actions call it again while serverModel_ is null, so a failed request can be
// repeated by a tap.
void FeedBackViewController::getServerModel() {
    if (serverModel_) return;
    std::weak_ptr<FeedBackViewController> weak = sharedAs<FeedBackViewController>();
    UserModuleData::sharedUserModuleData()->requestSysServiceInfoStartSuccessFailure(
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::showProgressHudInViewText(self->view(), "正在获取客服信息...");
            BaseHelper::showProgressLoadingInView(self->view());
        },
        [weak](const std::shared_ptr<SysServiceModel>& service) {
            // The screen may be gone when the reply comes; each callback locks its weak pointer
            // and does nothing in that case.
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            // A success without a model leaves serverModel_ null, so a later tap asks again. The
            // progress display has been removed before this return.
            if (!service) return;
            self->serverModel_ = service;
            showHours(*self->feedBackServerView()->phoneServerTime(), service->telServiceTime());
            showHours(*self->feedBackServerView()->onlinServerTime(), service->qqServiceTime());
        },
        [weak](const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudWithText(message);
        });
}

// Without the service details this only starts the request and ends; the chat is not opened when
// the reply arrives, so the user taps again.
void FeedBackViewController::makeOnlineServerCall() {
    view()->endEditing(true);
    if (!serverModel_) {
        getServerModel();
        return;
    }
    auto& app = ui::Application::shared();
    // Checked before the question is asked, so the user is not offered a chat that cannot be
    // opened.
    if (!app.canOpenURL("mqq://")) {
        BaseHelper::showProgressHudWithText("您还没有安装QQ客户端");
        return;
    }
    // The number comes from the server: only digits go into the address.
    std::string qq;
    // For example, "12a3 4" becomes "1234".
    for (char c : feedbackText(serverModel_->qq()))
        if (c >= '0' && c <= '9') qq += c;
    // The number is captured by value because the dialog's action runs after this function has
    // returned. The action needs nothing from the screen.
    auto start = KVRAlertButtonItem::itemWithLabelAction("发起", [qq] {
        std::string url = kQQChatURL;
        // Swaps the two characters of the "%@" placeholder for the number. kQQChatURL must contain
        // it: otherwise find returns npos and replace throws std::out_of_range.
        url.replace(url.find("%@"), 2, qq);
        ui::Application::shared().openURL(url);
    });
    KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(std::string(), "是否发起与Kivora客服的对话",
                                                                       KVRAlertButtonItem::itemWithLabel("取消"), {start})
        ->show();
}

// A tablet with the details loaded only shows the number to dial on a phone. Without them both
// device kinds fall through to the request below, so the order of the two checks matters.
void FeedBackViewController::makePhoneServerCall() {
    view()->endEditing(true);
    if (isPadDevice() && serverModel_) {
        SystemAlertView::create("温馨提醒", "该设备不支持拨打电话，您可以使用手机拨打" + feedbackText(serverModel_->tel()),
                                "确定", {})
            ->show();
        return;
    }
    if (!serverModel_) {
        getServerModel();
        return;
    }
    const std::string tel = feedbackText(serverModel_->tel());
    // Only a phone number is dialled, whatever the server sent.
    const auto url = RVStaticHelper::telURLOfNumber(tel);
    // telURLOfNumber gives no address for a text it does not accept; the user is told and no call
    // dialog appears.
    if (!url) {
        BaseHelper::showProgressHudWithText("无效的电话号码");
        return;
    }
    auto call = KVRAlertButtonItem::itemWithLabelAction("呼叫", [url] { ui::Application::shared().openURL(*url); });
    KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(std::string(), tel,
                                                                       KVRAlertButtonItem::itemWithLabel("取消"), {call})
        ->show();
}

// Checks the text, gathers text, contact and photos into a SuggestParam and sends it. A rejected
// text returns before anything is sent and leaves the form as it was.
void FeedBackViewController::submitBtnAction() {
    const std::string text = limitTextView()->textView()->text();
    const auto& photos = collectionView()->resultPhotos();
    // The text is what enables the button and what the service needs; photos alone, or
    // blanks, are no content.
    if (NSStringCategory::trimWithSpace(text).empty()) {
        BaseHelper::showProgressHudWithText("提交内容不能为空");
        return;
    }
    if (NSStringCategory::stringContainsEmoji(text)) {
        BaseHelper::showProgressHudWithText("提交内容不能包含表情");
        return;
    }
    auto param = SuggestParam::create();
    // The text is sent as typed; trimming serves only the emptiness check above.
    param->setContent(text);
    param->setContact(contactTextField()->text());
    std::vector<std::shared_ptr<ui::Image>> images;
    // A grid entry is a variant. Only entries holding a non-null image are sent; the other kinds
    // are passed over.
    for (const auto& photo : photos)
        if (auto image = std::get_if<std::shared_ptr<ui::Image>>(&photo); image && *image) images.push_back(*image);
    param->setImages(std::move(images));
    std::weak_ptr<FeedBackViewController> weak = sharedAs<FeedBackViewController>();
    UserModuleData::sharedUserModuleData()->requestSaveSuggestStartSuccessFailure(
        param,
        [weak] {
            if (auto self = weak.lock()) BaseHelper::showProgressLoadingInView(self->view());
        },
        [weak](const std::string&) {
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudWithText("我们将尽快给您答复");
            // The phone leaves the screen and returns here, so the emptying and the notification
            // below are for the tablet alone.
            if (!isPadDevice()) {
                self->popViewController();
                return;
            }
            self->emptyForm();
            pf::NotificationCenter::defaultCenter().postNotificationName(kFeedbackSuccessNotification);
        },
        [weak](const std::string& message) {
            // On failure the form keeps its text, contact and photos, so the user can submit
            // again.
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudWithText(message);
        });
}

// Resets the three inputs, then disables the button explicitly instead of relying on the text box
// to report the change.
void FeedBackViewController::emptyForm() {
    limitTextView()->resetTextView();
    contactTextField()->setText("");
    collectionView()->cleanResult();
    setupSubmitEnable(false);
}

// Compares the raw text, so a single blank counts as content here and leaveCheck asks before
// dropping it, although submitBtnAction would refuse to send it.
bool FeedBackViewController::formIsEmpty() {
    return limitTextView()->textView()->text().empty() && collectionView()->resultPhotos().empty() &&
           contactTextField()->text().empty();
}

// The back action of the bar item: an untouched form is left at once, otherwise the user has to
// confirm. Cancelling keeps the form unchanged.
void FeedBackViewController::leaveCheck() {
    limitTextView()->textView()->resignFirstResponder();
    if (formIsEmpty()) {
        popViewController();
        return;
    }
    std::weak_ptr<FeedBackViewController> weak = sharedAs<FeedBackViewController>();
    // Weak, because the alert's action can run after the screen has been released.
    auto leave = KVRAlertButtonItem::itemWithLabelAction("确定", [weak] {
        if (auto self = weak.lock()) self->popViewController();
    });
    auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems("确定放弃编辑？",
                                                                              KVRAlertButtonItem::itemWithLabel("取消"), {leave});
    alert->setMsgTextFont(ui::Font::systemFontOfSize(17));
    alert->setCancelBtnTextColor(ui::Color::rgb255(228, 126, 17));
    alert->setShowWidth(300);
    alert->setBtnsTextFont(ui::Font::systemFontOfSize(17));
    alert->show();
}

// Leaves without the question leaveCheck asks. On a tablet nothing is popped: the form is emptied
// and the same notification as after a successful submit is posted.
void FeedBackViewController::performBack() {
    if (!isPadDevice()) {
        popViewController();
        return;
    }
    emptyForm();
    pf::NotificationCenter::defaultCenter().postNotificationName(kFeedbackSuccessNotification);
}

// Editing ends first, so the keyboard is put away before the album is opened.
void FeedBackViewController::addPhotoAction() {
    view()->endEditing(true);
    collectionView()->capturePhotoFromAlbum();
}

// The add button and the grid take turns: the button shows while there are no photos, the grid
// once there is at least one. Removing the last photo brings the button back.
void FeedBackViewController::completeUpdateUI(PhotosCollectionView& grid) {
    const bool any = !grid.resultPhotos().empty();
    addPhotoBtn()->setHidden(any);
    collectionView()->setHidden(!any);
    // Must follow the visibility change, because the height of section 1 is computed from the
    // grid's hidden flag. The reload makes the row grow or shrink, for example from 150 to 210 on
    // a phone.
    if (tableView_) tableView_->reloadData();
}

// Looks at the untrimmed text, so blanks alone enable the button; submitBtnAction turns them away.
void FeedBackViewController::textViewDidChange(LimitTextView& textView) {
    setupSubmitEnable(!textView.textView()->text().empty());
}

std::optional<bool> FeedBackViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView,
                                                                                         ui::TextRange,
                                                                                         const std::string& text) {
    // The return key closes the keyboard instead of adding a line. Only a replacement that is
    // exactly one line break is caught; longer text containing a break is accepted.
    if (text == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    return true;
}

void FeedBackViewController::textFieldDidBeginEditing(ui::TextField&) { isContactFieldEdited_ = true; }

bool FeedBackViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField,
                                                                                    ui::TextRange,
                                                                                    const std::string& string) {
    // Same rule as in the text box: a lone line break ends editing and is not inserted.
    if (string == "\n") {
        textField.resignFirstResponder();
        return false;
    }
    return true;
}

bool FeedBackViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return false;
}

void FeedBackViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }
// Any reported scroll closes the keyboard, including one not begun by a finger, so code that
// scrolls the table during editing would end it. The check avoids asking for view() before it is
// loaded.
void FeedBackViewController::scrollViewDidScroll(ui::ScrollView&) {
    if (isViewLoaded()) view()->endEditing(true);
}

long FeedBackViewController::numberOfSectionsInTableView(ui::TableView&) { return 3; }
long FeedBackViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 1; }

// Each section has its own reuse id, so a dequeued cell already holds the right views and needs no
// refilling.
ui::TableViewCellPtr FeedBackViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
    static const char* const kIds[] = {"feedBackServerCell", "textViewCell", "feedbacktextCell"};
    // Keeps the index inside kIds; a section outside 0 to 2 is treated as the nearest one.
    const long s = std::clamp<long>(indexPath.section, 0, 2);
    auto cell = tableView.dequeueReusableCellWithIdentifier(kIds[s]);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kIds[s]);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        if (s == 0) {
            // The hosted views exist once per screen. If a second cell were made for the same id,
            // addSubview would move the view there and leave the first cell empty.
            cell->contentView()->addSubview(feedBackServerView());
        } else if (s == 1) {
            cell->contentView()->setClipsToBounds(true);
            cell->contentView()->addSubview(limitViewContainer());
            cell->contentView()->addSubview(collectionView());
        } else {
            cell->contentView()->addSubview(contactTextField());
        }
    }
    return cell;
}

// These heights repeat the frame sizes given in the getters; change both together or the content
// is cut off or leaves a gap.
std::optional<ui::Float> FeedBackViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                               const ui::IndexPath& indexPath) {
    const bool pad = isPadDevice();
    switch (indexPath.section) {
        case 0: return pad ? 78.0 : 70.0;
        case 1: {
            const ui::Float base = pad ? 250 : 150;
            // Reads the member, so asking for a height does not build the grid. With photos
            // showing, the tablet row is 250 + 84 = 334, which holds the 70-point grid starting at
            // 250 with 14 points below it.
            const bool grid = collectionView_ && !collectionView_->isHidden();
            return base + (grid ? (pad ? 84 : 60) : 0);
        }
        default: return pad ? 48.0 : 44.0;
    }
}

std::optional<ui::Float> FeedBackViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    const bool pad = isPadDevice();
    switch (section) {
        case 0: return pad ? 20.0 : 15.0;
        case 1: return pad ? 46.0 : 38.0;
        default: return pad ? 30.0 : 20.0;
    }
}

std::shared_ptr<ui::View> FeedBackViewController::tableViewViewForHeaderInSection(ui::TableView& tableView,
                                                                                 long section) {
    // Taken from the height method, so the header view and the space the table reserves for it
    // stay equal.
    const ui::Float height = tableViewHeightForHeaderInSection(tableView, section).value_or(0);
    auto header = ui::View::create({0, 0, tableView.frame().size.width, height});
    header->setBackgroundColor(screenGrey());
    // Only the feedback section has a title; the other headers are plain gaps. The label ends at
    // 32, within the header's 46 or 38 points.
    if (section == 1) {
        auto label = ui::Label::create({15, 16, 100, 16});
        label->setText("我要反馈");
        label->setFont(ui::Font::systemFontOfSize(14));
        label->setTextColor(ui::Color::white(136 / 255.0));
        header->addSubview(label);
    }
    return header;
}

// Gives tablet cells a rounded card; phone cells are left as they are. The card is rebuilt at each
// display from the cell's current bounds, so it fits the middle row after photos have changed its
// height.
void FeedBackViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                      const ui::IndexPath&) {
    if (!isPadDevice()) return;
    // The cell's own colour has to be clear, or its square corners would show around the rounded
    // card.
    cell.setBackgroundColor(ui::Color::clear());
    auto background = ui::View::create(cell.bounds());
    auto card = ui::ShapeLayer::create();
    card->setFrame(cell.bounds());
    card->setPath(ui::BezierPath::bezierPathWithRoundedRectCornerRadius(cell.bounds(), 5));
    card->setFillColor(ui::Color{1, 1, 1, 0.8});
    background->layer()->addSublayer(card);
    cell.setBackgroundView(background);
}

}  // namespace kvr
