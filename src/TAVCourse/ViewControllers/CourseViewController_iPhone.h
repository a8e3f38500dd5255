#pragma once
// The phone classroom of one lesson, for students and parents. The entry chain, leaving
// and the session events are CourseViewControllerCore's; this screen adds the phone's
// views, the class code in every record and the parent's attendance reports.

#include <memory>
#include <string>

#include "TAVCourse/ViewControllers/CourseViewControllerCore.h"

namespace kvr {

class MyCourseModel;

class CourseViewController_iPhone : public CourseViewControllerCore {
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

    void viewDidLayoutSubviews() override;

protected:
    CourseViewController_iPhone() = default;
    bool isPad() const override { return false; }
    void initUI() override;
    void showTips(const std::string& text) override;
    void fillExtraFields(nlohmann::json& fields) const override;
    void closeTwinSteps() override;

private:
    std::string inviteCode_;
};

}  // namespace kvr
