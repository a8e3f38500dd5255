#include "TAVUCenter/Pad/UCenterMainViewControllerForPad.h"

#include <utility>
#include <vector>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Shapes/RealLineView.h"
#include "TAVUCenter/Settings/ClearCacheViewController.h"

namespace kvr {

namespace {

using PadStackKeys = std::vector<std::pair<const char*, const char*>>;

bool padIsStaff() {
    auto global = VNTGlobal::sharedVNTGlobal();
    return global->getIsTeacher() || global->getIsAssiant();
}

// Creation order, with the screen class of each key.
const PadStackKeys& padStackKeys(bool staff) {
    static const PadStackKeys staffKeys = {{"MyDetailedInformation", "MyDetailedInformationViewController_iPad"},
                                           {"UploadsVideoManager", "UploadVideoManagerViewController"},
                                           {"HomeWork", "BaseHomeWorkViewController"},
                                           {"FeedBack", "FeedBackViewController"},
                                           {"DeviceTest", "DeviceTestViewController"},
                                           {"StutentSetting", "StudentSettingViewController"}};
    static const PadStackKeys learnerKeys = {{"MyDetailedInformation", "MyDetailedInformationViewController_iPad"},
                                             {"CourseStudentMessage", "StudentMessageViewControllerFor_iPad"},
                                             {"AllCoursePlayBack", "AllCoursePlayBackViewControllerPad"},
                                             {"FeedBack", "FeedBackViewController"},
                                             {"DeviceTest", "DeviceTestViewController"},
                                             {"StutentSetting", "StudentSettingViewController"},
                                             {"MyCourseDownloadList", "MyCourseDownloadListContainerViewController"},
                                             {"HomeWork", "BaseHomeWorkViewController"}};
    return staff ? staffKeys : learnerKeys;
}

}  // namespace

std::string UCenterMainViewControllerForPad::screenKeyForTitle(const std::string& title) {
    const bool staff = padIsStaff();
    static const std::map<std::string, std::pair<const char*, const char*>> table = {
        {"上传管理", {"UploadsVideoManager", ""}},
        {"我的作业", {"HomeWork", "HomeWork"}},
        {"作业检查", {"HomeWork", "HomeWork"}},
        {"客服与反馈", {"FeedBack", "FeedBack"}},
        {"设备检测", {"DeviceTest", "DeviceTest"}},
        {"设置", {"StutentSetting", "StutentSetting"}},
        {"我的离线课程", {"", "MyCourseDownloadList"}},
        {"全部课程回放", {"", "AllCoursePlayBack"}},
        {"消息", {"", "CourseStudentMessage"}},
        {"课程管理", {"CourseManager", ""}},
        {"我的账户", {"", "StudentRecharge"}},
        {"我的订单", {"", "StudentOrderHistory"}},
        {"我关注的老师", {"", "MyAttentionTeacherList"}},
    };
    auto it = table.find(title);
    if (it == table.end()) return "";
    return staff ? it->second.first : it->second.second;
}

void UCenterMainViewControllerForPad::viewDidLoad() {
    BaseSplitViewController::viewDidLoad();
    myInformationMainVC_ = MyInformationMainViewController::create();
    myInformationMainVC_->setDelegate(sharedAs<UCenterMainViewControllerForPad>());
    myInformationMainVC_->view()->addSubview(RealLineView::initWithFrameLineColor(
        {359.5, -20, 0.5, ui::Screen::mainScreen().bounds().size.height + 20}, ui::Color::fromHex("dddddd")));
    auto& center = pf::NotificationCenter::defaultCenter();
    center.removeObserver(this, UCenterMainViewControllerForPhone::kChangeRoleSuccessNotification);
    std::weak_ptr<UCenterMainViewControllerForPad> weak = sharedAs<UCenterMainViewControllerForPad>();
    center.addObserver(this, UCenterMainViewControllerForPhone::kChangeRoleSuccessNotification,
                       [weak](const pf::Notification&) {
                           if (auto self = weak.lock()) self->refreshPersonInfo();
                       });
    // The side menu shows the upload manager on this notice; what the teacher asked for is
    // its list, not a page left pushed on its stack earlier.
    center.addObserver(this, ClearCacheViewController::kManagerCacheNotification, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->showStackRoot(screenKeyForTitle("上传管理"));
    });
    requestUserDetailInfo();
}

void UCenterMainViewControllerForPad::dealloc() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    BaseSplitViewController::dealloc();
}

void UCenterMainViewControllerForPad::requestUserDetailInfo() {
    std::weak_ptr<UCenterMainViewControllerForPad> weak = sharedAs<UCenterMainViewControllerForPad>();
    UserModuleData::sharedUserModuleData()->requestUserDetailInfoStartSuccessFailure(
        [] {},
        [weak](const std::shared_ptr<UserDetailInfoModel>& detail) {
            auto self = weak.lock();
            if (!self) return;
            self->userDetailInfoModel_ = detail;
            self->refreshPersonInfo();
        },
        [weak](const std::string&) {
            if (auto self = weak.lock()) self->refreshPersonInfo();
        });
}

void UCenterMainViewControllerForPad::refreshPersonInfo() {
    for (const auto& [key, screenClass] : padStackKeys(padIsStaff())) {
        std::shared_ptr<ui::ViewController> screen = ScreenClassRegistry::makeInstance(screenClass);
        if (!screen) screen = BaseViewController::create();
        dictionary_[key] = BaseNavigationController::initWithRootViewController(screen);
    }
    showStack("MyDetailedInformation");
}

void UCenterMainViewControllerForPad::showStack(const std::string& key) {
    auto it = dictionary_.find(key);
    if (key.empty() || it == dictionary_.end()) return;
    setViewControllers({myInformationMainVC_, it->second});
}

void UCenterMainViewControllerForPad::showStackRoot(const std::string& key) {
    auto it = dictionary_.find(key);
    if (key.empty() || it == dictionary_.end() || !it->second) return;
    if (it->second->viewControllers().size() > 1) it->second->popToRootViewControllerAnimated(false);
}

void UCenterMainViewControllerForPad::tableViewDidSelectRowAtIndexPathData(ui::TableView&, const ui::IndexPath&,
                                                                         const std::string& title) {
    const std::string key = screenKeyForTitle(title);
    auto it = dictionary_.find(key);
    // The entry already shown, chosen again: back to its first screen.
    if (it != dictionary_.end() && viewControllers().size() == 2 && viewControllers()[1] == it->second)
        showStackRoot(key);
    showStack(key);
}

void UCenterMainViewControllerForPad::tableViewDidSelectHeaderViewData(ui::TableView&, PersonalHeaderView&) {
    showStack("MyDetailedInformation");
}

}  // namespace kvr
