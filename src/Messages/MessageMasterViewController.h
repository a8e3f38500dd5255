#pragma once
// The root screen of the "消息" tab. Only the base screen with its title so far: nothing
// that pretends to be content until the message centre's own screen lands.

#include <memory>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

class MessageMasterViewController : public BaseViewController {
public:
    static std::shared_ptr<MessageMasterViewController> create() {
        return ui::make<MessageMasterViewController>();
    }

    KVR_CLASS_NAME(MessageMasterViewController)

protected:
    MessageMasterViewController() = default;
};

}  // namespace kvr
