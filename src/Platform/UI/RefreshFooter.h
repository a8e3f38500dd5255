#pragma once
// The pull-up footer. Back style: sits just below the content (or the bottom of a short
// list); pulling the content up past its end by the footer's height and releasing starts
// refreshing. Automatic style: starts refreshing as soon as a drag reaches the end. While
// refreshing the bottom inset grows so the footer stays shown. In the no-more-data state
// pulling does nothing.

#include <memory>


#include "Platform/UI/RefreshComponent.h"

namespace ui {

enum class RefreshFooterStyle { Back, Automatic };

class RefreshFooter : public RefreshComponent {
public:
    static constexpr Float kHeight = 44;

    static std::shared_ptr<RefreshFooter> footerWithRefreshingBlock(Block block,
                                                                    RefreshFooterStyle style = RefreshFooterStyle::Back);
    static std::shared_ptr<RefreshFooter> footerOfScrollView(const ScrollView& scrollView);

    void attachToScrollView(ScrollView& scrollView);
    RefreshFooterStyle style() const { return style_; }

    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

    // Back style: the arrow shown while idle or pulling, and the spinner while refreshing.
    const std::shared_ptr<ImageView>& arrowView() const { return arrowView_; }
    const std::shared_ptr<ActivityIndicatorView>& loadingView() const { return loadingView_; }

protected:
    RefreshFooter(const Rect& frame, RefreshFooterStyle style) : RefreshComponent(frame), style_(style) {}
    void init() override;
    void setState(RefreshState state) override;
    void placeSubviews() override;
    void scrollViewDragChanged(ScrollView& scrollView) override;
    void scrollViewDragEnded(ScrollView& scrollView) override;

private:
    // The largest resting offset of the content.
    Float happenOffset(const ScrollView& scrollView) const;
    RefreshFooterStyle style_;
    std::shared_ptr<ImageView> arrowView_;
    std::shared_ptr<ActivityIndicatorView> loadingView_;
};

}  // namespace ui
