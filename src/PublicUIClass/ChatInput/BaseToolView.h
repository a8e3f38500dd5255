#pragma once
// A bottom bar for voice-first conversations: album button, hold-to-talk button, face
// button. It reports taps and the phases of a press; it records nothing itself.

#include <memory>

#include <functional>

#include "Platform/UI/Control.h"
#include "Platform/UI/View.h"

namespace kvr {

class CustomButton;

// Phases of a press on a hold-to-talk button.
enum RecordStatus : int {
    RecordStatusPressed = 0,
    RecordStatusReleasedInside = 1,
    RecordStatusReleasedOutside = 2,
    RecordStatusDraggedOut = 3,
    RecordStatusDraggedIn = 4,
};

class ToolViewDelegate {
public:
    virtual ~ToolViewDelegate() = default;
    virtual void choosePicture() {}
    virtual void rightAction() {}
    virtual void recordWithStatus(int status) { (void)status; }
};

class BaseToolView : public ui::View {
public:
    static std::shared_ptr<BaseToolView> initWithFrame(const ui::Rect& frame) { return ui::make<BaseToolView>(frame); }

    std::shared_ptr<ToolViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ToolViewDelegate>& d) { delegate_ = d; }
    const std::shared_ptr<CustomButton>& leftBtn() const { return leftBtn_; }
    const std::shared_ptr<CustomButton>& rightBtn() const { return rightBtn_; }
    const std::shared_ptr<CustomButton>& voiceBtn() const { return voiceBtn_; }

    void leftBtnAction();
    void rightBtnAction();
    void startRecord();
    void endRecord();
    void cancelRecord();
    void recordDragOutside();
    void recordDragInside();

protected:
    explicit BaseToolView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void report(int status);
    std::weak_ptr<ToolViewDelegate> delegate_;
    std::shared_ptr<CustomButton> leftBtn_, rightBtn_, voiceBtn_;
};

// Wires a hold-to-talk button's touch events to the five phases.
void connectRecordPhases(ui::Control& button, const std::function<void(int status)>& report);

}  // namespace kvr
