#pragma once
// The tablet classroom of one lesson, for every role. The entry chain, leaving and the
// session events are CourseViewControllerCore's; this screen adds the tablet's views.

#include <memory>
#include <string>

#include "TAVCourse/ViewControllers/CourseViewControllerCore.h"

namespace kvr {

class CourseViewControllerTipsLine;
class MyCourseModel;

class CourseViewController : public CourseViewControllerCore {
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

    void viewDidLayoutSubviews() override;

protected:
    CourseViewController() = default;
    bool isPad() const override { return true; }
    void initUI() override;
    void showTips(const std::string& text) override;

private:
    bool assistantOnline_ = false;
    std::shared_ptr<CourseViewControllerTipsLine> tipsLine_;
};

}  // namespace kvr
