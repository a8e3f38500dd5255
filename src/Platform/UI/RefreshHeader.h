#pragma once
// The pull-down header: sits above the content; a drag that pulls it fully into view and
// is released starts refreshing, which keeps it shown (the scroll view's top inset grows by
// its height) until endRefreshing. Optional per-state frame animations and a last-updated
// time line.

#include <memory>

#include "Platform/UI/RefreshComponent.h"

namespace ui {

class RefreshHeader : public RefreshComponent {
public:
    static constexpr Float kHeight = 54;

    static std::shared_ptr<RefreshHeader> headerWithRefreshingBlock(Block block);
    // The header attached to `scrollView`, if any.
    static std::shared_ptr<RefreshHeader> headerOfScrollView(const ScrollView& scrollView);

    // Attaches as the scroll view's header, replacing the one there.
    void attachToScrollView(ScrollView& scrollView);

    const std::shared_ptr<Label>& lastUpdatedTimeLabel() const { return lastUpdatedTimeLabel_; }


protected:
    explicit RefreshHeader(const Rect& frame) : RefreshComponent(frame) {}
    void init() override;
    void setState(RefreshState state) override;
    void placeSubviews() override;
    void scrollViewDragChanged(ScrollView& scrollView) override;
    void scrollViewDragEnded(ScrollView& scrollView) override;

private:
    std::shared_ptr<Label> lastUpdatedTimeLabel_;
};

}  // namespace ui
