/*
 * Keeps one process-wide object that shows confirm alerts and routes each tap back to the callback
 * of its own question. A question is filed in pending_ under its alert's address before the alert
 * is shown, and the first tap takes it out again. Creation is guarded by a mutex; pending_ is not,
 * so questions and taps belong on one thread.
 */
#include "PublicUIClass/Dialogs/RVPromotion.h"

#include <mutex>

#include "Base/Overlays/SystemAlertView.h"

namespace kvr {

namespace {
std::mutex& classLock() {
    static std::mutex lock;
    return lock;
}
std::shared_ptr<RVPromotion>& sharedPromotion() {
    static std::shared_ptr<RVPromotion> shared;
    return shared;
}
bool& made() {
    static bool once = false;
    return once;
}
}  // namespace

std::shared_ptr<RVPromotion> RVPromotion::allocWithZone() {
    std::lock_guard<std::mutex> guard(classLock());
    // The flag is never cleared, so a second instance cannot be made.
    if (made()) return nullptr;
    made() = true;
    // The constructor is private, which std::make_shared could not reach.
    sharedPromotion() = std::shared_ptr<RVPromotion>(new RVPromotion());
    return sharedPromotion();
}

std::shared_ptr<RVPromotion> RVPromotion::sharedRVPromotion() {
    {
        std::lock_guard<std::mutex> guard(classLock());
        if (sharedPromotion()) return sharedPromotion();
    }
    // Called with the lock released: allocWithZone takes the same non-recursive mutex and would
    // deadlock. If another thread gets there first, this call returns null and the read below
    // finds that thread's instance.
    allocWithZone();
    std::lock_guard<std::mutex> guard(classLock());
    return sharedPromotion();
}

std::shared_ptr<SystemAlertView> RVPromotion::alertWithTitleMessageConfirmBlock(const std::string& title,
                                                                                const std::string& message,
                                                                                ConfirmBlock confirmBlock) {
    selfConfirmBlock_ = confirmBlock;
    auto alert = SystemAlertView::create(title, message, "取消", {"确定"});
    pending_[alert.get()] = std::move(confirmBlock);
    std::weak_ptr<RVPromotion> weakSelf = shared_from_this();
    std::weak_ptr<SystemAlertView> weakAlert = alert;
    // Weak captures, because an alert held strongly by its own handler would keep itself alive.
    alert->setClickedButtonBlock([weakSelf, weakAlert](long index) {
        auto self = weakSelf.lock();
        auto shown = weakAlert.lock();
        if (self && shown) self->alertViewClickedButtonAtIndex(*shown, index);
    });
    alert->show();
    return alert;
}

void RVPromotion::alertViewClickedButtonAtIndex(SystemAlertView& alertView, long buttonIndex) {
    auto it = pending_.find(&alertView);
    if (it == pending_.end()) return;
    // The alert closes on any tap: its question is over.
    ConfirmBlock block = std::move(it->second);
    // Erased before the callback runs, so the callback may ask a new question and a repeated tap
    // finds nothing.
    pending_.erase(it);
    if (buttonIndex == 1 && block) block();
}

}  // namespace kvr
