/*
 * Forwards each call of the login front to a session object, which does the signing in and out and
 * holds the state; only the choice of session and the online checks are made here.
 */
#include "DataTransfer/LoginHandler.h"

#include "DataTransfer/AgoraMsgLoginHandler.h"
#include "DataTransfer/DorezAzaZoridad.h"

namespace kvr {

std::shared_ptr<LoginHandler> LoginHandler::create(std::shared_ptr<DorezAzaZoridad> session) {
    return std::make_shared<LoginHandler>(std::move(session));
}

void LoginHandler::install() { SignalLoginFront::setShared(create()); }

// Resolved on each call, so a front created without a session never stores the shared one.
std::shared_ptr<DorezAzaZoridad> LoginHandler::session() const {
    return session_ ? session_ : DorezAzaZoridad::shareInstance();
}

bool LoginHandler::isOnline() const { return session()->isOnline(); }

bool LoginHandler::isLogin() const { return session()->isLogin(); }

void LoginHandler::setLoginFromAppDelegate(bool fromAppDelegate) {
    session()->setIsLoginFromAppDelegate(fromAppDelegate);
}

void LoginHandler::loginWithUserAndSuccessFailed(const std::shared_ptr<UserModel>&, Done success, Done failed) {
    // One local copy keeps the online check and the request on the same session.
    auto s = session();
    // When already online nothing is requested and neither callback runs.
    if (!s->isOnline()) s->requestKeyAndLoginAgroaSucessFailed(std::move(success), std::move(failed));
}

void LoginHandler::logoutWithUserAndSuccessFailed(const std::shared_ptr<UserModel>&, Done success, Done failed) {
    auto s = session();
    // Likewise, logging out while offline calls neither `success` nor `failed`.
    if (s->isOnline()) s->logoutSuccessFailed(std::move(success), std::move(failed));
}

void LoginHandler::verifyLoginStatusWithLoadingAndCompletion(Done loading, Completion completion) {
    AgoraMsgLoginHandler::agoraMsgVerifyLoginStatusWithLoadingAndCompletion(session(), std::move(loading),
                                                                            std::move(completion));
}

}  // namespace kvr
