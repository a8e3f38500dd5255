#pragma once
// The full-screen overlay a replay puts up when one of its loading steps fails: a retry
// button, "课件加载失败，请重试" and "忽略". It only reports the taps; the owner stores the
// failed step in statusNumber so that a retry repeats exactly that step.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace ui

namespace kvr {

class KVRReplayViewDelegate {
public:
    virtual ~KVRReplayViewDelegate() = default;
    virtual void refreshClick(const std::shared_ptr<ui::Button>& sender) { (void)sender; }
    virtual void cancelClick(const std::shared_ptr<ui::Button>& sender) { (void)sender; }
};

class KVRReplayView : public ui::View {
public:
    static constexpr double kDismissDuration = 0.5;

    static std::shared_ptr<KVRReplayView> create() { return ui::make<KVRReplayView>(); }
    ~KVRReplayView() override;

    std::shared_ptr<KVRReplayViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<KVRReplayViewDelegate>& delegate) { delegate_ = delegate; }
    std::uint64_t statusNumber() const { return statusNumber_; }
    void setStatusNumber(std::uint64_t status) { statusNumber_ = status; }

    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::Button>& refreshBut() const { return refreshBut_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    const std::shared_ptr<ui::Button>& cancelBut() const { return cancelBut_; }

    // Nil: the key window. Pinned to all four edges and brought to the front; the same
    // parent again changes nothing.
    void showInView(const std::shared_ptr<ui::View>& view);
    // Fades out over 0.5 s, then leaves its parent (which it still remembers).
    void dismiss();
    void dismissImmediately();

protected:
    KVRReplayView() = default;
    void init() override;

private:
    void initUI();
    void createLoadingContainerView();

    std::weak_ptr<KVRReplayViewDelegate> delegate_;
    std::uint64_t statusNumber_ = 0;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::Button> refreshBut_;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::Button> cancelBut_;
    std::shared_ptr<ui::View> parentView_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> edgeConstraints_;
};

}  // namespace kvr
