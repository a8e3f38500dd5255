#pragma once
// The player's first-use guide: a dimmed layer over the player with the gesture picture;
// any touch removes it and tells the delegate.

#include <memory>

#include "Platform/UI/ImageView.h"

namespace kvr {

class KVRPlayerGuideViewDelegate {
public:
    virtual ~KVRPlayerGuideViewDelegate() = default;
    virtual void guideViewDismiss() {}
};

class KVRPlayerGuideView : public ui::View {
public:
    static std::shared_ptr<KVRPlayerGuideView> init_() { return ui::make<KVRPlayerGuideView>(ui::Rect{}); }
    std::weak_ptr<KVRPlayerGuideViewDelegate> delegate;
    std::shared_ptr<ui::View> presentView() const { return presentView_; }
    void guideViewShowInView(const std::shared_ptr<ui::View>& view);
    void guideViewDismissInView(const std::shared_ptr<ui::View>& view);
    void touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void layoutSubviews() override;

protected:
    explicit KVRPlayerGuideView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::View> presentView_;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::ImageView> imageView_;
};

}  // namespace kvr
