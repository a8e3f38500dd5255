#pragma once
// The quiz clock of the answer sheet: the question type and, for the teacher, the running
// time. Its one-second timer measures a student's answer time and paces the refresh of the
// teacher's statistics (the delegate hears every second tick).

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/View.h"

namespace pf {
class Timer;
}  // namespace pf

namespace ui {
class Label;
}  // namespace ui

namespace kvr {

class CourseExamOperationTimeDelegate {
public:
    virtual ~CourseExamOperationTimeDelegate() = default;
    virtual void courseExamOperationTimeInterval() {}
};

class CourseExamOperationTime : public ui::View {
public:
    // The title's font shrinks to this size, no further, where the sheet is narrow.
    static constexpr double kMinimumTitleFont = 10;

    static std::shared_ptr<CourseExamOperationTime> initWithType(std::uint64_t type) {
        return ui::make<CourseExamOperationTime>(type);
    }
    ~CourseExamOperationTime() override;

    std::uint64_t type() const { return type_; }
    void setType(std::uint64_t type) { type_ = type; }
    bool showTime() const { return showTime_; }
    void setShowTime(bool showTime);
    // Milliseconds between the last startTimer and the stopTimer after it.
    std::int64_t costTime() const { return costTime_; }
    void setCostTime(std::int64_t costTime) { costTime_ = costTime; }
    pf::TimeInterval startTime() const { return startTime_; }
    void setStartTime(pf::TimeInterval startTime) { startTime_ = startTime; }
    const std::shared_ptr<pf::Timer>& timer() const { return timer_; }
    const std::shared_ptr<ui::Label>& labelTitle() const { return labelTitle_; }
    const std::shared_ptr<ui::Label>& labelTime() const { return labelTime_; }
    std::shared_ptr<CourseExamOperationTimeDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseExamOperationTimeDelegate>& delegate) { delegate_ = delegate; }

    void startTimer();
    void stopTimer();
    // The "mm:ss" text of a span in seconds (minutes modulo 60).
    static std::string clockText(pf::TimeInterval seconds);
    void layoutSubviews() override;

protected:
    explicit CourseExamOperationTime(std::uint64_t type) : View(ui::Rect{}), type_(type) {}
    void init() override;

private:
    void tick();
    std::string titleText() const;

    std::uint64_t type_ = 0;
    bool showTime_ = false;
    std::int64_t costTime_ = 0;
    pf::TimeInterval startTime_ = 0;
    std::shared_ptr<pf::Timer> timer_;
    std::shared_ptr<ui::Label> labelTitle_, labelTime_;
    std::weak_ptr<CourseExamOperationTimeDelegate> delegate_;
    double fontFloat_ = 11;
    std::int64_t timeIntervalCounter_ = 0;
};

}  // namespace kvr
