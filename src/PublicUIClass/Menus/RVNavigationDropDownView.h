#pragma once
// A navigation-bar title: white bold text with a small arrow to its right that switches
// between two images when the title is tapped.

#include <memory>
#include <string>

#include "Platform/UI/Button.h"

namespace ui {
class Label;
}

namespace kvr {

class RVNavigationDropDownView;

class RVNavigationDropDownViewDelegate {
public:
    virtual ~RVNavigationDropDownViewDelegate() = default;
    // isUp: the arrow's selected state after the tap.
    virtual void RVNavigationDropDownViewClickedIsUp(RVNavigationDropDownView& view, bool isUp) {
        (void)view, (void)isUp;
    }
};

class RVNavigationDropDownView : public ui::View {
public:
    static std::shared_ptr<RVNavigationDropDownView> initWithFrameTitleUpIconDownIcon(
        const ui::Rect& frame, const std::string& title, std::shared_ptr<ui::Image> upIcon,
        std::shared_ptr<ui::Image> downIcon);

    // Sets the arrow's state without a report.
    void setIconUp(bool up);
    bool isIconUp() const;
    void tapGesture();

    std::shared_ptr<RVNavigationDropDownViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RVNavigationDropDownViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const ui::ButtonPtr& iconView() const { return iconView_; }

protected:
    explicit RVNavigationDropDownView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void build(const std::string& title, std::shared_ptr<ui::Image> upIcon, std::shared_ptr<ui::Image> downIcon);

    std::weak_ptr<RVNavigationDropDownViewDelegate> delegate_;
    std::shared_ptr<ui::Label> titleLabel_;
    ui::ButtonPtr iconView_;
};

}  // namespace kvr
