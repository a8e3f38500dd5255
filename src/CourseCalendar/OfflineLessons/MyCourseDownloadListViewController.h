#pragma once
// One page of the offline-lessons screen: the lessons of one subject ("全部": all) kept for
// offline replay, in "正在下载" and "已下载". A tap starts, pauses or plays a lesson, with at
// most one downloading at a time; a move to the mobile network pauses them all; the rows'
// progress follows the replay-file download manager; an edit mode driven by the container
// selects rows and deletes them with their records and files. A lesson that must wait is
// registered with the course-video downloader unstarted; when the all-subjects page goes,
// its downloading rows are handed to the app-wide download list, which follows them. While
// on screen it clears the unseen-download flag. Everything runs on the main queue.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "CourseCalendar/OfflineLessons/MyCourseDownloadListCell.h"
#include "Platform/UI/TableView.h"

namespace ui {
class Button;
}

namespace kvr {

class CourseVideoModel;
class MyCourseDownloadListViewController;
class RVRefreshTableView;

class MyCourseDownloadListVCDelegate {
public:
    virtual ~MyCourseDownloadListVCDelegate() = default;
    // A deletion removed every row of the list.
    virtual void removeAllObjects(MyCourseDownloadListViewController& list) = 0;
};

class MyCourseDownloadListViewController : public BaseViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate,
                                           public MyCourseDownloadListCellDelegate {
public:
    using Records = std::vector<std::shared_ptr<CourseVideoModel>>;
    static constexpr const char* kAllSubjects = "全部";
    static constexpr const char* kCellIdentifier = "MyCourseDownloadListCell";
    static constexpr long kSelectAllTag = 101;
    static constexpr long kDeleteTag = 102;

    static std::shared_ptr<MyCourseDownloadListViewController> create() {
        return ui::make<MyCourseDownloadListViewController>();
    }
    ~MyCourseDownloadListViewController() override;

    KVR_CLASS_NAME(MyCourseDownloadListViewController)

    const std::string& subjectName() const { return subjectName_; }
    void setSubjectName(const std::string& name) { subjectName_ = name; }
    std::shared_ptr<MyCourseDownloadListVCDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MyCourseDownloadListVCDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<RVRefreshTableView>& mainTableView();
    const std::shared_ptr<ui::View>& toolView();
    std::shared_ptr<ui::Button> selectAllBtn();
    std::shared_ptr<ui::Button> delBtn();
    Records& downloadingListDataSource() { return downloadingListDataSource_; }
    Records& downloadFinishListDataSource() { return downloadFinishListDataSource_; }
    const std::map<std::string, std::shared_ptr<CourseVideoModel>>& selectedCellDict() const {
        return selectedCellDict_;
    }
    std::int64_t oldReachabilityStatus() const { return oldReachabilityStatus_; }

    // ---- Life cycle ----
    void viewDidLoad() override;
    void createViews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // ---- Loading and the one-download rule ----
    void getListDataSource();
    void resumeDownloadingTask();
    void resumeFisrtDownloadWaitingTask();
    bool existDownloadingTask() const;
    void handleStartDownloadTaskWithModel(const std::shared_ptr<CourseVideoModel>& model);
    void suspendAllTask();
    void handldShowPromptView();
    // The network type as the helper reports it (0 none, 1 mobile, 2 Wi-Fi).
    void reachabilityStatusChanged(std::int64_t status);
    // "%.1fk/s" under a million bytes a second, else "%.1fM/s".
    static std::string speedText(double bytesPerSecond);

    // ---- Rows ----
    void downloadListCellSelectBtnClicked(MyCourseDownloadListCell& cell, bool selected) override;
    void downloadListCellActionBtnClicked(MyCourseDownloadListCell& cell);

    // ---- Edit mode ----
    void setTableEdit();
    void finishedEdit();
    void selectAllBtnClicked();
    void delBtnClicked();

    // ---- Table ----
    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    MyCourseDownloadListViewController() = default;

private:
    Records* arrayForSection(long section);
    std::shared_ptr<CourseVideoModel> modelAt(const ui::IndexPath& indexPath);
    void bindDownloadOfCell(const std::shared_ptr<MyCourseDownloadListCell>& cell,
                            const std::shared_ptr<CourseVideoModel>& model);
    void startWaitingTaskNow(const std::shared_ptr<CourseVideoModel>& model);
    void pauseTask(const std::shared_ptr<CourseVideoModel>& model);
    void playOffline(const std::shared_ptr<CourseVideoModel>& model);
    void checkNetworkThenStart(const std::shared_ptr<CourseVideoModel>& model);
    void removeLocalVideoFile(const std::shared_ptr<CourseVideoModel>& model);
    void updateSelectionButtons();
    // The edit bar's 0.25 s slide in (over the table's bottom) or out (below it).
    void slideToolView(bool in);
    std::weak_ptr<MyCourseDownloadListViewController> weakSelf();

    std::string subjectName_;
    std::weak_ptr<MyCourseDownloadListVCDelegate> delegate_;
    std::shared_ptr<RVRefreshTableView> mainTableView_;
    std::shared_ptr<ui::View> toolView_;
    Records downloadingListDataSource_;
    Records downloadFinishListDataSource_;
    std::map<std::string, std::shared_ptr<CourseVideoModel>> selectedCellDict_;
    std::vector<std::string> selectionOrder_;
    std::int64_t oldReachabilityStatus_ = -1;
    bool haveObserver_ = false;
};

}  // namespace kvr
