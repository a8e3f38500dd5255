#pragma once
// The replay's brightness gesture: sets the screen's brightness and shows, for a second
// after each change, a square "亮度" indicator with a bar of 16 cells in the middle of
// the key window. The indicator is built once and reused.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class ScreenBrightnessProgressView : public ui::View {
public:
    static constexpr int kCellCount = 16;

    static std::shared_ptr<ScreenBrightnessProgressView> create(const ui::Rect& frame = {}) {
        return ui::make<ScreenBrightnessProgressView>(frame);
    }
    double value() const { return value_; }
    // Cell i shows exactly when the level is at least (i + 1) / 16.
    void setValue(double value);
    const std::vector<std::shared_ptr<ui::View>>& arrayCell();
    int litCellCount() const;
    void layoutSubviews() override;

protected:
    explicit ScreenBrightnessProgressView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    double value_ = 0;
    std::vector<std::shared_ptr<ui::View>> arrayCell_;
};

class ScreenBrightness {
public:
    static constexpr double kSide = 155;
    static constexpr double kShownSeconds = 1;
    static constexpr double kHideDuration = 0.25;

    static ScreenBrightness& sharedScreenBrightness();

    // Within 0..1, as the screen is.
    double value() const { return value_; }
    void setValue(double value);
    void show();
    void hide();

    const std::shared_ptr<ui::View>& container() const { return container_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ScreenBrightnessProgressView>& progressView() const { return progressView_; }

    ScreenBrightness(const ScreenBrightness&) = delete;
    ScreenBrightness& operator=(const ScreenBrightness&) = delete;

private:
    ScreenBrightness();

    double value_ = 0;
    // A later show cancels the hide an earlier one scheduled.
    std::uint64_t hideGeneration_ = 0;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ScreenBrightnessProgressView> progressView_;
};

}  // namespace kvr
