#pragma once
// The panel shown after a lesson (a dimmed box leading to the appraisal), and the owner of
// the room-close countdown: the classroom stays open until 30 minutes after the scheduled
// end by the server's clock. The count goes on whether the panel is shown or not, and is
// read off the monotonic clock, so it never drifts.

#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/View.h"
#include "TAVCourse/Classroom/CoursePowerButtonClock.h"

namespace pf {
class Timer;
}
namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class KVRAlertView;

// Every operation is optional: the default does nothing.
class CourseEndedAlertViewDelegate {
public:
    virtual ~CourseEndedAlertViewDelegate() = default;
    virtual void courseEndedAlertViewActionLeft() {}
    virtual void courseEndedAlertViewActionRight() {}
    virtual void courseEndedAlertViewWillCloseInTenMinute() {}
    virtual void courseEndedAlertViewIsTimeToClose() {}
    virtual void courseEndedAlertViewNowSecond(std::int32_t seconds) { (void)seconds; }
};

class CourseEndedAlertView : public ui::View {
public:
    static constexpr const char* kCommentOverNotification = "cn.brelo.commentOver";
    static constexpr std::int64_t kRoomOpenAfterEnd = 1800;
    static constexpr std::int64_t kWarningSeconds = 600;
    static constexpr const char* kDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";

    static std::shared_ptr<CourseEndedAlertView> create() { return ui::make<CourseEndedAlertView>(); }
    ~CourseEndedAlertView() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::Button>& leftActionButton() const { return leftActionButton_; }
    const std::shared_ptr<ui::Button>& rightActionButton() const { return rightActionButton_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::View>& line() const { return line_; }
    std::shared_ptr<CourseEndedAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseEndedAlertViewDelegate>& d) { delegate_ = d; }
    const std::optional<pf::Date>& endDate() const { return endDate_; }
    const std::optional<pf::Date>& sysDate() const { return sysDate_; }
    const std::shared_ptr<pf::Timer>& countDownTimer() const { return countDownTimer_; }
    std::int64_t secondsCountDown() const { return secondsCountDown_; }
    const std::shared_ptr<KVRAlertView>& exitClassAlertView() const { return exitClassAlertView_; }
    void setExitClassAlertView(const std::shared_ptr<KVRAlertView>& alert) { exitClassAlertView_ = alert; }

    // The one-to-one layout (what init builds) and the two-button layout.
    void initUITAV();
    void initUI();

    void setEndDateAndSysDate(const std::optional<pf::Date>& endDate, const std::optional<pf::Date>& sysDate);
    void countDownTimerExitClassroom();
    void countDownTimerStart();
    // Showing also starts the countdown when it is not running.
    void setHidden(bool hidden) override;
    void closeView();
    void actionLeft();
    void actionRight();
    bool isOverEndDate() const { return secondsCountDown_ <= kRoomOpenAfterEnd; }
    void applicationDidBecomeActive();
    void clear();

    void layoutSubviews() override;

protected:
    CourseEndedAlertView() : ui::View(ui::Rect{}) {}
    void init() override;

private:
    void removeParts();
    void addCloseButton();
    void stopTimer();
    std::int64_t remainingSeconds() const;
    template <class F>
    void tell(F&& f) {
        if (auto d = delegate_.lock()) f(*d);
    }

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::Button> leftActionButton_;
    std::shared_ptr<ui::Button> rightActionButton_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::View> line_;
    std::shared_ptr<ui::View> container_;
    std::weak_ptr<CourseEndedAlertViewDelegate> delegate_;
    std::optional<pf::Date> endDate_;
    std::optional<pf::Date> sysDate_;
    std::shared_ptr<pf::Timer> countDownTimer_;
    std::int64_t secondsCountDown_ = 0;
    // The value the last tick reported: the warning goes out when a tick reaches or
    // passes 600 from above.
    std::int64_t lastReported_ = 0;
    // The server's clock from the lesson-time reply; without an end date the count runs
    // on a clock of its own from its start.
    CoursePowerButtonClock serverClock_;
    CoursePowerButtonClock runClock_;
    bool hasServerClock_ = false;
    std::shared_ptr<KVRAlertView> exitClassAlertView_;
    bool observing_ = false;
};

}  // namespace kvr
