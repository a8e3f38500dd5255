#pragma once
// A two-image toggle (radio or check mark) that flips its selected state on every tap.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/UI/Button.h"

namespace kvr {

class UICheckBox;

class CheckBoxDelegate {
public:
    virtual ~CheckBoxDelegate() = default;
    // Optional.
    virtual void selectedEvent(UICheckBox& checkBox) { (void)checkBox; }
};

class UICheckBox : public ui::Button {
public:
    static std::shared_ptr<UICheckBox> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<UICheckBox> initWithFrameIsChecked(const ui::Rect& frame, bool checked);
    // The unselected then the selected image name; fewer than two keep the default images.
    static std::shared_ptr<UICheckBox> initWithFrameIconArray(const ui::Rect& frame, std::vector<std::string> icons);

    std::vector<std::string> iconArray() const;
    // Names set after creation do not change the images.
    void setIconArray(std::vector<std::string> icons);
    // Held weakly, so an observer that owns the box is not kept by it.
    std::shared_ptr<CheckBoxDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<CheckBoxDelegate>& delegate) { delegate_ = delegate; }

    void selectedClick();

protected:
    explicit UICheckBox(const ui::Rect& frame) : Button(frame, ui::ButtonType::Custom) {}
    void init() override;

private:
    void initCheckBox();

    mutable std::mutex iconMutex_;
    std::vector<std::string> iconArray_;
    std::weak_ptr<CheckBoxDelegate> delegate_;
    bool tapRegistered_ = false;
};

}  // namespace kvr
