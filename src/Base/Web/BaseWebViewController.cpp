/*
 * Runs a screen around one web view: it builds the container, chooses bar buttons from
 * webViewType_, loads the address and updates title and buttons as pages come and go. createFields
 * makes the handler, and createEvents turns urlString_ into a request, which needs that handler.
 * Refreshing goes through createEvents again, as does setUrlString when loadType_ is 1. lastUrl_
 * starts as the requested address and then follows the navigations the web view reports.
 */
#include "Base/Web/BaseWebViewController.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/View.h"
#include "Platform/Web/WebView.h"
#include "Platform/Web/WebViewConfiguration.h"

namespace kvr {

namespace {

// Zero in both directions stands for "no size given". A size of 0 by 50 counts as given.
bool isZero(ui::Size s) { return s.width == 0 && s.height == 0; }


// Without a colour the button keeps its own default title colour.
std::shared_ptr<ui::Button> titledButton(const ui::Rect& frame, const std::string& title,
                                         std::optional<ui::Color> color) {
    auto button = ui::Button::create(frame);
    button->setTitleForState(title, ui::ControlStateNormal);
    if (color) button->setTitleColorForState(*color, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    return button;
}

}  // namespace

// Works byte by byte, so a UTF-8 character becomes several escapes: "中" is E4 B8 AD and comes out
// as %E4%B8%AD. The percent sign is left alone, so an address that already holds %20 is not
// escaped twice, and ?, & and # keep their meaning.
std::string BaseWebViewController::escapedURLString(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    static const std::string unsafe = " \"<>\\^`{|}";
    std::string out;
    // The unsigned type matters: as a signed char, a byte such as 0xE4 would be negative and c >>
    // 4 would index before the start of hex.
    for (unsigned char c : url) {
        if (c < 0x21 || c >= 0x7F || unsafe.find(static_cast<char>(c)) != std::string::npos) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void BaseWebViewController::setUrlString(const std::optional<std::string>& url) {
    urlString_ = url;
    lastUrl_ = url.value_or("");
    // With load type 1 a new address is loaded at once. With other types it is only stored here
    // until createEvents runs.
    if (loadType_ == 1) createEvents();
}

const std::shared_ptr<ui::Button>& BaseWebViewController::backButton() {
    // Made on first use and then kept, so repeated bar updates reuse one button and its action is
    // added once.
    if (!backButton_) backButton_ = createBackButton();
    return backButton_;
}

const std::shared_ptr<ui::Button>& BaseWebViewController::closeButton() {
    if (!closeButton_) {
        closeButton_ = titledButton({100, 0, 50, 25}, "关闭", ThemeColorHelper::currentThemeColor());
        // The controller owns this button. A strong capture would be a cycle, and dealloc would
        // never run.
        std::weak_ptr<BaseWebViewController> weak = sharedAs<BaseWebViewController>();
        closeButton_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->webViewCloseAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return closeButton_;
}

// Returns a new button on each call. If the theme has no icon, the button shows its title alone.
std::shared_ptr<ui::Button> BaseWebViewController::createBackButton() {
    const ui::Color theme = ThemeColorHelper::currentThemeColor();
    auto button = titledButton({0, 0, 60, 25}, "返回", theme);
    button->setBackgroundColor(ui::Color::clear());
    if (auto icon = BaseHelper::themeImageWithImageName("backBarButtonItemIcon"))
        button->setImageForState(UIImageCategory::changeImageColor(icon, theme), ui::ControlStateNormal);
    std::weak_ptr<BaseWebViewController> weak = sharedAs<BaseWebViewController>();
    button->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->webViewBackAction();
        },
        ui::ControlEventTouchUpInside);
    return button;
}

// --- Life cycle ---

void BaseWebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Saved because the bar title is overwritten while a page loads. The finish callback falls
    // back on it when the page's own title is blank.
    tempTitle_ = navigationItem()->title();
    if (webViewHandler_) webViewHandler_->myWebView()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());

    // The order decides when several flags are set: history wins over back-only. Close-only is
    // compared with the whole value, so it applies only when no other flag is set. A history
    // screen starts without a left button and gets one once there is a page to go back to.
    if (has(BaseWebViewTypeHistory))
        clearLeftNavigationItem();
    else if (has(BaseWebViewTypeBackOnly))
        initBackNavitionItem();
    else if (webViewType_ == BaseWebViewTypeCloseOnly)
        initCloseNavitionItem();
    else
        initBackAndCloseNavitionItem();
    if (has(BaseWebViewTypeRefresh)) initRefreshRightNavigationButton();
}

void BaseWebViewController::createFields() {
    if (isZero(webViewSize_)) webViewSize_ = screenSize();
    webViewHandler_ = KVRWebViewHandler::initWithFrameConfiguration({{0, 0}, webViewSize_}, nullptr);
    webViewHandler_->setDelegate(sharedAs<BaseWebViewController>());

    auto web = webViewHandler_->myWebView();
    auto root = view();
    root->addSubview(web);
    // Otherwise the view's autoresizing mask would be turned into constraints that clash with the
    // pins. The pins are kept in a member so that viewWillAppear can release them.
    web->setTranslatesAutoresizingMaskIntoConstraints(false);
    pins_ = {web->leftAnchor().constraintEqualToAnchor(root->leftAnchor()),
             web->topAnchor().constraintEqualToAnchor(root->topAnchor()),
             web->widthAnchor().constraintEqualToAnchor(root->widthAnchor()),
             web->heightAnchor().constraintEqualToAnchor(root->heightAnchor())};
    ui::LayoutConstraint::activateConstraints(pins_);
}

void BaseWebViewController::createEvents() {
    const bool empty = !urlString_ || urlString_->empty();
    // Only load type 0 reports a missing address and stops. Other types carry on with an empty
    // string.
    if (empty && loadType_ == 0) {
        navigationItem()->setTitle(forceTitle_ ? *forceTitle_ : "加载失败");
        if (!has(BaseWebViewTypeNoEmptyToast)) BaseHelper::showProgressHudWithText("请提供相关连接地址");
        return;
    }
    const std::string url = urlString_.value_or("");
    // With notNeedEnCodeUrl_ set the text is requested unchanged, so the caller must have escaped
    // it already.
    lastUrl_ = notNeedEnCodeUrl_ ? url : escapedURLString(url);
    std::fprintf(stderr, "%s[行号:%d] lastUrl:%s\n", __func__, __LINE__, KVRWebViewHandler::addressForLog(lastUrl_).c_str());
    if (!webViewHandler_) return;  // the view load loads it
    // Skipping the local cache makes a refresh fetch the page anew. The timeout is 60 seconds.
    webViewHandler_->loadRequest(ui::URLRequest::requestWithURLCachePolicyTimeoutInterval(
        lastUrl_, ui::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 60));
}

void BaseWebViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // A zero adjustSize_ leaves the web view pinned to the whole view.
    if (isZero(adjustSize_) || !webViewHandler_) return;
    // The given size wins over the pins to the screen's view.
    ui::LayoutConstraint::deactivateConstraints(pins_);
    auto web = webViewHandler_->myWebView();
    // createFields turned this off. It has to be on again for the frame set next to decide the
    // layout.
    web->setTranslatesAutoresizingMaskIntoConstraints(true);
    web->setFrame({{0, 0}, adjustSize_});
}

void BaseWebViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    if (auto d = baseWebViewDelegate()) d->BaseWebViewVCDidDisappear();
}

void BaseWebViewController::dealloc() {
    clearCookie();
    // Must come before the reset, which drops this controller's hold on the handler.
    if (webViewHandler_) webViewHandler_->invokeDealloc();
    webViewHandler_.reset();
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    BaseViewController::dealloc();
}

void BaseWebViewController::loginSuccess() {
    clearCookie();
    BaseViewController::loginSuccess();
}

void BaseWebViewController::logoutSuccess() { clearCookie(); }

// --- Bar items ---

std::vector<std::shared_ptr<ui::BarButtonItem>> BaseWebViewController::spacedItems(
    std::shared_ptr<ui::BarButtonItem> item) {
    // The negative fixed space only pulls the item towards the bar's edge, which the bar's
    // own margin already does; a stand-in view would take room and push the item and the
    // title inwards.
    return {std::move(item)};
}

void BaseWebViewController::initBackNavitionItem() {
    navigationItem()->setLeftBarButtonItems(spacedItems(ui::BarButtonItem::initWithCustomView(backButton())));
}

void BaseWebViewController::initCloseNavitionItem() {
    navigationItem()->setLeftBarButtonItems(spacedItems(ui::BarButtonItem::initWithCustomView(closeButton())));
}

void BaseWebViewController::initBackAndCloseNavitionItem() {
    auto holder = ui::View::create({0, 0, 100, 25});
    // A view has only one superview, so the holder gets its own back button and the cached one
    // stays free for initBackNavitionItem. The close button below is the cached one, moved into
    // the holder.
    auto back = createBackButton();
    back->setFrame({0, 0, 60, 25});
    holder->addSubview(back);
    auto close = closeButton();
    ui::Rect f = close->frame();
    // Close starts at 50, overlapping the last 10 points of the 60-wide back button, and with its
    // width of 50 ends at 100, the holder's width.
    f.origin.x = 60 - 10;
    close->setFrame(f);
    holder->addSubview(close);
    navigationItem()->setLeftBarButtonItems(spacedItems(ui::BarButtonItem::initWithCustomView(holder)));
}

void BaseWebViewController::initRefreshRightNavigationButton() {
    auto refresh = titledButton({100, 0, 50, 25}, "刷新", std::nullopt);
    std::weak_ptr<BaseWebViewController> weak = sharedAs<BaseWebViewController>();
    refresh->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->reFreshWebview();
        },
        ui::ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItems(spacedItems(ui::BarButtonItem::initWithCustomView(refresh)));
}

void BaseWebViewController::clearLeftNavigationItem() { navigationItem()->setLeftBarButtonItems({}); }

void BaseWebViewController::clearRightNavigationItem() { navigationItem()->setRightBarButtonItems({}); }

// --- Actions ---

void BaseWebViewController::webViewBackAction() {
    // The web view's own history is used up first. The screen is left only when there is no
    // earlier page.
    if (webViewHandler_ && webViewHandler_->canGoBack()) {
        webViewHandler_->goBack();
        // The page may refresh itself on return; the screen stays alive until then.
        auto self = sharedAs<BaseWebViewController>();
        pf::runOnMainAfter(0.5, [self] { self->delayAction(); });
        return;
    }
    if (has(BaseWebViewTypeHistory)) clearLeftNavigationItem();
    if (has(BaseWebViewTypeRefresh)) initRefreshRightNavigationButton();
    popViewController();
}

void BaseWebViewController::webViewCloseAction() {
    // A delegate that returns true from closeWebview has dealt with closing, so nothing is popped.
    // Without a delegate, or on false, the screen pops itself.
    if (auto d = baseWebViewDelegate(); d && d->closeWebview()) return;
    popViewController();
}

void BaseWebViewController::delayAction() {
    // The page has to define this function itself. With a null callback the outcome is not looked
    // at, even if the call fails.
    if (webViewHandler_) webViewHandler_->evaluateJavaScriptCallback("onloadWithGoback()", nullptr);
}

void BaseWebViewController::reFreshWebview() {
    if (!webViewHandler_) return;
    initRefreshRightNavigationButton();
    // Loads from urlString_, not lastUrl_, so after following links a refresh returns to the
    // address the screen was given.
    createEvents();
}

void BaseWebViewController::clearCookie() {
    // Keeps the caches as well as the cookies, and holds for login, logout and teardown alike.
    if (isSaveCookie_) return;
    // The default store is shared, so clearing it also affects other web views that use it.
    auto store = ui::WebsiteDataStore::defaultDataStore();
    store->httpCookieStore()->deleteAllCookies();
    // Removal covers data modified since the given date, so the distant past takes in entries of
    // any age.
    store->removeDataOfTypesModifiedSinceCompletionHandler({ui::WebsiteDataTypeDiskCache, ui::WebsiteDataTypeMemoryCache},
                                                           pf::Date::distantPast(), nullptr);
}

// --- Web container callbacks ---

bool BaseWebViewController::webViewShouldStartLoadWithRequestNavigationTypeWkwebViewDidStartProvisionalNavigation(
    const ui::URLRequest*, long, ui::WebView& wkwebView, const ui::Navigation* navigation) {
    // The navigation may be null, in which case the web view's current address is used.
    lastUrl_ = navigation ? navigation->request().url : wkwebView.URL();
    std::fprintf(stderr, "%s[行号:%d] ====lastUrl:%s\n", __func__, __LINE__, KVRWebViewHandler::addressForLog(lastUrl_).c_str());
    return true;
}

void BaseWebViewController::webViewDidStartLoadWkwebViewDidCommitNavigation(ui::WebView&, const ui::Navigation*) {
    navigationItem()->setTitle("加载中...");
}

void BaseWebViewController::webViewDidFinishLoadWkwebViewDidFinishNavigation(ui::WebView&, const ui::Navigation*) {
    // Checked again after each finished page: deeper pages show back and no refresh, while the
    // first page has no left button and gets refresh back if its flag is set.
    if (has(BaseWebViewTypeHistory)) {
        if (webViewHandler_ && webViewHandler_->canGoBack()) {
            initBackNavitionItem();
            clearRightNavigationItem();
        } else {
            clearLeftNavigationItem();
            if (has(BaseWebViewTypeRefresh)) initRefreshRightNavigationButton();
        }
    }
    // An empty forced title counts as none here, so the page is asked for its own.
    if (forceTitle_ && !forceTitle_->empty()) {
        navigationItem()->setTitle(*forceTitle_);
        return;
    }
    if (!webViewHandler_) return;
    std::weak_ptr<BaseWebViewController> weak = sharedAs<BaseWebViewController>();
    // The answer arrives later, when the screen may already be gone, hence the weak pointer and
    // the check.
    webViewHandler_->evaluateJavaScriptCallback("document.title", [weak](const nlohmann::json& result) {
        auto self = weak.lock();
        if (!self) return;
        // A string is used as it is, null becomes empty and other values become their JSON text,
        // so 42 gives "42". Empty or blank text then gives way to the saved title.
        std::string text = result.is_string() ? result.get<std::string>() : (result.is_null() ? "" : result.dump());
        if (pf::Text::isBlank(text)) text = self->tempTitle_;
        self->navigationItem()->setTitle(text);
    });
}

}  // namespace kvr
