/*
 * Runs the trial booking form: it fills in what the account already knows, loads banners and the
 * lists of grades and subjects, checks the entries and sends the booking. The input controls are
 * built in init, while the submit button, the constraints and both requests wait for viewDidLoad.
 * One picker serves both choices, and isGradePickerView_ decides which list it shows and which
 * button and model its answer changes. The chosen models, not the button titles, are what
 * submitBtnClicked checks and appointmentCourse sends. Network callbacks hold the controller
 * weakly and leave the form alone once it is gone.
 */
#include "TAVCourse/Booking/ReserveCourseViewController.h"

#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Web/BaseWebViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "BaseDatas/Helper/UserInfoHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/NameValueModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "KVRAdvBanner/View/AdBannersView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/TextField.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVCourse/Booking/ReserveCourseSuccessViewController.h"
#include "TAVCourse/Common/CourseWebAddress.h"
#include "TAVDatas/Model/AdvertisementModel.h"
#include "TAVDatas/Model/AppointmentParam.h"
#include "TAVDatas/Model/AppointmentSucModel.h"
#include "TAVDatas/Model/CommonGradeAndSubject.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {

ui::Color reserveFormHex(const char* hex) { return UIColorCategory::colorWithHexadecimal(hex); }

// A static list, so that currentPickerList can return a reference even when there is no model; a
// reference to a local list would dangle.
const std::vector<std::shared_ptr<NameValueModel>>& reserveFormNoChoices() {
    static const std::vector<std::shared_ptr<NameValueModel>> none;
    return none;
}

// Border, corners and background the form's fields and choice buttons share.
void reserveFormFrameLook(ui::View& view) {
    view.setBackgroundColor(ui::Color::whiteColor());
    view.layer()->setBorderWidth(1);
    view.layer()->setBorderColor(reserveFormHex("e8e8e8"));
    view.layer()->setCornerRadius(5);
}

}  // namespace

// Teardown is started here, while this class's members and overrides are still in place. From a
// base destructor a virtual call would no longer reach this class's dealloc.
ReserveCourseViewController::~ReserveCourseViewController() { teardown(); }

// Uses the member and not bannerView(), which would build a banner just to stop its timer and
// would ask for a shared pointer to an object that is going away.
void ReserveCourseViewController::dealloc() {
    if (bannerView_) bannerView_->invalidateTimer();
    BaseViewController::dealloc();
}

// Builds the fields and choice buttons ahead of the view, so later steps such as
// viewDidLayoutSubviews use them without a null check. Account data fills them once, here.
void ReserveCourseViewController::init() {
    BaseViewController::init();
    const bool pad = isPadDevice();
    const auto fontSize = pad ? 16 : 15;
    auto makeField = [&](const std::string& placeholder) {
        auto field = ui::TextField::create();
        reserveFormFrameLook(*field);
        field->setTextColor(reserveFormHex("333333"));
        field->setFont(ui::Font::systemFontOfSize(fontSize));
        ui::TextAttributes attributes;
        attributes.font = ui::Font::systemFontOfSize(fontSize);
        attributes.foregroundColor = reserveFormHex("bcbbbb");
        field->setAttributedPlaceholder(ui::AttributedString(placeholder, attributes));
        // An empty view 15 points wide indents the text from the border. The Always mode keeps the
        // indent both while typing and when the field is empty.
        field->setLeftView(ui::View::create(ui::Rect(0, 0, 15, 40)));
        field->setLeftViewMode(ui::TextFieldViewMode::Always);
        return field;
    };
    studentNameTF_ = makeField("学生姓名");
    phoneTF_ = makeField("手机号码");
    phoneTF_->setKeyboardType(ui::KeyboardType::PhonePad);
    gradeBtn_ = makeChoiceButton("年级");
    subjectBtn_ = makeChoiceButton("科目");

    auto global = VNTGlobal::sharedVNTGlobal();
    const std::string name = global->getAccountName();
    if (!name.empty()) studentNameTF_->setText(name);
    const std::string phone = global->getAccountPhone();
    if (!phone.empty()) phoneTF_->setText(phone);
    // The account's grade becomes a real selection, so the user can submit without opening the
    // grade picker. Without a grade name nothing is selected and the button keeps its prompt. The
    // subject is not filled in here.
    if (auto user = global->userModel(); user && !NSStringCategory::isNullOrEmpty(user->gradeName())) {
        auto grade = NameValueModel::create();
        // A code that is not a number reads as 0, as the text's integer value does.
        std::int64_t code = 0;
        // stoll throws on an empty text, on one that does not start with a number and on a value
        // too large for the type; all of these end as 0. Trailing letters are ignored, so "12a"
        // gives 12.
        try {
            code = std::stoll(user->gradeCode().value_or("0"));
        } catch (const std::exception&) {
            code = 0;
        }
        grade->setModelId(code);
        grade->setName(*user->gradeName());
        currentGradeModel_ = grade;
        gradeBtn_->setTitleForState(grade->name(), ui::ControlStateNormal);
        // Dark text marks a made choice, while the lighter grey from makeChoiceButton marks the
        // prompt. The picker's answer sets the same dark colour.
        gradeBtn_->setTitleColorForState(reserveFormHex("333333"), ui::ControlStateNormal);
    }
}

// The arrow follows the selected state: openPicker selects the button, which turns the arrow up,
// and the picker's toolbar clears it again.
std::shared_ptr<ui::Button> ReserveCourseViewController::makeChoiceButton(const std::string& title) {
    auto button = ui::Button::create();
    reserveFormFrameLook(*button);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(isPadDevice() ? 16 : 15));
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleColorForState(reserveFormHex("bbbbbb"), ui::ControlStateNormal);
    button->setImageForState(BaseHelper::themeImageWithImageName("down"), ui::ControlStateNormal);
    button->setImageForState(BaseHelper::themeImageWithImageName("up"), ui::ControlStateSelected);
    return button;
}

// The views and constraints come before the requests, because a failed banner request moves the
// name field, which needs both.
void ReserveCourseViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupNavigationItem();
    addSubviews();
    addGestureRecognizer();
    loadAdBannersData();
    requestAllGradeNSubject();
}

// The arrow's place depends on the button's width, which is known only after layout, so it is set
// again on each pass. A button 167.5 wide gets a left inset of 137.5, which puts the arrow near
// the right edge.
void ReserveCourseViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    for (const auto& button : {gradeBtn_, subjectBtn_}) {
        button->setTitleEdgeInsets(ui::EdgeInsets{0, 2.5, 0, 0});
        button->setImageEdgeInsets(ui::EdgeInsets{0, button->frame().size.width - 30, 0, 0});
    }
}

void ReserveCourseViewController::setupNavigationItem() {
    setTitle("预约课程");
    // On a phone only the title is set here; the text button that closes the form is added on a
    // pad.
    if (!isPadDevice()) return;
    std::weak_ptr<ReserveCourseViewController> weak = sharedAs<ReserveCourseViewController>();
    navItemIsLeftAndNavTextAndViewBlockAndAction(
        true, std::string("关闭"),
        [](ui::Button& button) { button.setTitleColorForState(reserveFormHex("666666"), ui::ControlStateNormal); },
        [weak] {
            if (auto self = weak.lock()) self->popViewController();
        });
}

// A plain view despite its name: it holds the form's controls but does not scroll. It is created
// on the first call, and the code that uses the member directly relies on addSubviews having made
// that call.
const std::shared_ptr<ui::View>& ReserveCourseViewController::mainScrollView() {
    if (!mainScrollView_) mainScrollView_ = ui::View::create();
    return mainScrollView_;
}

const std::shared_ptr<AdBannersView>& ReserveCourseViewController::bannerView() {
    if (bannerView_) return bannerView_;
    // The frame can be empty because addConstraints gives the banner its place and size. The list
    // is empty until the ads arrive and are handed over by reloadCollectionViewWithDataList.
    bannerView_ = AdBannersView::initWithFrameAdListDurationTimeAllowClose(ui::Rect{}, {}, 2, false);
    bannerView_->setDotViewStyle(1);
    std::weak_ptr<ReserveCourseViewController> weak = sharedAs<ReserveCourseViewController>();
    bannerView_->setTapActionBlock([weak](std::int64_t index) {
        auto self = weak.lock();
        // The index comes from the banner view, so it is checked against the current list. The
        // negative test runs before the cast to an unsigned type, which would turn -1 into a huge
        // number.
        if (!self || index < 0 || index >= static_cast<std::int64_t>(self->adBannerList_.size())) return;
        self->navigationToADWebView(self->adBannerList_[static_cast<std::size_t>(index)]);
    });
    return bannerView_;
}

// The calls to mainScrollView() and bannerView() create those views, so after this method the
// members can be used directly. Everything must be in the view tree before addConstraints, since
// active constraints need views with a common ancestor.
void ReserveCourseViewController::addSubviews() {
    view()->addSubview(mainScrollView());
    for (const auto& v : std::vector<std::shared_ptr<ui::View>>{bannerView(), studentNameTF_, phoneTF_, gradeBtn_,
                                                                subjectBtn_})
        mainScrollView_->addSubview(v);

    submitBtn_ = ui::Button::create();
    submitBtn_->setBackgroundColor(reserveFormHex("f08300"));
    submitBtn_->setTitleForState("立即预约", ui::ControlStateNormal);
    submitBtn_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    submitBtn_->layer()->setCornerRadius(5);
    submitBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(isPadDevice() ? 16 : 15));
    mainScrollView_->addSubview(submitBtn_);

    std::weak_ptr<ReserveCourseViewController> weak = sharedAs<ReserveCourseViewController>();
    // Turns a member function into a button handler. The controller owns the buttons, so a strong
    // capture would form a cycle and neither would be freed.
    auto on = [weak](void (ReserveCourseViewController::*action)()) {
        return [weak, action](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*action)();
        };
    };
    gradeBtn_->addTargetActionForControlEvents(this, on(&ReserveCourseViewController::gradeBtnClicked),
                                               ui::ControlEventTouchUpInside);
    subjectBtn_->addTargetActionForControlEvents(this, on(&ReserveCourseViewController::subjectBtnClicked),
                                                 ui::ControlEventTouchUpInside);
    submitBtn_->addTargetActionForControlEvents(this, on(&ReserveCourseViewController::submitBtnClicked),
                                                ui::ControlEventTouchUpInside);
    addConstraints();
}

void ReserveCourseViewController::addConstraints() {
    const bool pad = isPadDevice();
    const double screenWidth = ui::Screen::mainScreen().bounds().size.width;
    // The width sets the banner's height: on a phone 375 wide it is 100 * 375 / 320, about 117, so
    // the picture keeps its proportions. A pad uses 65 in place of 100, for a flatter banner.
    const double bannerWidth = pad ? BaseSplitViewController::detailColumnWidth() : screenWidth;
    const double side = pad ? 90 : 15;
    const double height = pad ? 48 : 40;
    const double gap = pad ? 12 : 10;
    const auto& box = mainScrollView_;
    // Without this, constraints made from the views' frames would join the ones below and conflict
    // with them.
    for (const auto& v : std::vector<std::shared_ptr<ui::View>>{box, bannerView_, studentNameTF_, phoneTF_, gradeBtn_,
                                                                subjectBtn_, submitBtn_})
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Kept in a member because withdrawBanners must find and replace it when there is no banner to
    // hang the name field from.
    nameTopConstraint_ = studentNameTF_->topAnchor().constraintEqualToAnchorConstant(bannerView_->bottomAnchor(),
                                                                                     pad ? 40 : 20);
    const double bannerInset = pad ? 10 : 0;
    // The name field sets the left edge, right edge and height that the other rows follow. The two
    // choice buttons get their widths from equal width plus the gap: on a phone 375 wide the row
    // is 345, so each is (345 - 10) / 2 = 167.5. Adding a row means changing the top constraint of
    // the row beneath it.
    ui::LayoutConstraint::activateConstraints({
        box->topAnchor().constraintEqualToAnchor(view()->topAnchor()),
        box->leftAnchor().constraintEqualToAnchor(view()->leftAnchor()),
        box->rightAnchor().constraintEqualToAnchor(view()->rightAnchor()),
        box->bottomAnchor().constraintEqualToAnchor(view()->bottomAnchor()),

        bannerView_->topAnchor().constraintEqualToAnchorConstant(box->topAnchor(), bannerInset),
        bannerView_->leftAnchor().constraintEqualToAnchorConstant(box->leftAnchor(), bannerInset),
        bannerView_->rightAnchor().constraintEqualToAnchorConstant(box->rightAnchor(), -bannerInset),
        bannerView_->heightAnchor().constraintEqualToConstant((pad ? 65 : 100) * bannerWidth / 320),

        nameTopConstraint_,
        studentNameTF_->leftAnchor().constraintEqualToAnchorConstant(box->leftAnchor(), side),
        studentNameTF_->rightAnchor().constraintEqualToAnchorConstant(bannerView_->rightAnchor(), -side),
        studentNameTF_->heightAnchor().constraintEqualToConstant(height),

        phoneTF_->topAnchor().constraintEqualToAnchorConstant(studentNameTF_->bottomAnchor(), gap),
        phoneTF_->leftAnchor().constraintEqualToAnchor(studentNameTF_->leftAnchor()),
        phoneTF_->rightAnchor().constraintEqualToAnchor(studentNameTF_->rightAnchor()),
        phoneTF_->heightAnchor().constraintEqualToAnchor(studentNameTF_->heightAnchor()),

        gradeBtn_->topAnchor().constraintEqualToAnchorConstant(phoneTF_->bottomAnchor(), gap),
        gradeBtn_->leftAnchor().constraintEqualToAnchor(studentNameTF_->leftAnchor()),
        gradeBtn_->heightAnchor().constraintEqualToAnchor(studentNameTF_->heightAnchor()),

        subjectBtn_->topAnchor().constraintEqualToAnchor(gradeBtn_->topAnchor()),
        subjectBtn_->leftAnchor().constraintEqualToAnchorConstant(gradeBtn_->rightAnchor(), gap),
        subjectBtn_->rightAnchor().constraintEqualToAnchor(studentNameTF_->rightAnchor()),
        subjectBtn_->widthAnchor().constraintEqualToAnchor(gradeBtn_->widthAnchor()),
        subjectBtn_->heightAnchor().constraintEqualToAnchor(gradeBtn_->heightAnchor()),

        submitBtn_->topAnchor().constraintEqualToAnchorConstant(gradeBtn_->bottomAnchor(), pad ? 30 : 25),
        submitBtn_->leftAnchor().constraintEqualToAnchor(studentNameTF_->leftAnchor()),
        submitBtn_->rightAnchor().constraintEqualToAnchor(studentNameTF_->rightAnchor()),
        submitBtn_->heightAnchor().constraintEqualToAnchor(studentNameTF_->heightAnchor()),
    });
}

void ReserveCourseViewController::addGestureRecognizer() {
    std::weak_ptr<ReserveCourseViewController> weak = sharedAs<ReserveCourseViewController>();
    tap_ = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->keyboardHide(recognizer);
    });
    // Lets a tap go on to the view under the finger, so the buttons still work while the same tap
    // also puts the keyboard away.
    tap_->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap_);
}

// Ends editing for the whole view, so it need not know which field has the keyboard.
void ReserveCourseViewController::keyboardHide(ui::GestureRecognizer&) { view()->endEditing(true); }

// ---- Banners ----

void ReserveCourseViewController::loadAdBannersData() {
    // Emptied first because the reply appends to the list; without it a second load would show the
    // earlier ads again.
    adBannerList_.clear();
    std::weak_ptr<ReserveCourseViewController> weak = sharedAs<ReserveCourseViewController>();
    TAVCommonModuleData::sharedTAVCommonModuleData()->requestAdvertisementWithStartSuccessFailure(
        AdvertisementModel::kBookingBanner, nullptr,
        [weak](const TAVCommonModuleData::AdList& ads) {
            auto self = weak.lock();
            if (!self) return;
            for (const auto& ad : ads) {
                // Empty entries are skipped, so the list can be shorter than the reply. Taps use
                // positions in this list, not in the reply.
                if (!ad) continue;
                auto item = AdBannersDataModel::create();
                // Only a web picture is loaded; anything else shows none.
                item->setImageURL(courseWebAddress(ad->imgUrl()));
                // A missing link becomes an empty text: the banner is still shown, and
                // navigationToADWebView ignores the tap.
                item->setRouteURL(ad->adUrl().value_or(""));
                item->setAdvertId(ad->adId().value_or(""));
                self->adBannerList_.push_back(item);
            }
            // Judged by the list and not by the reply, so a reply with nothing but empty entries
            // also removes the banner, just as a failed request does.
            if (self->adBannerList_.empty())
                self->withdrawBanners();
            else
                self->bannerView()->reloadCollectionViewWithDataList(self->adBannerList_);
        },
        [weak](const std::string&) {
            if (auto self = weak.lock()) self->withdrawBanners();
        });
}

// Takes the banner away and moves the form up: on a phone 375 wide the name field's top goes from
// about 137 to 20, and the rows tied to it follow.
void ReserveCourseViewController::withdrawBanners() {
    bannerView()->dismissAdBannerView();
    if (nameTopConstraint_) {
        // The old constraint is switched off before the new one is switched on, since the two
        // would give the name field two different tops. The new one replaces it in the member, so
        // a repeated call works on the constraint in force.
        nameTopConstraint_->setActive(false);
        nameTopConstraint_ = studentNameTF_->topAnchor().constraintEqualToAnchorConstant(mainScrollView_->topAnchor(),
                                                                                         isPadDevice() ? 40 : 20);
        nameTopConstraint_->setActive(true);
    }
    // The block takes the container rather than the controller. Running the layout inside the
    // animation is what makes the fields slide instead of jump.
    auto box = mainScrollView_;
    ui::View::animateWithDurationAnimations(0.5, [box] { box->layoutIfNeeded(); });
}

void ReserveCourseViewController::navigationToADWebView(const std::shared_ptr<AdBannersDataModel>& model) {
    if (!model || NSStringCategory::isNullOrEmpty(model->routeURL())) return;
    // Only web pages open; the web screen itself keeps its bridge to the service's hosts.
    auto address = UserInfoHelper::openableLink(model->routeURL(), false);
    // No usable address means that the tap has no effect and no empty web screen is pushed.
    if (!address) return;
    auto web = BaseWebViewController::create();
    web->setUrlString(*address);
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(web, true);
}

// ---- Grades and subjects ----

void ReserveCourseViewController::requestAllGradeNSubject() {
    std::weak_ptr<ReserveCourseViewController> weak = sharedAs<ReserveCourseViewController>();
    TAVCommonModuleData::sharedTAVCommonModuleData()->requestCommonGradeAndSubjectStartSuccessFailure(
        [weak] {
            if (auto self = weak.lock()) BaseHelper::showProgressLoadingInView(self->view());
        },
        [weak](const std::shared_ptr<CommonGradeAndSubject>& lists) {
            // On success the lists are only stored; the picker reads them the next time it opens.
            // On failure the member is not touched, so on a first load it stays null and the
            // picker has no rows.
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            self->gradeAndSubjectModel_ = lists;
        },
        [weak](const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudInViewFailTextResponseType(self->view(), message, 0);
        });
}

// Built on first use and then kept for both grades and subjects. The controller supplies the rows
// and receives the toolbar's answer, so the picker holds no list of its own from here.
const std::shared_ptr<RVToolbarPickerView>& ReserveCourseViewController::toolbarPickerView() {
    if (toolbarPickerView_) return toolbarPickerView_;
    toolbarPickerView_ = RVToolbarPickerView::initWithShowToolbar(true);
    toolbarPickerView_->setLeftItemText("取消");
    toolbarPickerView_->setRightItemText("确定");
    auto self = sharedAs<ReserveCourseViewController>();
    toolbarPickerView_->setDelegate(std::weak_ptr<RVToolbarPickerViewDelegate>(
        std::static_pointer_cast<RVToolbarPickerViewDelegate>(self)));
    toolbarPickerView_->pickerView()->setDataSource(std::static_pointer_cast<ui::PickerViewDataSource>(self));
    toolbarPickerView_->pickerView()->setDelegate(std::static_pointer_cast<ui::PickerViewDelegate>(self));
    return toolbarPickerView_;
}

// The one place that decides which list the picker works on; row count, titles and the final
// choice all go through it and so agree. The reference belongs to the model and must not be kept
// after a new model is stored.
const std::vector<std::shared_ptr<NameValueModel>>& ReserveCourseViewController::currentPickerList() const {
    if (!gradeAndSubjectModel_) return reserveFormNoChoices();
    return isGradePickerView_ ? gradeAndSubjectModel_->grades() : gradeAndSubjectModel_->subjects();
}

// The keyboard goes first so that it does not cover the panel. The flag must be set before the
// reload, because the row methods choose their list by it; otherwise the subject button could show
// grades.
void ReserveCourseViewController::openPicker(bool grades) {
    view()->endEditing(true);
    isGradePickerView_ = grades;
    (grades ? gradeBtn_ : subjectBtn_)->setSelected(true);
    toolbarPickerView()->reload();
    toolbarPickerView_->showInView(view());
}

void ReserveCourseViewController::gradeBtnClicked() { openPicker(true); }

void ReserveCourseViewController::subjectBtnClicked() { openPicker(false); }

long ReserveCourseViewController::numberOfComponentsInPickerView(ui::PickerView&) { return 1; }

long ReserveCourseViewController::pickerViewNumberOfRowsInComponent(ui::PickerView&, long) {
    // Gives 0 until the lists have arrived, so the picker opens empty rather than failing.
    return static_cast<long>(currentPickerList().size());
}

std::optional<std::string> ReserveCourseViewController::pickerViewTitleForRowForComponent(ui::PickerView&, long row,
                                                                                        long) {
    const auto& list = currentPickerList();
    // A row outside the list or an empty entry gives a blank title.
    // toolbarItemClickedToolbarPickerViewPickerView makes the same checks, so such a row cannot be
    // chosen either.
    if (row < 0 || row >= static_cast<long>(list.size()) || !list[static_cast<std::size_t>(row)]) return "";
    return list[static_cast<std::size_t>(row)]->name();
}

ui::Float ReserveCourseViewController::pickerViewWidthForComponent(ui::PickerView&, long) {
    return view()->frame().size.width;
}

// Receives both toolbar buttons. Index 1 takes the selected row; any other index leaves the
// earlier choice as it was. Either way the arrow turns down again and the panel closes.
void ReserveCourseViewController::toolbarItemClickedToolbarPickerViewPickerView(long index, RVToolbarPickerView& panel,
                                                                               ui::PickerView& picker) {
    auto& button = isGradePickerView_ ? gradeBtn_ : subjectBtn_;
    button->setSelected(false);
    if (index == 1) {
        // With no list (no reply yet, or it failed) there is no row to take.
        const auto& list = currentPickerList();
        const long row = picker.selectedRowInComponent(0);
        if (row >= 0 && row < static_cast<long>(list.size()) && list[static_cast<std::size_t>(row)]) {
            // The chosen entry is stored along with its title, since its id is what the booking
            // sends. Setting only the title would leave submitBtnClicked reporting a missing
            // choice.
            const auto& choice = list[static_cast<std::size_t>(row)];
            (isGradePickerView_ ? currentGradeModel_ : currentSubjectModel_) = choice;
            button->setTitleForState(choice->name(), ui::ControlStateNormal);
            button->setTitleColorForState(reserveFormHex("333333"), ui::ControlStateNormal);
        }
    }
    panel.disMiss();
}

// ---- Booking ----

void ReserveCourseViewController::submitBtnClicked() {
    // The checks run in the order of the form and stop at the first problem, so one message is
    // shown at a time. Spaces around the name do not count: a name of blanks is missing, and a
    // name of exactly kNameMaxLength still passes.
    const std::string name = NSStringCategory::trimWithSpace(studentNameTF_->text());
    const char* problem = nullptr;
    if (name.empty())
        problem = "请填写姓名";
    else if (pf::Text::length(name) > static_cast<std::size_t>(kNameMaxLength))
        problem = "填写姓名不能超过10个字符";
    else if (NSStringCategory::trimWithSpace(phoneTF_->text()).empty())
        problem = "请填写手机号码";
    else if (!currentGradeModel_)
        problem = "请选择年级";
    else if (!currentSubjectModel_)
        problem = "请选择科目";
    if (problem) {
        BaseHelper::showProgressHudInViewText(view(), problem);
        return;
    }
    appointmentCourse();
}

// Needs both chosen models, as it reads their ids without a check; submitBtnClicked has made sure
// of them before it calls. The ids travel as decimal text, so 3 is sent as "3".
void ReserveCourseViewController::appointmentCourse() {
    auto param = AppointmentParam::create();
    param->setStudentName(studentNameTF_->text());
    param->setPhone(phoneTF_->text());
    param->setGradeId(std::to_string(currentGradeModel_->modelId()));
    param->setSubjectId(std::to_string(currentSubjectModel_->modelId()));
    std::weak_ptr<ReserveCourseViewController> weak = sharedAs<ReserveCourseViewController>();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestAppointmentCourseWithParamStartSuccessFailure(
        param,
        [weak] {
            if (auto self = weak.lock()) BaseHelper::showProgressLoadingInView(self->view());
        },
        [weak](const std::shared_ptr<AppointmentSucModel>& reply) {
            // Posted before the check on the controller, because the booking has been made even if
            // the form was closed meanwhile, and listeners elsewhere still need to hear of it.
            pf::NotificationCenter::defaultCenter().postNotificationName(kReserveCourseSuccessNotification);
            auto self = weak.lock();
            if (!self) return;
            // The loading sign is taken off the form before the next screen is pushed, as the form
            // stays in the stack beneath it.
            BaseHelper::hideProgressHudInView(self->view());
            self->navigationToSuccessViewController(reply);
        },
        [weak](const std::string& message) {
            // After a failure the form stays open with its entries and choices, so the user can
            // press the button again.
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudWithText(message);
        });
}

// The model is set before the push, because the result screen reads it while its view loads. A
// null model is accepted: that screen then shows empty texts and the placeholder picture.
void ReserveCourseViewController::navigationToSuccessViewController(const std::shared_ptr<AppointmentSucModel>& model) {
    auto success = ReserveCourseSuccessViewController::create();
    success->setSucModel(model);
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(success, true);
}

}  // namespace kvr
