#pragma once
// The message-centre tab's root screen ("消息"). Only the base screen so far: the tab shows its title and no made-up content until the message centre lands.

#include <memory>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

class MessageMasterViewController : public BaseViewController {
public:
    static std::shared_ptr<MessageMasterViewController> create() { return ui::make<MessageMasterViewController>(); }

    KVR_CLASS_NAME(MessageMasterViewController)

protected:
    MessageMasterViewController() = default;
};

}  // namespace kvr
