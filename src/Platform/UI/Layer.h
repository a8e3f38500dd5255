#pragma once
// A retained drawing layer: geometry (bounds, position, anchor point, transform), looks
// (background, corners, border, opacity, shadow fields), contents image, sublayers and a
// mask. Every view has one; its frame, alpha and background live here.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Object.h"

namespace ui {

class GraphicsContext;
class Image;
class LayerAnimations;
class View;

// How an image or content is fitted into a rectangle (views' contentMode, layers' gravity).
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Where content of `size` lands in `bounds` under `mode`.
Rect contentRectForMode(ContentMode mode, Size size, const Rect& bounds);

// Corner bit set used by rounded rects and layer corner masks.
enum RectCorner : unsigned {
    RectCornerTopLeft = 1u << 0,
    RectCornerTopRight = 1u << 1,
    RectCornerBottomLeft = 1u << 2,
    RectCornerBottomRight = 1u << 3,
    RectCornerAllCorners = 0xfu,
};

class Layer : public Object {
public:
    // The values animations may change; the renderer reads the presentation copy.
    struct State {
        Rect bounds;
        Point position;
        Point anchorPoint{0.5, 0.5};
        Float zPosition = 0;
        AffineTransform transform;
        Float opacity = 1;
        bool hidden = false;
        Color backgroundColor = Color::clear();
        Float cornerRadius = 0;
        Float borderWidth = 0;
        Color borderColor = Color::black();
        Color shadowColor = Color::black();
        Float shadowOpacity = 0;
        Offset shadowOffset{0, -3};
        Float shadowRadius = 3;
        // Shape layers only.
        Float strokeStart = 0;
        Float strokeEnd = 1;
        Color fillColor = Color::black();
        Color strokeColor = Color::clear();
        Float lineWidth = 1;
        bool operator==(const State&) const = default;
    };

    static std::shared_ptr<Layer> create() { return make<Layer>(); }
    ~Layer() override;

    // Geometry. The frame is derived from bounds, position, anchor point and transform.
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const { return state_.bounds; }
    void setBounds(const Rect& bounds);
    Point position() const { return state_.position; }
    void setPosition(Point position);
    Point anchorPoint() const { return state_.anchorPoint; }
    void setAnchorPoint(Point anchor);
    Float zPosition() const { return state_.zPosition; }
    void setZPosition(Float z) { state_.zPosition = z; }
    AffineTransform affineTransform() const { return state_.transform; }
    void setAffineTransform(const AffineTransform& t);
    // The 3D form keeps only what Transform3D holds (scale, translation, z rotation).
    Transform3D transform() const;
    void setTransform(const Transform3D& t) { setAffineTransform(t.affine()); }

    // Looks.
    Float opacity() const { return state_.opacity; }
    void setOpacity(Float opacity);
    bool isHidden() const { return state_.hidden; }
    void setHidden(bool hidden) { state_.hidden = hidden; }
    Color backgroundColor() const { return state_.backgroundColor; }
    void setBackgroundColor(const Color& c) {
        willChangeKey("backgroundColor");
        state_.backgroundColor = c;
    }
    // A tiled image under the background (a view's pattern-image colour).
    std::shared_ptr<Image> backgroundPatternImage() const { return backgroundPattern_; }
    void setBackgroundPatternImage(std::shared_ptr<Image> image) { backgroundPattern_ = std::move(image); }
    Float cornerRadius() const { return state_.cornerRadius; }
    void setCornerRadius(Float r) { state_.cornerRadius = r; }
    // Which corners cornerRadius rounds (all by default).
    unsigned maskedCorners() const { return maskedCorners_; }
    void setMaskedCorners(unsigned corners) { maskedCorners_ = corners; }
    Float borderWidth() const { return state_.borderWidth; }
    void setBorderWidth(Float w) { state_.borderWidth = w; }
    Color borderColor() const { return state_.borderColor; }
    void setBorderColor(const Color& c) { state_.borderColor = c; }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { masksToBounds_ = masks; }

    // Shadow values are kept for callers; the renderer does not draw shadows.
    Color shadowColor() const { return state_.shadowColor; }
    void setShadowColor(const Color& c) { state_.shadowColor = c; }
    Float shadowOpacity() const { return state_.shadowOpacity; }
    void setShadowOpacity(Float o) { state_.shadowOpacity = o; }
    Offset shadowOffset() const { return state_.shadowOffset; }
    void setShadowOffset(Offset o) { state_.shadowOffset = o; }
    Float shadowRadius() const { return state_.shadowRadius; }
    void setShadowRadius(Float r) { state_.shadowRadius = r; }

    // Contents image, fitted into the bounds by the gravity.
    std::shared_ptr<Image> contents() const { return contents_; }
    void setContents(std::shared_ptr<Image> image) { contents_ = std::move(image); }
    ContentMode contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(ContentMode mode) { contentsGravity_ = mode; }
    Float contentsScale() const { return contentsScale_; }
    void setContentsScale(Float s) { contentsScale_ = s; }

    // Tree.
    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayerAtIndex(const std::shared_ptr<Layer>& layer, std::size_t index);
    void insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void replaceSublayerWith(const Layer* old, const std::shared_ptr<Layer>& with);
    void removeFromSuperlayer();
    // The mask's alpha cuts this layer (and its sublayers); its frame is in this layer's bounds.
    std::shared_ptr<Layer> mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask);

    std::string name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // The view this layer backs, or nullptr.
    View* delegateView() const { return view_; }

    void setNeedsDisplay() {
        needsDisplay_ = true;
        ++displayRequests_;
        dirtyWhole_ = true;
    }
    // Asks for a part of the bounds only: the frames draw the union of the parts asked since
    // the last frame (the whole layer once setNeedsDisplay was asked too).
    void setNeedsDisplayInRect(const Rect& rect);
    // The part asked to display again after the request numbered `seen` (what a frame
    // renderer last saw); none when the whole layer was asked, or when a part asked since
    // then was already handed on to another.
    std::optional<Rect> displayRectSince(std::uint64_t seen) const {
        if (dirtyWhole_ || !dirty_ || seen < dirtySince_) return std::nullopt;
        return dirty_;
    }
    // Forgets the parts asked so far: a frame has drawn them.
    void takeDisplayRect() const {
        dirtySince_ = displayRequests_;
        dirty_.reset();
        dirtyWhole_ = false;
    }
    // Whether its view was ever asked to display a part only: its drawRect is then given
    // the part of the bounds being drawn, not the whole bounds.
    bool drawsDirtyRects() const { return drawsDirtyRects_; }
    bool needsDisplay() const { return needsDisplay_; }
    void displayIfNeeded() { needsDisplay_ = false; }
    // How often the layer was asked to display again, ever: a frame renderer compares it
    // with what it saw, as the flag is cleared by whoever draws first.
    std::uint64_t displayRequests() const { return displayRequests_; }
    // Unique per layer made in this process (creation order).
    std::uint64_t serial() const { return serial_; }

    // Conversions between layers of one tree.
    Point convertPointToLayer(Point p, const Layer* layer) const;
    Point convertPointFromLayer(Point p, const Layer* layer) const;
    Rect convertRectToLayer(const Rect& r, const Layer* layer) const;
    Rect convertRectFromLayer(const Rect& r, const Layer* layer) const;
    // Maps this layer's coordinates into its superlayer's.
    AffineTransform transformToSuperlayer() const;
    bool containsPoint(Point p) const { return state_.bounds.containsPoint(p); }

    // The model values, and the values drawn now: the model with the running animations
    // over it, then whatever a presentation hook changes.
    const State& modelState() const { return state_; }
    State& mutableModelState() { return state_; }
    State presentationState() const;
    // Lets a test or tool change what is drawn.
    static void setPresentationHook(std::function<void(const Layer&, State&)> hook);

    // --- Animations (the layer keeps a copy of each; see Animation.h) ---
    // Adding under a key already in use replaces that animation (it stops unfinished).
    // An empty key adds an animation that cannot be looked up or replaced.
    void addAnimationForKey(const std::shared_ptr<Animation>& animation, const std::string& key);
    std::shared_ptr<Animation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    // The value drawn now for an animatable key path (monostate for an unknown one).
    AnimationValue presentationValue(const std::string& keyPath) const;
    // Layers share one time scale (mediaTime()): times convert unchanged.
    Float convertTimeFromLayer(Float t, const Layer* layer) const {
        (void)layer;
        return t;
    }
    Float convertTimeToLayer(Float t, const Layer* layer) const {
        (void)layer;
        return t;
    }
    // True while a view animation that does not allow user interaction runs on this layer.
    bool isInteractionBlockedByAnimation() const;

    // Draws this layer's own content (contents image and, for a view's layer, drawRect) in
    // its bounds' coordinates. Subclasses (shape, gradient...) draw their own.
    virtual void drawInContext(GraphicsContext& ctx, const State& state);
    // Whether its own drawing may reach past its bounds (a shape's path may).
    virtual bool drawsOutsideBounds() const { return false; }
    // Draws the layer and its sublayers in this layer's coordinate space (what a snapshot uses).
    void renderInContext(GraphicsContext& ctx) const;

protected:
    Layer() = default;

private:
    friend class View;
    friend class AnimationEngine;
    // While a view animation block runs, setters of animatable values report the key first.
    static inline int changeRecording_ = 0;
    static inline std::uint64_t serialCounter_ = 0;
    void willChangeKey(const char* key) {
        if (changeRecording_) recordChange(key);
    }
    void recordChange(const char* key);
    void applyAnimations(State& state) const;

    State state_;
    // Creation order: a block animates only layers that existed when it began.
    std::uint64_t serial_ = ++serialCounter_;
    std::shared_ptr<LayerAnimations> animations_;
    unsigned maskedCorners_ = RectCornerAllCorners;
    bool masksToBounds_ = false;
    bool needsDisplay_ = false;
    bool drawsDirtyRects_ = false;
    std::uint64_t displayRequests_ = 0;
    // The parts asked to display since request dirtySince_ (in the bounds' coordinates).
    mutable std::uint64_t dirtySince_ = 0;
    mutable std::optional<Rect> dirty_;
    mutable bool dirtyWhole_ = false;
    std::shared_ptr<Image> backgroundPattern_;
    std::shared_ptr<Image> contents_;
    ContentMode contentsGravity_ = ContentMode::ScaleToFill;
    Float contentsScale_ = 1;
    std::weak_ptr<Layer> superlayer_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::shared_ptr<Layer> mask_;
    std::string name_;
    View* view_ = nullptr;  // set and cleared by the owning view
};

}  // namespace ui
