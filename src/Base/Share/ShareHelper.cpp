/*
 * Hands shares to the platform service and turns its numeric answers into toasts, reports and
 * callbacks. sharedShareHelper builds and configures the instance, so the key provider must be set
 * before its first call. The newer entry checks for the app, fills the platform's message data and
 * posts, with its callbacks carried inside the completion closure to handleAnswer. The older entry
 * fills data for a list of platforms and answers through the callbacks stored in the instance.
 * Both entries write to the same message data and defaults, which the service holds.
 */
#include "Base/Share/ShareHelper.h"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Services/ShareService.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ViewController.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

using pf::SharePlatform;
using pf::ShareService;

// A function-local static is built on first use, so the mutex is ready even if another static's
// initialiser asks for the instance. The provider and the reporter below work the same way.
std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

std::function<std::string()>& appKeyProvider() {
    static std::function<std::string()> provider;
    return provider;
}

ShareHelper::Reporter& reporter() {
    static ShareHelper::Reporter r;
    return r;
}

std::string setting(const std::string& key) { return pf::Config::shared().string(key); }


const char* const kLogoImage = "Orbi_logo";

// Does nothing until a reporter is set. The title "News" and the link "u" give the text
// "t:News;url:u"; absent fields become empty, and rs is 1 for a success and 0 for a failure.
void report(std::int64_t reportId, const std::shared_ptr<ShareHelperModel>& model, int result) {
    if (!reporter()) return;
    const std::string text = "t:" + model->title.value_or("") + ";url:" + model->url.value_or("");
    reporter()(reportId, model->key.value_or(""), text, nlohmann::json{{"rs", result}});
}

// Fills a platform's message data as the older entry does (no install check).
void fillLegacy(const std::string& key, const ShareHelperModel& model, std::vector<SharePlatform>& selected) {
    const std::string url = model.url.value_or(""), title = model.title.value_or("");
    // Writes into the service's own entry for the platform, by reference, so it has to run before
    // the share or the sheet starts.
    auto fill = [&](SharePlatform platform) {
        auto& data = ShareService::messageDataFor(platform);
        data.messageType = 0;
        data.url = url;
        data.title = title;
        selected.push_back(platform);
    };
    if (key == ZNUMShareToWechatSession) {
        fill(SharePlatform::WechatSession);
    } else if (key == ZNUMShareToWechatTimeline) {
        fill(SharePlatform::WechatTimeline);
    } else if (key == ZNUMShareToWechatFavorite) {
        fill(SharePlatform::WechatFavorite);
    } else if (key == ZNUMShareToQQ) {
        fill(SharePlatform::QQ);
    } else if (key == ZNUMShareToQzone) {
        // Qzone leaves messageType untouched and sets a default image and text instead. Those two
        // setters take no platform, so they are not tied to Qzone.
        auto& data = ShareService::messageDataFor(SharePlatform::Qzone);
        data.url = url;
        data.title = title;
        ShareService::setDefaultShareImageName(kLogoImage);
        ShareService::setDefaultShareText("分享到空间");
        selected.push_back(SharePlatform::Qzone);
    } else if (key == ZNUMShareToSina) {
        ShareService::setWeiboURLResource(url);
        selected.push_back(SharePlatform::Sina);
    } else if (key == ZNUMShareToSms) {
        selected.push_back(SharePlatform::Sms);
    }
}

}  // namespace

void ShareHelper::setAppKeyProvider(std::function<std::string()> provider) {
    appKeyProvider() = std::move(provider);
}

void ShareHelper::setReporter(Reporter r) { reporter() = std::move(r); }

std::shared_ptr<ShareHelper> ShareHelper::sharedShareHelper() {
    // The lock spans creation and configuration, so no caller gets an instance that is not yet
    // configured. The mutex is not recursive: configSharePlatform must not call sharedShareHelper,
    // or the first call would deadlock.
    std::lock_guard<std::mutex> lock(instanceMutex());
    static std::shared_ptr<ShareHelper> instance;
    if (!instance) {
        // The constructor is private, which rules out make_shared.
        instance.reset(new ShareHelper());
        instance->configSharePlatform();
    }
    return instance;
}

// WeChat and QQ count as present when their URL schemes can be opened; Weibo is asked through the
// service and needs both answers to be true.
bool ShareHelper::canBeShareWX() { return ShareService::canOpenURL("weixin://"); }
bool ShareHelper::canBeShareQQ() { return ShareService::canOpenURL("mqq://"); }
bool ShareHelper::canBeShareSina() {
    return ShareService::isCanShareInWeiboAPP() && ShareService::isWeiboAppInstalled();
}

void ShareHelper::configSharePlatform() {
    // Calling an empty std::function throws, so the provider is tested before it is called.
    ShareService::setAppKey(appKeyProvider() ? appKeyProvider()() : std::string());
    const std::string link = setting("share.defaultLinkURL");
    ShareService::setPlatformHandler(SharePlatform::WechatSession, setting("share.wechat.appId"),
                                     setting("share.wechat.appSecret"), link);
    ShareService::setPlatformHandler(SharePlatform::QQ, setting("share.qq.appId"), setting("share.qq.appKey"), link);
    // The prefix selects the credentials by device: a tablet reads share.weibo.pad.appKey, a phone
    // share.weibo.phone.appKey.
    const std::string weibo = ui::Screen::mainScreen().isPad() ? "share.weibo.pad." : "share.weibo.phone.";
    ShareService::setPlatformHandler(SharePlatform::Sina, setting(weibo + "appKey"), setting(weibo + "appSecret"),
                                     setting("share.weibo.redirectURL"));
    ShareService::setHidesCompletionToast(true);
    ShareService::hidePlatformsWhenNotInstalled({SharePlatform::WechatSession, SharePlatform::WechatTimeline,
                                                 SharePlatform::WechatFavorite, SharePlatform::QQ,
                                                 SharePlatform::Qzone});
}

void ShareHelper::shareModelPlatformShowInControllerSuccessBlockFailureBlock(
    const std::shared_ptr<ShareHelperModel>& model, const std::string& platform,
    const std::shared_ptr<ui::ViewController>& controller, SuccessBlock successBlock, FailureBlock failureBlock) {
    if (!model) return;
    successBlock_ = std::move(successBlock);
    failureBlock_ = std::move(failureBlock);
    // number is the platform type the callbacks receive, and reportId goes to the reporter. WeChat
    // favourites keep the initial 0 and -1.
    std::int64_t number = 0, reportId = -1;
    std::vector<SharePlatform> selected;
    const std::string url = model->url.value_or(""), title = model->title.value_or("");
    auto select = [&](SharePlatform p, int messageType) {
        auto& data = ShareService::messageDataFor(p);
        data.messageType = messageType;
        data.url = url;
        data.title = title;
        selected.push_back(p);
    };

    // Each branch looks for the app before it touches the service's message data, so a share
    // stopped here leaves that data, the model and platformType_ as they were.
    if (platform == ZNUMShareToWechatSession) {
        if (!canBeShareWX()) return;
        select(SharePlatform::WechatSession, 0);
        number = 1, reportId = 5900000;
    } else if (platform == ZNUMShareToWechatTimeline) {
        if (!canBeShareWX()) return;
        select(SharePlatform::WechatTimeline, 4);
        number = 2, reportId = 5900001;
    } else if (platform == ZNUMShareToWechatFavorite) {
        if (!canBeShareWX()) return;
        select(SharePlatform::WechatFavorite, 4);
    } else if (platform == ZNUMShareToQQ) {
        if (!canBeShareQQ()) return;
        select(SharePlatform::QQ, 0);
        number = 3, reportId = 5900002;
    } else if (platform == ZNUMShareToQzone) {
        if (!canBeShareQQ()) return;
        auto& data = ShareService::messageDataFor(SharePlatform::Qzone);
        data.url = url;
        data.title = title;
        selected.push_back(SharePlatform::Qzone);
        ShareService::setDefaultShareText(model->content.value_or(""));
        number = 4, reportId = 5900003;
    } else if (platform == ZNUMShareToSina) {
        if (!canBeShareSina()) return;
        selected.push_back(SharePlatform::Sina);
        // Weibo counts at most 140: cut the text, keep the link whole.
        const std::string content = model->content.value_or("");
        // The cut applies to the content alone, before the link is joined on again: with a link
        // measuring 20, the content is limited to 137 - 20 = 117.
        std::string text = content + "\n" + url + "\n";
        if (NSStringCategory::getTextLength(text) > 140) {
            const std::string cut =
                NSStringCategory::subStringWithTextMaxLength(content, 137 - NSStringCategory::getTextLength(url));
            text = cut + "\n" + url + "\n" + "...";
        }
        // postShare below takes its text from the model, so the composed text must be stored there
        // first.
        model->content = text;
        number = 5, reportId = 5900004;
    }
    platformType_ = number;

    // The logo stands in when the caller gave no picture. This must come before postShare, which
    // reads model->image.
    if (!model->image) model->image = BaseHelper::themeImageWithImageName(kLogoImage);
    ShareService::setDefaultShareImageName(kLogoImage);

    // Each share answers its own caller, whatever other shares run meanwhile.
    std::weak_ptr<ShareHelper> weak = sharedShareHelper();
    // The closure shares ownership of the model, because the report reads its title, link and key
    // when the answer arrives. The helper is held weakly, and an answer that comes after its end
    // is dropped.
    ShareService::postShare(selected, model->content.value_or(""), model->image, controller,
                            [weak, model, number, reportId, success = successBlock_, failure = failureBlock_](int code) {
                                if (auto self = weak.lock())
                                    self->handleAnswer(code, model, number, reportId, success, failure);
                            });
}

// Success reports 1 and returns. Failure reports 0 and can show two toasts in turn: the general
// one when there is a failure callback, then the text for the code. Code 5050 with a callback
// shows both.
void ShareHelper::handleAnswer(int code, const std::shared_ptr<ShareHelperModel>& model, std::int64_t number,
                               std::int64_t reportId, const SuccessBlock& success, const FailureBlock& failure) {
    if (code == ShareService::kSuccessCode) {
        std::fprintf(stderr, "%s[行号:%d] 分享成功！\n", __func__, __LINE__);
        report(reportId, model, 1);
        // The success toast depends on a callback being given; the report above does not.
        if (success) {
            BaseHelper::showProgressHudWithText("分享成功");
            success(number);
        }
        return;
    }
    report(reportId, model, 0);
    if (failure) {
        BaseHelper::showProgressHudWithText("分享失败");
        failure(code, number);
    }
    // Runs without a failure callback too, so a known code such as 5016 still tells the user its
    // reason.
    const std::string toast = toastTextForCode(code);
    if (!toast.empty()) BaseHelper::showProgressHudWithText(toast);
}

// Unlike the newer entry, this one leaves the model unchanged and sends no report; an absent image
// is passed on as null.
void ShareHelper::shareModeIsShowSheetViewShareArrayShowInControllerSuccessBlockFailureBlock(
    const std::shared_ptr<ShareHelperModel>& model, bool isShowSheetView, const std::vector<std::string>& shareArray,
    const std::shared_ptr<ui::ViewController>& controller, SuccessBlock successBlock, FailureBlock failureBlock) {
    if (!model) return;
    successBlock_ = std::move(successBlock);
    failureBlock_ = std::move(failureBlock);
    std::vector<SharePlatform> selected;
    // Unknown keys add nothing and the order is kept. Without the sheet just the first recognised
    // platform is used: an unknown key followed by ZNQQ and ZNSina shares to QQ.
    for (const auto& key : shareArray) fillLegacy(key, *model, selected);

    std::weak_ptr<ShareHelper> weak = sharedShareHelper();
    auto answer = [weak](int code) {
        if (auto self = weak.lock()) self->didFinishGetUMSocialDataInViewController(code);
    };
    const std::string content = model->content.value_or("");
    if (isShowSheetView) {
        ShareService::presentShareSheet(selected, content, model->image, controller, answer);
    } else if (!selected.empty()) {
        ShareService::runTapHandler(selected.front(), content, model->image, controller, answer);
    }
}

// Takes the callbacks and the platform number from the instance, where handleAnswer gets them as
// arguments. The toasts come in the same order, but no report is written.
void ShareHelper::didFinishGetUMSocialDataInViewController(int responseCode) {
    if (responseCode == ShareService::kSuccessCode) {
        if (successBlock_) {
            BaseHelper::showProgressHudWithText("分享成功");
            successBlock_(platformType_);
        }
        return;
    }
    if (failureBlock_) {
        BaseHelper::showProgressHudWithText("分享失败");
        failureBlock_(responseCode, platformType_);
    }
    const std::string toast = toastTextForCode(responseCode);
    if (!toast.empty()) BaseHelper::showProgressHudWithText(toast);
}

// The table is built once, on the first call. Code 5027 gives the expired token text; a code
// outside the table, such as 404, gives an empty string, which the callers take to mean no toast.
std::string ShareHelper::toastTextForCode(int code) {
    static const std::map<int, std::string> texts = {
        {400, "授权用户token错误"},
        {505, "用户被封禁"},
        {510, "发送失败（由于内容不符合要求或者其他原因）"},
        {5007, "发送内容为空"},
        {5016, "分享内容重复"},
        {5020, "授权之后没有得到用户uid"},
        {5027, "token过期"},
        {5050, "网络错误,请检查网络"},
        {5052, "取消分享成功"},
        {5053, "用户没有登录"},
    };
    auto it = texts.find(code);
    return it == texts.end() ? std::string() : it->second;
}

}  // namespace kvr
