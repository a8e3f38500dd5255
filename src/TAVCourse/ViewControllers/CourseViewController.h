#pragma once
// The tablet classroom of one lesson, for every role. The entry chain, leaving and the
// session events are CourseViewControllerCore's; this screen adds the tablet's views.
// Its parts live in files of their own: the layout (this class's .cpp), the side bar
// (CourseViewControllerSideBar.cpp), class-state orders and the clock
// (CourseViewControllerClassState.cpp), board tools and photo pages
// (CourseViewControllerBoard.cpp); chat is shared with the phone in the core.

#include <memory>
#include <string>
#include <vector>

#include "TAVCourse/ViewControllers/CourseChatViewController.h"
#include "TAVCourse/ViewControllers/CourseViewControllerCore.h"
#include "TAVCourse/Views/CourseCameraTool.h"
#include "TAVCourse/Views/CourseCommonAlertView.h"
#include "TAVCourse/Views/CourseEndedAlertView.h"
#include "TAVCourse/Views/CourseExamTool.h"
#include "TAVCourse/Views/CourseTool.h"

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

namespace kvr {

class CourseReadyAlertView;
class CourseViewControllerTipsLine;
class CourseWareMiniView;
class LeaderView;
class MyCourseModel;
class SidebarViewController;

class CourseViewController : public CourseViewControllerCore,
                             public CourseToolDelegate,
                             public CourseEndedAlertViewDelegate,
                             public CourseCommonAlertViewDelegate,
                             public CourseCameraToolDelegate,
                             public CourseExamToolDelegate,
                             public CourseChatViewControllerDelegate {
public:
    static std::shared_ptr<CourseViewController> initWithCourse(std::shared_ptr<MyCourseModel> course);
    static std::shared_ptr<CourseViewController> initWithCourseAndHasCommentRoomId(std::shared_ptr<MyCourseModel> course,
                                                                                  bool hasComment,
                                                                                  const std::string& roomId);
    static std::shared_ptr<CourseViewController> initWithCourseAndHasComment(std::shared_ptr<MyCourseModel> course,
                                                                            bool hasComment);
    ~CourseViewController() override;

    KVR_CLASS_NAME(CourseViewController)

    // An assistant entered visibly (true) or invisibly.
    bool assistantOnline() const { return assistantOnline_; }
    void setAssistantOnline(bool on) { assistantOnline_ = on; }
    const std::shared_ptr<CourseViewControllerTipsLine>& tipsLine() const { return tipsLine_; }

    // ---- Layout (CourseViewController.cpp) ----
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::View>& leftContainer() const { return leftContainer_; }
    const std::shared_ptr<ui::View>& rightContainer() const { return rightContainer_; }
    const std::shared_ptr<ui::View>& otherContainer() const { return otherContainer_; }
    const std::shared_ptr<ui::View>& mainView() const { return mainView_; }
    const std::shared_ptr<CourseTool>& toolView() const { return toolView_; }
    const std::shared_ptr<CourseWareMiniView>& courseWareMiniView() const { return courseWareMiniView_; }
    // The photo-offer panel, created on first use with the screen as its delegate.
    std::shared_ptr<CourseCommonAlertView> commonAlertView();
    // The members currently in the lesson, by account text.
    std::vector<std::string>& accountArray() { return accountArray_; }

    // ---- Side bar (CourseViewControllerSideBar.cpp) ----
    // Created on first use.
    std::shared_ptr<SidebarViewController> sidebar();
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

    // ---- Board tools and photo pages (CourseViewControllerBoard.cpp) ----
    // The back row of the side bar.
    void tabBarClickBack();
    void courseCommonAlertViewActionLeft() override;
    void courseCommonAlertViewActionRight() override;
    void courseCommonAlertViewActionCloseWithResultPageId(const std::string& result, std::int64_t pageId) override;
    void courseCameraToolSelect(std::uint64_t type) override;
    void courseCameraToolClose() override;

    void viewDidLayoutSubviews() override;

protected:
    CourseViewController() = default;
    bool isPad() const override { return true; }
    void initUI() override;
    void showTips(const std::string& text) override;

    // ---- Entry and event details (CourseViewControllerCore.cpp) ----
    bool ownMicrophoneOn() override;
    bool assistantShownToOthers() const override { return assistantOnline_; }
    void assistantDidEnter() override;
    std::shared_ptr<ui::Label> clockTimeLabel() override { return timeLabel_; }
    void lessonTimeDidArrive(const std::shared_ptr<CourseTimeModel>& time) override;
    void closePanels() override;

    // ---- Layout steps (CourseViewController.cpp) ----
    void initContainer();
    void initToolView();
    void initMainView();
    void initCourseWare();
    void initCommonAlertView();
    // ---- Side bar (CourseViewControllerSideBar.cpp) ----
    void initLeftItem();
    // ---- Class state (CourseViewControllerClassState.cpp) ----
    void initReadyTime();
    void initEndView();

    // Layout.
    std::shared_ptr<ui::View> topView_, leftContainer_, rightContainer_, otherContainer_, mainView_, oldVCView_;
    std::shared_ptr<CourseWareMiniView> courseWareMiniView_;
    std::shared_ptr<CourseTool> toolView_;
    std::shared_ptr<ui::Button> collapseBtn_;
    std::shared_ptr<LeaderView> leaderView_;
    std::shared_ptr<CourseCommonAlertView> commonAlertView_;
    std::vector<std::string> accountArray_;
    // Declared for the steps that address them; the tablet layout creates none.
    std::shared_ptr<ui::Button> micButton_;

    // Side bar.
    std::shared_ptr<SidebarViewController> sidebar_;
    std::shared_ptr<ui::Label> timeLabel_;

    // Class state.
    std::shared_ptr<CourseReadyAlertView> readyAlertView_;
    std::shared_ptr<CourseEndedAlertView> endAlertView_;

    // Board tools: the account whose photo is being offered.
    std::string account_;

private:
    bool assistantOnline_ = false;
    std::shared_ptr<CourseViewControllerTipsLine> tipsLine_;
};

}  // namespace kvr
