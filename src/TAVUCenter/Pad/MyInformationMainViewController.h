#pragma once
// The tablet user centre's side menu: the user's avatar and name on top, the role's rows
// below; a choice is handed to the delegate (the split view).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"
#include "TAVUCenter/UCenterMainViewControllerForPhone.h"

namespace kvr {

class PersonalHeaderView;

class MyInformationMainVCDelegate {
public:
    virtual ~MyInformationMainVCDelegate() = default;
    virtual void tableViewDidSelectRowAtIndexPathData(ui::TableView& tableView, const ui::IndexPath& indexPath,
                                                      const std::string& title) = 0;
    virtual void tableViewDidSelectHeaderViewData(ui::TableView& tableView, PersonalHeaderView& header) {
        (void)tableView, (void)header;
    }
};

class MyInformationMainViewController : public BaseViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    static std::shared_ptr<MyInformationMainViewController> create() {
        return ui::make<MyInformationMainViewController>();
    }

    KVR_CLASS_NAME(MyInformationMainViewController)

    static constexpr const char* kFeedbackSuccessNotification = "cn.brelo.kvr.FeedbackSuccess";

    // The rows of the current role.
    static std::vector<UCenterSection> menuForCurrentRole();

    std::shared_ptr<MyInformationMainVCDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<MyInformationMainVCDelegate>& delegate) { delegate_ = delegate; }
    const std::vector<UCenterSection>& dataSource();
    void setDataSource(std::optional<std::vector<UCenterSection>> rows) { dataSource_ = std::move(rows); }
    const std::shared_ptr<ui::TableView>& tableView();
    const std::shared_ptr<PersonalHeaderView>& headerView();
    const std::optional<ui::IndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
    bool isSelectedHomeworkd() const { return isSelectedHomeworkd_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void dealloc() override;

    void refreshPersonInfo();
    void updateUI(std::int64_t field);
    void selectedManageCache();
    void handleOfflineCourseNotification();
    void headerViewClicked();

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewEstimatedHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    MyInformationMainViewController() = default;

private:
    void markHomeworkOpened();
    void fillHeader(bool avatar, bool name);

    std::weak_ptr<MyInformationMainVCDelegate> delegate_;
    std::optional<std::vector<UCenterSection>> dataSource_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<PersonalHeaderView> headerView_;
    std::optional<ui::IndexPath> selectedIndexPath_;
    bool isSelectedHomeworkd_ = false;
};

}  // namespace kvr
