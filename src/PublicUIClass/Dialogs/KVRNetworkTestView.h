/*
 * Builds a result card through static factories and reports its button presses to a delegate. The
 * four public factories differ in whether they take a list of pictures or a single one, and in
 * whether they take a detail text; the parameters of the private build cover both forms. The
 * constructor is protected, so outside code receives a shared_ptr from a factory. Colours are kept
 * as optionals, which keeps "not set" distinct from a chosen colour. The card holds its delegate
 * weakly and its subviews strongly.
 */
#pragma once
// The device test's result card: a picture (one image or a looping sequence), a title, an
// optional detail line, a hairline and a row of a cancel button and at most one other
// button, in the middle of the topmost normal window over a dim. Buttons carry tags 100
// and 101; the reported index is the tag less 100.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/View.h"

namespace ui {
// Forward declarations are enough because the header uses these types through shared_ptr or
// references. Code that calls methods on a returned button, label or image view has to include the
// matching header itself.
class Button;
class Image;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

// Needed ahead of the delegate interface, which takes the card by reference before the class is
// defined.
class KVRNetworkTestView;

class KVRNetworkTestViewDelegate {
public:
    virtual ~KVRNetworkTestViewDelegate() = default;
    // The card passes itself, so one delegate can serve several cards and tell them apart. The
    // reference carries no ownership and should not be stored past the call.
    virtual void didSelectNetworkTestViewClickedButtonAtIndex(KVRNetworkTestView& view, long buttonIndex) = 0;
};

class KVRNetworkTestView : public ui::View {
public:
    using ImagePtr = std::shared_ptr<ui::Image>;
    static constexpr long kButtonTagBase = 100;

    // The picture list, the detail text and both button titles may be absent, while the title is
    // required. The delegate comes as a weak_ptr, so the caller must keep its own shared_ptr to it
    // for as long as it wants to hear of presses.
    static std::shared_ptr<KVRNetworkTestView> initWithImageArrTitleDetailTitleDelegateCancelButtonTitleOtherButtonTitle(
        const std::optional<std::vector<ImagePtr>>& images, const std::string& title,
        const std::optional<std::string>& detailTitle, const std::weak_ptr<KVRNetworkTestViewDelegate>& delegate,
        const std::optional<std::string>& cancelButtonTitle, const std::optional<std::string>& otherButtonTitle);
    static std::shared_ptr<KVRNetworkTestView> initWithImageArrTitleDelegateCancelButtonTitleOtherButtonTitle(
        const std::optional<std::vector<ImagePtr>>& images, const std::string& title,
        const std::weak_ptr<KVRNetworkTestViewDelegate>& delegate, const std::optional<std::string>& cancelButtonTitle,
        const std::optional<std::string>& otherButtonTitle);
    static std::shared_ptr<KVRNetworkTestView> initWithImageTitleDetailTitleDelegateCancelButtonTitleOtherButtonTitle(
        const ImagePtr& image, const std::string& title, const std::optional<std::string>& detailTitle,
        const std::weak_ptr<KVRNetworkTestViewDelegate>& delegate, const std::optional<std::string>& cancelButtonTitle,
        const std::optional<std::string>& otherButtonTitle);
    static std::shared_ptr<KVRNetworkTestView> initWithImageTitleDelegateCancelButtonTitleOtherButtonTitle(
        const ImagePtr& image, const std::string& title, const std::weak_ptr<KVRNetworkTestViewDelegate>& delegate,
        const std::optional<std::string>& cancelButtonTitle, const std::optional<std::string>& otherButtonTitle);

    // Metrics: pad / phone.
    static ui::Float buttonHeight() { return 50; }
    static ui::Float imageViewSizeWidth();
    static ui::Float imageViewSizeHeight();
    static int defaultFontSize();
    static ui::Float defaultPadding();
    static ui::Float labelHeight();
    static ui::Float imageTitleGap();
    // 300 on a pad; the window's width less 60 on a phone.
    static ui::Float cardWidthInWindow(ui::Float windowWidth);
    ui::Float getDisplayViewHegiht() const;

    void show();
    void dismiss();
    // Read from the view tree and not from a flag of its own, so it cannot fall out of step with
    // the card being attached or detached. Any parent counts, whatever the card's alpha.
    bool isVisible() const { return superview() != nullptr; }
    bool canShowUponKeyboard() const { return canShowUponKeyboard_; }
    // Stores the flag and does nothing else; a card already on screen is not moved by this call.
    void setCanShowUponKeyboard(bool on) { canShowUponKeyboard_ = on; }
    // Gives null when no delegate was set or when it has been destroyed, so the result must be
    // tested before use.
    std::shared_ptr<KVRNetworkTestViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<KVRNetworkTestViewDelegate>& delegate) { delegate_ = delegate; }

    void setBgColor(const ui::Color& color);
    std::optional<ui::Color> bgColor() const { return bgColor_; }
    void setTitleTextColor(const ui::Color& color);
    void setTitleTextFont(ui::FontPtr font);
    const ui::FontPtr& titleTextFont() const { return titleTextFont_; }
    void setDetailTextColor(const ui::Color& color);
    void setDetailTextFont(ui::FontPtr font);
    const ui::FontPtr& detailTextFont() const { return detailTextFont_; }
    void setCancelBtnTextColor(const ui::Color& color);
    void setOtherBtnTextColor(const ui::Color& color);
    std::optional<ui::Color> otherBtnTextColor() const { return otherBtnTextColor_; }
    void setBtnsTextFont(ui::FontPtr font);
    void setBtnsAreaBgColor(const ui::Color& color);
    void setSeperatorColor(const ui::Color& color);

    // This accessor and the five after it are non-const, so they cannot be called through a const
    // card, unlike otherButton() and the plain getters further down.
    const std::shared_ptr<ui::ImageView>& netImageView();
    const std::shared_ptr<ui::Label>& netTitle();
    const std::shared_ptr<ui::Label>& netDetailTitle();
    const std::shared_ptr<ui::View>& seperator();
    const std::shared_ptr<ui::View>& vBtnsArea();
    const std::shared_ptr<ui::Button>& btnCancel();
    // Hands out the stored pointer as it is: null for as long as no other button has been created.
    const std::shared_ptr<ui::Button>& otherButton() const { return otherButton_; }
    // A reference to the card's own vector, not a copy; it is valid only while the card lives and
    // shows later changes to the list.
    const std::vector<std::shared_ptr<ui::Button>>& otherButtons() const { return otherButtons_; }
    const std::vector<std::shared_ptr<ui::View>>& btnsSeperator() const { return btnsSeperator_; }
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    bool hasAnimation() const { return hasAnimation_; }
    bool hasDetailTitle() const { return hasDetailTitle_; }

    void layoutSubviews() override;

protected:
    // Passes the frame on and builds nothing, so right after construction the subview pointers
    // below are null and the flags false.
    explicit KVRNetworkTestView(const ui::Rect& frame) : View(frame) {}

private:
    static std::shared_ptr<KVRNetworkTestView> build(bool sequence, const std::optional<std::vector<ImagePtr>>& images,
                                                     const ImagePtr& image, const std::string& title,
                                                     const std::optional<std::string>& detailTitle,
                                                     const std::weak_ptr<KVRNetworkTestViewDelegate>& delegate,
                                                     const std::optional<std::string>& cancelButtonTitle,
                                                     const std::optional<std::string>& otherButtonTitle);
    void initDataView();
    void btnPressed(ui::Button& button);
    std::shared_ptr<ui::Button> makeButton(long tag, const ui::Color& color);

    // Weak, so that a delegate which owns the card does not form an ownership cycle with it.
    std::weak_ptr<KVRNetworkTestViewDelegate> delegate_;
    bool canShowUponKeyboard_ = false;
    std::optional<ui::Color> bgColor_;
    std::optional<ui::Color> titleTextColor_;
    std::optional<ui::Color> detailTextColor_;
    ui::FontPtr titleTextFont_;
    ui::FontPtr detailTextFont_;
    std::optional<ui::Color> cancelBtnTextColor_;
    std::optional<ui::Color> otherBtnTextColor_;
    ui::FontPtr btnsTextFont_;
    std::optional<ui::Color> btnsAreaBgColor_;
    std::optional<ui::Color> seperatorColor_;
    std::shared_ptr<ui::ImageView> netImageView_;
    std::shared_ptr<ui::Label> netTitle_;
    std::shared_ptr<ui::Label> netDetailTitle_;
    std::shared_ptr<ui::View> seperator_;
    std::shared_ptr<ui::View> vBtnsArea_;
    std::shared_ptr<ui::Button> btnCancel_;
    std::shared_ptr<ui::Button> otherButton_;
    std::vector<std::shared_ptr<ui::Button>> otherButtons_;
    std::vector<std::shared_ptr<ui::View>> btnsSeperator_;
    std::shared_ptr<ui::View> bgView_;
    bool hasAnimation_ = false;
    bool hasDetailTitle_ = false;
    bool imagePlaced_ = false;
};

}  // namespace kvr
