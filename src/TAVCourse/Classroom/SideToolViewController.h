#pragma once
// The phone classroom's column of tool buttons: one 44-point row per SidebarItem. A tap
// flips the item's selected state, redraws the row and reports the new state through the
// item's action; the item holds the state, the cells mirror it.

#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

namespace kvr {

class SidebarItem;

class SideToolViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    // The microphone is the third tool and starts on.
    static constexpr std::size_t kSideToolMicrophoneIndex = 2;

    static std::shared_ptr<SideToolViewController> create() { return ui::make<SideToolViewController>(); }

    const std::vector<std::shared_ptr<SidebarItem>>& items() const { return items_; }
    // Needs at least three items; a shorter list is kept without a microphone mark.
    void setItems(std::vector<std::shared_ptr<SidebarItem>> items);
    // An index outside the list changes nothing.
    void reloadDataWithSelectedAtIndex(bool selected, long index);
    const std::shared_ptr<ui::TableView>& itemsTableView();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    SideToolViewController() = default;

private:
    void refreshRow(long index);

    std::vector<std::shared_ptr<SidebarItem>> items_;
    std::shared_ptr<ui::TableView> itemsTableView_;
};

}  // namespace kvr
