#pragma once
// The tablet's message centre: the conversation list on the left, the selected
// conversation on the right; a full cover with "暂无消息" while the list is empty.

#include <any>
#include <memory>
#include <vector>

#include "Base/Screens/BaseSplitViewController.h"
#include "Messages/MessageMasterViewController.h"

namespace kvr {

class MessageSplitViewControllerForPad : public BaseSplitViewController, public MessageMasterViewControllerDelegate {
public:
    static constexpr long kEmptyCoverTag = 10001;

    static std::shared_ptr<MessageSplitViewControllerForPad> create() {
        return ui::make<MessageSplitViewControllerForPad>();
    }

    KVR_CLASS_NAME(MessageSplitViewControllerForPad)

    const std::shared_ptr<MessageMasterViewController>& masterViewController();
    std::vector<std::any>& dataSource() { return dataSource_; }

    void viewDidLoad() override;
    void initViewControllers();
    void initNoMassageUI();
    void didSelectRowAtIndexPathMessageModel(const ui::IndexPath& indexPath,
                                             const std::shared_ptr<MessageModel>& model) override;
    void loadMessageChatListDataSourse(bool hasRows) override;

protected:
    MessageSplitViewControllerForPad() = default;

private:
    std::shared_ptr<MessageMasterViewController> masterViewController_;
    std::vector<std::any> dataSource_;
};

}  // namespace kvr
