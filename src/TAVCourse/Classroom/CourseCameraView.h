#pragma once
// A small coloured rectangle floating over the window that follows a finger and, when
// released, snaps back inside the screen.

#include <memory>

#include "Platform/UI/View.h"

namespace kvr {

class CourseCameraView : public ui::View {
public:
    // The shared view, made once and shown at once.
    static std::shared_ptr<CourseCameraView> shareCourseCameraView();
    // A new one, shown at once in the top right corner.
    static std::shared_ptr<CourseCameraView> create() { return ui::make<CourseCameraView>(); }

    void show();
    void touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesMovedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;

protected:
    CourseCameraView() = default;
    void init() override;

private:
    void initUI();
};

}  // namespace kvr
