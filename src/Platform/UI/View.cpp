/*
 * Implements a view as a node in two trees kept in step: shared pointers run down the subviews, a
 * weak pointer runs up, and each view's layer mirrors its place among the sublayers. Geometry
 * lives in the layer, so a size change there is noticed here, marks layout and resizes subviews by
 * their masks. Marking a view inside a window queues one pass on the main run loop, which walks
 * each window top down. Tree changes run their will-hooks before the move and their did-hooks
 * after it. Constraint solving and recogniser attachment go through process-wide hooks that other
 * code installs.
 */
#include "Platform/UI/View.h"

#include <algorithm>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Window.h"

namespace ui {

namespace {

// The hooks sit in function-local statics, so they are built on first use and can be installed
// from another file's static initialiser. An empty hook means the feature is skipped or a fallback
// is used.
std::function<void(View&)>& constraintHook() {
    static std::function<void(View&)> hook;
    return hook;
}
std::function<Size(View&, Size)>& fittingHook() {
    static std::function<Size(View&, Size)> hook;
    return hook;
}
std::function<void(View&, GestureRecognizer&, bool)>& gestureHook() {
    static std::function<void(View&, GestureRecognizer&, bool)> hook;
    return hook;
}

// Recurses over layers, not views, so sublayers that back no view are covered as well.
void removeAllLayerAnimations(Layer& layer) {
    layer.removeAllAnimations();
    for (auto& sub : layer.sublayers()) removeAllLayerAnimations(*sub);
}

// One layout pass per turn of the main queue, however many views ask for one.
void scheduleLayoutPass() {
    // Zero means that no pass is queued.
    static pf::RunLoop::TaskId pending = 0;
    auto& loop = pf::RunLoop::main();
    // Re-queue rather than trust a flag: a loop reset (tests) may have dropped the task.
    if (pending) loop.cancel(pending);
    pending = loop.postAfter(0, [] {
        // Cleared before the pass runs, so a setNeedsLayout made during layout queues a new pass
        // instead of cancelling the task that is running.
        pending = 0;
        View::layoutAllWindows();
    });
}

// Shares the size change of one axis among its flexible parts, in proportion to them.
void resizeAxis(Float& origin, Float& size, Float oldSuper, Float newSuper, bool flexMin, bool flexSize,
                bool flexMax) {
    Float delta = newSuper - oldSuper;
    int count = int(flexMin) + int(flexSize) + int(flexMax);
    // With no flexible part, origin and size stay as they are, which leaves the view fixed to the
    // minimum edge.
    if (delta == 0 || count == 0) return;
    // Example with all three parts flexible: origin 20, size 60, superview 100 to 200. The margins
    // are 20 and 20, the total is 100 and delta is 100, so the origin grows by 20 and the size by
    // 60, giving 40 and 120. The far margin is never stored; it is what remains, here 40.
    Float minMargin = origin, maxMargin = oldSuper - origin - size;
    Float total = (flexMin ? minMargin : 0) + (flexSize ? size : 0) + (flexMax ? maxMargin : 0);
    Float dMin = 0, dSize = 0;
    if (total > 0) {
        if (flexMin) dMin = delta * minMargin / total;
        if (flexSize) dSize = delta * size / total;
    } else {
        // The flexible parts add up to nothing, so proportions are undefined and delta is split
        // evenly. A view of size 0 with only its size flexible takes the whole delta; with both
        // margins at 0 and flexible too, each part gets a third.
        if (flexMin) dMin = delta / count;
        if (flexSize) dSize = delta / count;
    }
    origin += dMin;
    size += dSize;
}

}  // namespace

View::View(const Rect& frame) : View(frame, Layer::create()) {}

// A null layer is replaced by a plain one, so layer_ is set for the whole life of the view.
View::View(const Rect& frame, std::shared_ptr<Layer> layer) : layer_(layer ? std::move(layer) : Layer::create()) {
    layer_->view_ = this;
    layer_->setFrame(frame);
}

// Subviews may outlive this view when others hold them, so each is cut loose from the layer tree
// and from its superview. The layer may be held elsewhere too, hence its raw back pointer is
// cleared.
View::~View() {
    for (auto& sub : subviews_) {
        sub->layer_->removeFromSuperlayer();
        sub->superview_.reset();
    }
    layer_->view_ = nullptr;
}

// --- geometry ---

void View::setFrame(const Rect& frame) {
    Size old = layer_->bounds().size;
    layer_->setFrame(frame);
    // Compares bounds sizes rather than frames, so a pure move triggers neither layout nor
    // resizing of subviews.
    if (layer_->bounds().size != old) boundsSizeChanged(old);
}

void View::setBounds(const Rect& bounds) {
    Size old = layer_->bounds().size;
    layer_->setBounds(bounds);
    // Changing only the bounds' origin, as scrolling does, leaves the size equal and skips layout.
    if (bounds.size != old) boundsSizeChanged(old);
}

void View::boundsSizeChanged(Size oldSize) {
    setNeedsLayout();
    if (!autoresizesSubviews_) return;
    Size now = bounds().size;
    // Iterates over a copy, since setFrame is virtual and an override may change the subview list.
    auto subs = subviews_;
    for (auto& sub : subs) sub->applyAutoresizing(oldSize, now);
}

void View::applyAutoresizing(Size oldSuper, Size newSuper) {
    unsigned m = autoresizingMask_;
    if (m == ViewAutoresizingNone) return;
    Rect f = frame();
    resizeAxis(f.origin.x, f.size.width, oldSuper.width, newSuper.width, m & ViewAutoresizingFlexibleLeftMargin,
               m & ViewAutoresizingFlexibleWidth, m & ViewAutoresizingFlexibleRightMargin);
    resizeAxis(f.origin.y, f.size.height, oldSuper.height, newSuper.height, m & ViewAutoresizingFlexibleTopMargin,
               m & ViewAutoresizingFlexibleHeight, m & ViewAutoresizingFlexibleBottomMargin);
    // Goes through setFrame so that a changed size carries on to this view's own subviews.
    setFrame(f);
}

// --- looks ---

void View::setBackgroundColor(std::optional<Color> color) {
    backgroundColor_ = color;
    // Colour and pattern replace each other: setting either clears the other, and after a pattern
    // is set backgroundColor() reports nullopt.
    layer_->setBackgroundPatternImage(nullptr);
    layer_->setBackgroundColor(color.value_or(Color::clear()));
}

void View::setBackgroundPatternImage(std::shared_ptr<Image> image) {
    backgroundColor_.reset();
    layer_->setBackgroundColor(Color::clear());
    layer_->setBackgroundPatternImage(std::move(image));
}

// Walks up to the nearest view with its own tint and falls back to the system blue at the top.
Color View::tintColor() const {
    for (const View* v = this; v;) {
        if (v->tintColor_) return *v->tintColor_;
        auto up = v->superview_.lock();
        v = up.get();
    }
    return Color::rgb255(0, 122, 255);
}

void View::setTintColor(std::optional<Color> color) {
    tintColor_ = color;
    notifyTintChanged(*this);
}

// Stops at subviews with a tint of their own, because nothing they or their descendants show has
// changed.
void View::notifyTintChanged(View& view) {
    view.tintColorDidChange();
    auto subs = view.subviews_;
    for (auto& sub : subs)
        if (!sub->tintColor_) notifyTintChanged(*sub);
}

// --- tree ---

std::shared_ptr<View> View::viewWithTag(long tag) {
    // Tags start at 0, so a search for 0 returns this view itself unless it was given another tag.
    if (tag_ == tag) return sharedView();
    for (auto& sub : subviews_)
        if (auto found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

const View* View::rootView() const {
    const View* v = this;
    while (auto up = v->superview_.lock()) v = up.get();
    return v;
}

std::shared_ptr<Window> View::window() const {
    // A tree has a window only when its topmost view is one; a detached subtree gives nullptr.
    auto* w = dynamic_cast<const Window*>(rootView());
    if (!w) return nullptr;
    return std::const_pointer_cast<Window>(w->sharedAs<Window>());
}

bool View::isDescendantOfView(const View* view) const {
    if (!view) return false;
    for (const View* v = this; v;) {
        // A view counts as its own descendant. insertSubviewAt relies on this walk to refuse an
        // ancestor, which would close a cycle.
        if (v == view) return true;
        auto up = v->superview_.lock();
        v = up.get();
    }
    return false;
}

void View::notifyWillMoveToWindow(View& view, Window* window) {
    view.willMoveToWindow(window);
    auto subs = view.subviews_;
    for (auto& sub : subs) notifyWillMoveToWindow(*sub, window);
}

// Must run after superview_ has been updated, because window() is looked up afresh to tell whether
// the view has left the screen.
void View::notifyDidMoveToWindow(View& view) {
    // A responder leaving the screen stops taking typing, whatever its delegate says.
    if (view.isFirstResponder() && !view.window()) Responder::forceResignCurrentFirstResponder();
    view.didMoveToWindow();
    auto subs = view.subviews_;
    for (auto& sub : subs) notifyDidMoveToWindow(*sub);
}

// All insertions with an index end here. Moving within the same superview calls no tree hooks;
// coming from elsewhere runs the full sequence. A null view, this view itself or one of its
// ancestors is ignored.
void View::insertSubviewAt(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view || view.get() == this || isDescendantOfView(view.get())) return;
    auto self = sharedView();
    // Holds the view while it is taken out of its old superview, which may own the last other
    // reference.
    auto keep = view;
    auto oldSuper = view->superview();
    if (oldSuper.get() == this) {
        // Only the order changes.
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        if (it != subviews_.end()) subviews_.erase(it);
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<long>(index), view);
    } else {
        auto oldWindow = view->window();
        auto newWindow = window();
        // Window hooks fire only if the window really differs, so moving between two superviews in
        // one window calls just the superview hooks.
        bool windowChanges = oldWindow != newWindow;
        view->willMoveToSuperview(this);
        if (windowChanges) notifyWillMoveToWindow(*view, newWindow.get());
        if (oldSuper) {
            oldSuper->willRemoveSubview(view.get());
            view->detachFromSuperview();
            oldSuper->setNeedsLayout();
        }
        // Clamped only now, since the hooks and the detaching above may have changed the list.
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<long>(index), view);
        view->superview_ = self;
        if (windowChanges) notifyDidMoveToWindow(*view);
        view->didMoveToSuperview();
        didAddSubview(view.get());
        // A view without its own tint inherits one from its new superview, so its subtree is told.
        if (!view->tintColor_) notifyTintChanged(*view);
    }
    // Keep the layer order in step with the subview order.
    view->layer_->removeFromSuperlayer();
    // The layer is placed relative to a neighbouring subview's layer, not by index, because the
    // layer may also hold sublayers that belong to no view.
    auto pos = std::find(subviews_.begin(), subviews_.end(), view) - subviews_.begin();
    if (pos > 0)
        layer_->insertSublayerAbove(view->layer_, subviews_[pos - 1]->layer_.get());
    else if (subviews_.size() > 1)
        layer_->insertSublayerBelow(view->layer_, subviews_[1]->layer_.get());
    else
        layer_->addSublayer(view->layer_);
    setNeedsLayout();
}

void View::addSubview(const std::shared_ptr<View>& view) {
    // Adding a view that is already a subview just brings it to the front, without tree hooks or a
    // layout request.
    if (view && view->superview().get() == this) {
        bringSubviewToFront(view);
        return;
    }
    insertSubviewAt(view, subviews_.size());
}

void View::insertSubviewAtIndex(const std::shared_ptr<View>& view, long index) {
    // Negative indexes become 0; those past the end are clamped by insertSubviewAt.
    insertSubviewAt(view, static_cast<std::size_t>(std::max<long>(0, index)));
}

void View::insertSubviewAboveSubview(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    if (!view || view == sibling) return;
    if (!sibling || sibling->superview().get() != this) {
        addSubview(view);
        return;
    }
    // Taken out first so the sibling's position is counted without it. Moving A above B in [A, B,
    // C]: the list becomes [B, C], B is at 0, and inserting at 1 gives [B, A, C]. superview_ still
    // names this view, so insertSubviewAt treats it as a reorder.
    if (view->superview().get() == this) subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
    auto pos = std::find(subviews_.begin(), subviews_.end(), sibling) - subviews_.begin();
    insertSubviewAt(view, static_cast<std::size_t>(pos) + 1);
}

void View::insertSubviewBelowSubview(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    if (!view || view == sibling) return;
    if (!sibling || sibling->superview().get() != this) {
        addSubview(view);
        return;
    }
    // Removed first for the same reason: moving A below C in [A, B, C] leaves [B, C], C is at 1,
    // and the result is [B, A, C].
    if (view->superview().get() == this) subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
    auto pos = std::find(subviews_.begin(), subviews_.end(), sibling) - subviews_.begin();
    insertSubviewAt(view, static_cast<std::size_t>(pos));
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    if (!view || view->superview().get() != this) return;
    auto keep = view;
    subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
    // The end of the list is the front: hit testing starts there.
    subviews_.push_back(view);
    layer_->addSublayer(view->layer_);
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    if (!view || view->superview().get() != this) return;
    auto keep = view;
    subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
    subviews_.insert(subviews_.begin(), view);
    layer_->insertSublayerAtIndex(view->layer_, 0);
}

void View::exchangeSubviewAtIndexWithSubviewAtIndex(long index1, long index2) {
    long n = static_cast<long>(subviews_.size());
    if (index1 < 0 || index2 < 0 || index1 >= n || index2 >= n || index1 == index2) return;
    std::swap(subviews_[index1], subviews_[index2]);
    // Looks the two layers up by identity, as sublayer positions need not match subview indexes.
    auto& layers = layer_->sublayers_;
    auto a = std::find(layers.begin(), layers.end(), subviews_[index1]->layer_);
    auto b = std::find(layers.begin(), layers.end(), subviews_[index2]->layer_);
    if (a != layers.end() && b != layers.end()) std::iter_swap(a, b);
}

// The bare unlinking, with no hooks. The superview's reference goes here, so callers hold their
// own across the call.
void View::detachFromSuperview() {
    if (auto sup = superview_.lock()) {
        auto it = std::find_if(sup->subviews_.begin(), sup->subviews_.end(), [&](auto& v) { return v.get() == this; });
        if (it != sup->subviews_.end()) sup->subviews_.erase(it);
    }
    layer_->removeFromSuperlayer();
    superview_.reset();
}

void View::removeFromSuperview() {
    auto sup = superview();
    if (!sup) return;
    // Keeps this view alive until the last hook has run, even if the superview was its only owner.
    auto self = sharedView();
    auto oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWillMoveToWindow(*this, nullptr);
    // Called while the view is still in the superview's list, so an override can find it there.
    sup->willRemoveSubview(this);
    detachFromSuperview();
    // Leaving the tree ends the subtree's animations (their delegates hear finished = false).
    removeAllLayerAnimations(*layer_);
    if (oldWindow) notifyDidMoveToWindow(*this);
    didMoveToSuperview();
    sup->setNeedsLayout();
}

// --- touches ---

std::shared_ptr<View> View::hitTestWithEvent(Point point, Event* event) {
    // Hidden, disabled or almost transparent views shut out their whole subtree, not just
    // themselves.
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01) return nullptr;
    if (layer_->isInteractionBlockedByAnimation()) return nullptr;
    // Subviews are tried only when the point is inside this view, so parts that stick out of its
    // bounds take no touches.
    if (!pointInsideWithEvent(point, event)) return nullptr;
    // Runs from front to back, so of two overlapping subviews the later one wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        AffineTransform t = (*it)->layer_->transformToSuperlayer();
        // The determinant is 0 when an axis is scaled to nothing, for example a = 0, d = 1, b = c
        // = 0. Such a transform has no inverse to map the point with.
        if (t.a * t.d - t.b * t.c == 0) continue;  // squashed flat: nothing to touch
        if (auto hit = (*it)->hitTestWithEvent(t.invert().apply(point), event)) return hit;
    }
    return sharedView();
}

bool View::pointInsideWithEvent(Point point, Event*) const { return bounds().containsPoint(point); }

std::shared_ptr<Responder> View::nextResponder() const {
    if (auto vc = viewControllerResponder_.lock()) return vc;
    return superview();
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // Adding the same recogniser twice does nothing, so the hook hears one attachment.
    if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer) != gestureRecognizers_.end())
        return;
    gestureRecognizers_.push_back(recognizer);
    if (auto& hook = gestureHook()) hook(*this, *recognizer, true);
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto it = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
    if (it == gestureRecognizers_.end()) return;
    // Keeps the recogniser alive for the hook, which runs after it has left the list.
    auto keep = *it;
    gestureRecognizers_.erase(it);
    if (auto& hook = gestureHook()) hook(*this, *keep, false);
}

void View::setGestureRecognizerHook(std::function<void(View&, GestureRecognizer&, bool)> hook) {
    gestureHook() = std::move(hook);
}

// --- conversion ---

AffineTransform View::transformToRoot() const {
    AffineTransform t;
    for (const View* v = this;;) {
        auto up = v->superview_.lock();
        if (!up) break;
        // Each step is appended after the ones below it, so points pass from the innermost view
        // outward. The root's own transform is not included; for the root the result is the
        // identity.
        t = t.concat(v->layer_->transformToSuperlayer());
        v = up.get();
    }
    return t;
}

// Converts by way of the root's coordinates, so both views must share a root. With no transforms
// and bounds starting at zero, (1, 2) in a view placed at (10, 20) in its window becomes (11, 22)
// for a null view.
Point View::convertPointToView(Point point, const View* view) const {
    Point root = transformToRoot().apply(point);
    return view ? view->transformToRoot().invert().apply(root) : root;
}

Point View::convertPointFromView(Point point, const View* view) const {
    Point root = view ? view->transformToRoot().apply(point) : point;
    return transformToRoot().invert().apply(root);
}

Rect View::convertRectToView(const Rect& rect, const View* view) const {
    Rect root = transformToRoot().apply(rect);
    return view ? view->transformToRoot().invert().apply(root) : root;
}

Rect View::convertRectFromView(const Rect& rect, const View* view) const {
    Rect root = view ? view->transformToRoot().apply(rect) : rect;
    return transformToRoot().invert().apply(root);
}

// --- layout ---

void View::setNeedsLayout() {
    // The flag is set even without a window. Once the view is added to one, the superview's own
    // request queues the pass, which then reaches it.
    needsLayout_ = true;
    if (window()) scheduleLayoutPass();
}

void View::layoutIfNeeded() {
    auto self = sharedView();
    if (needsLayout_) {
        // Cleared before layoutSubviews, so a request made during layout survives for the next
        // pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    auto subs = subviews_;
    // Descends even if this view was not marked, because a marked view does not mark its
    // ancestors.
    for (auto& sub : subs) sub->layoutIfNeeded();
}

void View::layoutSubviews() {
    // The subtree is searched only if a solver is installed, and the solver is skipped when no
    // constraint is found.
    if (auto& hook = constraintHook(); hook && hasConstraintsInSubtree()) hook(*this);
}

bool View::hasConstraintsInSubtree() const {
    if (!constraints_.empty()) return true;
    for (auto& sub : subviews_)
        if (sub->hasConstraintsInSubtree()) return true;
    return false;
}

Size View::sizeThatFits(Size) const { return bounds().size; }

void View::sizeToFit() {
    Size s = sizeThatFits(bounds().size);
    setFrame(Rect(frame().origin, s));
}

void View::invalidateIntrinsicContentSize() {
    setNeedsLayout();
    // The superview may have placed this view by its intrinsic size, so it is laid out again too.
    if (auto sup = superview()) sup->setNeedsLayout();
}

void View::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    if (!constraint) return;
    if (std::find(constraints_.begin(), constraints_.end(), constraint) == constraints_.end())
        constraints_.push_back(constraint);
    // Layout is requested even when the constraint was already present and not stored again.
    setNeedsLayout();
}

void View::addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints) addConstraint(c);
}

void View::removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    auto it = std::find(constraints_.begin(), constraints_.end(), constraint);
    if (it == constraints_.end()) return;
    constraints_.erase(it);
    setNeedsLayout();
}

void View::removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints) removeConstraint(c);
}

LayoutPriority View::contentHuggingPriorityForAxis(LayoutConstraintAxis axis) const {
    // The axis values 0 and 1 index the two-element arrays directly, so the enum must keep them.
    return hugging_[static_cast<int>(axis)];
}
void View::setContentHuggingPriorityForAxis(LayoutPriority priority, LayoutConstraintAxis axis) {
    hugging_[static_cast<int>(axis)] = priority;
}
LayoutPriority View::contentCompressionResistancePriorityForAxis(LayoutConstraintAxis axis) const {
    return compression_[static_cast<int>(axis)];
}
void View::setContentCompressionResistancePriorityForAxis(LayoutPriority priority, LayoutConstraintAxis axis) {
    compression_[static_cast<int>(axis)] = priority;
}

Size View::systemLayoutSizeFittingSize(Size targetSize) {
    // Without a hook targetSize is unused and each dimension falls back separately: bounds of 100
    // by 50 with an intrinsic size of (-1, 20) give 100 by 20.
    if (auto& hook = fittingHook()) return hook(*this, targetSize);
    Size intrinsic = intrinsicContentSize();
    Size s = bounds().size;
    if (intrinsic.width != ViewNoIntrinsicMetric) s.width = intrinsic.width;
    if (intrinsic.height != ViewNoIntrinsicMetric) s.height = intrinsic.height;
    return s;
}

void View::setConstraintLayoutHook(std::function<void(View&)> hook) { constraintHook() = std::move(hook); }
void View::setFittingSizeHook(std::function<Size(View&, Size)> hook) { fittingHook() = std::move(hook); }

void View::layoutAllWindows() {
    for (auto& w : Application::shared().windows()) w->layoutIfNeeded();
}

// --- drawing ---

void View::drawRect(GraphicsContext&, const Rect&) {}

void View::setNeedsDisplay() { layer_->setNeedsDisplay(); }
void View::setNeedsDisplayInRect(const Rect& rect) { layer_->setNeedsDisplayInRect(rect); }

bool View::drawViewHierarchyInRectAfterScreenUpdates(const Rect& rect, bool) {
    GraphicsContext* ctx = graphicsGetCurrentContext();
    if (!ctx) return false;
    // Pending layout is done first so the picture shows current frames; the second argument has no
    // effect.
    layoutIfNeeded();
    Rect b = bounds();
    // Also keeps the scale below from dividing by zero.
    if (b.width() <= 0 || b.height() <= 0) return false;
    ctx->saveGState();
    // Maps the bounds onto rect. With rect at (10, 20) sized 50 by 50 and bounds at (0, 5) sized
    // 100 by 100, the scale is 0.5: (0, 5) lands on (10, 20) and (100, 105) on (60, 70).
    ctx->translateCTM(rect.origin.x, rect.origin.y);
    ctx->scaleCTM(rect.size.width / b.width(), rect.size.height / b.height());
    ctx->translateCTM(-b.origin.x, -b.origin.y);
    renderLayer(*ctx, *layer_, false);
    ctx->restoreGState();
    return true;
}

}  // namespace ui
