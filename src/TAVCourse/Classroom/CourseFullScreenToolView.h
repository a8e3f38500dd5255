#pragma once
// A strip of round tool buttons for a classroom shown full screen: back to the normal
// screen, close, camera and chat, over a transparent button for the strip's empty area.
// It only reports taps, with a type code, to its delegate. Main thread only.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class Button;
}  // namespace ui

namespace kvr {

class CourseFullScreenToolViewDelegate {
public:
    virtual ~CourseFullScreenToolViewDelegate() = default;
    // type: 1 empty area, 2 close, 3 back to the normal screen, 4 camera, 5 chat.
    virtual void courseFullScreenToolViewOperationActionAndType(ui::Button& sender, long type) {
        (void)sender, (void)type;
    }
};

class CourseFullScreenToolView : public ui::View {
public:
    enum : long { kToolEmpty = 1, kToolClose = 2, kToolNormalScreen = 3, kToolCamera = 4, kToolChat = 5 };
    static constexpr ui::Float kToolStripHeight = 70;

    static std::shared_ptr<CourseFullScreenToolView> create(const ui::Rect& frame = {}) {
        return ui::make<CourseFullScreenToolView>(frame);
    }

    void setDelegate(const std::weak_ptr<CourseFullScreenToolViewDelegate>& delegate) { delegate_ = delegate; }
    bool oneForOne() const { return oneForOne_; }
    void setOneForOne(bool on);

    const std::shared_ptr<ui::Button>& buttonEmpty() const { return buttonEmpty_; }
    const std::shared_ptr<ui::Button>& buttonClose() const { return buttonClose_; }
    const std::shared_ptr<ui::Button>& buttonNormalScreen() const { return buttonNormalScreen_; }
    const std::shared_ptr<ui::Button>& buttonShowCamera() const { return buttonShowCamera_; }
    const std::shared_ptr<ui::Button>& buttonShowChart() const { return buttonShowChart_; }

    void layoutSubviews() override;

protected:
    explicit CourseFullScreenToolView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    void report(ui::Button& sender, long type);

    std::weak_ptr<CourseFullScreenToolViewDelegate> delegate_;
    bool oneForOne_ = false;
    std::shared_ptr<ui::Button> buttonEmpty_;
    std::shared_ptr<ui::Button> buttonClose_;
    std::shared_ptr<ui::Button> buttonNormalScreen_;
    std::shared_ptr<ui::Button> buttonShowCamera_;
    std::shared_ptr<ui::Button> buttonShowChart_;
};

}  // namespace kvr
