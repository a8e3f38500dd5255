#pragma once
// The refresh operations of a list (a table or a collection view): a pull-down header that
// reloads and a pull-up footer that loads the next page, never both at once (see
// RefreshDrive). Every operation on an end with nothing installed does nothing.

#include <functional>
#include <memory>

namespace ui {
class ScrollView;
}

namespace kvr {

class RefreshEnds {
public:
    using Block = std::function<void()>;
    virtual ~RefreshEnds() = default;

    void initDownPullRefreshWithBlock(Block block);
    void initUpPullRefreshWithBlock(Block block);
    void headerBeginRefreshing();
    void footerBeginRefreshing();
    virtual void headerEndRefreshing();
    void footerEndRefreshing();
    void hiddenRefreshHeader();
    void hiddenRefreshFooter();
    void showRefreshHeader();
    void showRefreshFooter();
    virtual void noticeNoMoreData();
    virtual void resetNoMoreData();
    void setRefreshHeaderOffsetY(double offsetY);

protected:
    // The list the ends are installed on (none: nothing happens).
    virtual std::shared_ptr<ui::ScrollView> refreshScrollView() const = 0;
};

}  // namespace kvr
