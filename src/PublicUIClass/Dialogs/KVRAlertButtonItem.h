#pragma once
// One button of the standard alert: a title and an optional action.

#include <functional>
#include <memory>
#include <string>

namespace kvr {

class KVRAlertButtonItem {
public:
    using Action = std::function<void()>;

    static std::shared_ptr<KVRAlertButtonItem> item();
    static std::shared_ptr<KVRAlertButtonItem> itemWithLabel(const std::string& label);
    static std::shared_ptr<KVRAlertButtonItem> itemWithLabelAction(const std::string& label, Action action);

    const std::string& label() const { return label_; }
    void setLabel(const std::string& label) { label_ = label; }
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }

private:
    std::string label_;
    Action action_;
};

using KVRAlertButtonItemPtr = std::shared_ptr<KVRAlertButtonItem>;

}  // namespace kvr
