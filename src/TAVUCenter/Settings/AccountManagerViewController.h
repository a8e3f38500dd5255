/*
 * Declares a table screen that acts as its own data source and delegate and keeps its rows as
 * section-grouped models beside a separate list of users. The read-only accessors expose that
 * state by reference, while the table reaches it through the overridden callbacks. Switching role,
 * binding a phone and going back to the main page are separate public entry points, so they can be
 * called without a tap on a row.
 */
#pragma once
// "账号管理": the account's role users (a tap switches the whole session to that role), the
// bound phone and the password change, and the social account an account is bound to.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"
#include "UserInformation/Cells/DetailedInformationCellModel.h"

namespace kvr {

// A forward declaration is enough because this header only stores shared pointers to the type;
// code that reads a user's fields through userRoles() must include the model's own header.
class UserModel;

class AccountManagerViewController : public BaseViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    static std::shared_ptr<AccountManagerViewController> create() {
        return ui::make<AccountManagerViewController>();
    }

    KVR_CLASS_NAME(AccountManagerViewController)

    static constexpr const char* kBindingPhoneNotification = "cn.brelo.kvr.BindingPhoneNotification";
    // Notifications are matched by the text of their name, so a poster and an observer must use
    // exactly the same characters; changing one side alone silently breaks the link.
    static constexpr const char* kLoadCommonNoticeNotification = "kNotificationLoadCommonNoticeKey";
    static constexpr const char* kRefreshDropDownNotification = "RefreshJPullDropDownListDataInfo";

    // Stops the recording and replay-file upload queues of the previous role (tests put
    // their own in; the default stops and empties both queues).
    static void setUploadQueuesStopper(std::function<void()> stopper);

    static std::string rolesNameWithRolesType(std::uint64_t role);

    // These accessors return references to the live members, not copies. A held reference shows
    // later changes and must not outlive the controller, and iterators into the vectors are lost
    // when a vector is refilled.
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::vector<std::vector<DetailedInformationCellModelPtr>>& sectionArray() const { return sectionArray_; }
    const std::vector<std::string>& sectionTitles() const { return sectionTitles_; }
    const std::vector<std::shared_ptr<UserModel>>& userRoles() const { return userRoles_; }

    void viewDidLoad() override;
    void loadData() override;
    void createViews() override;
    // This is an ordinary virtual hook of the base class, separate from the C++ destructor, which
    // this class does not declare.
    void dealloc() override;
    void registNotification();
    void bindingPhone();
    void reloadTableAfterBlindPhoneNumSuccess();
    void chanageAccountWithIndexPath(const ui::IndexPath& indexPath);
    void backToMainPage();

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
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
    // Being protected, the constructor cannot be called by outside code, which leads callers to
    // create() and so to an instance held by a shared pointer.
    AccountManagerViewController() = default;

private:
    ui::Float headerTopGap(long section) const;

    std::shared_ptr<ui::TableView> tableView_;
    // The outer vector holds groups and the inner ones their rows. The models are shared pointers,
    // so copying the vectors does not copy the rows: a change made through one copy shows in the
    // other.
    std::vector<std::vector<DetailedInformationCellModelPtr>> sectionArray_;
    std::vector<std::string> sectionTitles_;
    std::vector<std::shared_ptr<UserModel>> userRoles_;
};

}  // namespace kvr
