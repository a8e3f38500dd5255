#pragma once
// The common base of the "我的课程" tab: one refreshable table with the recent lessons
// (section 0, shown five at a time from pages of ten) and the course packages (section 1,
// pages of twenty, the local table shown first), a banner for students, and the reactions
// to the application's notifications. The phone and pad pages fill in the hooks.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"
#include "TAVCourse/Home/PreviewCourseCell.h"
#include "TAVCourse/Home/RecenetCourseHaveMoreCell.h"
#include "TAVCourse/Home/RecentCourseCell.h"

namespace pf {
struct Notification;
}

namespace kvr {

class AdBannersDataModel;
class AdBannersView;
class CourseTAVModel;
class LeaderView;
class PullParams;
class RVRefreshTableView;
class SketchTAVModel;

class BaseCourseHomePageMainViewController : public BaseViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate,
                                             public RecentCourseCellDelegate,
                                             public PreviewCourseCellDelegate,
                                             public RecenetCourseHaveMoreCellDelegeta {
public:
    static constexpr std::int64_t kRecentPageSize = 10;
    static constexpr std::int64_t kSketchPageSize = 20;
    // Lessons shown per step of the recent list.
    static constexpr std::size_t kRecentStep = 5;

    // A row of section 0: a lesson, or nullptr for the "more" row's marker ("moreData").
    using RecentRow = std::shared_ptr<CourseTAVModel>;

    KVR_CLASS_NAME(BaseCourseHomePageMainViewController)

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // --- Loading ---
    void initLoadServerData();
    void refreshData();
    void refreshAllCourseData();
    // The recent lessons from their first page again.
    void refreshRecentCourseData();
    void tokenRefreshSuc();
    void requestRecentCourseList();
    void requestAllSketchList();
    void requestUserIsAppointment();
    // What a reply of each list does to the page (judged by the page number current now).
    void recentCourseListReceived(const std::vector<std::shared_ptr<CourseTAVModel>>& lessons);
    void allSketchListReceived(const std::vector<std::shared_ptr<SketchTAVModel>>& sketches);
    void loadAdBannersData();
    void refreshSketchStatus(const pf::Notification& notification);
    void resetAdBanner();
    void resetTableHeaderView();
    void reloadAdBannerView();
    void loadCommonNoticeFlag() { isLoadCommonNotice_ = true; }
    void showLeader();

    // The rows of section 0 after a recent-lessons reply (page `pageNo`, `received` its
    // lessons), and after a tap on the "more" row: lessons grow five at a time.
    // `serverHasMoreData` is what the server's page said.
    static void applyRecentPage(std::vector<RecentRow>& rows, std::vector<std::shared_ptr<CourseTAVModel>>& held,
                                const std::vector<std::shared_ptr<CourseTAVModel>>& received, bool firstPage,
                                bool fullPage);
    // True when the next step needs the server's next page.
    static bool applyMoreTap(std::vector<RecentRow>& rows, const std::vector<std::shared_ptr<CourseTAVModel>>& held,
                             bool serverHasMoreData);

    // --- Hooks of the phone and pad pages (empty here) ---
    virtual void loadCommonNotice() {}
    virtual void navigationToADWebView(const std::shared_ptr<AdBannersDataModel>& item) { (void)item; }
    virtual void navigationToCalendarModule() {}
    virtual void reserveBtnClicked(ui::Button& button) { (void)button; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override {
        (void)tableView, (void)indexPath;
    }
    void recentCourseCellCoursewareEntryBtnClicked(RecentCourseCell& cell, ui::Button& button) override {
        (void)cell, (void)button;
    }
    void recentCourseCellClassroomEntryBtnClicked(RecentCourseCell& cell, ui::Button& button) override {
        (void)cell, (void)button;
    }
    void previewCourseCellReserveBtnClicked(PreviewCourseCell& cell, ui::Button& button) override {
        (void)cell, (void)button;
    }

    void cellMoreButtonClicked(RecenetCourseHaveMoreCell& cell) override;

    // --- Table ---
    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    ui::TableViewCellPtr cellAtRecentCourseListForNotCourse();
    ui::TableViewCellPtr cellAtAllSketchListForNotCourse();

    // --- State ---
    bool isLoadCommonNotice() const { return isLoadCommonNotice_; }
    void setIsLoadCommonNotice(bool on) { isLoadCommonNotice_ = on; }
    bool courseAppointmentStatusYes() const { return courseAppointmentStatusYes_; }
    bool serverHasMoreData() const { return serverHasMoreData_; }
    bool moreBtnEnable() const { return moreBtnEnable_; }
    const std::shared_ptr<RVRefreshTableView>& mainTableView();
    const std::shared_ptr<ui::View>& tableHeaderView();
    const std::shared_ptr<AdBannersView>& bannerView();
    const std::vector<std::shared_ptr<AdBannersDataModel>>& adBannerList() const { return adBannerList_; }
    const std::vector<RecentRow>& recentCourseList() const { return recentCourseList_; }
    const std::vector<std::shared_ptr<SketchTAVModel>>& allSketchList() const { return allSketchList_; }
    const std::shared_ptr<PullParams>& allSketchListParam();
    const std::shared_ptr<PullParams>& recentCourseParam();
    const std::optional<ui::IndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
    void setSelectedIndexPath(const std::optional<ui::IndexPath>& path) { selectedIndexPath_ = path; }
    const std::vector<std::shared_ptr<CourseTAVModel>>& recentServerData() const { return recentServerData_; }
    const std::shared_ptr<LeaderView>& leaderView() const { return leaderView_; }

    // The guide's key and step for this device, role and screen (none: no step fits).
    struct LeaderChoice {
        std::string key;
        bool hasStep = false;
        std::string imageName;
        double left = 0, top = 0, width = 0, height = 0;
    };
    static LeaderChoice leaderChoice();

protected:
    BaseCourseHomePageMainViewController() = default;

    void setupNavigationItem();
    void addNotification();
    void initViews();
    // The shared pointer of this page, for blocks that hold it weakly.
    std::weak_ptr<BaseCourseHomePageMainViewController> weakPage();
    void reloadMainTable();
    void placeNoMoreFooter();

private:
    bool isLoadCommonNotice_ = false;
    bool courseAppointmentStatusYes_ = false;
    bool serverHasMoreData_ = false;
    bool moreBtnEnable_ = false;
    bool noMoreSketches_ = false;  // the last package page was short
    std::shared_ptr<RVRefreshTableView> mainTableView_;
    std::shared_ptr<ui::View> tableHeaderView_;
    std::shared_ptr<AdBannersView> bannerView_;
    std::vector<std::shared_ptr<AdBannersDataModel>> adBannerList_;
    std::vector<RecentRow> recentCourseList_;
    std::vector<std::shared_ptr<SketchTAVModel>> allSketchList_;
    std::shared_ptr<PullParams> allSketchListParam_;
    std::shared_ptr<PullParams> recentCourseParam_;
    std::optional<ui::IndexPath> selectedIndexPath_;
    std::vector<std::shared_ptr<CourseTAVModel>> recentServerData_;
    std::shared_ptr<LeaderView> leaderView_;
};

}  // namespace kvr
