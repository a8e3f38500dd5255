/*
 * Declares a single-group table screen whose row models carry both the text and the mark that
 * decides what gets cleared. The footer with its button is created on demand through the
 * accessors, and the warning button is added later, once a size callback has answered. Callers may
 * therefore ask for the footer or the clear button at any time after the view exists, but must
 * expect a null warning.
 */
#pragma once
// "清除缓存" (teachers): replay data, pictures and "其他" with their sizes, marked and cleared
// with one button; a warning leads to the upload manager while replay data still waits.

#include <memory>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"
#include "UserInformation/Cells/DetailedInformationCellModel.h"

namespace ui {
class Button;
}

namespace kvr {

class ClearCacheViewController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static std::shared_ptr<ClearCacheViewController> create() { return ui::make<ClearCacheViewController>(); }

    KVR_CLASS_NAME(ClearCacheViewController)

    static constexpr const char* kManagerCacheNotification = "cn.brelo.managerCache";

    // "(%.1fMB)" and "(%.1f MB)": each row keeps its own form.
    static std::string replaySizeText(std::int64_t bytes);
    // Static, so the text can be produced without a screen; the cell callback relies on this for
    // its replay twin, as it holds only the cell and not the controller.
    static std::string imageSizeText(std::int64_t bytes);

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::vector<DetailedInformationCellModelPtr>& sectionArray() const { return sectionArray_; }
    // Not const, because the first call builds the view and starts the query for un-uploaded data.
    const std::shared_ptr<ui::View>& footerView();
    // The comma operator runs footerView() first and discards its result, so clearBtn_ is filled
    // before the reference to it is returned.
    const std::shared_ptr<ui::Button>& clearBtn() { return footerView(), clearBtn_; }
    // The warning, once the un-uploaded size is known and only for a teacher with some.
    const std::shared_ptr<ui::Button>& warningBtn() const { return warningBtn_; }

    void loadData() override;
    void createViews() override;
    void clearCache();
    // Must be called after a row's mark changes, as the button does not watch the models.
    void changeClearBtn();
    void manageUnUpLoadVideo();

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;

protected:
    ClearCacheViewController() = default;

private:
    // Expects the footer and clear button to exist, since it places the warning beneath that
    // button; footerView() ensures this by making its request only after building both.
    void addWarning(std::int64_t unUploadedBytes);

    std::shared_ptr<ui::TableView> tableView_;
    // Despite the name this is a flat list with one entry per row, and the row callbacks ignore
    // the section number.
    std::vector<DetailedInformationCellModelPtr> sectionArray_;
    std::shared_ptr<ui::View> footerView_;
    std::shared_ptr<ui::Button> clearBtn_;
    // Stays null until a size above zero arrives for a user with role 1; a non-null value also
    // stops a second one being added.
    std::shared_ptr<ui::Button> warningBtn_;
};

}  // namespace kvr
