#pragma once
// The progress overlay: a view over the whole of its host with a dark rounded box in the
// centre showing a spinner, a custom view or nothing, a title line and a detail text.
// It zooms in on show (1.5x to 1x, fading in) and out on hide (to 0.5x, fading out), 0.3 s
// each, and leaves its host when hidden. It takes touches unless told otherwise, and none
// once it is hiding.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/View.h"

namespace ui {
class Label;
}

namespace kvr {

enum class ProgressHUDMode { Text, Indeterminate, CustomView };

class ProgressHUD : public ui::View {
public:
    static constexpr ui::Float kAnimationDuration = 0.3;

    // A new overlay over the host's bounds, added on top of its subviews.
    static std::shared_ptr<ProgressHUD> showHUDAddedToAnimated(const std::shared_ptr<ui::View>& host, bool animated);
    // The host's topmost overlay that is not already hiding, or nullptr.
    static std::shared_ptr<ProgressHUD> HUDForView(const std::shared_ptr<ui::View>& host);
    // Hides HUDForView; false when there is none.
    static bool hideHUDForViewAnimated(const std::shared_ptr<ui::View>& host, bool animated);

    void hideAnimated(bool animated);
    // The overlay's own timer: acts on this overlay only, and not after it has gone.
    void hideAnimatedAfterDelay(bool animated, ui::Float delay);
    bool isHiding() const { return hiding_; }

    ProgressHUDMode mode() const { return mode_; }
    void setMode(ProgressHUDMode mode);
    const std::string& labelText() const { return labelText_; }
    void setLabelText(const std::string& text);
    const std::string& detailsLabelText() const { return detailsLabelText_; }
    void setDetailsLabelText(const std::string& text);
    const ui::FontPtr& detailsLabelFont() const { return detailsLabelFont_; }
    void setDetailsLabelFont(ui::FontPtr font);
    // The box colour (black at 80 % by default).
    ui::Color color() const { return color_; }
    void setColor(const ui::Color& color);
    const std::shared_ptr<ui::View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<ui::View> view);
    ui::Float xOffset() const { return xOffset_; }
    void setXOffset(ui::Float x);
    ui::Float yOffset() const { return yOffset_; }
    void setYOffset(ui::Float y);

    const std::shared_ptr<ui::View>& box() const { return box_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::Label>& detailsLabel() const { return detailsLabel_; }
    // The spinner view (shown in the spinner mode).
    const std::shared_ptr<ui::View>& indicator() const { return indicator_; }

    void layoutSubviews() override;

protected:
    explicit ProgressHUD(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    void updateContent();

    ProgressHUDMode mode_ = ProgressHUDMode::Text;
    std::string labelText_;
    std::string detailsLabelText_;
    ui::FontPtr detailsLabelFont_;
    ui::Color color_ = ui::Color::black().withAlpha(0.8);
    std::shared_ptr<ui::View> customView_;
    ui::Float xOffset_ = 0;
    ui::Float yOffset_ = 0;
    bool hiding_ = false;
    std::shared_ptr<ui::View> box_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Label> detailsLabel_;
    std::shared_ptr<ui::View> indicator_;
};

}  // namespace kvr
