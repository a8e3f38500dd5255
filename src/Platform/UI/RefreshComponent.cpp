#include "Platform/UI/RefreshComponent.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/ScrollView.h"

namespace ui {

RefreshComponent::RefreshComponent(const Rect& frame) : View(frame) {}

RefreshComponent::~RefreshComponent() {
    if (auto sv = scrollView_.lock()) sv->panGestureRecognizer()->removeTargetAction(this);
}

void RefreshComponent::init() {
    View::init();
    setBackgroundColor(Color::clear());
    stateLabel_ = Label::create();
    stateLabel_->setFont(Font::boldSystemFontOfSize(14));
    stateLabel_->setTextColor(Color{0.4, 0.4, 0.4, 1});
    stateLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(stateLabel_);
    gifView_ = ImageView::create();
    gifView_->setContentMode(ContentMode::Center);
    addSubview(gifView_);
}

void RefreshComponent::attach(ScrollView& scrollView, const std::function<bool(View&)>& isSameKind) {
    detach();
    // Copied: removing changes the list.
    auto subviews = scrollView.subviews();
    for (auto& v : subviews) {
        if (v.get() != this && isSameKind(*v)) {
            if (auto old = std::dynamic_pointer_cast<RefreshComponent>(v)) old->detach();
            v->removeFromSuperview();
        }
    }
    auto self = sharedAs<View>();
    scrollView_ = scrollView.sharedAs<ScrollView>();
    originalInset_ = scrollView.contentInset();
    scrollView.addSubview(self);
    const void* key = this;
    std::weak_ptr<RefreshComponent> weak = sharedAs<RefreshComponent>();
    scrollView.panGestureRecognizer()->addTargetAction(key, [weak](GestureRecognizer& pan) {
        auto self = weak.lock();
        auto sv = self ? self->scrollView() : nullptr;
        if (!sv || self->isHidden()) return;
        if (pan.state() == GestureRecognizerState::Changed || pan.state() == GestureRecognizerState::Began) {
            self->scrollViewDragChanged(*sv);
        } else if (pan.state() == GestureRecognizerState::Ended) {
            self->scrollViewDragEnded(*sv);
        }
    });
    placeSubviews();
    setState(state_);
}

void RefreshComponent::detach() {
    if (auto sv = scrollView_.lock()) sv->panGestureRecognizer()->removeTargetAction(this);
    scrollView_.reset();
}

void RefreshComponent::beginRefreshing() { setState(RefreshState::Refreshing); }

void RefreshComponent::endRefreshing() {
    if (isRefreshing()) setState(RefreshState::Idle);
}

const std::vector<std::shared_ptr<View>>& RefreshComponent::subviewsOf(const ScrollView& scrollView) {
    return scrollView.subviews();
}

void RefreshComponent::setState(RefreshState state) {
    const RefreshState old = state_;
    state_ = state;
    stateLabel_->setText(titleForState(state));
    stateLabel_->setHidden(titleForState(state).empty());
    showImages();
    if (state == RefreshState::Refreshing && old != RefreshState::Refreshing && block_) {
        // Copied: the block may replace itself.
        Block block = block_;
        block();
    }
}

void RefreshComponent::placeSubviews() {
    if (auto sv = scrollView()) {
        Rect f = frame();
        f.origin.x = 0;
        f.size.width = sv->bounds().size.width;
        setFrame(f);
    }
    stateLabel_->setFrame(bounds());
}

void RefreshComponent::setTitleForState(const std::string& title, RefreshState state) {
    titles_[state] = title;
    if (state == state_) {
        stateLabel_->setText(title);
        stateLabel_->setHidden(title.empty());
    }
}

void RefreshComponent::setImagesDurationForState(std::vector<std::shared_ptr<Image>> images,
                                                 pf::TimeInterval duration, RefreshState state) {
    images_[state] = std::move(images);
    durations_[state] = duration;
    if (state == state_) showImages();
}

const std::vector<std::shared_ptr<Image>>& RefreshComponent::imagesForState(RefreshState state) const {
    static const std::vector<std::shared_ptr<Image>> none;
    auto it = images_.find(state);
    return it == images_.end() ? none : it->second;
}

pf::TimeInterval RefreshComponent::durationForState(RefreshState state) const {
    auto it = durations_.find(state);
    return it == durations_.end() ? 0 : it->second;
}

void RefreshComponent::showImages() {
    const auto& images = imagesForState(state_);
    gifView_->stopAnimating();
    if (images.empty()) {
        gifView_->setImage(nullptr);
    } else if (images.size() == 1 || (stillWhenIdle_ && state_ == RefreshState::Idle)) {
        gifView_->setImage(images.front());
    } else {
        gifView_->setAnimationImages(images);
        gifView_->setAnimationDuration(durationForState(state_));
        gifView_->startAnimating();
    }
}

std::string RefreshComponent::titleForState(RefreshState state) const {
    auto it = titles_.find(state);
    return it == titles_.end() ? std::string() : it->second;
}

}  // namespace ui
