#pragma once
// The tablet classroom's left column: one table section per SidebarItem (people and a few
// tools), fixed and not scrolling. Cell kinds, heights and special rows follow from the
// signed-in role and the row's position; taps go back through each item's action.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "TAVCourse/Classroom/SidebarItem.h"

namespace kvr {

class SidebarTableViewCell;

class SidebarViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    static constexpr const char* kSidebarPersonCellId = "SidebarTableViewCell";
    static constexpr const char* kSidebarToolCellId = "SidebarLogoTableViewCell";

    static std::shared_ptr<SidebarViewController> create() { return ui::make<SidebarViewController>(); }

    // The row of a member among `count` rows, by the viewer's and the member's role
    // (1 teacher, 3 assistant, any other code another member).
    static long rowIndexForMemberRoleViewerRoleCount(long memberRole, long viewerRole, long count);
    // The viewer's own row for caption updates.
    static long ownRowIndexForViewerRoleCount(long viewerRole, long count);
    // Whether section `section` of `count` is a tool row for the viewer's role.
    static bool isToolSectionForViewerRoleCount(long section, long viewerRole, long count);
    // Header height above a section, by the viewer's role.
    static double headerHeightForSectionViewerRole(long section, long viewerRole);

    const std::vector<std::shared_ptr<SidebarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<SidebarItem>> items);
    const std::shared_ptr<ui::TableView>& itemsTableView();

    void setAssitantVisable(bool visible);
    void reloadAvatarImgWithImgUrlAtIndex(const std::string& url, long index);
    void reloadMicroPhoneVisableAtIndex(bool visible, long index);
    void reloadMicroPhoneWithIsSpeakerAtIndex(bool speaking, long index);
    void reloadDescWithDescAtIndex(const std::string& desc, long index);
    void reloadSelectToolImgAtIndexAndSelected(long index, bool selected);
    void reloadMongoliaViewHiddenAtIndex(bool hidden, long index);
    void reloadAssitantMongoliaViewHiddenAtIndex(bool hidden, long index);
    void reloadNoAssitantMongoliaViewHiddenAtIndex(bool hidden, long index);
    bool getIsSpeakerAtIndex(long index);
    void reStartMicroAnimtion();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    SidebarViewController() = default;

private:
    static long signedInRole();
    std::shared_ptr<SidebarTableViewCell> personCellAt(long index);
    ui::TableViewCellPtr cellAt(long index);
    std::shared_ptr<SidebarItem> itemAt(long index) const;
    void setCovers(long index, SidebarItem::RowState::Covers covers, bool hidden);
    static void applyCovers(SidebarTableViewCell& cell, const SidebarItem::RowState& state);

    std::vector<std::shared_ptr<SidebarItem>> items_;
    std::shared_ptr<ui::TableView> itemsTableView_;
};

}  // namespace kvr
