#pragma once
// A retained view: geometry, looks, the subview tree, hit testing, coordinate conversion,
// the layout pass and drawing. Views are made by create() / ui::make<T>(...) (see Object.h).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Responder.h"

namespace ui {

class GestureRecognizer;
class LayoutAnchor;
class LayoutConstraint;
class ViewController;
class Window;

enum AutoresizingMask : unsigned {
    ViewAutoresizingNone = 0,
    ViewAutoresizingFlexibleLeftMargin = 1u << 0,
    ViewAutoresizingFlexibleWidth = 1u << 1,
    ViewAutoresizingFlexibleRightMargin = 1u << 2,
    ViewAutoresizingFlexibleTopMargin = 1u << 3,
    ViewAutoresizingFlexibleHeight = 1u << 4,
    ViewAutoresizingFlexibleBottomMargin = 1u << 5,
};

// Options of the view animation blocks: flags, one curve, one transition.
enum ViewAnimationOptions : unsigned {
    ViewAnimationOptionLayoutSubviews = 1u << 0,
    ViewAnimationOptionAllowUserInteraction = 1u << 1,
    ViewAnimationOptionBeginFromCurrentState = 1u << 2,
    ViewAnimationOptionRepeat = 1u << 3,
    ViewAnimationOptionAutoreverse = 1u << 4,
    ViewAnimationOptionOverrideInheritedDuration = 1u << 5,
    ViewAnimationOptionOverrideInheritedCurve = 1u << 6,
    ViewAnimationOptionAllowAnimatedContent = 1u << 7,
    ViewAnimationOptionShowHideTransitionViews = 1u << 8,
    ViewAnimationOptionOverrideInheritedOptions = 1u << 9,
    ViewAnimationOptionCurveEaseInOut = 0u << 16,
    ViewAnimationOptionCurveEaseIn = 1u << 16,
    ViewAnimationOptionCurveEaseOut = 2u << 16,
    ViewAnimationOptionCurveLinear = 3u << 16,
    ViewAnimationOptionTransitionNone = 0u << 20,
    ViewAnimationOptionTransitionFlipFromLeft = 1u << 20,
    ViewAnimationOptionTransitionFlipFromRight = 2u << 20,
    ViewAnimationOptionTransitionCurlUp = 3u << 20,
    ViewAnimationOptionTransitionCurlDown = 4u << 20,
    ViewAnimationOptionTransitionCrossDissolve = 5u << 20,
    ViewAnimationOptionTransitionFlipFromTop = 6u << 20,
    ViewAnimationOptionTransitionFlipFromBottom = 7u << 20,
};

enum class ViewAnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

enum class LayoutConstraintAxis { Horizontal = 0, Vertical = 1 };

using LayoutPriority = float;
constexpr LayoutPriority LayoutPriorityRequired = 1000;
constexpr LayoutPriority LayoutPriorityDefaultHigh = 750;
constexpr LayoutPriority LayoutPriorityDefaultLow = 250;
constexpr LayoutPriority LayoutPriorityFittingSizeLevel = 50;

// "No intrinsic metric" for one dimension of intrinsicContentSize.
constexpr Float ViewNoIntrinsicMetric = -1;
inline const Size LayoutFittingCompressedSize{0, 0};
inline const Size LayoutFittingExpandedSize{1e7, 1e7};

class View : public Responder {
public:
    static std::shared_ptr<View> create(const Rect& frame = {}) { return make<View>(frame); }
    ~View() override;

    std::shared_ptr<View> sharedView() { return sharedAs<View>(); }

    // --- Geometry (stored in the layer) ---
    Rect frame() const { return layer_->frame(); }
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return layer_->bounds(); }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return layer_->position(); }
    void setCenter(Point center) { layer_->setPosition(center); }
    AffineTransform transform() const { return layer_->affineTransform(); }
    void setTransform(const AffineTransform& t) { layer_->setAffineTransform(t); }

    // --- Looks ---
    Float alpha() const { return layer_->opacity(); }
    void setAlpha(Float alpha) { layer_->setOpacity(alpha); }
    bool isHidden() const { return layer_->isHidden(); }
    virtual void setHidden(bool hidden) { layer_->setHidden(hidden); }
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    // nullopt: no background (clear), as a view starts.
    std::optional<Color> backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(std::optional<Color> color);
    // A pattern-image background: the image tiled over the bounds.
    void setBackgroundPatternImage(std::shared_ptr<Image> image);
    std::shared_ptr<Image> backgroundPatternImage() const { return layer_->backgroundPatternImage(); }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    const std::shared_ptr<Layer>& layer() const { return layer_; }
    ContentMode contentMode() const { return contentMode_; }
    virtual void setContentMode(ContentMode mode) { contentMode_ = mode; }
    // Own tint, else the superview's, else the system blue.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    // Called on the view and its subtree when the tint they show changes.
    virtual void tintColorDidChange() {}

    // --- Identity and tree ---
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    // The first view with the tag, depth first, the view itself included.
    std::shared_ptr<View> viewWithTag(long tag);
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // The window at the top of this view's tree (a window is its own), or nullptr.
    std::shared_ptr<Window> window() const;
    bool isDescendantOfView(const View* view) const;

    void addSubview(const std::shared_ptr<View>& view);
    void insertSubviewAtIndex(const std::shared_ptr<View>& view, long index);
    void insertSubviewAboveSubview(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewBelowSubview(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void exchangeSubviewAtIndexWithSubviewAtIndex(long index1, long index2);
    // Subclasses stop their animations and timers first, then call this.
    virtual void removeFromSuperview();

    // Tree hooks, called around every move.
    virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) { (void)subview; }
    virtual void willRemoveSubview(View* subview) { (void)subview; }

    // --- Touch handling ---
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
    // The deepest visible, interactive view under `point` (in this view's coordinates).
    virtual std::shared_ptr<View> hitTestWithEvent(Point point, Event* event);
    virtual bool pointInsideWithEvent(Point point, Event* event) const;

    // Resigns the first responder when it is this view or inside it; with `force` even when
    // it would refuse. True when no first responder is left inside (TextInput.cpp).
    bool endEditing(bool force);

    // The owning controller when one is set, else the superview (a window: the application).
    std::shared_ptr<Responder> nextResponder() const override;
    // Set by the controllers when this is their root view.
    template <class VC>
    void setViewController(const std::shared_ptr<VC>& controller) {
        viewController_ = controller;
        viewControllerResponder_ = controller;
    }
    std::shared_ptr<ViewController> viewController() const { return viewController_.lock(); }

    // Gesture recognisers kept for the touch system.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }
    // Called when a recogniser is added (attached true) or removed, so it can learn its view.
    static void setGestureRecognizerHook(std::function<void(View&, GestureRecognizer&, bool attached)> hook);

    // --- Coordinate conversion (nullptr: the window, or the top of this view's tree) ---
    Point convertPointToView(Point point, const View* view) const;
    Point convertPointFromView(Point point, const View* view) const;
    Rect convertRectToView(const Rect& rect, const View* view) const;
    Rect convertRectFromView(const Rect& rect, const View* view) const;

    // --- Layout ---
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view (when marked) and then its subtree, top down.
    void layoutIfNeeded();
    // The base runs the constraint solver for views with constraints in their subtree.
    virtual void layoutSubviews();
    virtual Size sizeThatFits(Size size) const;
    // Resizes to sizeThatFits(current size), keeping the origin.
    virtual void sizeToFit();
    virtual Size intrinsicContentSize() const { return {ViewNoIntrinsicMetric, ViewNoIntrinsicMetric}; }
    virtual void invalidateIntrinsicContentSize();
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }

    // --- Constraints (stored here, solved by the layout engine through the hooks) ---
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
    // Anchors to make constraints from (Layout/LayoutAnchor.h).
    LayoutAnchor leadingAnchor();
    LayoutAnchor trailingAnchor();
    LayoutAnchor leftAnchor();
    LayoutAnchor rightAnchor();
    LayoutAnchor topAnchor();
    LayoutAnchor bottomAnchor();
    LayoutAnchor widthAnchor();
    LayoutAnchor heightAnchor();
    LayoutAnchor centerXAnchor();
    LayoutAnchor centerYAnchor();
    void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    void removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    bool hasConstraintsInSubtree() const;
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool on) { translatesAutoresizingMask_ = on; }
    LayoutPriority contentHuggingPriorityForAxis(LayoutConstraintAxis axis) const;
    void setContentHuggingPriorityForAxis(LayoutPriority priority, LayoutConstraintAxis axis);
    LayoutPriority contentCompressionResistancePriorityForAxis(LayoutConstraintAxis axis) const;
    void setContentCompressionResistancePriorityForAxis(LayoutPriority priority, LayoutConstraintAxis axis);
    // The smallest (or, with the expanded size, largest) size the constraints allow.
    Size systemLayoutSizeFittingSize(Size targetSize);
    static void setConstraintLayoutHook(std::function<void(View&)> hook);
    static void setFittingSizeHook(std::function<Size(View&, Size)> hook);

    // --- Drawing ---
    // Custom drawing in the view's bounds coordinates; the background is already drawn.
    virtual void drawRect(GraphicsContext& ctx, const Rect& rect);
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const Rect& rect);
    bool needsDisplay() const { return layer_->needsDisplay(); }
    // Draws the whole subtree into `rect` of the current image context.
    bool drawViewHierarchyInRectAfterScreenUpdates(const Rect& rect, bool afterUpdates);

    // --- Animation (ViewAnimation.cpp) ---
    // Inside `animations` values are set at once (model values, what hit tests use); what is
    // drawn moves from the value shown before to the new one: frame, bounds, center,
    // transform, alpha and background colour of views that existed before the block.
    // `completion` runs on the main queue when every animation of the block has ended
    // (finished true), or with false when one was replaced by a newer animation of the same
    // property or removed (removeAllAnimations, or the view leaving its superview). A block
    // that animates nothing, a duration of 0 or animations turned off complete on the next
    // turn with true (a duration of 0 also ends running animations of the changed values).
    // Nested blocks animate with their own duration and curve. Unless
    // ViewAnimationOptionAllowUserInteraction is given, a view takes no touches while one of
    // its animations runs. Repeat runs forever (the completion then only hears a removal).
    // Animations always start from what is shown, so BeginFromCurrentState, LayoutSubviews
    // and the Override flags change nothing.
    using AnimationsBlock = std::function<void()>;
    using CompletionBlock = std::function<void(bool finished)>;
    static void animateWithDurationAnimations(Float duration, AnimationsBlock animations);
    static void animateWithDurationAnimationsCompletion(Float duration, AnimationsBlock animations,
                                                        CompletionBlock completion);
    static void animateWithDurationDelayOptionsAnimationsCompletion(Float duration, Float delay, unsigned options,
                                                                    AnimationsBlock animations,
                                                                    CompletionBlock completion);
    // A spring in place of the curve: damping ratio 1 settles without overshoot, smaller
    // ones swing past; the velocity is in whole changes per second.
    static void animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion(
        Float duration, Float delay, Float dampingRatio, Float velocity, unsigned options, AnimationsBlock animations,
        CompletionBlock completion);
    // No transition picture is drawn: the changes show at once and the completion follows
    // after `duration` (finished true).
    static void transitionWithViewDurationOptionsAnimationsCompletion(const std::shared_ptr<View>& view,
                                                                      Float duration, unsigned options,
                                                                      AnimationsBlock animations,
                                                                      CompletionBlock completion);
    static void performWithoutAnimation(AnimationsBlock actions);
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    // The older form: changes between begin and commit animate with the settings made
    // meanwhile (0.2 s, ease in-out, no delay at first).
    static void beginAnimationsContext(const std::string& animationID, void* context = nullptr);
    static void setAnimationDuration(Float duration);
    static void setAnimationDelay(Float delay);
    static void setAnimationCurve(ViewAnimationCurve curve);
    static void setAnimationRepeatCount(float count);
    static void setAnimationRepeatAutoreverses(bool autoreverses);
    static void setAnimationBeginsFromCurrentState(bool fromCurrent);
    static void commitAnimations();

    // Runs layoutIfNeeded on every window (what the display pass does on each turn of the
    // main queue after a setNeedsLayout).
    static void layoutAllWindows();

protected:
    explicit View(const Rect& frame = {});
    // For views backed by a special layer (shape, gradient...).
    View(const Rect& frame, std::shared_ptr<Layer> layer);

protected:
    // Called by setFrame and setBounds when the bounds' size changed: flags layout and
    // resizes the subviews. Overrides call it first.
    virtual void boundsSizeChanged(Size oldSize);

private:
    friend class Layer;
    void insertSubviewAt(const std::shared_ptr<View>& view, std::size_t index);
    void detachFromSuperview();
    void applyAutoresizing(Size oldSuperSize, Size newSuperSize);
    AffineTransform transformToRoot() const;
    const View* rootView() const;
    static void notifyWillMoveToWindow(View& view, Window* window);
    static void notifyDidMoveToWindow(View& view);
    static void notifyTintChanged(View& view);

    std::shared_ptr<Layer> layer_;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::optional<Color> backgroundColor_;
    std::optional<Color> tintColor_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    long tag_ = 0;
    bool opaque_ = true;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool exclusiveTouch_ = false;
    bool needsLayout_ = true;
    bool autoresizesSubviews_ = true;
    bool translatesAutoresizingMask_ = true;
    unsigned autoresizingMask_ = ViewAutoresizingNone;
    LayoutPriority hugging_[2] = {LayoutPriorityDefaultLow, LayoutPriorityDefaultLow};
    LayoutPriority compression_[2] = {LayoutPriorityDefaultHigh, LayoutPriorityDefaultHigh};
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;

protected:
    // The controller whose root view this is (weak, as the controller owns the view).
    std::weak_ptr<ViewController> viewController_;
    std::weak_ptr<Responder> viewControllerResponder_;
};

}  // namespace ui
