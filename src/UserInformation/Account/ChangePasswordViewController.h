#pragma once
// "修改密码": the current password and the new one twice. The passwords live only in the
// fields; a success clears the remembered password and signs the user out locally.

#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "UserInformation/Cells/DetailedInformationCellModel.h"

namespace kvr {

class TextfieldCell;

class ChangePasswordViewController : public BaseViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::TextFieldDelegate {
public:
    static std::shared_ptr<ChangePasswordViewController> create() {
        return ui::make<ChangePasswordViewController>();
    }

    KVR_CLASS_NAME(ChangePasswordViewController)

    // The first failing check's message, or empty when the three texts may be sent.
    static std::string checkPasswords(const std::string& current, const std::string& fresh, const std::string& repeat);

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    std::shared_ptr<TextfieldCell> fieldCell(long section, long row) const;

    void loadData() override;
    void createViews() override;
    void submitPassword();

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField, ui::TextRange range,
                                                                 const std::string& string) override;

protected:
    ChangePasswordViewController() = default;

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::vector<std::vector<DetailedInformationCellModelPtr>> sectionArray_;
    // The three cells, made once: the rows never scroll away.
    std::vector<std::shared_ptr<TextfieldCell>> cells_;
};

}  // namespace kvr
