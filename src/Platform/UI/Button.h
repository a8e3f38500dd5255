#pragma once
// A push button: per-state title, colours, image and background image (a state without its
// own value shows the normal state's), laid out as image then title, centred by default.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Image.h"

namespace ui {

class ImageView;
class Label;

enum class ButtonType { Custom = 0, System = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5 };
constexpr ButtonType ButtonTypeRoundedRect = ButtonType::System;

class Button : public Control {
public:
    // A custom button.
    static std::shared_ptr<Button> create(const Rect& frame = {}) { return make<Button>(frame, ButtonType::Custom); }
    static std::shared_ptr<Button> buttonWithType(ButtonType type) { return make<Button>(Rect{}, type); }

    ButtonType buttonType() const { return type_; }

    // --- Per-state content (nullopt / nullptr clears the state's own value) ---
    void setTitleForState(std::optional<std::string> title, ControlStates state);
    std::optional<std::string> titleForState(ControlStates state) const;
    // Shown in place of the plain title when set.
    void setAttributedTitleForState(std::optional<AttributedString> title, ControlStates state);
    std::optional<AttributedString> attributedTitleForState(ControlStates state) const;
    void setTitleColorForState(std::optional<Color> color, ControlStates state);
    // With nothing set: white for a custom button, the tint for a system one (grey disabled).
    Color titleColorForState(ControlStates state) const;
    void setTitleShadowColorForState(std::optional<Color> color, ControlStates state);
    std::optional<Color> titleShadowColorForState(ControlStates state) const;
    void setImageForState(std::shared_ptr<Image> image, ControlStates state);
    std::shared_ptr<Image> imageForState(ControlStates state) const;
    void setBackgroundImageForState(std::shared_ptr<Image> image, ControlStates state);
    std::shared_ptr<Image> backgroundImageForState(ControlStates state) const;

    // What the current state shows.
    std::optional<std::string> currentTitle() const;
    std::optional<AttributedString> currentAttributedTitle() const;
    Color currentTitleColor() const { return titleColorForState(state()); }
    std::optional<Color> currentTitleShadowColor() const { return titleShadowColorForState(state()); }
    std::shared_ptr<Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    // The views showing the title and the image (they take no touches).
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    // --- Placement ---
    EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    virtual Rect backgroundRectForBounds(const Rect& bounds) const { return bounds; }
    virtual Rect contentRectForBounds(const Rect& bounds) const { return insetRect(bounds, contentEdgeInsets_); }
    virtual Rect titleRectForContentRect(const Rect& contentRect) const;
    virtual Rect imageRectForContentRect(const Rect& contentRect) const;

    // --- Looks ---
    // Default true: an image without its own highlighted (disabled) variant is darkened
    // (lightened) in that state.
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool on);
    bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool on);
    // Default false: a soft white glow over the centre while highlighted.
    bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
    void setShowsTouchWhenHighlighted(bool on);

    // --- Pictures from addresses: the remote-image loader fetches and sets them ---
    using ImageURLLoader = std::function<void(const std::shared_ptr<Button>& button, const std::string& url,
                                              ControlStates state, bool background)>;
    static void setImageURLLoader(ImageURLLoader loader);
    // False (nothing happens) without a loader or with an empty address.
    bool setImageWithURLStringForState(const std::string& url, ControlStates state);
    bool setBackgroundImageWithURLStringForState(const std::string& url, ControlStates state);

    // Content plus the content insets; an empty button is 30 x 34, a title gets 6 points
    // above and below unless content insets are set.
    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void drawRect(GraphicsContext& ctx, const Rect& rect) override;
    void tintColorDidChange() override;

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    // --- Touch area ---
    // Edges that grow the touch area beyond the bounds; they count only when all four are set.
    void setEnlargedEdgeWithTopLeftBottomRight(float top, float left, float bottom, float right);
    void setEnlargedEdge(float edge) { setEnlargedEdgeWithTopLeftBottomRight(edge, edge, edge, edge); }
    // The stored top edge (0 when none is set).
    float enlargedEdge() const { return enlargedEdges_ ? enlargedEdges_->top : 0; }
    // The bounds grown by the edges, or the plain bounds.
    Rect enlargedRect() const;
    // A button takes every touch inside its enlarged rectangle itself, never handing it to a
    // subview; hidden, non-interactive or nearly transparent (alpha 0.01 or less) it takes none.
    std::shared_ptr<View> hitTestWithEvent(Point point, Event* event) override;

protected:
    Button(const Rect& frame, ButtonType type);
    void init() override;
    ControlEvents touchUpInsideEvents() const override {
        return ControlEventTouchUpInside | ControlEventPrimaryActionTriggered;
    }
    // Puts the current state's content into the title label and the image views.
    void updateContent();

private:
    struct StateContent {
        std::optional<std::string> title;
        std::optional<AttributedString> attributedTitle;
        std::optional<Color> titleColor;
        std::optional<Color> shadowColor;
        std::shared_ptr<Image> image;
        std::shared_ptr<Image> backgroundImage;
    };
    // The state's own entry when it has the member set, else the normal state's.
    template <class Member>
    const Member* lookup(ControlStates state, Member StateContent::* member) const;
    bool ownsValue(ControlStates state, std::shared_ptr<Image> StateContent::* member) const;
    std::shared_ptr<Image> displayedImage() const;
    std::pair<Rect, Rect> layoutRects(const Rect& contentRect) const;  // image, title
    Size titleSize() const;

    ButtonType type_;
    std::map<ControlStates, StateContent> content_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<ImageView> backgroundView_;
    EdgeInsets contentEdgeInsets_;
    EdgeInsets titleEdgeInsets_;
    EdgeInsets imageEdgeInsets_;
    bool adjustsImageWhenHighlighted_ = true;
    bool adjustsImageWhenDisabled_ = true;
    bool showsTouchWhenHighlighted_ = false;
    std::optional<EdgeInsets> enlargedEdges_;
    // The adjusted copy of the last image, kept while the image stays the same.
    mutable std::shared_ptr<Image> adjustedSource_;
    mutable std::shared_ptr<Image> adjusted_;
    mutable bool adjustedDark_ = false;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace ui
