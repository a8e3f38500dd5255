/*
 * Declares a display-only table screen with grouped rows and a text footer. The permission query
 * and the footer text are static and keep no state, so they can be used without an instance, while
 * the instance holds just the table and its row models. Appearing on screen triggers the redraw
 * that runs those queries again.
 */
#pragma once
// "权限设置": whether the application's notifications are allowed, read afresh each time
// the screen shows; it changes nothing.

#include <memory>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"
#include "UserInformation/Cells/DetailedInformationCellModel.h"

namespace kvr {

// The public data source and delegate bases let a shared pointer to the controller be handed to
// its table in both roles.
class PermissionViewController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static std::shared_ptr<PermissionViewController> create() { return ui::make<PermissionViewController>(); }

    KVR_CLASS_NAME(PermissionViewController)

    static bool notificationsAllowed();
    // The group footer: empty when allowed, else where to change it.
    static std::string footerText();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void loadData() override;
    void createViews() override;
    // Calls the base version first and then uses the table, so the views must have been created by
    // then.
    void viewDidAppear(bool animated) override;

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    // Supplies the hint as a custom view; its height comes from the separate footer height
    // callback, and the two must agree.
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;

protected:
    PermissionViewController() = default;

private:
    std::shared_ptr<ui::TableView> tableView_;
    // Indexed by section and then row, currently [[row]]. Cell creation uses checked access, so an
    // index outside it throws instead of reading stray memory.
    std::vector<std::vector<DetailedInformationCellModelPtr>> sectionArray_;
};

}  // namespace kvr
