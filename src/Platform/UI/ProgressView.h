#pragma once
// A progress bar: a track with the done part filled from the left.

#include <memory>
#include <optional>

#include "Platform/UI/Image.h"
#include "Platform/UI/View.h"

namespace ui {

enum class ProgressViewStyle { Default, Bar };

class ProgressView : public View {
public:
    static std::shared_ptr<ProgressView> create(const Rect& frame = {}) { return make<ProgressView>(frame); }
    static std::shared_ptr<ProgressView> initWithProgressViewStyle(ProgressViewStyle style);

    ProgressViewStyle progressViewStyle() const { return style_; }
    void setProgressViewStyle(ProgressViewStyle style);
    float progress() const { return progress_; }
    // Clamped to 0..1.
    void setProgress(float progress) { setProgressAnimated(progress, false); }
    // Animated: the fill grows to the new value over 0.25 s of the clock.
    void setProgressAnimated(float progress, bool animated);
    // nullopt: the tint (progress) and light grey (track; clear for the bar style).
    std::optional<Color> progressTintColor() const { return progressTint_; }
    void setProgressTintColor(std::optional<Color> c);
    std::optional<Color> trackTintColor() const { return trackTint_; }
    void setTrackTintColor(std::optional<Color> c);
    std::shared_ptr<Image> progressImage() const { return progressImage_; }
    void setProgressImage(std::shared_ptr<Image> image);
    std::shared_ptr<Image> trackImage() const { return trackImage_; }
    void setTrackImage(std::shared_ptr<Image> image);

    // The fill as shown (follows the animation).
    Rect fillFrame() const;

    void setFrame(const Rect& frame) override;
    Size sizeThatFits(Size size) const override { return {size.width, 2}; }
    Size intrinsicContentSize() const override { return {ViewNoIntrinsicMetric, 2}; }
    void layoutSubviews() override;
    void tintColorDidChange() override { updateLooks(); }

protected:
    explicit ProgressView(const Rect& frame);
    void init() override;

private:
    void updateLooks();
    Rect fillRectFor(float progress) const;

    ProgressViewStyle style_ = ProgressViewStyle::Default;
    float progress_ = 0;
    std::optional<Color> progressTint_, trackTint_;
    std::shared_ptr<Image> progressImage_, trackImage_;
    std::shared_ptr<View> fill_;
};

using ProgressViewPtr = std::shared_ptr<ProgressView>;

}  // namespace ui
