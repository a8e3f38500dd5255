#pragma once
// A vertical tab bar for a screen's left edge: an optional back button, the tabs (icon over
// caption, red unread dot) and action buttons under them. A tab tap marks it selected,
// clears its dot and hands the item's selected state to its action. Main queue only.

#include <memory>
#include <vector>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

namespace ui {
class Button;
}  // namespace ui

namespace kvr {

class SideTabbarCell;
class SideTabbarItem;

class SideTabbarDelegate {
public:
    virtual ~SideTabbarDelegate() = default;
    virtual void tabBarClickBack() {}
};

class SideTabbar : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr ui::Float kSideTabbarWidth = 64;
    static constexpr ui::Float kSideTabbarRowHeight = 100;
    // The tab whose caption reads "视频中" while selected.
    static constexpr long kSideTabbarVideoRow = 4;

    static std::shared_ptr<SideTabbar> create() { return ui::make<SideTabbar>(); }

    void setTabbarItems(std::vector<std::shared_ptr<SideTabbarItem>> items) { tabbarItems_ = std::move(items); }
    void setActionsButtons(std::vector<std::shared_ptr<SideTabbarItem>> items) { actionsButtons_ = std::move(items); }
    void setDelegate(const std::weak_ptr<SideTabbarDelegate>& delegate) { delegate_ = delegate; }
    // Counts only before the view loads.
    void setShowBack(bool on) { showBack_ = on; }
    void setSelectIndex(long index) { selectIndex_ = index; }

    void selectIndex(long index);
    void setNoReadMsgAtIndex(long count, long index);
    void btnSelectedNormalWithIndex(long index);
    void removeSelected();
    void setCurrentCell(const std::shared_ptr<SideTabbarCell>& cell);
    void actionBack();

    long selectIndex() const { return selectIndex_; }
    bool showBack() const { return showBack_; }
    const std::vector<std::shared_ptr<SideTabbarItem>>& tabbarItems() const { return tabbarItems_; }
    const std::vector<std::shared_ptr<SideTabbarItem>>& actionsButtons() const { return actionsButtons_; }
    const std::shared_ptr<SideTabbarCell>& currentCell() const { return currentCell_; }
    const std::shared_ptr<ui::TableView>& tabsTableView() const { return tabsTableView_; }
    const std::shared_ptr<ui::TableView>& actionsTableView() const { return actionsTableView_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    // The tab cell on screen at `row`, or nullptr.
    std::shared_ptr<SideTabbarCell> tabCellAt(long row) const;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // --- Both lists ---
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    SideTabbar() = default;

private:
    static std::shared_ptr<ui::TableView> makeList();
    bool validTab(long index) const { return index >= 0 && index < static_cast<long>(tabbarItems_.size()); }

    std::shared_ptr<ui::TableView> tabsTableView_;
    std::shared_ptr<ui::TableView> actionsTableView_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<SideTabbarCell> currentCell_;
    bool showBack_ = false;
    long selectIndex_ = -1;
    std::vector<std::shared_ptr<SideTabbarItem>> tabbarItems_;
    std::vector<std::shared_ptr<SideTabbarItem>> actionsButtons_;
    std::weak_ptr<SideTabbarDelegate> delegate_;
};

}  // namespace kvr
