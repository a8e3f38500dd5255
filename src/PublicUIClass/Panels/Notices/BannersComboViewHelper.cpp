/*
 * Takes a notice from the server request to the screen and turns the taps on it into records,
 * statistics and opened pages. A request remembers the target screen, and its reply goes to
 * showNotice, which may download a picture before showComboView builds the pop-up. The pop-up then
 * reports back through the delegate methods, which use the same stored target to open links.
 * Replies, downloads and the wait for a guide hold the helper weakly, so a late one does nothing
 * if the helper is gone.
 */
#include "PublicUIClass/Panels/Notices/BannersComboViewHelper.h"

#include <cstdio>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Web/BaseWebViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/ApplicationService/UMStatisticsService.h"
#include "BaseDatas/Helper/UserInfoHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/CommonNoticeModel.h"
#include "BaseDatas/Model/HXPCommonNoticeModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ViewController.h"
#include "PublicUIClass/Panels/Guides/LeaderView.h"

namespace kvr {

namespace {

void bannersHelperLog(const char* function, int line, const std::string& text) {
    std::fprintf(stderr, "%s[行号:%d] %s\n", function, line, text.c_str());
}

// Changes only the bytes A to Z, so the result does not depend on the locale and multi-byte UTF-8
// text passes through intact.
std::string bannersLowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

BannersComboViewHelper& BannersComboViewHelper::sharedBannersComboViewHelper() {
    static std::once_flag once;
    static std::shared_ptr<BannersComboViewHelper> helper;
    // The constructor is private, so std::make_shared cannot reach it. The object must still be
    // owned by a shared_ptr, because weak_from_this and shared_from_this are used below.
    std::call_once(once, [] { helper.reset(new BannersComboViewHelper()); });
    return *helper;
}

void BannersComboViewHelper::alertNoticViewWithTargetVC(const std::shared_ptr<ui::ViewController>& target) {
    requestNotice(target, false);
}

void BannersComboViewHelper::alertUpgradeNoticViewWithTargetVC(const std::shared_ptr<ui::ViewController>& target) {
    requestNotice(target, true);
}

void BannersComboViewHelper::requestNotice(const std::shared_ptr<ui::ViewController>& target, bool onlyUpgrade) {
    // Stored before the early return, so even while a pop-up is up, links tapped in it open from
    // the newest target. A null target is stored too: openInAppLink then does nothing and
    // showComboView skips its window check.
    targetVC_ = target;
    if (BannersComboView::isShow()) return;
    std::weak_ptr<BannersComboViewHelper> weak = weak_from_this();
    CommonalityModuleData::sharedCommonalityModuleData()->requestCommonNoticeStartOnlyCheckUpgradeSuccessFailure(
        nullptr, onlyUpgrade,
        [weak](const std::shared_ptr<CommonNoticeModel>& notice) {
            if (auto self = weak.lock()) self->showNotice(notice);
        },
        nullptr);
}

void BannersComboViewHelper::showNotice(const std::shared_ptr<CommonNoticeModel>& notice) {
    if (!notice) return;
    auto payload = HXPCommonNoticeModel::create();
    payload->setNoticeId(notice->noticeId());
    // Type 2 is reported as 2 and every other type as 1.
    payload->setNoticeType(notice->type() == 2 ? 2 : 1);
    // An activity notice (type 2) needs a logged-in user. This check comes before the statistics
    // call, so a notice held back here is not counted as shown.
    if (!VNTGlobal::sharedVNTGlobal()->getIsLogin() && notice->type() == 2) {
        bannersHelperLog(__func__, __LINE__, "是活动广告且未登录状态");
        return;
    }
    UMStatisticsService::statisticsMainPageActivityNotice(*payload);
    const std::string bgUrl = notice->bgUrl().value_or("");
    if (bannersLowerAscii(bgUrl).rfind("http", 0) == 0 && ui::ImageDownloader::isLoadableURL(bgUrl)) {
        std::weak_ptr<BannersComboViewHelper> weak = weak_from_this();
        ui::ImageDownloader::sharedDownloader().downloadImageWithURLOptionsProgressCompleted(
            bgUrl, ui::ImageRetryFailed | ui::ImageProgressiveDownload, nullptr,
            [weak, notice](const std::shared_ptr<ui::Image>& image, const std::string&, ui::ImageCacheType,
                           bool finished, const std::string& url) {
                // The name is spelled out because __func__ inside a lambda names the call
                // operator, not showNotice.
                bannersHelperLog("showNotice", __LINE__, url);
                // A progressive download can report partial images before the last one; showing on
                // each of them would rebuild the pop-up every time.
                if (!finished) return;
                if (auto self = weak.lock()) self->showComboView(notice, image);
            });
        return;
    }
    showComboView(notice, nullptr);
}

void BannersComboViewHelper::showComboView(const std::shared_ptr<CommonNoticeModel>& notice,
                                           const std::shared_ptr<ui::Image>& image) {
    // The notice belongs to the screen that asked for it: one whose reply or picture comes
    // after that screen has left the window goes nowhere.
    if (targetVC_) {
        auto shown = targetVC_->viewIfLoaded();
        if (!shown || !shown->window()) {
            bannersHelperLog(__func__, __LINE__, "notice's screen is gone");
            return;
        }
    }
    // A show-once guide on screen goes first; the notice follows when it closes.
    if (auto guide = LeaderView::leaderViewOnScreen()) {
        std::weak_ptr<BannersComboViewHelper> weak = weak_from_this();
        // Coming back through showComboView repeats the window check above, since the target may
        // have left the screen while the guide was open.
        guide->whenClosed([weak, notice, image] {
            if (auto self = weak.lock()) self->showComboView(notice, image);
        });
        return;
    }
    // Whatever pop-up arrived during the request or download is removed first, so two are not
    // stacked.
    BannersComboView::dismissComboViewInKeyWindow();
    auto view = BannersComboView::initWithFrameBannerImageNoticeModel(ui::Screen::mainScreen().bounds(), image, notice);
    view->setDelegate(shared_from_this());
    view->showComboView();
}

void BannersComboViewHelper::recordHaveClickWithNoticeMode(const std::shared_ptr<CommonNoticeModel>& notice) {
    if (CommonalityModuleData::sharedCommonalityModuleData()->saveNoticeIdToDb(notice))
        bannersHelperLog(__func__, __LINE__, "写入数据库成功");
    else
        bannersHelperLog(__func__, __LINE__, "写入数据库失败");
}

// On a tablet with alwaysPush false, the page is presented in a new navigation stack and needs no
// navigation controller on the target. In the other cases the target must sit in one, or nothing
// opens.
void BannersComboViewHelper::openInAppLink(const std::string& address, bool alwaysPush) {
    if (!targetVC_) return;
    auto web = BaseWebViewController::create();
    web->setUrlString(address);
    if (!alwaysPush) web->setWebViewType(1);
    if (!alwaysPush && ui::Screen::mainScreen().isPad()) {
        auto nav = BaseNavigationController::initWithRootViewController(web);
        targetVC_->presentViewControllerAnimatedCompletion(nav, true, nullptr);
        return;
    }
    if (auto nav = targetVC_->navigationController()) nav->pushViewControllerAnimated(web, true);
}

void BannersComboViewHelper::didSelectButtonWithIndexNoticeMode(long index,
                                                               const std::shared_ptr<CommonNoticeModel>& notice) {
    // The sign is tested before the cast to std::size_t, where a negative index would turn into a
    // huge one. With two buttons, only 0 and 1 pass.
    if (!notice || index < 0 || index >= static_cast<long>(notice->buttons().size())) return;
    auto button = notice->buttons()[static_cast<std::size_t>(index)];
    auto payload = HXPCommonNoticeModel::create();
    payload->setNoticeId(notice->noticeId());
    // Copied before case 1 changes the notice's type, so the statistics keep the type the user
    // saw.
    payload->setNoticeType(notice->type());
    const std::string link = button ? button->link().value_or("") : "";
    // A null button counts as action 0 and lands in the default branch: nothing is recorded or
    // opened, but the statistics are still sent, without an event type. The branches that return
    // early, for an empty or refused link, skip both the record and the statistics.
    switch (button ? button->action() : 0) {
        case 1:
            bannersHelperLog(__func__, __LINE__, "用户点击了取消按钮");
            payload->setEventType(1);
            // Stored as an upgrade, so it comes back on a later day.
            notice->setType(1);
            recordHaveClickWithNoticeMode(notice);
            break;
        case 2:
            payload->setEventType(2);
            if (link.empty()) {
                BaseHelper::showProgressHudWithText("没有提供访问地址");
                return;
            }
            // Web pages only: the container's app-load path takes any address it is given.
            if (auto address = UserInfoHelper::openableLink(link, true)) {
                recordHaveClickWithNoticeMode(notice);
                openInAppLink(*address, false);
                break;
            }
            bannersHelperLog(__func__, __LINE__, "refused link: not http(s)");
            return;
        case 3: {
            payload->setEventType(2);
            if (link.empty()) {
                BaseHelper::showProgressHudWithText("没有提供访问地址");
                return;
            }
            // Only web links leave the app.
            auto address = UserInfoHelper::openableLink(link, true);
            if (!address) {
                bannersHelperLog(__func__, __LINE__, "refused link: not http(s)");
                return;
            }
            // A forced upgrade is left out of the database, so following its link does not mark it
            // as dealt with.
            if (!notice->isHardUpgrade()) recordHaveClickWithNoticeMode(notice);
            ui::Application::shared().openURL(*address);
            break;
        }
        default:
            break;
    }
    UMStatisticsService::statisticsMainPageActivityNotice(*payload);
}

void BannersComboViewHelper::didClosePopViewWithMode(const std::shared_ptr<CommonNoticeModel>& notice) {
    if (notice) recordHaveClickWithNoticeMode(notice);
}

// A tap on the picture follows the first button's link and pushes the page on tablets as well. The
// notice is recorded before the link is looked at, so a picture without a usable link still counts
// as dealt with.
void BannersComboViewHelper::didSelectBackgroundImage(const std::shared_ptr<CommonNoticeModel>& notice) {
    if (!notice) return;
    recordHaveClickWithNoticeMode(notice);
    const auto& buttons = notice->buttons();
    if (buttons.empty() || !buttons.front()) return;
    if (auto address = UserInfoHelper::openableLink(buttons.front()->link().value_or(""), true))
        openInAppLink(*address, true);
}

}  // namespace kvr
