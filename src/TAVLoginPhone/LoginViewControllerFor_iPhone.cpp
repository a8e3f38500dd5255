/*
 * Runs the phone sign-in hub: it builds three overlaid panels, starts sign-in requests for them as
 * their delegate, and turns the answers into session state. A credential sign-in first yields a
 * list of role users; that list is stored and filtered, and then one user, taken directly or
 * picked in the role chooser, signs in by user id to get a token. The session is snapshotted
 * before the first request so that a failed second request can put it back. A parent's class code
 * takes a separate path that opens a lesson and leaves a temporary session user, which is cleared
 * when the hub next appears.
 */
#include "TAVLoginPhone/LoginViewControllerFor_iPhone.h"

#include <algorithm>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "Base/Web/BaseWebViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Routing/RouteHelper.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "Base/Theme/UIColorCategory.h"
#include "BaseDatas/Helper/UserInfoHelper.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/SignalLoginFront.h"
#include "BaseDatas/Helper/UserManagerHelper.h"
#include "BaseDatas/Model/EditUserParams.h"
#include "BaseDatas/Model/GradeModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Forms/RVTextFieldScrollView.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "TAVDatas/Module/TAVUserModuleData.h"
#include "TAVLoginPhone/LoginViewFor_iPhone.h"
#include "TAVLoginPhone/ParentAuditView_iPhone.h"
#include "TAVLoginPhone/SMSVerificationLoginViewFor_iPhone.h"

namespace kvr {

namespace {

// An avatar copied from a social platform: small enough to be a picture, quick or not at all.
constexpr std::size_t kHubAvatarMaxBytes = 4u << 20;
constexpr double kHubAvatarTimeout = 10;
constexpr double kHubAvatarTotalTimeout = 20;

// Writes one diagnostic line to stderr in the form "name[行号:12] text". The caller passes its own
// function name and line, because __func__ and __LINE__ expand where they are written.
void hubConsoleLine(const char* function, int line, const char* text) {
    std::fprintf(stderr, "%s[行号:%d] %s\n", function, line, text);
}

}  // namespace

// --- Loading and appearing -------------------------------------------------------------

void LoginViewControllerFor_iPhone::viewDidLoad() {
    setHideLeftNav(true);
    BaseViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const ui::Float W = screen.size.width, H = screen.size.height;
    auto self = sharedAs<LoginViewControllerFor_iPhone>();
    // The panels are owned by this screen, so they get it as a weak delegate. A strong pointer
    // back would form a cycle and neither side would be freed.
    std::weak_ptr<LoginCustomPublicDelegate> hub = self;

    auto logo = BaseHelper::themeImageWithImageName("kvr_logo");
    // A missing logo image counts as size 0 x 0, so the layout still works: the panels then start
    // at y = 64. With a logo 100 wide on a 375 point screen, x is (375 - 100) / 2 = 137.5.
    const ui::Size logoSize = logo ? logo->size() : ui::Size{};
    kvrLogoIconImageView_ = ui::ImageView::create({(W - logoSize.width) / 2, 64, logoSize.width, logoSize.height});
    kvrLogoIconImageView_->setImage(logo);
    root->addSubview(kvrLogoIconImageView_);
    const ui::Float top = kvrLogoIconImageView_->frame().maxY();

    // The password and SMS panels share one frame and replace each other by visibility alone.
    // Their height leaves out a fixed 208 points whatever the logo's size: a logo 80 high gives a
    // top of 144 and a bottom edge at 144 + H - 208 = H - 64.
    loginViewForiPhone_ = LoginViewFor_iPhone::initWithFrame({0, top, W, H - 208});
    loginViewForiPhone_->setDelegate(hub);
    root->addSubview(loginViewForiPhone_);

    smsVerificationLoginView_ = SMSVerificationLoginViewFor_iPhone::initWithFrame({0, top, W, H - 208});
    smsVerificationLoginView_->setDelegate(hub);
    smsVerificationLoginView_->setHidden(true);
    root->addSubview(smsVerificationLoginView_);

    // The parent panel subtracts the real logo height instead, so it reaches exactly H: with a
    // logo 80 high it starts at 144 and is H - 144 tall.
    parentAuditView_ = ParentAuditView_iPhone::initWithFrame({0, top, W, H - 64 - logoSize.height});
    parentAuditView_->setDelegate(hub);
    parentAuditView_->setHidden(true);
    root->addSubview(parentAuditView_);

    // The button is 40 high and ends 10 points above the root view's bottom: a root 667 high puts
    // it at y = 617, ending at 657. It is added after the panels, so it lies over them where they
    // overlap.
    registerKVRUserButton_ = ui::Button::create({0, root->bounds().size.height - 10 - 40, W, 40});
    registerKVRUserButton_->setTitleForState(std::string("没有账号？立即注册"), ui::ControlStateNormal);
    registerKVRUserButton_->setTitleColorForState(UIColorCategory::colorWithHexadecimal("f08300"),
                                                  ui::ControlStateNormal);
    registerKVRUserButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    std::weak_ptr<LoginViewControllerFor_iPhone> weakSelf = self;
    registerKVRUserButton_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            if (auto me = weakSelf.lock()) me->registerKVRUserButtonAction();
        },
        ui::ControlEventTouchUpInside);
    root->addSubview(registerKVRUserButton_);

    setupForDismissKeyboard();
    // The navigation item goes through the same type switch as the panels; type 1 pushes the
    // registration screen, as the button at the bottom does.
    navItemTypeAndIsLeftAndNavTextAndViewBlockAndAction(12, false, std::nullopt, nullptr, [weakSelf] {
        if (auto me = weakSelf.lock()) me->sideNavigationPushVCWithPushVCType(1);
    });
}

void LoginViewControllerFor_iPhone::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The bar stays hidden while the hub is on top, also as the stack's first screen,
    // whose showing the navigation screen does not announce.
    if (auto navigation = navigationController(); navigation && navigation->topViewController().get() == this)
        navigation->setNavigationBarHiddenAnimated(true, false);
    // Registered on each appearance and removed in viewWillDisappear, so the two form panels
    // follow the keyboard only while the hub is showing. Keep the two calls paired when adding a
    // panel with its own scroll view.
    loginViewForiPhone_->scrollView()->RegisterKeyboardNotify();
    smsVerificationLoginView_->scrollView()->RegisterKeyboardNotify();
    parentAuditView_->modifyLessonInviteCode();
    // Back from the lesson a parent listened in to: its stand-in user goes with it, so
    // the hub is signed out again and the class code works a second time.
    if (auto standIn = listenInUser_.lock()) {
        auto session = VNTGlobal::sharedVNTGlobal();
        // The session user is cleared only if it is still the very object the class code left
        // there. If another user has become current in the meantime, that session stays untouched.
        if (session->userModel() == standIn) session->setUserModel(nullptr);
    }
    listenInUser_.reset();
}

void LoginViewControllerFor_iPhone::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    loginViewForiPhone_->scrollView()->RemoveKeyboardNotify();
    smsVerificationLoginView_->scrollView()->RemoveKeyboardNotify();
}

// The chooser is built on first use with an empty role list; saveAndDisplayTheSelectedRole passes
// the users each time it shows it. The pick comes back through selectRolesViewWithUserModel.
const std::shared_ptr<SelectRolesView>& LoginViewControllerFor_iPhone::selectedRolesView() {
    if (!selectedRolesView_)
        selectedRolesView_ = SelectRolesView::initWithTitleDelegateCustomUITypeRolesDataSpurces(
            "请选择角色", std::weak_ptr<SelectRolesViewDelegate>(sharedAs<LoginViewControllerFor_iPhone>()), 0, {});
    return selectedRolesView_;
}

// Built on first use with the full screen's bounds. Only the grade branch of finishSignIn shows
// it, and the answer arrives in didSelectGradeModel.
const std::shared_ptr<SelectGradeView>& LoginViewControllerFor_iPhone::gradeView() {
    if (!gradeView_) {
        gradeView_ = SelectGradeView::initWithFrame(ui::Screen::mainScreen().bounds());
        gradeView_->setDelegate(std::weak_ptr<SelectGradeViewDelegate>(sharedAs<LoginViewControllerFor_iPhone>()));
    }
    return gradeView_;
}

// --- Panels and pushed screens ---------------------------------------------------------

void LoginViewControllerFor_iPhone::pushScreenNamed(const std::string& className) {
    // Screens are looked up by class name, so this source needs no include for them. If the
    // registry has no such class, or the hub is in no navigation stack, nothing is pushed.
    auto screen = ScreenClassRegistry::makeInstance(className);
    auto navigation = navigationController();
    if (screen && navigation) navigation->pushViewControllerAnimated(screen, true);
}

// Types 0 and 1 push screens, 2 to 4 switch panels in place, and 5 fetches a web page. Unknown
// types are ignored. A new panel has to be hidden in case 3 as well, since that case is the way
// back to the password form.
void LoginViewControllerFor_iPhone::sideNavigationPushVCWithPushVCType(std::int64_t type) {
    switch (type) {
        case 0: pushScreenNamed("ForgotPasswordViewControllerFor_iPhone"); break;
        case 1: pushScreenNamed("RegisterViewControllerFor_iPhone"); break;
        case 2:
            loginViewForiPhone_->setHidden(true);
            smsVerificationLoginView_->setHidden(false);
            break;
        case 3:
            smsVerificationLoginView_->setHidden(true);
            parentAuditView_->setHidden(true);
            loginViewForiPhone_->setHidden(false);
            // Case 4 hides the registration button, so returning to the password form has to show
            // it again.
            registerKVRUserButton_->setHidden(false);
            break;
        case 4:
            loginViewForiPhone_->setHidden(true);
            registerKVRUserButton_->setHidden(true);
            parentAuditView_->setHidden(false);
            // A code copied before opening the parent entry is taken now that it shows.
            parentAuditView_->modifyLessonInviteCode();
            break;
        case 5: requestLessonInviteCodeWithH5(); break;
        default: break;
    }
}

void LoginViewControllerFor_iPhone::registerKVRUserButtonAction() { pushScreenNamed("RegisterViewControllerFor_iPhone"); }

void LoginViewControllerFor_iPhone::autoLoginWithUserNamePassword(const std::string& account,
                                                                  const std::string& password) {
    // The panels are created in viewDidLoad, so the view must be loaded first: a caller may reach
    // this before the hub was ever shown, when the panel pointers are still null.
    loadViewIfNeeded();
    loginViewForiPhone_->setHidden(false);
    smsVerificationLoginView_->setHidden(true);
    loginViewForiPhone_->fillAccountPassword(account, password);
    userRequestLoginWithUsernamePassword(account, password);
}

void LoginViewControllerFor_iPhone::displayMessageAuthenticationLoginViewWithType(long) {
    // Needed for the same reason as in autoLoginWithUserNamePassword: without a loaded view there
    // are no panels to switch.
    loadViewIfNeeded();
    loginViewForiPhone_->setHidden(true);
    smsVerificationLoginView_->setHidden(false);
}

// --- Sign-in ---------------------------------------------------------------------------

void LoginViewControllerFor_iPhone::loginResponseEeventWithAccountAndPasswordLoginType(const std::string& account,
                                                                                      const std::string& password,
                                                                                      std::int64_t loginType) {
    dismissKeyboard();
    // The second text is a password or an SMS code depending on the login type. With any other
    // type the keyboard closes and no request is sent.
    if (loginType == kLoginTypePassword)
        userRequestLoginWithUsernamePassword(account, password);
    else if (loginType == kLoginTypeVerifyCode)
        requestVerifyCodeLoginWithPhoneNumberVerifyCode(account, password);
}

// Takes the user list and the current user together, before any request can change them.
// beginSignIn calls this for each new attempt, so the snapshot belongs to the latest one.
void LoginViewControllerFor_iPhone::rememberStateBeforeSignIn() {
    auto session = VNTGlobal::sharedVNTGlobal();
    usersBeforeSignIn_ = session->users();
    userBeforeSignIn_ = session->userModel();
}

// Undoes what saveAndDisplayTheSelectedRole stored, in memory and on disk. The selected user's
// disk entry needs no undoing, because finishSignIn writes it only after the token has arrived.
void LoginViewControllerFor_iPhone::restoreStateBeforeSignIn() {
    auto session = VNTGlobal::sharedVNTGlobal();
    session->setUsers(usersBeforeSignIn_);
    UserModuleData::sharedUserModuleData()->saveLoginUserToDisk(usersBeforeSignIn_);
    session->setUserModel(userBeforeSignIn_);
}

LoginViewControllerFor_iPhone::SignInCallbacks LoginViewControllerFor_iPhone::beginSignIn(bool keyboardToast) {
    rememberStateBeforeSignIn();
    BaseHelper::showProgressLoadingInView(view());
    // Success keeps the hub until it has run; a failure finds a hub that is gone and stops.
    auto self = sharedAs<LoginViewControllerFor_iPhone>();
    std::weak_ptr<LoginViewControllerFor_iPhone> weakSelf = self;
    SignInCallbacks callbacks;
    callbacks.success = [self](const VNTGlobal::UserList& users) {
        BaseHelper::hideProgressHudInView(self->view());
        // An empty user list only removes the spinner: nothing is stored and the hub stays as it
        // was.
        if (!users.empty()) self->saveAndDisplayTheSelectedRole(users);
    };
    callbacks.failure = [weakSelf, keyboardToast](const std::string& message) {
        auto me = weakSelf.lock();
        if (!me) return;
        BaseHelper::hideProgressHudInView(me->view());
        if (keyboardToast)
            BaseHelper::showProgressHudOnKeyBorderWithText(message);
        else
            BaseHelper::showProgressHudWithText(message);
    };
    return callbacks;
}

void LoginViewControllerFor_iPhone::userRequestLoginWithUsernamePassword(const std::string& account,
                                                                         const std::string& password) {
    auto callbacks = beginSignIn(true);
    UserModuleData::sharedUserModuleData()->requestLoginWithUsernamePasswordStartSuccessFailure(
        account, password, nullptr, std::move(callbacks.success), std::move(callbacks.failure));
}

void LoginViewControllerFor_iPhone::requestVerifyCodeLoginWithPhoneNumberVerifyCode(const std::string& phone,
                                                                                    const std::string& code) {
    auto callbacks = beginSignIn(false);
    UserModuleData::sharedUserModuleData()->requestVerifyLoginWithUsernameVerifyCodeStartSuccessFailure(
        phone, code, nullptr, std::move(callbacks.success), std::move(callbacks.failure));
}

void LoginViewControllerFor_iPhone::thirdLoginResponseEeventWithThirdLoginParam(
    const std::shared_ptr<ThirdLoginParam>& param) {
    auto callbacks = beginSignIn(false);
    UserModuleData::sharedUserModuleData()->requestLoginWithThirdInfoStartSuccessFailure(
        param, nullptr, std::move(callbacks.success), std::move(callbacks.failure));
}

// Outside the phone bundle the result is empty, which the caller treats as a refusal. Null entries
// are dropped and the order is kept. For roles 1, 2 and 4, a phone keeps only the 4, while a
// tablet keeps 1 and 4.
VNTGlobal::UserList LoginViewControllerFor_iPhone::studentUsersOfPhoneEdition(const VNTGlobal::UserList& users) {
    VNTGlobal::UserList kept;
    if (pf::Device::bundleName() != kPhoneBundleName) return kept;
    // A tablet is where the teacher and the assistant work: after a sign-out or a password
    // change there they sign in here again, or they would be shut out for good.
    const bool tablet = isPadDevice();
    for (const auto& user : users)
        if (user && (user->role() == 4 || (tablet && (user->role() == 1 || user->role() == 3)))) kept.push_back(user);
    return kept;
}

// Names each refused role once, in order of first appearance: roles 2, 1, 2 give "手机版暂不支持家长、教师登录".
// Null users, role 4 and roles without a name here are skipped; if nothing is left, the fixed text
// is used.
std::string LoginViewControllerFor_iPhone::noStudentTextForUsers(const VNTGlobal::UserList& users) {
    std::vector<std::string> names;
    for (const auto& user : users) {
        if (!user || user->role() == 4) continue;
        std::string name;
        switch (user->role()) {
            case 1: name = "教师"; break;
            case 2: name = "家长"; break;
            case 3: name = "辅导员"; break;
            case 8: name = "教育机构"; break;
            default: continue;
        }
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    if (names.empty()) return kNoStudentText;
    std::string joined;
    for (const auto& name : names) joined += (joined.empty() ? "" : "、") + name;
    return "手机版暂不支持" + joined + "登录";
}

void LoginViewControllerFor_iPhone::saveAndDisplayTheSelectedRole(const VNTGlobal::UserList& users) {
    // The full list is stored, not the filtered one, and it is stored before the token request.
    // That is why a failure in loginWithUid has to call restoreStateBeforeSignIn.
    VNTGlobal::sharedVNTGlobal()->setUsers(users);
    UserModuleData::sharedUserModuleData()->saveLoginUserToDisk(users);
    auto kept = studentUsersOfPhoneEdition(users);
    if (kept.empty()) {
        BaseHelper::showProgressHudOnKeyBorderWithText(noStudentTextForUsers(users));
        return;
    }
    // A single admitted user signs in without the chooser and with `chosen` false, which leaves
    // the grade question possible. Two or more go through the chooser, which ends in `chosen`
    // true.
    if (kept.size() == 1) {
        loginWithUid(kept.front(), false);
        return;
    }
    selectedRolesView()->showSelectRolesView(kept);
}

void LoginViewControllerFor_iPhone::selectRolesViewWithUserModel(const std::shared_ptr<UserModel>& user) {
    // A null user starts no request, so the hub simply stays where it is.
    if (user) loginWithUid(user, true);
}

void LoginViewControllerFor_iPhone::loginWithUid(const std::shared_ptr<UserModel>& user, bool chosen) {
    // The chosen user becomes the session's only once the server has taken its token.
    BaseHelper::showProgressHudDetailsLabelShowLoadingCanHide(kSigningInText, "", true, false);
    auto self = sharedAs<LoginViewControllerFor_iPhone>();
    std::weak_ptr<LoginViewControllerFor_iPhone> weakSelf = self;
    // This second request exchanges the user's id, valid token and role for the access token.
    // Absent id or token values are sent as empty text. The success block holds the hub strongly,
    // so finishSignIn can run even if the screen has left the stack.
    UserModuleData::sharedUserModuleData()->requestLoginWithUidPasswordRoleStartSuccessFailure(
        user->uid().value_or(""), user->validToken().value_or(""), static_cast<std::int64_t>(user->role()), nullptr,
        [self, user, chosen](const std::string& token) { self->finishSignIn(user, token, chosen); },
        [weakSelf](const std::string& message) {
            // This spinner is not tied to the hub's view, so it is hidden before the check whether
            // the hub still exists. Otherwise it could stay up after the hub is gone.
            BaseHelper::hideProgressHud();
            auto me = weakSelf.lock();
            if (!me) return;
            me->restoreStateBeforeSignIn();
            BaseHelper::showProgressHudOnKeyBorderWithText(message);
        });
}

void LoginViewControllerFor_iPhone::finishSignIn(const std::shared_ptr<UserModel>& user, const std::string& token,
                                                 bool chosen) {
    BaseHelper::hideProgressHud();
    // The token is set before the user becomes current and before it is saved, so neither the
    // session nor the disk gets this user with an older token.
    user->setAccess_token(token);
    auto session = VNTGlobal::sharedVNTGlobal();
    session->setUserModel(user);
    UserManagerHelper::sharedUserManagerHelper()->changeUserRole();
    UserModuleData::sharedUserModuleData()->saveSelectedUserToDisk(user);
    if (chosen) {
        // A role picked from several never asks for the grade.
        openTheMainInterface();
    } else if (user->role() == 4 && user->popup() == 1) {
        // Here the main interface does not open yet; didSelectGradeModel opens it once the chooser
        // answers. The steps after this branch run at once all the same, while the chooser is
        // still up.
        gradeView()->showGradeView();
    } else {
        if (user->popup() == 0)
            LogService::saveLocalLogWithLevelModuleKeywordText(4, 1, "第三方用户选择年级",
                                                               "第三方用户选择年级弹窗，服务端返回0的情况");
        openTheMainInterface();
    }
    startLoginJus();
    // Posted after the session user, its token and its disk copy are in place, so observers can
    // read the new session straight away.
    pf::NotificationCenter::defaultCenter().postNotificationName(kLoginSuccessNotification, user);
    checkThePicturesAddressAddUploadImageWithUserModel(session->userModel());
}

void LoginViewControllerFor_iPhone::didSelectGradeModel(const std::shared_ptr<GradeModel>& grade) {
    // The main interface opens first, whether or not a grade was picked, so saving never holds the
    // user up. A null grade skips the save.
    openTheMainInterface();
    if (!grade) return;
    auto params = EditUserParams::create();
    params->setType(8);
    params->setGradeCode(std::to_string(grade->gradeId()));
    params->setGradeName(grade->name());
    params->setSectionId(grade->sectionId());
    // Opening the main interface may release the hub while the save is running, so the blocks hold
    // it weakly. Each checks it again before touching its view.
    std::weak_ptr<LoginViewControllerFor_iPhone> weakSelf = sharedAs<LoginViewControllerFor_iPhone>();
    auto hideSpinner = [weakSelf] {
        if (auto me = weakSelf.lock()) BaseHelper::hideProgressHudInView(me->view());
    };
    UserModuleData::sharedUserModuleData()->requestSaveUserInfoStartSuccessFailure(
        params,
        [weakSelf] {
            if (auto me = weakSelf.lock()) BaseHelper::showProgressLoadingInView(me->view());
        },
        [hideSpinner](const std::string&) { hideSpinner(); },
        [hideSpinner, weakSelf](const std::string& message) {
            // With the hub gone, the failure is dropped without a toast, as the user has already
            // moved on.
            if (!weakSelf.lock()) return;
            hideSpinner();
            BaseHelper::showProgressHudOnKeyBorderWithText(message);
        });
}

void LoginViewControllerFor_iPhone::openTheMainInterface() {
    // Only announces the change; replacing the root screen is left to whoever observes this
    // notification.
    pf::NotificationCenter::defaultCenter().postNotificationName(kSetRootViewControllerNotification);
}

void LoginViewControllerFor_iPhone::startLoginJus() {
    // Reads the user from the session, so it must run after finishSignIn has set it there. Both
    // callbacks are null: the outcome of this sign-in is not awaited and does not hold up the
    // steps that follow.
    SignalLoginFront::shared()->loginWithUserAndSuccessFailed(VNTGlobal::sharedVNTGlobal()->userModel(), nullptr,
                                                              nullptr);
    // Only a hub that was presented over another screen is dismissed. One that is a root or was
    // pushed has no presenter and stays.
    if (presentingViewController()) dismissViewControllerAnimatedCompletion(true);
}

void LoginViewControllerFor_iPhone::checkThePicturesAddressAddUploadImageWithUserModel(
    const std::shared_ptr<UserModel>& user) {
    if (!user) return;
    const std::string address = user->headImg().value_or("");
    // Copies only avatars hosted elsewhere: no address, or one already under the app's own picture
    // host, ends here. Without that second test an uploaded picture would be fetched and uploaded
    // again at each sign-in.
    if (address.empty() || BaseHelper::containsKsYunPicUrlHeaderWithUrl(address)) return;
    auto url = pf::Url::parse(address);
    // Only web addresses go on to the download; an unparsable address or a scheme such as "file"
    // stops here.
    if (!url || (url->scheme != "http" && url->scheme != "https")) return;
    // sendSync blocks its thread, so the download and the decoding run on a global queue. The
    // block captures just the address, so the copy goes on even if the hub is released.
    pf::dispatchAsyncGlobal([address] {
        auto request = pf::HttpRequest::get(address);
        request.timeout = kHubAvatarTimeout;
        request.totalTimeout = kHubAvatarTotalTimeout;
        // The body limit works out as 4 << 20 = 4,194,304 bytes.
        request.maxBodyBytes = kHubAvatarMaxBytes;
        const pf::HttpResponse response = pf::HttpClient::shared()->sendSync(request);
        // A failed, empty or undecodable answer ends the copy silently; the user's avatar stays as
        // it is and the sign-in is not affected.
        if (!response.isSuccessStatus() || response.body.empty()) return;
        auto image = ui::Image::imageWithData(response.body);
        if (!image) return;
        // The upload is started from the main queue again. Its result goes only to the console,
        // since the user did not ask for this step.
        pf::dispatchAsyncMain([image] {
            auto params = EditUserParams::create();
            params->setType(1);
            params->setHeadImg(image);
            UserModuleData::sharedUserModuleData()->requestSaveUserInfoStartSuccessFailure(
                params, nullptr, [](const std::string&) { hubConsoleLine(__func__, __LINE__, "修改头像成功"); },
                [](const std::string&) { hubConsoleLine(__func__, __LINE__, "修改头像失败"); });
        });
    });
}

// --- The parent's way in ---------------------------------------------------------------

void LoginViewControllerFor_iPhone::requestLessonInviteCodeWithH5() {
    // Fetches the address of the invite-code page and pushes it as a web screen. The success block
    // keeps the hub alive because it needs its view and its navigation stack; the failure block
    // does nothing for a hub that is gone.
    BaseHelper::showProgressLoadingInView(view());
    auto self = sharedAs<LoginViewControllerFor_iPhone>();
    std::weak_ptr<LoginViewControllerFor_iPhone> weakSelf = self;
    TAVCommonModuleData::sharedTAVCommonModuleData()->requestHtml5UrlWithTypeStartSuccessFailure(
        2, nullptr,
        [self](const std::string& url) {
            BaseHelper::hideProgressHudInView(self->view());
            // The server's address opens as any link it hands out: a web page or nothing.
            auto link = UserInfoHelper::openableLink(url, false);
            if (!link) return;
            auto web = BaseWebViewController::create();
            web->setUrlString(*link);
            web->setWebViewType(16);
            if (auto navigation = self->navigationController()) navigation->pushViewControllerAnimated(web, true);
        },
        [weakSelf](const std::string& message) {
            auto me = weakSelf.lock();
            if (!me) return;
            BaseHelper::hideProgressHudInView(me->view());
            BaseHelper::showProgressHudWithText(message);
        });
}

void LoginViewControllerFor_iPhone::parentAuditWithClassCode(const std::string& classCode) {
    BaseHelper::showProgressLoadingInView(view());
    auto self = sharedAs<LoginViewControllerFor_iPhone>();
    std::weak_ptr<LoginViewControllerFor_iPhone> weakSelf = self;
    TAVUserModuleData::sharedTAVUserModuleData()->requestClassRoomInfoByInviteCodeStartSuccessFailure(
        classCode, nullptr,
        [self, classCode](std::int64_t, const std::string& courseId) {
            BaseHelper::hideProgressHudInView(self->view());
            // Remembers the user that is current once the code was accepted. It is recorded before
            // the course id is checked, so viewWillAppear can clear it even when no lesson opens.
            // The pointer is weak: the session, not the hub, keeps this user alive.
            self->listenInUser_ = VNTGlobal::sharedVNTGlobal()->userModel();
            LogService::reportWithIdKeywordTextExtendDic(6001000, courseId, "", {{"inviteCode", classCode}});
            // Without a course id there is no lesson to open; the report above has been sent by
            // then, with an empty id.
            if (courseId.empty()) return;
            auto lesson = CourseTAVModel::create();
            lesson->setCourseId(courseId);
            // The lesson screen is found by name, and the block fills in its parameters: the
            // lesson, which carries only its id here, and the class code that admitted the parent.
            RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
                self, "CourseViewController_iPhone", [lesson, classCode](RouteParameters& parameters) {
                    parameters["model"] = lesson;
                    parameters["inviteCode"] = classCode;
                });
        },
        [weakSelf, classCode](const std::string& message) {
            auto me = weakSelf.lock();
            if (!me) return;
            BaseHelper::hideProgressHudInView(me->view());
            BaseHelper::showProgressHudOnKeyBorderWithText(message);
            // An empty message gives a null JSON value rather than an object with an empty "error"
            // entry; "timeout", for instance, gives {"error": "timeout"}.
            nlohmann::json extra = message.empty() ? nlohmann::json() : nlohmann::json{{"error", message}};
            LogService::saveLocalLogWithLevelModuleKeywordTextExtendDic(4, 1, classCode, "获取授权码失败", extra);
        });
}

}  // namespace kvr
