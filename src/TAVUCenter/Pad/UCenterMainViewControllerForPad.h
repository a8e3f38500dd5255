#pragma once
// The tablet user centre: the side menu on the left and, on the right, the cached stack of
// the chosen entry, so each entry's stack stays where the user left it while the user
// switches between entries. Choosing the entry already shown goes back to its first screen,
// and the clear-cache page's way to the upload manager shows the manager's list.

#include <map>
#include <memory>
#include <string>

#include "Base/Screens/BaseSplitViewController.h"
#include "TAVUCenter/Pad/MyInformationMainViewController.h"

namespace kvr {

class BaseNavigationController;
class UserDetailInfoModel;

class UCenterMainViewControllerForPad : public BaseSplitViewController, public MyInformationMainVCDelegate {
public:
    static std::shared_ptr<UCenterMainViewControllerForPad> create() {
        return ui::make<UCenterMainViewControllerForPad>();
    }

    KVR_CLASS_NAME(UCenterMainViewControllerForPad)

    // The screen key a row title leads to for the current role; empty for none.
    static std::string screenKeyForTitle(const std::string& title);

    const std::shared_ptr<MyInformationMainViewController>& myInformationMainVC() const { return myInformationMainVC_; }
    std::map<std::string, std::shared_ptr<BaseNavigationController>>& dictionary() { return dictionary_; }
    const std::shared_ptr<UserDetailInfoModel>& userDetailInfoModel() const { return userDetailInfoModel_; }

    void viewDidLoad() override;
    void dealloc() override;
    void refreshPersonInfo();
    void requestUserDetailInfo();

    void tableViewDidSelectRowAtIndexPathData(ui::TableView& tableView, const ui::IndexPath& indexPath,
                                              const std::string& title) override;
    void tableViewDidSelectHeaderViewData(ui::TableView& tableView, PersonalHeaderView& header) override;

protected:
    UCenterMainViewControllerForPad() = default;

private:
    void showStack(const std::string& key);
    void showStackRoot(const std::string& key);

    std::shared_ptr<MyInformationMainViewController> myInformationMainVC_;
    std::map<std::string, std::shared_ptr<BaseNavigationController>> dictionary_;
    std::shared_ptr<UserDetailInfoModel> userDetailInfoModel_;
};

}  // namespace kvr
