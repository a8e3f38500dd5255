/*
 * Runs a page whose switch starts and stops a web server over one folder and whose labels follow
 * that server's state. The switch enters startServer(), which checks the network, creates a
 * missing folder, starts the server and writes its address into the label that copyURL() reads.
 * Switching off, closing, disappearing and going to the background end in stopServer(), which also
 * drops the server object, so the next start gets a fresh one. updateUI() sets the switch and the
 * visibility of address, copy button and tips from isRunning(); an error text must therefore be
 * shown after it has run.
 */
#include "CoupleBase/FileTransfer/FileTransferViewController.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "CoupleBase/FileTransfer/FileTransferWebServer.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Switch.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "RVUtils/RVDeviceHelper.h"

namespace kvr {

namespace {
constexpr const char* kTransferEnterBackground = "UIApplicationDidEnterBackgroundNotification";
constexpr const char* kTransferBecomeActive = "UIApplicationDidBecomeActiveNotification";
// What the address lookup answers when the device has no Wi-Fi address.
constexpr const char* kNoDeviceIP = "Error";
const ui::Color kTransferGrey136 = ui::Color::rgb255(136, 136, 136);
const ui::Color kTransferGrey51 = ui::Color::rgb255(51, 51, 51);

// The service on this machine's loopback (the sandbox): the browser that can reach the
// page is one on this machine, and the Wi-Fi interface's address may lead nowhere.
bool serviceOnLoopback() {
    auto url = pf::Url::parse(DataConfig::GET_BASE_URL());
    if (!url) return false;
    const std::string host = pf::Text::lowercase(url->host);
    return host == "localhost" || host.rfind("127.", 0) == 0 || host == "::1" || host == "[::1]";
}
}  // namespace

// The path has to be in place before the first webServer() call, because the server takes its own
// copy when it is created.
std::shared_ptr<FileTransferViewController> FileTransferViewController::initWithFolderPath(const std::string& folderPath) {
    auto page = ui::make<FileTransferViewController>();
    page->folderPath_ = folderPath;
    return page;
}

FileTransferViewController::~FileTransferViewController() {
    // The server is stopped directly and not through stopServer(), whose updateUI() could build a
    // new server and would touch the views during destruction. The idle timer is app-wide, so it
    // must not stay disabled once the page is gone.
    if (webServer_) webServer_->stop();
    ui::Application::shared().setIdleTimerDisabled(false);
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

void FileTransferViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("文件传输");
    initUI();
    std::weak_ptr<FileTransferViewController> weak = std::static_pointer_cast<FileTransferViewController>(shared_from_this());
    navItemTypeAndIsLeftAndViewBlockAndAction(1, true, nullptr, [weak] {
        if (auto self = weak.lock()) self->backItemTapped();
    });
    registrationNotice();
}

void FileTransferViewController::initUI() {
    labelTitle_ = ui::Label::create();
    labelTitle_->setText(
        "如在上传过程中遇到问题，请老师确保设备在wifi网络环境下，开启下面开关，获取链接，并在电脑端打开该链接，提取相关文件，发送给客服。");
    labelTitle_->setFont(ui::Font::systemFontOfSize(15));
    labelTitle_->setTextColor(kTransferGrey136);
    labelTitle_->setNumberOfLines(0);
    view()->addSubview(labelTitle_);

    viewContainer_ = ui::View::create();
    viewContainer_->setBackgroundColor(ui::Color::whiteColor());
    viewContainer_->layer()->setCornerRadius(8);
    viewContainer_->setClipsToBounds(true);
    view()->addSubview(viewContainer_);

    labelName_ = ui::Label::create();
    labelName_->setText("开启文件传输");
    labelName_->setFont(ui::Font::systemFontOfSize(16));
    labelName_->setTextColor(kTransferGrey51);
    viewContainer_->addSubview(labelName_);

    switchWebServer_ = ui::Switch::create();
    std::weak_ptr<FileTransferViewController> weak = std::static_pointer_cast<FileTransferViewController>(shared_from_this());
    switchWebServer_->addTargetActionForControlEvents(this, [weak](ui::Control& control) {
        if (auto self = weak.lock()) self->startServer(static_cast<ui::Switch&>(control));
    }, ui::ControlEventValueChanged);
    viewContainer_->addSubview(switchWebServer_);

    labelUrl_ = ui::Label::create();
    labelUrl_->setTextAlignment(ui::TextAlignment::Center);
    labelUrl_->setFont(ui::Font::systemFontOfSize(16));
    labelUrl_->setTextColor(ThemeColorHelper::currentThemeColor());
    labelUrl_->setNumberOfLines(0);
    view()->addSubview(labelUrl_);

    buttonCopy_ = ui::Button::create();
    buttonCopy_->setTitleForState("一键复制", ui::ControlStateNormal);
    buttonCopy_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    buttonCopy_->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    buttonCopy_->setBackgroundColor(ThemeColorHelper::currentThemeColor());
    buttonCopy_->layer()->setCornerRadius(5);
    buttonCopy_->addTargetActionForControlEvents(this, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->copyURL();
    }, ui::ControlEventTouchUpInside);
    view()->addSubview(buttonCopy_);

    labelTips_ = ui::Label::create();
    labelTips_->setText("文件传输过程中请勿关闭开关。");
    labelTips_->setFont(ui::Font::systemFontOfSize(15));
    labelTips_->setTextColor(kTransferGrey136);
    labelTips_->setTextAlignment(ui::TextAlignment::Center);
    labelTips_->setNumberOfLines(0);
    view()->addSubview(labelTips_);
    // Has to come last: updateUI() checks only the switch for null, yet also uses the address
    // label, the copy button and the tips, which are created after it.
    updateUI();
}

// Stacks the views from the top, with y carrying the next free position. With a width of 400 and a
// title 54 high, texts are 360 wide at x 20, the box is 372 wide at x 14 and y 74, and the address
// starts at 152; if that is one line of 20, the button follows at 192 and the tips at 252.
void FileTransferViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    if (!labelTitle_) return;
    const ui::Float width = view()->bounds().size.width;
    const ui::Float textWidth = width * 0.9, textX = (width - textWidth) / 2;
    ui::Float y = 10;
    const ui::Float titleHeight = labelTitle_->sizeThatFits({textWidth, 10000}).height;
    labelTitle_->setFrame({textX, y, textWidth, titleHeight});
    y += titleHeight + 10;
    const ui::Float boxWidth = width * 0.93;
    viewContainer_->setFrame({(width - boxWidth) / 2, y, boxWidth, 48});
    const ui::Size nameSize = labelName_->sizeThatFits({boxWidth, 48});
    labelName_->setFrame({10, (48 - nameSize.height) / 2, nameSize.width, nameSize.height});
    const ui::Size knob = ui::Switch::kSize;
    switchWebServer_->setFrame({boxWidth - 10 - knob.width, (48 - knob.height) / 2, knob.width, knob.height});
    y += 48 + 30;
    // Keeps at least 20 for a label still without text; a long address that wraps pushes the
    // button and the tips down.
    const ui::Float urlHeight = std::max<ui::Float>(20, labelUrl_->sizeThatFits({textWidth, 10000}).height);
    labelUrl_->setFrame({textX, y, textWidth, urlHeight});
    y += urlHeight + 20;
    buttonCopy_->setFrame({(width - 120) / 2, y, 120, 40});
    y += 40 + 20;
    labelTips_->setFrame({textX, y, textWidth, labelTips_->sizeThatFits({textWidth, 10000}).height});
}

void FileTransferViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    updateUI();
}

void FileTransferViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // Served only while the page is shown.
    stopServer();
}

// Calling this creates the server when there is none; isServing() asks without that side effect.
// Header text and observer are set here, before a start, because startWithPort() copies them for
// the server threads.
const std::shared_ptr<FileTransferWebServer>& FileTransferViewController::webServer() {
    if (!webServer_) {
        webServer_ = FileTransferWebServer::create(folderPath_);
        webServer_->setHeaderText(kHeaderText);
        webServer_->setDownloadObserver(
            [](const std::string& path) { std::fprintf(stderr, "[DOWNLOAD] %s\n", path.c_str()); });
    }
    return webServer_;
}

bool FileTransferViewController::isServing() const { return webServer_ && webServer_->isRunning(); }

void FileTransferViewController::updateUI() {
    // Makes a server if none exists, so stopServer() must reset the pointer after updateUI() and
    // not before it.
    const bool on = webServer()->isRunning();
    if (!switchWebServer_) return;
    switchWebServer_->setOn(on);
    labelUrl_->setHidden(!on);
    buttonCopy_->setHidden(!on);
    labelTips_->setHidden(!on);
    view()->setNeedsLayout();
}

// Handles both directions of the switch. Each failure below runs updateUI() first, which sets the
// switch back to off and hides the label, and only then writes and reveals the reason; the other
// order would hide the message.
void FileTransferViewController::startServer(ui::Switch& sender) {
    if (!sender.isOn()) {
        stopServer();
        return;
    }
    // A repeated event while serving must not start again: the key, and with it the address
    // already handed out, stays as it is.
    if (webServer_ && webServer_->isRunning()) return;
    // The address a browser is sent to is the Wi-Fi interface's; without one there is no
    // network to serve on, whatever the watcher last said.
    const std::string ip = serviceOnLoopback() ? std::string("127.0.0.1") : RVDeviceHelper::getDeviceIP();
    // On loopback only the address is replaced; the Wi-Fi check still applies.
    if (!NetworkHelper::sharedNetworkHelper()->isNetworkWifi() || ip.empty() || ip == kNoDeviceIP) {
        updateUI();
        labelUrl_->setText("开启失败，未连接wifi");
        labelUrl_->setHidden(false);
        return;
    }
    // A teacher who has recorded nothing yet has no replay folder: an empty one is still
    // what the page offers, not a reason to fail.
    if (!folderPath_.empty() && !pf::FileManager::isDirectoryAtPath(folderPath_))
        pf::FileManager::createDirectoryAtPath(folderPath_, true);
    const int port = static_cast<int>(pf::Config::shared().integer("fileTransfer.port", 80));
    std::string error;
    // Relies on the folder made above, as startWithPort() refuses a path that does not exist.
    if (!webServer()->startWithPort(port, &error)) {
        std::fprintf(stderr, "%s[行号:%d] 文件传输服务开启失败: %s\n", __func__, __LINE__, error.c_str());
        updateUI();
        labelUrl_->setText("开启失败");
        labelUrl_->setHidden(false);
        return;
    }
    // The port is read back from the running server, because a configured 0 asks for a free one.
    // Port 80 is HTTP's default and is left out; 8080 would add ":8080" before the slash.
    const int served = webServer_->port();
    const std::string host = served == 80 ? "http://" + ip : "http://" + ip + ":" + std::to_string(served);
    labelUrl_->setText(host + "/" + webServer_->pathPrefix());
    ui::Application::shared().setIdleTimerDisabled(true);
    updateUI();
}

// Can be called when nothing runs, as when the page disappears after close(): updateUI() then
// makes a stopped server and the reset drops it again.
void FileTransferViewController::stopServer() {
    ui::Application::shared().setIdleTimerDisabled(false);
    if (webServer_ && webServer_->isRunning()) webServer_->stop();
    updateUI();
    webServer_.reset();
}

void FileTransferViewController::copyURL() {
    // The label holds an address whenever the button shows, since error texts are written after
    // updateUI() has hidden the button.
    ui::Pasteboard::generalPasteboard().setString(labelUrl_->text());
    BaseHelper::showProgressHudWithText("复制成功");
}

void FileTransferViewController::close() {
    stopServer();
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void FileTransferViewController::backItemTapped() {
    if (!isServing()) {
        close();
        return;
    }
    auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems("文件传输开关已开启，请关闭后再返回",
                                                                             KVRAlertButtonItem::itemWithLabel("好的"));
    alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
    alert->show();
}

void FileTransferViewController::registrationNotice() {
    // Keeps a second call from registering each handler twice; the destructor removes both through
    // the same `this`.
    if (observing_) return;
    observing_ = true;
    std::weak_ptr<FileTransferViewController> weak = std::static_pointer_cast<FileTransferViewController>(shared_from_this());
    auto& center = pf::NotificationCenter::defaultCenter();
    center.addObserver(this, kTransferEnterBackground, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->applicationDidEnterBackground();
    });
    center.addObserver(this, kTransferBecomeActive, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->applicationDidBecomeActive();
    });
}

// The server does not come back by itself: on return the switch shows off, and switching it on
// again makes a new key and so a new address.
void FileTransferViewController::applicationDidEnterBackground() { stopServer(); }

void FileTransferViewController::applicationDidBecomeActive() { updateUI(); }

// emplace() keeps an existing key, so rows 7/A and 7/B leave 7 with title A. Null rows are
// skipped.
std::map<std::string, std::string> FileTransferViewController::getCourseVideoFileDictionary() {
    std::map<std::string, std::string> titles;
    for (const auto& list : CommonalityModuleData::sharedCommonalityModuleData()->loadVideoUploadList())
        for (const auto& row : list)
            if (row) titles.emplace(row->courseId(), row->fileTitle());
    return titles;
}

}  // namespace kvr
