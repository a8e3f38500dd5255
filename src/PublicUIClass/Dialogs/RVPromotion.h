#pragma once
// One shared object that asks a yes-or-no question in the platform's plain alert and runs
// a callback when the user confirms. Each question keeps its own callback: confirming an
// earlier alert never runs a later question's block.

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kvr {

class SystemAlertView;

class RVPromotion : public std::enable_shared_from_this<RVPromotion> {
public:
    using ConfirmBlock = std::function<void()>;

    static std::shared_ptr<RVPromotion> sharedRVPromotion();
    // The shared instance the first time, nullptr on every later call.
    static std::shared_ptr<RVPromotion> allocWithZone();
    std::shared_ptr<RVPromotion> copyWithZone() { return shared_from_this(); }

    // Shows "取消" (0) and "确定" (1); returns the alert shown.
    std::shared_ptr<SystemAlertView> alertWithTitleMessageConfirmBlock(const std::string& title,
                                                                       const std::string& message,
                                                                       ConfirmBlock confirmBlock);
    // Index 1 runs the callback of that alert's question.
    void alertViewClickedButtonAtIndex(SystemAlertView& alertView, long buttonIndex);

    // The latest question's callback.
    const ConfirmBlock& selfConfirmBlock() const { return selfConfirmBlock_; }

private:
    RVPromotion() = default;
    ConfirmBlock selfConfirmBlock_;
    std::map<const SystemAlertView*, ConfirmBlock> pending_;
};

}  // namespace kvr
