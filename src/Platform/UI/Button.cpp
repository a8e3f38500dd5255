/*
 * Keeps a button's titles, colours and images per control state and shows the current state's
 * choice through three subviews: background, image and title label. The content setters write into
 * content_ and run updateContent, which looks the values up, fills the subviews and asks for
 * layout and redraw; highlight, selection, enabling and tint changes take the same path. Placement
 * and intrinsic size are then measured from what the subviews hold, so init must have made them
 * and updateContent must have filled them first. The remote-image loader is one static shared by
 * all buttons.
 */
#include "Platform/UI/Button.h"

#include <algorithm>
#include <cmath>

#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace ui {

namespace {

// The static lives inside the function, so it is built on first use, whatever order other static
// objects start in. It stays an empty function until a loader is set, and the URL setters test for
// that.
Button::ImageURLLoader& urlLoader() {
    static Button::ImageURLLoader loader;
    return loader;
}

// A system button shows its content at this opacity while highlighted.
constexpr Float kSystemHighlightAlpha = 0.2;
constexpr Float kButtonFontSize = 15;
// What a title gets above and below when the content insets are left at zero.
constexpr Float kTitlePadding = 6;

// Darkened (highlighted) or lightened (disabled) copy: premultiplied channels scale
// towards black, or towards the pixel's own alpha (white).
std::shared_ptr<Image> adjustedImage(const Image& image, bool dark) {
    // Works on a copy of the pixels, so the source image, which other states or buttons may also
    // show, keeps its look.
    Bitmap b = image.bitmap();
    for (auto& p : b.pixels) {
        std::uint32_t a = p >> 24;
        auto ch = [&](int shift) {
            std::uint32_t c = (p >> shift) & 0xff;
            // With alpha 255 a channel of 100 becomes 70 when dark, and 100 + 155 / 2 = 177 when
            // light. The inner min keeps the unsigned subtraction from wrapping if a channel is
            // larger than its alpha.
            c = dark ? c * 7 / 10 : c + (a - std::min(a, c)) / 2;
            // A premultiplied channel may not exceed its alpha, so the result is capped before it
            // is shifted back into place.
            return std::min<std::uint32_t>(c, a) << shift;
        };
        p = (a << 24) | ch(16) | ch(8) | ch(0);
    }
    auto out = Image::imageWithBitmap(std::move(b), image.scale());
    // Carries the cap insets and resizing mode over to the copy, so a stretchable image stretches
    // the same way in its adjusted form.
    if (out && image.isResizable()) out = out->resizableImageWithCapInsets(image.capInsets(), image.resizingMode());
    return out;
}

// The title label tells its button when its font changes, so the button lays out again.
class ButtonTitleLabel : public Label {
public:
    void setFont(FontPtr font) override {
        Label::setFont(std::move(font));
        // There is no superview until the label is added, so the first setFont in Button::init
        // stops here without asking for layout.
        if (auto button = superview()) {
            button->invalidateIntrinsicContentSize();
            button->setNeedsLayout();
        }
    }

protected:
    explicit ButtonTitleLabel(const Rect& frame) : Label(frame) {}
};

}  // namespace

// Stores the type only; the subviews are made in init, so members that use them must wait for it.
Button::Button(const Rect& frame, ButtonType type) : Control(frame), type_(type) {}

void Button::init() {
    Control::init();
    backgroundView_ = ImageView::create();
    imageView_ = ImageView::create();
    imageView_->setContentMode(ContentMode::ScaleToFill);
    titleLabel_ = make<ButtonTitleLabel>(Rect{});
    titleLabel_->setFont(Font::systemFontOfSize(kButtonFontSize));
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    // The order sets the stacking: background at the back, then image, then title. Each starts
    // hidden, and updateContent shows the ones that have something to show.
    for (auto& v : {std::static_pointer_cast<View>(backgroundView_), std::static_pointer_cast<View>(imageView_),
                    std::static_pointer_cast<View>(titleLabel_)}) {
        v->setUserInteractionEnabled(false);
        v->setHidden(true);
        addSubview(v);
    }
    setOpaque(false);
    // Must come after the label and both image views exist, since it writes to all three.
    updateContent();
}

// --- per-state content ---

template <class Member>
const Member* Button::lookup(ControlStates state, Member StateContent::* member) const {
    // The state is matched as a whole, not bit by bit: highlighted plus selected finds neither the
    // highlighted nor the selected entry and goes on to the normal one. An entry whose member is
    // unset counts as missing. The returned pointer leads into content_, so it must be used before
    // that entry changes.
    auto has = [&](ControlStates s) -> const Member* {
        auto it = content_.find(s);
        if (it == content_.end()) return nullptr;
        const Member& m = it->second.*member;
        return m ? &m : nullptr;
    };
    if (auto m = has(state)) return m;
    return has(ControlStateNormal);
}

// Unlike lookup this does not fall back to the normal state. That tells an image made for this
// state from a borrowed one, and only a borrowed one gets adjusted or dimmed.
bool Button::ownsValue(ControlStates state, std::shared_ptr<Image> StateContent::* member) const {
    auto it = content_.find(state);
    return it != content_.end() && it->second.*member;
}

void Button::setTitleForState(std::optional<std::string> title, ControlStates state) {
    // Indexing creates the state's entry when it is new. Passing nullopt leaves the entry in place
    // with no title, which lookup treats as not set, so the normal title shows again.
    content_[state].title = std::move(title);
    updateContent();
}

std::optional<std::string> Button::titleForState(ControlStates state) const {
    auto m = lookup(state, &StateContent::title);
    return m ? *m : std::optional<std::string>{};
}

void Button::setAttributedTitleForState(std::optional<AttributedString> title, ControlStates state) {
    content_[state].attributedTitle = std::move(title);
    updateContent();
}

std::optional<AttributedString> Button::attributedTitleForState(ControlStates state) const {
    auto m = lookup(state, &StateContent::attributedTitle);
    return m ? *m : std::optional<AttributedString>{};
}

void Button::setTitleColorForState(std::optional<Color> color, ControlStates state) {
    content_[state].titleColor = color;
    updateContent();
}

Color Button::titleColorForState(ControlStates state) const {
    // The first star follows the pointer and the second opens the optional, which lookup has
    // already found to hold a value.
    if (auto m = lookup(state, &StateContent::titleColor)) return **m;
    if (type_ == ButtonType::Custom) return Color::whiteColor();
    if (state & ControlStateDisabled) return Color::white(0.6, 1);
    return tintColor();
}

void Button::setTitleShadowColorForState(std::optional<Color> color, ControlStates state) {
    content_[state].shadowColor = color;
    updateContent();
}

std::optional<Color> Button::titleShadowColorForState(ControlStates state) const {
    auto m = lookup(state, &StateContent::shadowColor);
    return m ? *m : std::optional<Color>{};
}

void Button::setImageForState(std::shared_ptr<Image> image, ControlStates state) {
    content_[state].image = std::move(image);
    updateContent();
}

std::shared_ptr<Image> Button::imageForState(ControlStates state) const {
    auto m = lookup(state, &StateContent::image);
    return m ? *m : nullptr;
}

void Button::setBackgroundImageForState(std::shared_ptr<Image> image, ControlStates state) {
    content_[state].backgroundImage = std::move(image);
    updateContent();
}

std::shared_ptr<Image> Button::backgroundImageForState(ControlStates state) const {
    auto m = lookup(state, &StateContent::backgroundImage);
    return m ? *m : nullptr;
}

std::optional<std::string> Button::currentTitle() const {
    // The attributed title is looked up with its own fallback, so one set for the normal state
    // wins even over a plain title set for the current state.
    if (auto a = currentAttributedTitle()) return a->string();
    return titleForState(state());
}

std::optional<AttributedString> Button::currentAttributedTitle() const { return attributedTitleForState(state()); }

// --- looks ---

void Button::setAdjustsImageWhenHighlighted(bool on) {
    adjustsImageWhenHighlighted_ = on;
    updateContent();
}

void Button::setAdjustsImageWhenDisabled(bool on) {
    adjustsImageWhenDisabled_ = on;
    updateContent();
}

void Button::setShowsTouchWhenHighlighted(bool on) {
    showsTouchWhenHighlighted_ = on;
    setNeedsDisplay();
}

std::shared_ptr<Image> Button::displayedImage() const {
    auto image = currentImage();
    // Types other than custom get the image as it is; updateContent fades theirs through the
    // view's alpha instead.
    if (!image || type_ != ButtonType::Custom) return image;
    ControlStates s = state();
    bool dark = false, light = false;
    // Disabled is tested first, so a button both disabled and highlighted is lightened. If
    // lightening is switched off, the highlighted test still gets its turn.
    if ((s & ControlStateDisabled) && adjustsImageWhenDisabled_ && !ownsValue(s, &StateContent::image))
        light = true;
    else if ((s & ControlStateHighlighted) && adjustsImageWhenHighlighted_ && !ownsValue(s, &StateContent::image))
        dark = true;
    if (!dark && !light) return image;
    // One adjusted copy is kept, keyed by source image and direction. updateContent runs on every
    // state change, and without this each press would walk all the pixels again.
    if (adjustedSource_ != image || adjustedDark_ != dark) {
        adjustedSource_ = image;
        adjustedDark_ = dark;
        adjusted_ = adjustedImage(*image, dark);
    }
    return adjusted_;
}

void Button::updateContent() {
    // A base class or an early setter may get here before init has made the label; the values stay
    // in content_ and are shown by init's own call.
    if (!titleLabel_) return;
    ControlStates s = state();
    auto attributed = currentAttributedTitle();
    auto title = titleForState(s);
    titleLabel_->setTextColor(currentTitleColor());
    if (attributed)
        titleLabel_->setAttributedText(attributed);
    else
        titleLabel_->setText(title.value_or(std::string()));
    // Hiding matters for layout too: titleSize reports zero for a hidden label, so a button
    // without a title gives the image all the room.
    titleLabel_->setHidden(!attributed && (!title || title->empty()));

    auto image = displayedImage();
    imageView_->setImage(image);
    imageView_->setHidden(!image);
    auto background = currentBackgroundImage();
    backgroundView_->setImage(background);
    backgroundView_->setHidden(!background);

    // A system button fades its content while pressed, unless the state has its own looks.
    bool dim = type_ != ButtonType::Custom && (s & ControlStateHighlighted);
    // Looks at this exact state's entry, not the fallback: a title colour set for the highlighted
    // state keeps the title at full opacity, while one borrowed from normal lets it fade to 0.2.
    auto own = content_.find(s);
    bool ownTitleColor = own != content_.end() && own->second.titleColor;
    titleLabel_->setAlpha(dim && !ownTitleColor ? kSystemHighlightAlpha : 1);
    imageView_->setAlpha(dim && !ownsValue(s, &StateContent::image) ? kSystemHighlightAlpha : 1);
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
}

// The tint is the default title colour of a system button, so the label has to be given its colour
// again.
void Button::tintColorDidChange() { updateContent(); }

void Button::setEnabled(bool enabled) {
    // The base goes first because updateContent chooses content by state(), which must already
    // reflect the change. setSelected and setHighlighted keep the same order.
    Control::setEnabled(enabled);
    updateContent();
}

void Button::setSelected(bool selected) {
    Control::setSelected(selected);
    updateContent();
}

void Button::setEnlargedEdgeWithTopLeftBottomRight(float top, float left, float bottom, float right) {
    enlargedEdges_ = EdgeInsets{top, left, bottom, right};
}

Rect Button::enlargedRect() const {
    const Rect b = bounds();
    if (!enlargedEdges_) return b;
    const EdgeInsets& e = *enlargedEdges_;
    // Positive edges move the origin out and widen by both sides: bounds of 40 x 20 at (0, 0) with
    // 10 on every edge give 60 x 40 at (-10, -10).
    return Rect(b.origin.x - e.left, b.origin.y - e.top, b.size.width + e.left + e.right,
                b.size.height + e.top + e.bottom);
}

std::shared_ptr<View> Button::hitTestWithEvent(Point point, Event*) {
    if (isHidden() || !isUserInteractionEnabled() || alpha() <= 0.01) return nullptr;
    if (layer()->isInteractionBlockedByAnimation()) return nullptr;
    // The point is compared with bounds, so it must be in the button's own coordinates.
    if (!enlargedRect().containsPoint(point)) return nullptr;
    return sharedView();
}

void Button::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    updateContent();
}

// --- placement ---

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentEdgeInsets_ = insets;
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    // Title and image insets shift things inside the content rect but are not counted in
    // intrinsicContentSize, so a new layout is enough; content insets do change that size.
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

Size Button::titleSize() const {
    if (titleLabel_->isHidden()) return {0, 0};
    return titleLabel_->sizeThatFits({0, 0});
}

// Image then title side by side, each in the content rect less its own insets; the pair
// is aligned as a group, so with zero insets both sit together in the middle.
std::pair<Rect, Rect> Button::layoutRects(const Rect& content) const {
    Rect imageArea = insetRect(content, imageEdgeInsets_);
    Rect titleArea = insetRect(content, titleEdgeInsets_);
    auto image = imageView_->image();
    Size is = image ? image->size() : Size{0, 0};
    // The image claims its width first and the title gets what is left: in 100 points, a 30 point
    // image leaves a 90 point title 70. The outer max keeps sizes from going negative when insets
    // exceed the area.
    is.width = std::max<Float>(0, std::min(is.width, imageArea.size.width));
    is.height = std::max<Float>(0, std::min(is.height, imageArea.size.height));
    Size ts = titleSize();
    ts.width = std::max<Float>(0, std::min(ts.width, titleArea.size.width - is.width));
    ts.height = std::max<Float>(0, std::min(ts.height, titleArea.size.height));

    Rect ir(imageArea.origin, is), tr(titleArea.origin, ts);
    Float both = is.width + ts.width;
    switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Left:
        case ContentHorizontalAlignment::Leading:
            ir.origin.x = imageArea.origin.x;
            tr.origin.x = titleArea.origin.x + is.width;
            break;
        case ContentHorizontalAlignment::Right:
        case ContentHorizontalAlignment::Trailing:
            // The pair ends at the right edge: in 100 points, a 20 point image and a 40 point
            // title start at 40 and 60.
            ir.origin.x = imageArea.maxX() - both;
            tr.origin.x = titleArea.maxX() - ts.width;
            break;
        case ContentHorizontalAlignment::Fill:
            ir.origin.x = imageArea.origin.x;
            tr.origin.x = titleArea.origin.x + is.width;
            // The image keeps its width and the title alone stretches over the rest.
            tr.size.width = std::max<Float>(0, titleArea.size.width - is.width);
            break;
        case ContentHorizontalAlignment::Center:
            // Each part centres the whole pair within its own area. In 100 points, an image of 20
            // and a title of 40 start at 20 and 40. A left title inset of 10 moves the title to 10
            // + (90 - 60) / 2 + 20 = 45, half the inset, and leaves the image alone.
            ir.origin.x = imageArea.origin.x + (imageArea.size.width - both) / 2;
            tr.origin.x = titleArea.origin.x + (titleArea.size.width - both) / 2 + is.width;
            break;
    }
    auto vertical = [&](Rect& r, const Rect& area) {
        switch (contentVerticalAlignment()) {
            case ContentVerticalAlignment::Top: r.origin.y = area.origin.y; break;
            case ContentVerticalAlignment::Bottom: r.origin.y = area.maxY() - r.size.height; break;
            // Fill stretches the image as well as the title here, unlike the horizontal case.
            case ContentVerticalAlignment::Fill:
                r.origin.y = area.origin.y;
                r.size.height = std::max<Float>(0, area.size.height);
                break;
            case ContentVerticalAlignment::Center:
                r.origin.y = area.origin.y + (area.size.height - r.size.height) / 2;
                break;
        }
    };
    vertical(ir, imageArea);
    vertical(tr, titleArea);
    return {ir, tr};
}

Rect Button::imageRectForContentRect(const Rect& contentRect) const { return layoutRects(contentRect).first; }
Rect Button::titleRectForContentRect(const Rect& contentRect) const { return layoutRects(contentRect).second; }

void Button::layoutSubviews() {
    Control::layoutSubviews();
    Rect b = bounds();
    // Frames come through the virtual rect methods, so a subclass that overrides one of them moves
    // that part without replacing the layout.
    backgroundView_->setFrame(backgroundRectForBounds(b));
    Rect content = contentRectForBounds(b);
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
}

Size Button::intrinsicContentSize() const {
    auto image = imageView_->image();
    Size is = image ? image->size() : Size{0, 0};
    Size ts = titleSize();
    if (!image && ts.width == 0 && ts.height == 0 && !currentBackgroundImage()) return {30, 34};
    // A title 18 points high counts as 30 with zero content insets. Any inset that is not zero
    // removes this padding, so a small inset can make the button shorter.
    if (ts.height > 0 && contentEdgeInsets_ == EdgeInsets{}) ts.height += 2 * kTitlePadding;
    Size s{is.width + ts.width, std::max(is.height, ts.height)};
    // The background sets a minimum and does not add to the content; the content insets are added
    // afterwards, on top of whichever is larger.
    if (auto bg = currentBackgroundImage()) {
        s.width = std::max(s.width, bg->size().width);
        s.height = std::max(s.height, bg->size().height);
    }
    s.width += contentEdgeInsets_.left + contentEdgeInsets_.right;
    s.height += contentEdgeInsets_.top + contentEdgeInsets_.bottom;
    return s;
}

Size Button::sizeThatFits(Size) const { return intrinsicContentSize(); }

void Button::drawRect(GraphicsContext& ctx, const Rect& rect) {
    Control::drawRect(ctx, rect);
    // The glow depends on the highlight at drawing time; setHighlighted reaches setNeedsDisplay
    // through updateContent, so it appears and goes with the press.
    if (!showsTouchWhenHighlighted_ || !isHighlighted()) return;
    Rect b = bounds();
    Float r = 20;
    ctx.setFillColor(Color::white(1, 0.5));
    ctx.fillEllipseInRect(Rect(b.midX() - r, b.midY() - r, 2 * r, 2 * r));
}

// --- pictures from addresses ---

void Button::setImageURLLoader(ImageURLLoader loader) { urlLoader() = std::move(loader); }

bool Button::setImageWithURLStringForState(const std::string& url, ControlStates state) {
    auto& loader = urlLoader();
    if (!loader || url.empty()) return false;
    // The last argument tells the loader where the picture goes: false for the image, true for the
    // background. A true result means the loader was called, not that a picture has arrived.
    loader(sharedAs<Button>(), url, state, false);
    return true;
}

bool Button::setBackgroundImageWithURLStringForState(const std::string& url, ControlStates state) {
    auto& loader = urlLoader();
    if (!loader || url.empty()) return false;
    loader(sharedAs<Button>(), url, state, true);
    return true;
}

}  // namespace ui
