#pragma once
// Pull-to-refresh controls: a component attached to a scroll view (as its subview) that
// watches the scroll view's drags, moves through the states below and runs its refreshing
// block on entering the refreshing state. A scroll view holds at most one header and one
// footer; attaching another replaces the old one.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/View.h"

namespace ui {

class ActivityIndicatorView;
class Image;
class ImageView;
class Label;
class ScrollView;

enum class RefreshState { Idle = 1, Pulling = 2, Refreshing = 3, WillRefresh = 4, NoMoreData = 5 };

class RefreshComponent : public View {
public:
    using Block = std::function<void()>;
    ~RefreshComponent() override;

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::Refreshing || state_ == RefreshState::WillRefresh; }
    const Block& refreshingBlock() const { return block_; }
    void setRefreshingBlock(Block block) { block_ = std::move(block); }

    // As if pulled: enters the refreshing state (the block runs).
    virtual void beginRefreshing();
    // Back to idle when refreshing; nothing otherwise.
    virtual void endRefreshing();

    // The caption of each state (empty: none) and the label showing it.
    void setTitleForState(const std::string& title, RefreshState state);
    std::string titleForState(RefreshState state) const;
    const std::shared_ptr<Label>& stateLabel() const { return stateLabel_; }

    std::shared_ptr<ScrollView> scrollView() const { return scrollView_.lock(); }

    // Frames shown in `state` (one image: still; more: animated over `duration`).
    void setImagesDurationForState(std::vector<std::shared_ptr<Image>> images, pf::TimeInterval duration,
                                   RefreshState state);
    const std::vector<std::shared_ptr<Image>>& imagesForState(RefreshState state) const;
    pf::TimeInterval durationForState(RefreshState state) const;
    const std::shared_ptr<ImageView>& gifView() const { return gifView_; }

protected:
    explicit RefreshComponent(const Rect& frame);
    void init() override;
    // The package's preparation hook: runs once, when the component is made.
    virtual void prepare() {}

    virtual void setState(RefreshState state);
    // Where the component sits in the scroll view; subclasses move it.
    virtual void placeSubviews();
    // The drag moved / the finger was lifted (the scroll view's offset is current).
    virtual void scrollViewDragChanged(ScrollView& scrollView) = 0;
    virtual void scrollViewDragEnded(ScrollView& scrollView) = 0;
    // Attaches to `scrollView`, replacing the component that `isSameKind` recognises there.
    void attach(ScrollView& scrollView, const std::function<bool(View&)>& isSameKind);
    template <class T>
    void attachAs(ScrollView& scrollView) {
        attach(scrollView, [](View& v) { return dynamic_cast<T*>(&v) != nullptr; });
    }
    // The first component of kind T attached to `scrollView`, if any.
    template <class T>
    static std::shared_ptr<T> attachedTo(const ScrollView& scrollView) {
        for (const auto& v : subviewsOf(scrollView))
            if (auto component = std::dynamic_pointer_cast<T>(v)) return component;
        return nullptr;
    }
    // Shows the frames of the current state.
    void showImages();
    // The scroll view's inset before this component changed it.
    EdgeInsets originalInset_;
    // The idle state shows its first frame only (a header's pull has not started it).
    bool stillWhenIdle_ = false;

private:
    static const std::vector<std::shared_ptr<View>>& subviewsOf(const ScrollView& scrollView);
    void detach();

    RefreshState state_ = RefreshState::Idle;
    Block block_;
    std::map<RefreshState, std::string> titles_;
    std::map<RefreshState, std::vector<std::shared_ptr<Image>>> images_;
    std::map<RefreshState, pf::TimeInterval> durations_;
    std::shared_ptr<ImageView> gifView_;
    std::shared_ptr<Label> stateLabel_;
    std::weak_ptr<ScrollView> scrollView_;
};

}  // namespace ui
