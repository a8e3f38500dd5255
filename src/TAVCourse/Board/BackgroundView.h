#pragma once
// The transparent window-wide layer under an open pen or shape picker: a touch that
// begins on it closes the picker (inside the opening button's rectangle through its
// delegate, elsewhere by removing itself) and reaches nothing below.

#include <memory>

#include "Platform/UI/Responder.h"
#include "Platform/UI/View.h"

namespace kvr {

class BackgroundViewDelegate {
public:
    virtual ~BackgroundViewDelegate() = default;
    virtual void btnClick() {}
};

class BackgroundView : public ui::View {
public:
    // `btnRect` in the layer's coordinates (the window's).
    static std::shared_ptr<BackgroundView> initWithFrameWithButtonRect(const ui::Rect& frame, const ui::Rect& btnRect) {
        return ui::make<BackgroundView>(frame, btnRect);
    }
    std::shared_ptr<BackgroundViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<BackgroundViewDelegate>& delegate) { delegate_ = delegate; }
    const ui::Rect& btnRect() const { return btnRect_; }

    void touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesMovedWithEvent(const ui::TouchSet&, ui::Event*) override {}
    void touchesEndedWithEvent(const ui::TouchSet&, ui::Event*) override {}
    void touchesCancelledWithEvent(const ui::TouchSet&, ui::Event*) override {}

protected:
    BackgroundView(const ui::Rect& frame, const ui::Rect& btnRect) : ui::View(frame), btnRect_(btnRect) {}
    void init() override;

private:
    std::weak_ptr<BackgroundViewDelegate> delegate_;
    ui::Rect btnRect_;
};

}  // namespace kvr
