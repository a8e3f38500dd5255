#pragma once
// "我的离线课程": a row of subject tabs ("全部" first, then each subject with a kept lesson)
// above a pager of one offline-lessons list per tab. It owns the edit mode: "编辑" puts
// the list on show into it and becomes "完成". Opened by class name from the user centre
// (pushed on a phone, the root of the detail area's navigation on a tablet).

#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "CourseCalendar/OfflineLessons/MyCourseDownloadListViewController.h"
#include "PublicUIClass/Tabs/RVScrollViewMenuView.h"

namespace kvr {

class MyCourseDownloadListContainerViewController : public BaseViewController,
                                                    public RVCollectionChildVCViewDelegate,
                                                    public RVScrollViewMenuViewDelegate,
                                                    public MyCourseDownloadListVCDelegate {
public:
    static constexpr const char* kTitle = "我的离线课程";
    static std::shared_ptr<MyCourseDownloadListContainerViewController> create() {
        return ui::make<MyCourseDownloadListContainerViewController>();
    }

    KVR_CLASS_NAME(MyCourseDownloadListContainerViewController)

    // Read afresh from the stored downloads when dropped.
    const std::vector<std::string>& subjectListDataSource();
    const std::shared_ptr<RVScrollViewMenuView>& subjectScrollView();
    const std::shared_ptr<RVCollectionChildVCView>& collectionChildVCView();
    const std::shared_ptr<MyCourseDownloadListViewController>& currentSelectedVC() const { return currentSelectedVC_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    ui::Float oldOffsetX() const { return oldOffsetX_; }
    static ui::Float widthForView();
    static ui::Float visibleHeight();

    void viewDidLoad() override;
    void createViews() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void reloadData();
    void addChildViewControllers();
    void handleUIIfNotData();
    void setTableEdit();
    void finishedEdit();

    void removeAllObjects(MyCourseDownloadListViewController& list) override;
    void scrollViewMenuViewDidSelectItemAtIndex(RVScrollViewMenuView& menu, long index) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    MyCourseDownloadListContainerViewController() = default;

private:
    void setEditItem();
    bool currentListIsEditing();
    void animateListHeight(ui::Float height);

    std::vector<std::string> subjectListDataSource_;
    bool subjectsRead_ = false;
    std::shared_ptr<RVScrollViewMenuView> subjectScrollView_;
    std::shared_ptr<RVCollectionChildVCView> collectionChildVCView_;
    std::shared_ptr<MyCourseDownloadListViewController> currentSelectedVC_;
    std::shared_ptr<ui::View> headerView_;
    ui::Float oldOffsetX_ = 0;
};

}  // namespace kvr
