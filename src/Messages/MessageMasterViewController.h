/*
 * Declares a list screen that acts as data source and delegate for a table view and passes news
 * outward through a weakly held delegate. The table callbacks take a section or an index path, and
 * the conversations they concern are held as shared models in one vector that outside code can
 * read but not replace. A small delegate interface with empty default bodies lets a container
 * react to a chosen row and to the list becoming empty or filled.
 */
#pragma once
// The "消息" tab: one conversation per sender, rebuilt from the signed-in user's message
// cache after each download of the newer messages. A phone opens the conversation; on a
// tablet the list is the left column and hands the selection to its delegate.

#include <memory>
#include <optional>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"

namespace kvr {

class MessageModel;
class RVRefreshTableView;

// Both callbacks have empty bodies, so an implementer overrides just what it needs; the tablet's
// split controller overrides both.
class MessageMasterViewControllerDelegate {
public:
    virtual ~MessageMasterViewControllerDelegate() = default;
    virtual void didSelectRowAtIndexPathMessageModel(const ui::IndexPath& indexPath,
                                                     const std::shared_ptr<MessageModel>& model) {
        (void)indexPath, (void)model;
    }
    // The split controller covers both panes when this arrives with false and uncovers them when
    // it arrives with true.
    virtual void loadMessageChatListDataSourse(bool hasRows) { (void)hasRows; }
};

class MessageMasterViewController : public BaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr std::int64_t kPageSize = 20;
    static constexpr std::int64_t kDownloadSize = 100;

    // The constructor is protected, so outside code obtains an instance here, already owned by a
    // shared_ptr.
    static std::shared_ptr<MessageMasterViewController> create() {
        return ui::make<MessageMasterViewController>();
    }

    KVR_CLASS_NAME(MessageMasterViewController)

    const std::shared_ptr<RVRefreshTableView>& mainTableView();
    // The reference is to the member itself, not a snapshot; copy the vector if it has to survive
    // a change of the list.
    const std::vector<std::shared_ptr<MessageModel>>& dataSource() const { return dataSource_; }
    const ui::IndexPath& selectedIndexPath() const { return selectedIndexPath_; }
    // Null when no delegate was set or it has since been destroyed, so test the result before
    // calling through it.
    std::shared_ptr<MessageMasterViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MessageMasterViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void dealloc() override;

    void initRefresh();
    void refreshMessage(std::int64_t count);
    void requestMessage();
    void loadMessageChatListDataSourseFromDB();
    void loadNextPageMessageChatListDataSourseFromDB();

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    MessageMasterViewController() = default;

private:
    std::shared_ptr<RVRefreshTableView> mainTableView_;
    std::vector<std::shared_ptr<MessageModel>> dataSource_;
    // Starts at the first row, so this value alone does not tell whether a row has been chosen.
    ui::IndexPath selectedIndexPath_{0, 0};
    // Weak because the tablet's split controller owns this object and is also its delegate; a
    // shared pointer here would form a cycle that keeps both alive.
    std::weak_ptr<MessageMasterViewControllerDelegate> delegate_;
};

}  // namespace kvr
