#pragma once
// A panel over a host view with a picker wheel at its bottom edge and an optional toolbar
// of two buttons above it. It never animates or removes itself: taps go to the observer,
// which reads the picker and calls disMiss.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Button.h"

namespace ui {
class PickerView;
}

namespace kvr {

class RVToolbarPickerView;

class RVToolbarPickerViewDelegate {
public:
    virtual ~RVToolbarPickerViewDelegate() = default;
    // 0 the left button, 1 the right one; only for a button whose text was set.
    virtual void toolbarItemClickedToolbarPickerViewPickerView(long index, RVToolbarPickerView& panel,
                                                               ui::PickerView& picker) {
        (void)index, (void)panel, (void)picker;
    }
    // A tap on the area above the toolbar.
    virtual void toolbarPickerViewClickedPickerView(RVToolbarPickerView& panel, ui::PickerView& picker) {
        (void)panel, (void)picker;
    }
};

class RVToolbarPickerView : public ui::View {
public:
    static constexpr ui::Float kPickerHeight = 216;
    static constexpr ui::Float kToolbarHeight = 44;

    static std::shared_ptr<RVToolbarPickerView> initWithShowToolbar(bool showToolbar);

    // Covers the host's bounds, on top of its subviews, at once.
    void showInView(const std::shared_ptr<ui::View>& host);
    void disMiss();
    void reload();
    void updateUI();

    bool showToolbar() const { return showToolbar_; }
    std::shared_ptr<RVToolbarPickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RVToolbarPickerViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::optional<std::string>& leftItemText() const { return leftItemText_; }
    void setLeftItemText(const std::string& text);
    const std::optional<std::string>& rightItemText() const { return rightItemText_; }
    void setRightItemText(const std::string& text);
    const std::optional<ui::Color>& leftItemTextColor() const { return leftItemTextColor_; }
    void setLeftItemTextColor(const ui::Color& color);
    const std::optional<ui::Color>& rightItemTextColor() const { return rightItemTextColor_; }
    void setRightItemTextColor(const ui::Color& color);

    std::shared_ptr<ui::PickerView> pickerView();
    std::shared_ptr<ui::View> toolbar();
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const ui::ButtonPtr& leftItem() const { return leftItem_; }
    const ui::ButtonPtr& rightItem() const { return rightItem_; }
    ui::ButtonPtr backgroundBtn();

protected:
    explicit RVToolbarPickerView(bool showToolbar) : ui::View(ui::Rect{}), showToolbar_(showToolbar) {}
    void init() override;

private:
    void itemTapped(long index);

    bool showToolbar_;
    std::weak_ptr<RVToolbarPickerViewDelegate> delegate_;
    std::shared_ptr<ui::PickerView> pickerView_;
    std::shared_ptr<ui::View> toolbar_, lineView_;
    ui::ButtonPtr leftItem_, rightItem_, backgroundBtn_;
    std::optional<std::string> leftItemText_, rightItemText_;
    std::optional<ui::Color> leftItemTextColor_, rightItemTextColor_;
};

}  // namespace kvr
