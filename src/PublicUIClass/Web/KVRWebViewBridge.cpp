#include "PublicUIClass/Web/KVRWebViewBridge.h"

#include <cctype>
#include <cstdio>
#include <utility>
#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Share/ShareHelper.h"
#include "Base/Routing/RouteHelper.h"
#include "Base/Web/KVRWebViewHandler.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/ViewController.h"
#include "Platform/Web/WebView.h"
#include "PublicUIClass/Web/KVRWebViewHandlerPhotos.h"
#include "PublicUIClass/Panels/Share/ShareCustomView.h"
#include "RVUtils/RVDeviceHelper.h"

namespace kvr {

namespace {

bool isScriptName(const std::string& name) {
    bool start = true;
    for (char c : name) {
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$';
        if (start) {
            if (!letter) return false;
            start = false;
        } else if (c == '.') {
            start = true;
        } else if (!letter && !std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return !start;
}

std::string prettyText(const nlohmann::json& value) { return pf::Json::dump(value).value_or("{}"); }

const nlohmann::json& paramsOf(const nlohmann::json& command) {
    static const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json* params = pf::Json::find(command, "params");
    return params && params->is_object() ? *params : none;
}

}  // namespace

void KVRWebViewBridge::evaluateReply(KVRWebViewHandler& handler, const PageDocument& asker, const std::string& callback,
                                     std::vector<std::string> args, const std::optional<std::string>& echo) {
    if (echo) args.push_back(*echo);
    if (auto script = replyScript(callback, args))
        handler.replyToPageLoad(asker, *script);
    else
        std::fprintf(stderr, "web: a reply to a callback that is not a script name was dropped\n");
}

void KVRWebViewBridge::install() { KVRWebViewHandler::setCommandRunner(&KVRWebViewBridge::run); }

std::string KVRWebViewBridge::textOf(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = pf::Json::find(object, key);
    if (!value) return "";
    if (value->is_string()) return value->get<std::string>();
    if (value->is_boolean()) return value->get<bool>() ? "1" : "0";
    return value->dump();
}

std::int64_t KVRWebViewBridge::integerOf(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = pf::Json::find(object, key);
    if (!value) return 0;
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_float()) {
        double d = value->get<double>();
        if (!(d > -9.2e18 && d < 9.2e18)) return 0;
        return static_cast<std::int64_t>(d);
    }
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    if (!value->is_string()) return 0;
    const std::string& text = value->get_ref<const std::string&>();
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t out = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Saturates instead of overflowing.
        if (out > (INT64_MAX - 9) / 10) return negative ? INT64_MIN : INT64_MAX;
        out = out * 10 + (text[i] - '0');
    }
    return negative ? -out : out;
}

std::optional<std::string> KVRWebViewBridge::echoOf(const nlohmann::json& command) {
    const nlohmann::json* para = pf::Json::find(command, "callbackPara");
    if (!para || !(para->is_object() || para->is_array())) return std::nullopt;
    return prettyText(*para);
}

std::optional<std::string> KVRWebViewBridge::replyScript(const std::string& callback,
                                                         const std::vector<std::string>& args) {
    if (!callback.empty() && !isScriptName(callback)) return std::nullopt;
    std::string script = callback + "(";
    for (std::size_t i = 0; i < args.size(); ++i) script += (i ? "," : "") + args[i];
    return script + ")";
}

void KVRWebViewBridge::run(KVRWebViewHandler& handler, const nlohmann::json& command) {
    const nlohmann::json* keyValue = pf::Json::find(command, "key");
    if (!keyValue || !keyValue->is_string()) return;
    const std::string& key = keyValue->get_ref<const std::string&>();
    const nlohmann::json& params = paramsOf(command);
    const std::string callback = textOf(command, "callback");
    if (key == "camera") {
        KVRWebViewHandlerPhotos::takePhoto(handler);
    } else if (key == "photoUpload") {
        KVRWebViewHandlerPhotos::chooseImage(handler);
    } else if (key == "photoSave") {
        KVRWebViewHandlerPhotos::saveImage(handler, textOf(params, "url"));
    } else if (key == "alert") {
        alertViewWithTitleAndMsg(handler, textOf(params, "title"), textOf(params, "msg"));
    } else if (key == "share") {
        shareContentWithDis(handler, command);
    } else if (key == "nav") {
        navItemWithDic(handler, command);
    } else if (key == "closeWebview") {
        closeWebView(handler);
    } else if (key == "goToCourseView") {
        courseNewerDetailWithDic(handler, params, integerOf(command, "version"));
    } else if (key == "getCurrentUserInfo") {
        getCurrentUserInfoWithDicParamDicCallbackName(handler, command, callback);
    } else if (key == "toast") {
        toastWithTitleAndMsg(textOf(params, "title"), textOf(params, "msg"));
    } else if (key == "getAppInfo") {
        showAPPInfoWithDic(handler, command);
    } else if (key == "openWebView") {
        openWebViewWithDic(handler, params);
    }
}

void KVRWebViewBridge::alertViewWithTitleAndMsg(KVRWebViewHandler& handler, const std::string& title,
                                                const std::string& msg) {
    auto vc = handler.persentViewController();
    if (!vc) return;
    auto alert = ui::AlertController::alertControllerWithTitleMessagePreferredStyle(title, msg,
                                                                                    ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitleStyleHandler("好", ui::AlertActionStyle::Default, nullptr));
    vc->presentViewControllerAnimatedCompletion(alert, true);
}

void KVRWebViewBridge::toastWithTitleAndMsg(const std::string& title, const std::string& msg) {
    if (!title.empty())
        BaseHelper::showProgressHudDetailsLabelShowLoadingCanHide(title, msg, false, true);
    else
        BaseHelper::showProgressHudWithText(msg);
}

void KVRWebViewBridge::navItemWithDic(KVRWebViewHandler& handler, const nlohmann::json& command) {
    auto vc = handler.persentViewController();
    if (!vc) return;
    const nlohmann::json& params = paramsOf(command);
    const std::string text = textOf(params, "text"), icon = textOf(params, "icon");
    if (text.empty() && icon.empty()) {
        vc->navigationItem()->setRightBarButtonItems({});
        return;
    }
    auto font = ui::Font::systemFontOfSize(14);
    ui::Float width = !icon.empty() ? 30 : BaseHelper::sizeOfStringWithFont(text, font).width + 5;
    auto button = ui::Button::create({0, 0, width, 30});
    button->setTitleColorForState(ui::Color::black(), ui::ControlStateNormal);
    if (!icon.empty()) {
        button->setImageForState(BaseHelper::themeImageWithImageName(icon), ui::ControlStateNormal);
    } else {
        button->setTitleForState(text, ui::ControlStateNormal);
        button->titleLabel()->setFont(font);
    }
    const std::string callback = textOf(command, "callback");
    const std::optional<std::string> echo = echoOf(command);
    const PageDocument asker = handler.commandDocument();
    std::weak_ptr<KVRWebViewHandler> weak = handler.sharedAs<KVRWebViewHandler>();
    button->addTargetActionForControlEvents(
        [weak, asker, callback, echo](ui::Control&) {
            auto self = weak.lock();
            if (!self || pf::Text::isBlank(callback)) return;
            evaluateReply(*self, asker, callback, {}, echo);
        },
        ui::ControlEventTouchUpInside);
    // The bar keeps its own margin at the edge: no space item before the button.
    handler.setPageBarButtonItems(asker, {ui::BarButtonItem::initWithCustomView(button)});
}

void KVRWebViewBridge::closeWebView(KVRWebViewHandler& handler) {
    auto vc = handler.persentViewController();
    if (!vc) return;
    auto nav = vc->navigationController();
    if (nav && nav->viewControllers().size() >= 2) {
        nav->popViewControllerAnimated(true);
    } else if (nav) {
        if (auto top = nav->topViewController()) top->dismissViewControllerAnimatedCompletion(true);
    } else {
        vc->dismissViewControllerAnimatedCompletion(true);
    }
}

void KVRWebViewBridge::courseNewerDetailWithDic(KVRWebViewHandler& handler, const nlohmann::json& params,
                                                std::int64_t version) {
    if (version >= 2) {
        const std::int64_t type = integerOf(params, "Type");
        if (type != 1 && type != 2) return;
    }
    courseDetailWithDic(handler, params);
}

void KVRWebViewBridge::courseDetailWithDic(KVRWebViewHandler& handler, const nlohmann::json& params) {
    auto vc = handler.persentViewController();
    if (!vc || !DataConfig::isTAVProject()) return;
    const std::string sketchId = textOf(params, "Id");
    const bool pad = pf::Device::idiom() == pf::DeviceIdiom::Pad;
    if (pad && !vc->navigationController()) return;
    RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
        vc, pad ? "SketchDetailViewControllerForPad" : "SketchDetailViewController",
        [sketchId](RouteParameters& parameters) { parameters["sketchId"] = sketchId; });
}

void KVRWebViewBridge::getCurrentUserInfoWithDicParamDicCallbackName(KVRWebViewHandler& handler,
                                                                     const nlohmann::json& command,
                                                                     const std::string& callback) {
    nlohmann::json answer = nlohmann::json::object();
    auto global = VNTGlobal::sharedVNTGlobal();
    auto user = global->userModel();
    // The user's data only for the service's own pages: the document that asked, never
    // whatever the view is about to show.
    if (global->getIsLogin() && user && KVRWebViewHandler::isTrustedHostURL(handler.commandSenderURL())) {
        auto put = [&](const char* field, const std::optional<std::string>& value) {
            if (value) answer[field] = *value;
        };
        put("uid", user->uid());
        answer["role"] = user->role();
        put("schoolCode", user->schoolCode());
        put("displayName", user->getDisplayName());
        put("userPic", user->headImg());
        put("access_token", user->access_token());
    }
    evaluateReply(handler, handler.commandDocument(), callback, {prettyText(answer)}, echoOf(command));
}

void KVRWebViewBridge::showAPPInfoWithDic(KVRWebViewHandler& handler, const nlohmann::json& command) {
    const std::string version = RVDeviceHelper::appVersion(), build = RVDeviceHelper::build(),
                      name = RVDeviceHelper::appName();
    // An object with a missing value is never built.
    if (version.empty() || build.empty() || name.empty()) return;
    nlohmann::json answer = {{"appVersion", version}, {"buildNo", build}, {"appName", name}};
    evaluateReply(handler, handler.commandDocument(), textOf(command, "callback"), {prettyText(answer)},
                  echoOf(command));
}

void KVRWebViewBridge::openWebViewWithDic(KVRWebViewHandler& handler, const nlohmann::json& params) {
    const std::string url = textOf(params, "url");
    // A page may lead the container to web pages only.
    auto parsed = pf::Url::parse(url);
    if (!parsed || !parsed->isWeb()) {
        std::fprintf(stderr, "web: openWebView to a %s address was refused\n",
                     parsed ? parsed->scheme.c_str() : "malformed");
        return;
    }
    handler.loadRequest(ui::URLRequest::requestWithURL(url));
}

std::string KVRWebViewBridge::compareShareType(std::int64_t type) {
    switch (type) {
        case 1: return ZNUMShareToWechatSession;
        case 2: return ZNUMShareToWechatTimeline;
        case 3: return ZNUMShareToQQ;
        case 4: return ZNUMShareToQzone;
        case 5: return ZNUMShareToSina;
        default: return "";
    }
}

std::int64_t KVRWebViewBridge::platformNumberOfShareType(std::int64_t type) {
    return type >= 1 && type <= 5 ? type : -1;
}

namespace {

// Whether the app of a share platform is there to share to.
bool sharePlatformInstalled(const std::string& platform) {
    if (platform == ZNUMShareToWechatSession || platform == ZNUMShareToWechatTimeline)
        return ShareHelper::canBeShareWX();
    if (platform == ZNUMShareToQQ || platform == ZNUMShareToQzone) return ShareHelper::canBeShareQQ();
    if (platform == ZNUMShareToSina) return ShareHelper::canBeShareSina();
    return false;
}

}  // namespace

void KVRWebViewBridge::shareContentWithDis(KVRWebViewHandler& handler, const nlohmann::json& command) {
    const nlohmann::json& params = paramsOf(command);
    const std::int64_t type = integerOf(params, "type");
    auto model = std::make_shared<ShareHelperModel>();
    model->title = textOf(params, "text");
    model->content = textOf(params, "desc");
    model->url = textOf(params, "link");
    model->imageUrl = textOf(params, "image");
    model->key = textOf(params, "id");
    const std::string callback = textOf(command, "callback");
    const std::optional<std::string> echo = echoOf(command);
    const PageDocument asker = handler.commandDocument();
    std::weak_ptr<KVRWebViewHandler> weak = handler.sharedAs<KVRWebViewHandler>();
    // Exactly one answer per share, to the document that asked.
    auto answered = std::make_shared<bool>(false);
    auto success = [weak, asker, callback, echo, answered](std::int64_t platform) {
        if (std::exchange(*answered, true)) return;
        if (auto self = weak.lock()) evaluateReply(*self, asker, callback, {"1", std::to_string(platform)}, echo);
    };
    auto failure = [weak, asker, callback, echo, answered](std::int64_t, std::int64_t platform) {
        if (std::exchange(*answered, true)) return;
        if (auto self = weak.lock()) evaluateReply(*self, asker, callback, {"0", std::to_string(platform)}, echo);
    };
    const std::string platform = compareShareType(type);
    if (type != 0 && platform.empty()) return failure(0, -1);
    // A platform whose app is missing cannot be shared to: said at once.
    if (!platform.empty() && !sharePlatformInstalled(platform)) {
        BaseHelper::showProgressHudWithText("分享失败");
        return failure(0, platformNumberOfShareType(type));
    }
    auto go = [weak, type, platform, model, success, failure](const std::shared_ptr<ui::Image>& image) {
        auto self = weak.lock();
        if (!self) return;
        auto vc = self->persentViewController();
        if (type == 0) {
            auto panel = ShareCustomView::initWithshareWithTitleContentImageUrlShowInViewControllerSuccessBlockFailureBlock(
                model->title.value_or(""), model->content.value_or(""), image ? std::any(image) : std::any(),
                model->url.value_or(""), vc, success, failure);
            // Closed without a share: a failure of no platform.
            panel->setCancelledBlock([failure] { failure(0, -1); });
            panel->show();
            return;
        }
        // This path shares the picture's address, not the downloaded picture.
        ShareHelper::sharedShareHelper()->shareModelPlatformShowInControllerSuccessBlockFailureBlock(model, platform, vc,
                                                                                                    success, failure);
    };
    const std::string imageURL = model->imageUrl.value_or("");
    if (!ui::ImageDownloader::isLoadableURL(imageURL)) return go(nullptr);
    ui::ImageDownloader::sharedDownloader().downloadImageWithURLOptionsProgressCompleted(
        imageURL, 0, nullptr,
        [go](const std::shared_ptr<ui::Image>& image, const std::string&, ui::ImageCacheType, bool, const std::string&) {
            go(image);
        });
}

}  // namespace kvr
