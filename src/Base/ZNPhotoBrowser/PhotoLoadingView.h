/*
 * Declares the ring and the overlay that owns it. A page cell calls showLoading when a download
 * starts, setProgress as bytes arrive and showFailure if it fails; on success the cell simply
 * removes the overlay. The ring must exist before progress can be seen, so showLoading comes
 * first.
 */
#pragma once
// The page cell's loading overlay (a progress ring, or the failure text) and the ring.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class Label;
}

namespace kvr {

class PhotoProgressView : public ui::View {
public:
    static std::shared_ptr<PhotoProgressView> create() { return ui::make<PhotoProgressView>(ui::Rect{}); }
    float progress() const { return progress_; }
    void setProgress(float p);
    // Falls back to translucent black until a colour is set, so the ring stays readable over light
    // and dark photos.
    ui::Color trackTintColor() const { return track_.value_or(ui::Color::black().withAlpha(0.7)); }
    ui::Color progressTintColor() const { return tint_.value_or(ui::Color::whiteColor()); }
    void setTrackTintColor(const ui::Color& c) { track_ = c; }
    void setProgressTintColor(const ui::Color& c) { tint_ = c; }
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

protected:
    explicit PhotoProgressView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    // A fraction, with 1 for a full ring; it is stored unclamped.
    float progress_ = 0;
    std::optional<ui::Color> track_, tint_;
};

class PhotoLoadingView : public ui::View {
public:
    static constexpr const char* kFailureText = "网络不给力，图片下载失败";
    static std::shared_ptr<PhotoLoadingView> create() { return ui::make<PhotoLoadingView>(ui::Rect{}); }
    float progress() const { return progress_; }
    void setProgress(float p);
    void showLoading();
    void showFailure();
    // Always the whole screen, whatever is asked.
    void setFrame(const ui::Rect& frame) override;
    const std::shared_ptr<ui::Label>& failureLabel() const { return failureLabel_; }
    const std::shared_ptr<PhotoProgressView>& progressView() const { return ring_; }

protected:
    explicit PhotoLoadingView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    float progress_ = 0;
    // Both children are null until first shown, so callers of the getters must expect null.
    std::shared_ptr<ui::Label> failureLabel_;
    std::shared_ptr<PhotoProgressView> ring_;
};

}  // namespace kvr
