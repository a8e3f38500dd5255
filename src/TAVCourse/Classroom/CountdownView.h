#pragma once
// The phone classroom's start badge: "距离上课" over the time left before class.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace ui {
class Label;
}

namespace kvr {

class CountdownView : public ui::View {
public:
    static std::shared_ptr<CountdownView> create(const ui::Rect& frame = {}) { return ui::make<CountdownView>(frame); }

    const std::shared_ptr<ui::Label>& desc() const { return desc_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    std::int64_t restTime() const { return restTime_; }
    // A negative value is ignored: the badge keeps the last time it showed.
    void setRestTime(std::int64_t restTime);
    static std::string timeStringWithRestTime(std::int64_t restTime);

    void layoutSubviews() override;

protected:
    explicit CountdownView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::Label> desc_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::int64_t restTime_ = 0;
};

}  // namespace kvr
