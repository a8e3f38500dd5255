#pragma once
// A bottom toolbar: a camera button, a text field and a "记录" button. Its buttons have no
// effect of their own.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class TextField;
class ViewController;
}

namespace kvr {

class CustomButton;

class ToolbarView : public ui::View {
public:
    static std::shared_ptr<ToolbarView> initWithFrame(const ui::Rect& frame) { return ui::make<ToolbarView>(frame); }

    const std::shared_ptr<ui::TextField>& inputTextField() const { return inputTextField_; }
    const std::shared_ptr<CustomButton>& cameraButton() const { return cameraButton_; }
    const std::shared_ptr<CustomButton>& recordButton() const { return recordButton_; }
    // The photo control a host may give; the toolbar handles none of its reports.
    const std::shared_ptr<ui::ViewController>& takePhotoControl() const { return takePhotoControl_; }
    void setTakePhotoControl(std::shared_ptr<ui::ViewController> control) { takePhotoControl_ = std::move(control); }

    void initUI();
    void cameraAction() {}
    void sendAction() {}
    void layoutSubviews() override;

protected:
    explicit ToolbarView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::TextField> inputTextField_;
    std::shared_ptr<CustomButton> cameraButton_, recordButton_;
    std::shared_ptr<ui::ViewController> takePhotoControl_;
};

}  // namespace kvr
