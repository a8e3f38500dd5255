#include "BaseDatas/Helper/NetworkHelper.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Helper/NetworkHelperInternal.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"

using json = nlohmann::json;

namespace kvr {

// ---------------------------------------------------------------------------------------
// Token renewal

void NetworkHelper::waitForRenewal(const std::shared_ptr<Call>& call) {
    enum { Fail, Resend, Wait, Start } step = Wait;
    std::shared_ptr<const SessionUser> who;
    {
        // The session, its token and the renewal state are read in one step: a refusal
        // or a renewal that ends in between must not start a second one.
        std::lock_guard<std::mutex> lock(renewalMutex_);
        who = sessionUser();
        if (!who || who->generation != call->generation || who->generation == refusedGeneration_) {
            step = Fail;
        } else if (!isAutoLogin_.load() && who->accessToken != call->tokenSent) {
            // Renewed since this request left: send it again with the new token.
            step = Resend;
        } else {
            waitingForRenewal_.push_back(call);
            if (!isAutoLogin_.exchange(true)) {
                renewalGeneration_ = who->generation;
                step = Start;
            }
        }
    }
    switch (step) {
        case Fail: call->deliverFailure(""); return;
        case Resend:
            call->resent = true;
            send(call);
            return;
        case Start: startRenewal(*who); return;
        case Wait: return;
    }
}

void NetworkHelper::handleSessionExpireResponStateMsg(const std::string& code, const std::string&) {
    if (code != kCodeTokenExpired) return;
    std::shared_ptr<const SessionUser> who;
    {
        std::lock_guard<std::mutex> lock(renewalMutex_);
        who = sessionUser();
        if (!who || who->generation == refusedGeneration_) return;
        if (isAutoLogin_.exchange(true)) return;
        renewalGeneration_ = who->generation;
    }
    startRenewal(*who);
}

void NetworkHelper::startRenewal(const SessionUser& who) {
    std::weak_ptr<NetworkHelper> weak = weak_from_this();
    const std::uint64_t generation = who.generation;
    const std::string whoText = " uid:" + who.uid.value_or("") + " role:" + std::to_string(who.role);
    bool outer = tlsStartingRenewal;
    tlsStartingRenewal = true;
    UserModuleData::sharedUserModuleData()->requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(
        who.uid.value_or(""), who.validToken, static_cast<std::int64_t>(who.role), false,
        [weak] {
            if (auto self = weak.lock()) self->setIsAutoLogin(true);
        },
        [weak, generation](const std::string& token) {
            if (auto self = weak.lock()) self->renewalSucceeded(generation, token);
        },
        [weak, generation, whoText](const std::string& message) {
            if (auto self = weak.lock()) self->renewalFailed(generation, whoText, message);
        });
    tlsStartingRenewal = outer;
}

void NetworkHelper::renewalSucceeded(std::uint64_t generation, const std::string& token) {
    std::vector<std::shared_ptr<Call>> waiting;
    std::shared_ptr<UserModel> user;
    {
        std::lock_guard<std::mutex> lock(renewalMutex_);
        isAutoLogin_.store(false);
        waiting.swap(waitingForRenewal_);
        // A sign-out or a switch of user since the renewal started makes it void.
        auto session = VNTGlobal::sharedVNTGlobal();
        user = session->userModelOfGeneration(generation);
        if (user) {
            user->setAccess_token(token);
            session->userModelChanged();
        }
    }
    if (!user) {
        settleVoidRenewal(waiting);
        return;
    }
    presenter().saveSelectedUser(user);
    pf::NotificationCenter::defaultCenter().postNotificationName(kRenewalTokenSucNotification);
    for (auto& call : waiting) {
        call->resent = true;
        send(call);
    }
}

void NetworkHelper::renewalFailed(std::uint64_t generation, const std::string& who, const std::string& message) {
    std::vector<std::shared_ptr<Call>> waiting;
    bool current = false;
    {
        std::lock_guard<std::mutex> lock(renewalMutex_);
        waiting.swap(waitingForRenewal_);
        // The refused session ends before the flag is released, so no request of it
        // can start another renewal.
        refusedGeneration_ = generation;
        auto session = VNTGlobal::sharedVNTGlobal();
        current = session->userModelOfGeneration(generation) != nullptr;
        if (current) session->setUserModel(nullptr);
        isAutoLogin_.store(false);
    }
    presenter().saveLog(1, 9, "token续约失败", message + who);
    if (!current) {
        settleVoidRenewal(waiting);
        return;
    }
    showLoginAlertView(message == "账号/密码错误" ? NetworkText::kWrongPasswordAlert : NetworkText::kExpiredAlert);
    for (auto& call : waiting) call->deliverFailure("");
}

void NetworkHelper::settleVoidRenewal(const std::vector<std::shared_ptr<Call>>& waiting) {
    // Requests of the session now signed in met their own expiry: they get a renewal of
    // their own; those of an ended session fail.
    const std::uint64_t now = VNTGlobal::sharedVNTGlobal()->generation();
    for (auto& call : waiting) {
        if (call->generation == now)
            waitForRenewal(call);
        else
            call->deliverFailure("");
    }
}

void NetworkHelper::showLoginAlertView(const std::string& message) {
    std::weak_ptr<NetworkHelper> weak = weak_from_this();
    auto show = [weak, message] {
        auto self = weak.lock();
        if (!self) return;
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        std::string shown;
        {
            std::lock_guard<std::mutex> lock(self->mutex_);
            if (!self->timeoutAlert_) self->timeoutAlert_ = TimeoutAlert{message, false};
            if (self->timeoutAlert_->visible) return;
            self->timeoutAlert_->visible = true;
            shown = self->timeoutAlert_->message;
        }
        presenter().showAlert(shown, NetworkText::kAlertButton, [weak] {
            auto helper = weak.lock();
            if (!helper) return;
            {
                std::lock_guard<std::mutex> lock(helper->mutex_);
                if (helper->timeoutAlert_) helper->timeoutAlert_->visible = false;
            }
            presenter().logoutLocalAccount();
        });
    };
    if (pf::RunLoop::isMainThread())
        show();
    else
        onMain(show);
}

std::optional<NetworkHelper::TimeoutAlert> NetworkHelper::timeoutAlert() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return timeoutAlert_;
}

void NetworkHelper::setTimeoutAlert(std::optional<TimeoutAlert> alert) {
    std::lock_guard<std::mutex> lock(mutex_);
    timeoutAlert_ = std::move(alert);
}

}  // namespace kvr
