#pragma once
// The phone classroom of one lesson, for students and parents. The entry chain, leaving
// and the session events are CourseViewControllerCore's; this screen adds the phone's
// views, the class code in every record and the parent's attendance reports.

#include <memory>
#include <string>
#include <vector>

#include "TAVCourse/ViewControllers/CourseViewControllerCore.h"
#include "TAVCourse/Views/KVRActionSheetView.h"

namespace ui {
class Button;
class View;
}  // namespace ui

namespace kvr {

class AnnouncementView_iPhone;
class CountdownView;
class CourseChat;
class KVRFullAlertView;
class LeaderView;
class MyCourseModel;
class SideToolViewController;

// Its parts live in files of their own: the layout (this class's .cpp), class-state
// orders (CourseViewController_iPhoneClassState.cpp), the photo flow
// (CourseViewController_iPhoneBoard.cpp) and the announcement and chat lines
// (CourseViewController_iPhoneChat.cpp).
class CourseViewController_iPhone : public CourseViewControllerCore, public KVRActionSheetViewDelegate {
public:
    // `hasComment`: the lesson already has an appraisal.
    static std::shared_ptr<CourseViewController_iPhone> initWithCourseAndHasComment(
        std::shared_ptr<MyCourseModel> course, bool hasComment);
    static std::shared_ptr<CourseViewController_iPhone> initWithCourseAndHasCommentRoomId(
        std::shared_ptr<MyCourseModel> course, bool hasComment, const std::string& roomId);
    ~CourseViewController_iPhone() override;

    KVR_CLASS_NAME(CourseViewController_iPhone)

    const std::shared_ptr<MyCourseModel>& course() const { return courseModel(); }
    // The class code a parent entered with; set before the push.
    const std::string& inviteCode() const { return inviteCode_; }
    void setInviteCode(const std::string& code) { inviteCode_ = code; }
    const std::optional<pf::Date>& enterTime() const { return enterTime_; }

    // ---- Layout (CourseViewController_iPhone.cpp) ----
    bool isFullScreen() const { return isFullScreen_; }
    bool isTopViewHide() const { return isTopViewHide_; }
    // The screen is about to be covered by a portrait screen.
    void setNeedRotateToVertical(bool on);
    // Toggles the close button and the side tool column.
    void setToolView();
    void resetToolView();
    // Created on first use.
    std::shared_ptr<SideToolViewController> sideToolViewController();
    const std::shared_ptr<ui::Button>& buttonClose() const { return buttonClose_; }
    const std::shared_ptr<AnnouncementView_iPhone>& announcementView_iPhone() const { return announcementView_iPhone_; }

    // ---- Class state (CourseViewController_iPhoneClassState.cpp) ----
    const std::shared_ptr<CountdownView>& countdownView() const { return countdownView_; }

    // ---- Photo flow (CourseViewController_iPhoneBoard.cpp) ----
    void actionCamera(const std::shared_ptr<ui::Button>& sender);
    void openCamera();
    void openAlbum();
    void actionChart(const std::shared_ptr<ui::Button>& sender);
    void actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) override;

    // ---- Announcement and chat lines (CourseViewController_iPhoneChat.cpp) ----
    void initAnnounceBtn();
    void insertChatMessage(const std::shared_ptr<CourseChat>& chat);
    const std::vector<std::shared_ptr<CourseChat>>& dataSource() const { return dataSource_; }

    void viewDidLayoutSubviews() override;

protected:
    CourseViewController_iPhone() = default;
    bool isPad() const override { return false; }
    void initUI() override;
    void showTips(const std::string& text) override;
    void fillExtraFields(nlohmann::json& fields) const override;
    void closeTwinSteps() override;

    // ---- Entry and event details (CourseViewControllerCore.cpp) ----
    bool ownMicrophoneOn() override;

    // ---- Class state ----
    void initPowerButton();
    void initCountDownView();

    // Layout.
    bool isFullScreen_ = false, fullScreenShowChat_ = false, needRotateToVertical_ = false, isTopViewHide_ = false;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<AnnouncementView_iPhone> announcementView_iPhone_;
    std::shared_ptr<ui::Button> buttonClose_;
    std::shared_ptr<SideToolViewController> sideToolViewController_;
    std::shared_ptr<LeaderView> leaderView_;
    // The confirmation or end-of-class alert being shown.
    std::shared_ptr<KVRFullAlertView> fullAlertView_;

    // Class state.
    std::shared_ptr<CountdownView> countdownView_;

    // Chat lines and the announcement button.
    std::vector<std::shared_ptr<CourseChat>> dataSource_;
    std::shared_ptr<ui::Button> announceBtn_;

private:
    std::string inviteCode_;
};

}  // namespace kvr
