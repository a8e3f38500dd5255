#pragma once
// A rounded progress bar whose fill grows from the left, with a caption drawn twice so it
// stays readable where the fill passes under it: one colour over the track, another over
// the fill, split exactly at the fill's edge.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Font.h"
#include "Platform/UI/View.h"

namespace ui {
class Label;
}

namespace kvr {

class RLProgressView;

class RLProgressViewDelegate {
public:
    virtual ~RLProgressViewDelegate() = default;
    // The fill's new frame in the bar's coordinates, after every progress change.
    virtual void getProgressFrame(const ui::Rect& frame) { (void)frame; }
};

class RLProgressView : public ui::View {
public:
    static std::shared_ptr<RLProgressView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<RLProgressView> initWithFrameWithRound(const ui::Rect& frame, bool needRound);

    void setFrame(const ui::Rect& frame) override;

    double progress() const { return progress_; }
    // Not clamped: above 1 the fill runs past the bar's right edge and is cut there.
    void setProgress(double progress);

    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> text);
    const ui::FontPtr& textFont() const { return textFont_; }
    void setTextFont(ui::FontPtr font);
    std::optional<ui::Color> textColor() const { return textColor_; }
    void setTextColor(std::optional<ui::Color> color);
    std::optional<ui::Color> progressColor() const { return progressColor_; }
    void setProgressColor(std::optional<ui::Color> color);
    std::optional<ui::Color> backGroundColor() const { return backGroundColor_; }
    void setBackGroundColor(std::optional<ui::Color> color);
    std::optional<ui::Color> borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<ui::Color> color);
    long borderWidth() const { return borderWidth_; }
    void setBorderWidth(long width);
    bool needRound() const { return needRound_; }
    void setNeedRound(bool on) { needRound_ = on; }
    bool corner() const { return corner_; }
    void setCorner(bool on);
    long cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(long radius) { cornerRadius_ = radius; }

    std::shared_ptr<RLProgressViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RLProgressViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::View>& oneView() const { return oneView_; }
    const std::shared_ptr<ui::View>& twoView() const { return twoView_; }
    const std::shared_ptr<ui::Label>& oneLabel() const { return oneLabel_; }
    const std::shared_ptr<ui::Label>& twoLabel() const { return twoLabel_; }

protected:
    RLProgressView(const ui::Rect& frame, bool needRound);
    void init() override;

private:
    void layoutForRect(const ui::Rect& rect);

    std::shared_ptr<ui::View> twoView_, oneView_;
    std::shared_ptr<ui::Label> twoLabel_, oneLabel_;
    std::weak_ptr<RLProgressViewDelegate> delegate_;
    double progress_ = 0;
    std::optional<std::string> text_;
    ui::FontPtr textFont_;
    std::optional<ui::Color> textColor_, progressColor_, backGroundColor_, borderColor_;
    long borderWidth_ = 1;
    bool needRound_ = true;
    bool corner_ = false;
    long cornerRadius_ = 0;
    bool built_ = false;
};

// A bar whose fill shows a rainbow gradient.
class XRProgressView : public ui::View {
public:
    static std::shared_ptr<XRProgressView> initWithFrame(const ui::Rect& frame);

    double progress() const { return progress_; }
    // Below 0 empty, above 1 full.
    void setProgress(double progress);
    std::optional<ui::Color> progressColor() const { return progressColor_; }
    // Only its opacity counts: it masks the gradient.
    void setProgressColor(std::optional<ui::Color> color);
    // 73 fully saturated hues from 0 to 360 degrees in steps of 5.
    std::vector<ui::Color> colorsArray() const;
    void setColorsArray(std::vector<ui::Color> colors) { storedColors_ = std::move(colors); }
    const std::shared_ptr<ui::Layer>& progressLayer() const { return progressLayer_; }
    const std::shared_ptr<ui::Layer>& gradLayer() const { return gradLayer_; }

protected:
    explicit XRProgressView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::Layer> progressLayer_;
    std::shared_ptr<ui::Layer> gradLayer_;
    std::optional<ui::Color> progressColor_;
    std::vector<ui::Color> storedColors_;
    double progress_ = 0;
    ui::Float currentWidth_ = 0;
};

}  // namespace kvr
