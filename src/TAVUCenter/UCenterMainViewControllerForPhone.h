#pragma once
// The phone's "个人中心" tab: the user's header, the study progress with its book and buy
// buttons, and the menu chosen by role and level. Every row opens its screen by route.

#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"
#include "TAVUCenter/Cells/StudyProgressCell.h"

namespace kvr {

class StudyProgressModel;

// One entry of the menu model: the header carries url and title, a menu row icon and title.
struct UCenterEntry {
    std::string icon;
    std::string title;
    std::string url;
};
using UCenterSection = std::vector<UCenterEntry>;

class UCenterMainViewControllerForPhone : public BaseViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public StudyProgressCellDelegate {
public:
    static std::shared_ptr<UCenterMainViewControllerForPhone> create() {
        return ui::make<UCenterMainViewControllerForPhone>();
    }

    KVR_CLASS_NAME(UCenterMainViewControllerForPhone)

    static constexpr const char* kChangeRoleSuccessNotification = "cn.brelo.kvr.changeRoleSuccess";
    static constexpr const char* kOfflineCourseNotification = "kExistUnReadMessageForOfflineCourse";
    static constexpr const char* kHomeworkStateNotification = "cn.brelo.kvr.ReceiveHomewrokStateChangeByGTMessage";
    static constexpr const char* kHomeworkRedPointKey = "homeworkRedPoint";

    // The menu of the current user, built on first read after each updateDataSource.
    const std::vector<UCenterSection>& dataSource();
    const std::shared_ptr<ui::TableView>& tableView();
    const std::shared_ptr<StudyProgressModel>& progressModel();
    bool courseAppointmentStatusYes() const { return courseAppointmentStatusYes_; }

    // The display name: the nickname, else the name, else empty.
    static std::string displayName();
    // The menu of the signed-in user (nothing signed in gives the learner menu).
    static std::vector<UCenterSection> menuForCurrentUser();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void dealloc() override;

    void requestUserDetailInfo();
    void requestStudyProgress();
    void requestUserIsAppointment();
    void refreshfPersonInfo() { requestUserDetailInfo(); }
    void reloadUI();
    void updateDataSource();

    void progressViewButtonClicked(ui::Button& button) override;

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
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    UCenterMainViewControllerForPhone() = default;

private:
    // The learner menu's section 1 is the progress row; a teacher's is a list of rows.
    bool sectionIsProgress(long section);
    void openRowWithTitle(const std::string& title);

    std::optional<std::vector<UCenterSection>> dataSource_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<StudyProgressModel> progressModel_;
    bool courseAppointmentStatusYes_ = false;
};

}  // namespace kvr
