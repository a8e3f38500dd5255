#pragma once
// The phone classroom of one lesson. What routing sets; the screen's own views come later.

#include <memory>
#include <string>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

class MyCourseModel;

class CourseViewController_iPhone : public BaseViewController {
public:
    // `hasComment`: the lesson already has an appraisal.
    static std::shared_ptr<CourseViewController_iPhone> initWithCourseAndHasComment(
        std::shared_ptr<MyCourseModel> course, bool hasComment);

    KVR_CLASS_NAME(CourseViewController_iPhone)

    const std::shared_ptr<MyCourseModel>& course() const { return course_; }
    bool hasComment() const { return hasComment_; }
    // The class code a parent entered with; set before the push.
    const std::string& inviteCode() const { return inviteCode_; }
    void setInviteCode(const std::string& code) { inviteCode_ = code; }

protected:
    CourseViewController_iPhone() = default;

private:
    std::shared_ptr<MyCourseModel> course_;
    bool hasComment_ = false;
    std::string inviteCode_;
};

}  // namespace kvr
