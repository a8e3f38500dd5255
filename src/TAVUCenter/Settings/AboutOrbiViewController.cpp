/*
 * Lays out the about screen as a table with a logo header, one row and a © line below it, and
 * fills it from a service request. viewDidLoad sets the product name, lets the base class run,
 * builds the row from the current service model and then sends the request. The table starts
 * hidden and appears when either reply arrives. DataConfig::isTAVProject() picks the edition: in
 * one the row calls the hotline, in the other it opens the introduction page and a footer carries
 * the phone button. Both the row and the footer button end in callPhone, which treats tablets and
 * phones differently.
 */
#include "TAVUCenter/Settings/AboutOrbiViewController.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/UserInfoHelper.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Model/SysServiceModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/Config.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "RVUtils/RVDeviceHelper.h"
#include "RVUtils/RVStaticHelper.h"
#include "TAVUCenter/Settings/SettingsCardBackground.h"
#include "TAVUCenter/Settings/StudentSettingViewController.h"
#include "UserInformation/Cells/DetailedInformationCell.h"

namespace kvr {

namespace {
constexpr const char* kAboutCellId = "settingcell";

// The height of the whole © line: the product name's glyphs stand taller than "©" alone.
ui::Float copyrightHeight(const std::string& line) {
    // The sizes 15 and 13 match the font createViews gives the © label. Change them together, or
    // the label gets a height measured for another font.
    return BaseHelper::sizeOfStringWithFont(line, ui::Font::systemFontOfSize(isPadDevice() ? 15 : 13)).height;
}
}  // namespace

std::string AboutOrbiViewController::getCurrentVersion() { return "v " + RVDeviceHelper::appVersion(); }

// Creates the model on first use, so callers need no null test. Outside the TAV edition it starts
// with the configured hotline and fixed hours, which gives the footer its text before any reply;
// in the TAV edition it starts without them and the row's detail is empty until the service
// answers.
const std::shared_ptr<SysServiceModel>& AboutOrbiViewController::sysServiceModel() {
    if (!sysServiceModel_) {
        sysServiceModel_ = SysServiceModel::create();
        if (!DataConfig::isTAVProject()) {
            sysServiceModel_->setTel(pf::Config::shared().string("service.hotline"));
            sysServiceModel_->setTelServiceTime(std::string("客服时间 周一至周日 8:00-22:00"));
        }
    }
    return sysServiceModel_;
}

void AboutOrbiViewController::viewDidLoad() {
    // Set before the base class runs, because the createViews hook builds the © line from this
    // name.
    aboutTitle_ = aboutProductName();
    BaseViewController::viewDidLoad();
    setTitle("关于" + aboutTitle_);
    // The row must exist before the request goes out: the failure reply only unhides the table and
    // adds no row of its own.
    initDataSource();
    requestSysServices();
}

void AboutOrbiViewController::createViews() {
    const bool pad = isPadDevice();
    const ui::Float bottom = pad ? 40 : 15;
    const std::string copyright = "© " + aboutTitle_;
    const ui::Float lineHeight = copyrightHeight(copyright);
    // The line sits its margin above the bottom of the screen's own view (the area under
    // the bar, and beside the menu on a tablet), so that it is never cut.
    const ui::Float usable = view()->bounds().size.height - bottom - lineHeight;
    // The table gets the height above the © line, so its rows and footer do not run under that
    // text.
    tableView_ = SettingsCardBackground::makeTable(usable);
    tableView_->setDelegate(sharedAs<AboutOrbiViewController>());
    tableView_->setDataSource(sharedAs<AboutOrbiViewController>());
    // Built after tableView_ is assigned, since headerView takes its width from the table and
    // keeps the view it made. Called earlier, it would fix the screen's width, which is too wide
    // beside a tablet's menu.
    tableView_->setTableHeaderView(headerView());
    if (!DataConfig::isTAVProject()) tableView_->setTableFooterView(footerView());
    // Stays hidden until the service request succeeds or fails, so the row is not seen with a
    // detail that is about to change.
    tableView_->setHidden(true);
    view()->addSubview(tableView_);
    // In a view 600 high on a phone with a 16-point line, usable is 600 - 15 - 16 = 569; the label
    // covers 569 to 585 and 15 points stay free beneath it.
    copyrightLabel_ = ui::Label::create({0, usable, view()->bounds().size.width, lineHeight});
    // The flexible top margin keeps the distance to the bottom edge when the view changes height,
    // and the flexible width keeps the text centred.
    copyrightLabel_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleTopMargin);
    copyrightLabel_->setFont(ui::Font::systemFontOfSize(pad ? 15 : 13));
    copyrightLabel_->setTextColor(ui::Color::rgb255(136, 136, 136));
    copyrightLabel_->setTextAlignment(ui::TextAlignment::Center);
    copyrightLabel_->setText(copyright);
    view()->addSubview(copyrightLabel_);
}

const std::shared_ptr<ui::View>& AboutOrbiViewController::headerView() {
    if (headerView_) return headerView_;
    const bool pad = isPadDevice();
    // Before the table exists the screen's width is used instead. The result is cached, so the
    // width of the first call is the one that lasts.
    const ui::Float W = tableView_ ? tableView_->frame().size.width : ui::Screen::mainScreen().bounds().size.width;
    const ui::Float top = pad ? 30 : 20, under = pad ? 5 : 2;
    auto logo = ui::ImageView::create();
    auto image = BaseHelper::themeImageWithImageName("Orbi_logo");
    logo->setImage(image);
    // A theme without the logo image gives a size of zero; the version label then moves up to just
    // under the top margin and nothing else fails.
    const ui::Size s = image ? image->size() : ui::Size{0, 0};
    logo->setFrame({(W - s.width) / 2, top, s.width, s.height});
    auto version = ui::Label::create({0, logo->frame().maxY() + under, W, 20});
    version->setText(getCurrentVersion());
    version->setTextAlignment(ui::TextAlignment::Center);
    version->setFont(ui::Font::systemFontOfSize(pad ? 16 : 14));
    version->setTextColor(ui::Color::rgb255(136, 136, 136));
    // On a phone with a logo 80 high, the logo covers 20 to 100, the version label 102 to 122, and
    // the header is 20 + 80 + 2 + 30 + 18 = 150 high, which leaves 28 points below the label.
    headerView_ = ui::View::create({0, 0, W, top + s.height + under + 30 + (pad ? 38 : 18)});
    headerView_->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    headerView_->addSubview(logo);
    headerView_->addSubview(version);
    return headerView_;
}

// Built once, with the gap above the white box as part of the footer's own height, so the box
// stands apart from the row.
const std::shared_ptr<ui::View>& AboutOrbiViewController::footerView() {
    if (footerView_) return footerView_;
    const bool pad = isPadDevice();
    const ui::Float W = tableView_ ? tableView_->frame().size.width : ui::Screen::mainScreen().bounds().size.width;
    const ui::Float gap = pad ? 30 : 20, height = pad ? 70 : 63;
    footerView_ = ui::View::create({0, 0, W, gap + height});
    auto box = ui::View::create({0, gap, W, height});
    box->setBackgroundColor(ui::Color::whiteColor());
    if (pad) box->layer()->setCornerRadius(4);
    const std::string tel = sysServiceModel()->tel().value_or("");
    auto buttonFont = ui::Font::systemFontOfSize(16);
    auto hoursFont = ui::Font::systemFontOfSize(pad ? 16 : 14);
    // An empty number is measured as a space, so the button keeps the height of a text line and
    // the hours below do not shift.
    const ui::Float bh = BaseHelper::sizeOfStringWithFont(tel.empty() ? " " : tel, buttonFont).height;
    const ui::Float lh = BaseHelper::sizeOfStringWithFont("客服", hoursFont).height;
    const ui::Float space = pad ? 9 : 6;
    // Centres the two lines and their space as one block. On a phone with lines of 20 and 17
    // points, (63 - 20 - 6 - 17) / 2 = 10: the button covers 10 to 30, the hours 36 to 53, and 10
    // points remain below.
    const ui::Float y0 = (height - bh - space - lh) / 2;
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame({0, y0, W, bh});
    button->setTitleForState(tel, ui::ControlStateNormal);
    button->titleLabel()->setFont(buttonFont);
    button->setTitleColorForState(pad ? ui::Color::rgb255(136, 136, 136) : ThemeColorHelper::barTitleTextColor(),
                                  ui::ControlStateNormal);
    // The screen owns the footer, which owns the button and its action. A strong pointer in that
    // action would close the circle and keep the screen alive for good.
    std::weak_ptr<AboutOrbiViewController> weak = sharedAs<AboutOrbiViewController>();
    // The action keeps its own copy of tel, so a tap calls the number shown on the button.
    button->addTargetActionForControlEvents(
        [weak, tel](ui::Control&) {
            if (auto self = weak.lock()) self->callPhone(tel);
        },
        ui::ControlEventTouchUpInside);
    auto hours = ui::Label::create({0, button->frame().maxY() + space, W, lh});
    hours->setText(sysServiceModel()->telServiceTime().value_or(""));
    hours->setFont(hoursFont);
    hours->setTextAlignment(ui::TextAlignment::Center);
    hours->setTextColor(ui::Color::rgb255(136, 136, 136));
    box->addSubview(button);
    box->addSubview(hours);
    footerView_->addSubview(box);
    return footerView_;
}

// The hotline text is copied into the row here. After the service model is replaced this has to
// run again, or the row keeps the old number.
void AboutOrbiViewController::initDataSource() {
    DetailedInformationCellModelPtr row;
    if (DataConfig::isTAVProject())
        row = DetailedInformationCellModel::settingRow("客服热线", sysServiceModel()->tel().value_or(""));
    else
        row = DetailedInformationCellModel::settingRow("功能介绍");
    sectionArray_ = {{row}};
}

void AboutOrbiViewController::requestSysServices() {
    std::weak_ptr<AboutOrbiViewController> weak = sharedAs<AboutOrbiViewController>();
    // The callbacks hold the screen weakly, so a reply that comes after it is closed is dropped.
    // They use tableView_ without a test and need createViews to have run first.
    UserModuleData::sharedUserModuleData()->requestSysServiceInfoStartSuccessFailure(
        [] {},
        [weak](const std::shared_ptr<SysServiceModel>& service) {
            auto self = weak.lock();
            if (!self) return;
            // A success without a model keeps the one already held, so the row never loses its
            // number to an empty reply.
            if (service) self->sysServiceModel_ = service;
            // The order counts: new model, then the row made from it, then the reload that reads
            // the row, and only then the table is shown.
            self->initDataSource();
            self->tableView_->reloadData();
            self->tableView_->setHidden(false);
        },
        [weak](const std::string&) {
            if (auto self = weak.lock()) self->tableView_->setHidden(false);
        });
}

// Tablets only get a notice that names the number, or a general text if it is empty. Phones ask
// for confirmation first and open the dialler from the alert's call button.
void AboutOrbiViewController::callPhone(const std::string& number) {
    if (isPadDevice()) {
        auto ok = KVRAlertButtonItem::itemWithLabel("确定");
        auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
            "温馨提示",
            number.empty() ? "该设备不支持拨打电话，请使用手机拨打客服热线"
                           : "该设备不支持拨打电话，您可以使用手机拨打 " + number,
            ok);
        alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
        alert->show();
        return;
    }
    const auto url = RVStaticHelper::telURLOfNumber(number);
    // A number that yields no tel address stops here with a message, so the later *url has a value
    // to read.
    if (!url) {
        BaseHelper::showProgressHudWithText("无效的电话号码");
        return;
    }
    // The address is captured by value because the button is tapped after this method has
    // returned.
    auto call = KVRAlertButtonItem::itemWithLabelAction("呼叫", [url] { ui::Application::shared().openURL(*url); });
    KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(number, KVRAlertButtonItem::itemWithLabel("取消"),
                                                                  {call})
        ->show();
}

long AboutOrbiViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(sectionArray_.size());
}

long AboutOrbiViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return SettingsCardBackground::rowsInSection(sectionArray_, section);
}

ui::TableViewCellPtr AboutOrbiViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                            const ui::IndexPath& ip) {
    const bool pad = isPadDevice();
    auto cell = SettingsCardBackground::settingCell(tableView, kAboutCellId);
    if (pad) cell->arrowImgView()->setHidden(false);
    // at() throws for an index out of range. The section and row counts come from the same array,
    // so the array must not change without a reload.
    const auto& model = sectionArray_.at(ip.section).at(ip.row);
    cell->titleLabel()->setText(model->title);
    cell->detailLabel()->setText(model->detailText);
    cell->iconImgView()->setHidden(true);
    SettingsCardBackground::fitDetailLabel(tableView, *cell, pad ? 70 : 35);
    return cell;
}

std::optional<ui::Float> AboutOrbiViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath&) {
    return isPadDevice() ? 48.0 : 44.0;
}

void AboutOrbiViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) {
    // Deselected at once, so that no highlight is left on the row behind the alert or the pushed
    // page.
    tableView.deselectRowAtIndexPathAnimated(ip, false);
    if (DataConfig::isTAVProject()) {
        callPhone(sysServiceModel()->tel().value_or(""));
        return;
    }
    const bool pad = isPadDevice();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    auto web = IntroductionWebViewController::create();
    web->setWebViewType(1);
    web->setIsSaveCookie(true);
    // On a tablet the page is as wide as the detail column, not the screen. A phone screen of 375
    // by 667 gives a page of 375 by 623.
    web->setWebViewSize({pad ? BaseSplitViewController::detailColumnWidth() : screen.width, screen.height - 44});
    web->setLoadType(1);
    // Without a navigation controller the tap has no effect.
    if (navigationController()) navigationController()->pushViewControllerAnimated(web, true);
}

void AboutOrbiViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView,
                                                                       ui::TableViewCell& cell,
                                                                       const ui::IndexPath& indexPath) {
    SettingsCardBackground::applyToCell(tableView, cell, indexPath);
}

// The title is set at once, while the page's address has to be fetched first and is loaded when
// the reply arrives.
void IntroductionWebViewController::viewDidLoad() {
    BaseWebViewController::viewDidLoad();
    setForceTitle(std::string("功能介绍"));
    std::weak_ptr<IntroductionWebViewController> weak = sharedAs<IntroductionWebViewController>();
    UserModuleData::sharedUserModuleData()->requestSysIntroductionUrlStartSuccessFailure(
        [] {},
        [weak](const std::string& url) {
            // The server's address opens as any link it hands out: a web page or nothing.
            auto link = UserInfoHelper::openableLink(url, false);
            // Needs both a page that is still open and an address that openableLink accepted;
            // otherwise no address is set and no message appears.
            if (auto self = weak.lock(); self && link) self->setUrlString(*link);
        },
        [](const std::string& message) { BaseHelper::showProgressHudWithText(message); });
}

}  // namespace kvr
