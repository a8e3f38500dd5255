#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"

namespace kvr {

std::shared_ptr<KVRAlertButtonItem> KVRAlertButtonItem::item() { return std::make_shared<KVRAlertButtonItem>(); }

std::shared_ptr<KVRAlertButtonItem> KVRAlertButtonItem::itemWithLabel(const std::string& label) {
    auto i = item();
    i->label_ = label;
    return i;
}

std::shared_ptr<KVRAlertButtonItem> KVRAlertButtonItem::itemWithLabelAction(const std::string& label, Action action) {
    auto i = itemWithLabel(label);
    i->action_ = std::move(action);
    return i;
}

}  // namespace kvr
