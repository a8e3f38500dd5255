#pragma once
// A one-to-one lesson shown the way a call screen is: the student's head at the top, the
// teacher's at the bottom, between them the start countdown, the state line, the teacher's
// start and finish buttons and a thumbs-up. It follows an integer status and tells its
// delegate of every change; it talks to no server. A running timer keeps it alive, so the
// owner calls clear() before letting it go. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/View.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"

namespace pf {
class Timer;
}  // namespace pf

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class CoursePeopleView;

class CourseDetailViewDelegate {
public:
    virtual ~CourseDetailViewDelegate() = default;
    virtual void courseStatusChange(long status) { (void)status; }
};

class CourseDetailView : public ui::View, public KVRAlertViewDelegate {
public:
    // Seconds from creation to the start, and of a snooze.
    static constexpr pf::TimeInterval kCourseDetailStartDelay = 10;
    static constexpr long kCourseDetailSnoozeSeconds = 180;
    // The placeholder head picture (none: the black head shows).
    static constexpr const char* kCourseDetailPlaceholderHead = "";

    static std::shared_ptr<CourseDetailView> initWithRole(bool isTeacher);
    ~CourseDetailView() override;

    // The countdown line for `seconds` left.
    static std::string countDownText(long seconds);

    void setDelegate(const std::weak_ptr<CourseDetailViewDelegate>& delegate) { delegate_ = delegate; }
    void setCourseStatus(long status);
    long courseStatus() const { return courseStatus_; }
    void setCallBusyStatus() { setCourseStatus(2); }
    void setCallOffLineStatus() { setCourseStatus(3); }
    void setStartClassStatus() { setCourseStatus(4); }
    void setEndClassStatus() { setCourseStatus(5); }
    void setPauseStatus() { setCourseStatus(6); }
    void setTime(const std::optional<std::string>& text);
    void setTalkingTime(const std::optional<std::string>& text) { setTime(text); }
    void setTalkingTimeZero();

    void startCourse();
    void endCourseAlert();
    void endCourse();
    void praise();
    void clear();
    void stopTime() {}
    void autoAnswer() {}

    // Its alerts act through their items.
    void alertViewClickedButtonAtIndex(KVRAlertView&, long) override {}

    bool isTeacher() const { return isTeacher_; }
    long secondsCountDown() const { return secondsCountDown_; }
    double secondsCountDownInterval() const { return secondsCountDownInterval_; }
    const std::shared_ptr<pf::Timer>& countDownTimer() const { return countDownTimer_; }
    // The start reminder or finish alert shown last (nullptr before any).
    const std::shared_ptr<KVRAlertView>& lastAlert() const { return lastAlert_; }
    const std::shared_ptr<CoursePeopleView>& teacherView() const { return teacherView_; }
    const std::shared_ptr<CoursePeopleView>& studenView() const { return studenView_; }
    const std::shared_ptr<ui::View>& otherContainer() const { return otherContainer_; }
    const std::shared_ptr<ui::Button>& thumbButton() const { return thumbButton_; }
    const std::shared_ptr<ui::Button>& operationButton() const { return operationButton_; }
    const std::shared_ptr<ui::Button>& endCourseButton() const { return endCourseButton_; }
    const std::shared_ptr<ui::Button>& statusCourseButton() const { return statusCourseButton_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& timeLabelForZero() const { return timeLabelForZero_; }
    const std::shared_ptr<ui::Label>& endClassLabel() const { return endClassLabel_; }
    const std::shared_ptr<ui::Label>& praiseLabel() const { return praiseLabel_; }

    void layoutSubviews() override;

protected:
    explicit CourseDetailView(const ui::Rect& frame) : View(frame) {}

private:
    void initPeople();
    void initOther();
    void initCountDownTimer();
    void configTestData();
    void showStatus(long status);
    void stopTimer();
    // Seconds left on the running count, from the monotonic clock (a late tick catches up).
    long countLeft() const;
    void startTick();
    void snoozeTick();
    void showStartReminder();
    void snooze();

    bool isTeacher_ = false;
    std::weak_ptr<CourseDetailViewDelegate> delegate_;
    long courseStatus_ = 0;
    std::shared_ptr<CoursePeopleView> teacherView_;
    std::shared_ptr<CoursePeopleView> studenView_;
    std::shared_ptr<ui::View> otherContainer_;
    std::shared_ptr<ui::Button> thumbButton_;
    std::shared_ptr<ui::Button> operationButton_;
    std::shared_ptr<ui::Button> endCourseButton_;
    std::shared_ptr<ui::Button> statusCourseButton_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> timeLabelForZero_;
    std::shared_ptr<ui::Label> endClassLabel_;
    std::shared_ptr<ui::Label> praiseLabel_;
    long secondsCountDown_ = 0;
    double secondsCountDownInterval_ = 0;
    pf::TimeInterval classStartTime_ = 0;
    // The whole seconds the running count began with and the monotonic time it began.
    long countStart_ = 0;
    pf::TimeInterval countBegan_ = 0;
    std::shared_ptr<pf::Timer> countDownTimer_;
    std::shared_ptr<KVRAlertView> lastAlert_;
};

}  // namespace kvr
