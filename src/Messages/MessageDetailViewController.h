#pragma once
// One sender's stored messages, newest first, twenty at a time (pull up for older ones),
// each under its own time header. Reads the cache only; the list downloads and marks read.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Messages/MessageDetailCell.h"
#include "Platform/UI/TableView.h"

namespace ui {
class Label;
}

namespace kvr {

class MessageModel;
class RVRefreshTableView;

class MessageDetailViewController : public BaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public MessageDetailCellDelegate {
public:
    static constexpr std::size_t kPageSize = 20;

    static std::shared_ptr<MessageDetailViewController> create() { return ui::make<MessageDetailViewController>(); }

    KVR_CLASS_NAME(MessageDetailViewController)

    const std::string& senderId() const { return senderId_; }
    // Shows the sender's first page (a read started for an earlier sender is dropped).
    void setSenderId(const std::string& senderId);
    const std::string& name() const { return name_; }
    void setName(const std::string& name);
    const std::shared_ptr<RVRefreshTableView>& mainTableView();
    const std::vector<std::shared_ptr<MessageModel>>& dataSource() const { return dataSource_; }
    const std::shared_ptr<ui::Label>& headLabel() const { return headLabel_; }
    // The web screen opened from the last link, or nullptr.
    std::shared_ptr<ui::ViewController> openedWebScreen() const { return openedWeb_.lock(); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initRefresh();
    void getAndShowOlderData();
    void handleNoMassageUI(bool hasMessages);
    void selectLink(const std::string& link) override;
    void initHeadView();

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;

protected:
    MessageDetailViewController() = default;

private:
    std::string senderId_, name_;
    std::shared_ptr<RVRefreshTableView> mainTableView_;
    std::vector<std::shared_ptr<MessageModel>> dataSource_;
    std::shared_ptr<ui::Label> headLabel_;
    std::weak_ptr<ui::ViewController> openedWeb_;
    // Counts the reads, so that a late answer for an earlier sender is dropped.
    std::uint64_t readGeneration_ = 0;
};

}  // namespace kvr
