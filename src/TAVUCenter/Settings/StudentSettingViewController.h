/*
 * Declares a screen that acts as its own table data source, table delegate and action-sheet
 * delegate, so one object both holds the rows and answers for them. The view callbacks create the
 * table and fill the section list, the table methods read that list, and the logout methods run
 * from the footer button through a confirmation to the sign-out request.
 */
#pragma once
// "设置", for every role: account manager, notification permission, cache clearing with its
// size, the about screen, and the sign-out button under the last group.

#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"
#include "KVRActionSheetView/KVRActionSheetView.h"
#include "UserInformation/Cells/DetailedInformationCellModel.h"

namespace kvr {

class StudentSettingViewController : public BaseViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public KVRActionSheetViewDelegate {
public:
    // The constructor is protected, so outside code gets instances from here, already owned by a
    // shared_ptr. The implementation relies on that when it hands itself out through sharedAs.
    static std::shared_ptr<StudentSettingViewController> create() {
        return ui::make<StudentSettingViewController>();
    }

    KVR_CLASS_NAME(StudentSettingViewController)

    static constexpr const char* kClearCacheNotification = "cn.brelo.clearCache";

    // "%.1fMB" of a byte count.
    static std::string cacheSizeText(std::int64_t bytes);

    // Null until createViews has run.
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // Refers to the live list; loadData replaces its contents, so do not hold on to rows across a
    // reload.
    const std::vector<std::vector<DetailedInformationCellModelPtr>>& sectionArray() const { return sectionArray_; }
    const std::string& aboutTitle() const { return aboutTitle_; }
    const std::shared_ptr<KVRActionSheetView>& logoutSheet() const { return logoutSheet_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void loadData() override;
    void createViews() override;
    void createEvents() override;
    void dealloc() override;

    // Updates the account row alone, where loadData rebuilds every group.
    void refreshfPersonInfo();
    void logoutAction();
    void logoutSequence();
    void actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) override;

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;

protected:
    StudentSettingViewController() = default;

private:
    std::shared_ptr<ui::TableView> tableView_;
    // Outer index is the table section, inner index the row. Empty until the first loadData.
    std::vector<std::vector<DetailedInformationCellModelPtr>> sectionArray_;
    // Filled in viewDidLoad, before the list that uses it.
    std::string aboutTitle_;
    // Set when a phone user asks to sign out and replaced by the next request; the tablet path
    // leaves it untouched.
    std::shared_ptr<KVRActionSheetView> logoutSheet_;
};

// The edition's product name in the about row and title.
std::string aboutProductName();

}  // namespace kvr
