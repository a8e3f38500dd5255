#pragma once
// The small "数据加载中" strip a replay shows near the bottom left while it fetches its
// data: a white spinner and the text on a dark background, sized by its content.

#include <memory>
#include <mutex>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class ActivityIndicatorView;
class Label;
class LayoutConstraint;
}  // namespace ui

namespace kvr {

class KVRToastView : public ui::View {
public:
    static constexpr double kDismissDuration = 0.5;

    static std::shared_ptr<KVRToastView> create() { return ui::make<KVRToastView>(); }
    ~KVRToastView() override;

    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicatorView() const { return indicatorView_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }

    // Nil: the key window. Leading edge `leadingInset` in from the parent's, bottom 79 pt
    // (phone) / 75 pt (pad) above its bottom; the same parent again changes nothing.
    void showInView(const std::shared_ptr<ui::View>& view, double leadingInset = 0);
    // Fades out over 0.5 s, then stops the spinner and leaves its parent.
    void dismiss();
    void dismissImmediately();

protected:
    KVRToastView() = default;
    void init() override;

private:
    void initUI();
    void createLoadingContainerView();

    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::ActivityIndicatorView> indicatorView_;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::View> parentView_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> placeConstraints_;
};

// One strip for the whole process, handed out on request.
class KVRToastViewHelper {
public:
    static KVRToastViewHelper& sharedKVRToastViewHelper();
    std::shared_ptr<KVRToastView> createKVRToastView();
    const std::shared_ptr<KVRToastView>& loadingView() const { return loadingView_; }

    KVRToastViewHelper(const KVRToastViewHelper&) = delete;
    KVRToastViewHelper& operator=(const KVRToastViewHelper&) = delete;

private:
    KVRToastViewHelper() = default;
    std::mutex mutex_;
    std::shared_ptr<KVRToastView> loadingView_;
};

}  // namespace kvr
