#pragma once
// The lesson clock of the classroom: the countdown to the start corrected by the server's
// clock, the teacher's class-state control (preparing, may start, in class, finished)
// with its start reminder and snooze, the class clock, and for the other roles a small
// status line. Every state change goes to the board state as the classroom status.
// Counters are read off the monotonic clock on every tick and on becoming active, so a
// late tick or time in the background never makes them drift.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "TAVCourse/Classroom/CoursePowerButtonClock.h"

namespace pf {
class DateFormatter;
class Timer;
}  // namespace pf
namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class KVRAlertView;
class MyCourseModel;

// Every operation is optional: the default does nothing.
class CoursePowerButtonDelegate {
public:
    virtual ~CoursePowerButtonDelegate() = default;
    virtual void powerButtonIsTimeToStart() {}
    virtual void powerButtonIsTimeToEnd() {}
    virtual void powerButtonStart(bool isReconnect) { (void)isReconnect; }
    virtual void powerButtonStop() {}
    virtual void powerButtonStarted() {}
    virtual void powerButtonEnd() {}
    virtual void powerButtonLeave() {}
    virtual void powerButtonJoinSuccess() {}
    virtual void powerButtonReconnectSuccess() {}
    virtual void powerButtonReconnectFail(long code) { (void)code; }
    virtual void powerButtonShowClassTime() {}
    virtual void powerButtonShowEndClassTime() {}
    virtual void powerButtonClose(const std::string& text) { (void)text; }
    virtual void powerButtonNeedHideKeyboard() {}
    virtual void powerButtonReturnRestTime(std::int64_t seconds) { (void)seconds; }
};

class CoursePowerButton : public ui::Button {
public:
    static constexpr const char* kDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
    static constexpr const char* kDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
    static constexpr std::int64_t kSnoozeSeconds = 180;

    static ui::Color clockGreen() { return ui::Color::rgb255(150, 176, 93); }
    static ui::Color finishedGrey() { return ui::Color::rgb255(170, 170, 170); }
    static ui::Color confirmOrange() { return ui::Color::rgb255(228, 126, 17); }

    // The classroom entry overlay is another part's; the classroom hands over where the
    // button takes it from (its process-wide holder). Without a source there is none.
    using LoadingViewSource = std::function<std::shared_ptr<ui::View>()>;
    static void setLoadingViewSource(LoadingViewSource source);

    static std::shared_ptr<CoursePowerButton> create() { return ui::make<CoursePowerButton>(); }
    ~CoursePowerButton() override;

    // --- Parts ---
    const std::shared_ptr<ui::ImageView>& statusImgView() const { return statusImgView_; }
    const std::shared_ptr<ui::ImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::Label>& distanceLabel() const { return distanceLabel_; }
    // Created empty on first read.
    const std::shared_ptr<ui::Label>& timeLabel();
    const std::shared_ptr<ui::Label>& classTimeLabel() const { return classTimeLabel_; }
    const std::shared_ptr<KVRAlertView>& alertView() const { return alertView_; }
    const std::shared_ptr<pf::Timer>& countDownTimer() const { return countDownTimer_; }
    const std::shared_ptr<ui::View>& loadingView() const { return loadingView_; }

    // --- State ---
    std::int64_t status() const { return status_; }
    std::int64_t seconds() const { return seconds_; }
    std::int64_t endSeconds() const { return endSeconds_; }
    const std::optional<pf::Date>& classEndTime() const { return classEndTime_; }
    const std::optional<pf::Date>& classStartTime() const { return classStartTime_; }
    const std::optional<pf::Date>& clickEndTime() const { return clickEndTime_; }
    const std::optional<pf::Date>& clickStartTime() const { return clickStartTime_; }
    const std::optional<pf::Date>& serverTime() const { return serverTime_; }
    std::shared_ptr<CoursePowerButtonDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CoursePowerButtonDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<MyCourseModel>& courseModel() const { return courseModel_; }
    bool isExam() const { return isExam_; }
    void setIsExam(bool on) { isExam_ = on; }
    bool isOnline() const { return isOnline_; }
    void setIsOnline(bool on);
    bool oneForOne() const { return oneForOne_; }
    void setOneForOne(bool on) { oneForOne_ = on; }
    const std::string& roomId() const { return roomId_; }
    void setRoomId(const std::string& roomId) { roomId_ = roomId; }
    bool isReconnect() const { return isReconnect_; }
    bool isOver() const { return isOver_; }
    std::int64_t connectNum() const { return connectNum_; }

    // --- Configuration ---
    ui::Float powerButtonHeight() const { return isTeacher_ ? 54 : 20; }
    void initConfWithCourseModelAndTimeLabel(const std::shared_ptr<MyCourseModel>& course,
                                             const std::shared_ptr<ui::Label>& timeLabel);
    void willStartClassWithDateAndEndAndClickStartTimeAndClickEndTimeAndServerTime(
        const std::optional<pf::Date>& start, const std::optional<pf::Date>& end,
        const std::optional<pf::Date>& clickStartTime, const std::optional<pf::Date>& clickEndTime,
        const std::optional<pf::Date>& serverTime);

    // --- Class state ---
    void setStatus(std::int64_t status);
    void setPowerStatus(std::int64_t status);
    std::int64_t getClassroomStatus() const;
    void startClass();
    void setDownClass();
    void startClassTime();
    void stopClassTime();
    void actionClick(ui::Control& sender);
    void action(std::int64_t status);

    // --- Ticks, reminders, confirmation (the timer and the alerts run these) ---
    void timeFireMethod();
    void studentTimeFireMethod();
    void laterTimeFireMethod();
    void classTime();
    void alertStartClass();
    void laterStartClass();
    void endEourse();
    void end();

    // --- Helpers and the owner's calls ---
    std::string getStringWithClassStartTime() const;
    static std::shared_ptr<ui::Label> getTimeLabel();
    void leaveConference();
    void destoryMeeting();
    void confError(const std::string& text);
    void joinConferenceWithRoomId(const std::string& roomId);
    void reconnect();
    void needGetConfIdFromServer();
    void getData() {}
    void joinConference() {}
    void inviteUser(const std::string& user) { (void)user; }
    void applicationDidEnterBackground();
    void applicationDidBecomeActive();
    void clear();

    void layoutSubviews() override;

protected:
    CoursePowerButton() : ui::Button(ui::Rect{}, ui::ButtonType::Custom) {}
    void init() override;

private:
    enum class Tick { None, Teacher, Student, Later, Class };
    void buildTeacherLook();
    void buildStudentLook();
    void arm(Tick tick);
    // The counters as the server's clock gives them now.
    std::int64_t countdownSeconds() const;
    std::int64_t classSeconds() const;
    void stopTimer();
    void runTick();
    void setClassTimeText(std::int64_t value, const ui::Color& color);
    // Non-teachers: the status line's rows.
    void showStatusLine(const std::string& picture, const std::string& text, const ui::Color& color);
    template <class F>
    void tell(F&& f) {
        if (auto d = delegate_.lock()) f(*d);
    }

    std::shared_ptr<ui::ImageView> statusImgView_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::Label> distanceLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> classTimeLabel_;
    std::shared_ptr<KVRAlertView> alertView_;
    std::shared_ptr<pf::Timer> countDownTimer_;
    std::shared_ptr<ui::View> loadingView_;
    std::shared_ptr<pf::DateFormatter> dateFormatter_;
    std::weak_ptr<CoursePowerButtonDelegate> delegate_;
    std::shared_ptr<MyCourseModel> courseModel_;

    std::int64_t status_ = 0;
    std::int64_t seconds_ = 0;
    std::int64_t endSeconds_ = 0;
    std::optional<pf::Date> classEndTime_, classStartTime_, clickEndTime_, clickStartTime_, serverTime_;
    bool isTeacher_ = false;
    bool isExam_ = false;
    bool isOnline_ = false;
    bool oneForOne_ = false;
    std::string roomId_;
    bool isTimeToEnd_ = false;
    bool isTimeToStart_ = false;
    bool isReconnect_ = false;
    bool isOver_ = false;
    std::int64_t connectNum_ = 0;

    Tick tick_ = Tick::None;
    // The server's clock from the lesson-time reply; the snooze and a class started by a
    // tap count on a clock of their own from that moment.
    CoursePowerButtonClock lessonClock_;
    CoursePowerButtonClock runClock_;
    bool observing_ = false;
};

}  // namespace kvr
