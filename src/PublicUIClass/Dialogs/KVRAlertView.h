#pragma once
// The standard modal alert: an optional bold title, a message, one cancel button and any
// number of further buttons, centred over a dimmed window with a short zoom and fade.
// Buttons report index 0 for cancel and 1..n for the others (tag less 1000).

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/View.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"

namespace ui {
class Button;
class Label;
class LayoutConstraint;
class Window;
}  // namespace ui

namespace kvr {

class KVRAlertView;

class KVRAlertViewDelegate {
public:
    virtual ~KVRAlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(KVRAlertView& alertView, long buttonIndex) = 0;
};

class KVRAlertView : public ui::View, public KVRAlertViewDelegate, public ui::AnimationDelegate {
public:
    // A cancel argument: a plain title or an item.
    using CancelButton = std::variant<std::string, KVRAlertButtonItemPtr>;
    // One further button: a title or an item; monostate (or a null item) ends the list.
    using OtherButton = std::variant<std::monostate, std::string, KVRAlertButtonItemPtr>;

    static constexpr long kButtonTagBase = 1000;

    // --- Title family: the delegate hears taps ---
    static std::shared_ptr<KVRAlertView> initWithTitleMessageDelegateCancelButtonTitleOtherButtonTitles(
        const std::optional<std::string>& title, const std::string& message,
        const std::weak_ptr<KVRAlertViewDelegate>& delegate, const std::string& cancelButtonTitle,
        const std::vector<std::string>& otherButtonTitles = {});
    static std::shared_ptr<KVRAlertView> initWithMessageDelegateCancelButtonTitleOtherButtonTitles(
        const std::string& message, const std::weak_ptr<KVRAlertViewDelegate>& delegate,
        const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles = {});
    static std::shared_ptr<KVRAlertView> initWithTitleMessageDelegateCancelButtonTitleOtherButtonTitleOtherButtonTitlesParams(
        const std::optional<std::string>& title, const std::string& message,
        const std::weak_ptr<KVRAlertViewDelegate>& delegate, const std::string& cancelButtonTitle,
        const std::optional<std::string>& otherButtonTitle, const std::vector<std::string>& otherButtonTitlesParams);

    // --- Item family: a tap runs the tapped item's action (the alert is its own delegate) ---
    // The other items end at the first null item.
    static std::shared_ptr<KVRAlertView> initWithTitleMessageCancelButtonItemOtherButtonItems(
        const std::optional<std::string>& title, const std::string& message, const CancelButton& cancelButtonItem,
        const std::vector<KVRAlertButtonItemPtr>& otherButtonItems = {});
    static std::shared_ptr<KVRAlertView> initWithMessageCancelButtonItemOtherButtonItems(
        const std::string& message, const CancelButton& cancelButtonItem,
        const std::vector<KVRAlertButtonItemPtr>& otherButtonItems = {});
    static std::shared_ptr<KVRAlertView> initWithTitleMessageCancelButtonItemOtherButtonItemOtherButtonItemsParams(
        const std::optional<std::string>& title, const std::string& message, const CancelButton& cancelButtonItem,
        const KVRAlertButtonItemPtr& otherButtonItem, const std::vector<KVRAlertButtonItemPtr>& otherButtonItemsParams);

    // What every form ends in. A null delegate makes the alert its own.
    static std::shared_ptr<KVRAlertView> doInitWithTitleMessageDelegateCancelButtonOtherButtonOtherButtonParams(
        const std::optional<std::string>& title, const std::string& message,
        const std::weak_ptr<KVRAlertViewDelegate>& delegate, const CancelButton& cancelButton,
        const OtherButton& otherButton, const std::vector<OtherButton>& otherButtonParams);

    // --- Device metrics (pad: the tablet idiom; anything else is a phone) ---
    static ui::Float buttonHeight();
    static int defaultFontSize();
    static ui::Float defaultPadding();

    // --- Use ---
    void show();
    // Closing animation, then removal; no report, no action.
    void dismiss();
    // From show until the end of the closing animation.
    bool isVisible() const { return superview() != nullptr; }

    // --- Styling: nullopt / nullptr until set ---
    std::optional<ui::Color> bgColor() const { return bgColor_; }
    void setBgColor(const ui::Color& color);
    std::optional<ui::Color> titleTextColor() const { return titleTextColor_; }
    void setTitleTextColor(const ui::Color& color);
    const ui::FontPtr& titleTextFont() const { return titleTextFont_; }
    void setTitleTextFont(ui::FontPtr font);
    std::optional<ui::Color> msgTextColor() const { return msgTextColor_; }
    void setMsgTextColor(const ui::Color& color);
    const ui::FontPtr& msgTextFont() const { return msgTextFont_; }
    void setMsgTextFont(ui::FontPtr font);
    std::optional<ui::Color> cancelBtnTextColor() const { return cancelBtnTextColor_; }
    void setCancelBtnTextColor(const ui::Color& color);
    std::optional<ui::Color> otherBtnTextColor() const { return otherBtnTextColor_; }
    void setOtherBtnTextColor(const ui::Color& color);
    const ui::FontPtr& btnsTextFont() const { return btnsTextFont_; }
    void setBtnsTextFont(ui::FontPtr font);
    std::optional<ui::Color> btnsAreaBgColor() const { return btnsAreaBgColor_; }
    void setBtnsAreaBgColor(const ui::Color& color);
    std::optional<ui::Color> seperatorColor() const { return seperatorColor_; }
    void setSeperatorColor(const ui::Color& color);
    // 0: 300 pt on a pad, 260 pt on a phone.
    ui::Float showWidth() const { return showWidth_; }
    void setShowWidth(ui::Float width) { showWidth_ = width; }
    std::shared_ptr<KVRAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<KVRAlertViewDelegate>& delegate) { delegate_ = delegate; }
    bool canShowUponKeyboard() const { return canShowUponKeyboard_; }
    void setCanShowUponKeyboard(bool on) { canShowUponKeyboard_ = on; }

    // --- Parts ---
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::vector<KVRAlertButtonItemPtr>& kvrAlertButtonItems() const { return kvrAlertButtonItems_; }
    const std::shared_ptr<ui::Label>& lblTitle() const { return lblTitle_; }
    const std::shared_ptr<ui::Label>& lblMsg() const { return lblMsg_; }
    const std::shared_ptr<ui::View>& vBtnsArea() const { return vBtnsArea_; }
    const std::shared_ptr<ui::View>& seperator() const { return seperator_; }
    const std::vector<std::shared_ptr<ui::View>>& btnsSeperator() const { return btnsSeperator_; }
    const std::shared_ptr<ui::Button>& btnCancel() const { return btnCancel_; }
    const std::vector<std::shared_ptr<ui::Button>>& otherButtons() const { return otherButtons_; }
    const std::shared_ptr<ui::LayoutConstraint>& msgHeight() const { return msgHeight_; }
    const std::shared_ptr<ui::LayoutConstraint>& titleHeight() const { return titleHeight_; }
    const std::shared_ptr<ui::LayoutConstraint>& titleMsgGap() const { return titleMsgGap_; }
    const std::vector<std::shared_ptr<ui::LayoutConstraint>>& arrPading() const { return arrPading_; }

    // The window show would take now.
    static std::shared_ptr<ui::Window> windowForShowing(bool uponKeyboard);

    // Item family: runs the action of the item at the index.
    void alertViewClickedButtonAtIndex(KVRAlertView& alertView, long buttonIndex) override;
    void animationDidStopFinished(const std::shared_ptr<ui::Animation>& anim, bool finished) override;
    void layoutSubviews() override;

protected:
    explicit KVRAlertView(const ui::Rect& frame) : View(frame) {}

private:
    // Builds the static frame: labels, separator line, buttons area and named constraints.
    static std::shared_ptr<KVRAlertView> loadFromLayoutResource();
    std::shared_ptr<ui::Button> genOtherButtonWithTitleIndex(const std::string& title, long index);
    void btnPressed(ui::Button& button);
    void layoutButtonsArea();
    std::shared_ptr<ui::View> makeButtonSeperator();

    std::shared_ptr<ui::View> bgView_;
    std::vector<KVRAlertButtonItemPtr> kvrAlertButtonItems_;
    bool canShowUponKeyboard_ = false;
    std::optional<ui::Color> bgColor_;
    std::optional<ui::Color> titleTextColor_;
    ui::FontPtr titleTextFont_;
    std::optional<ui::Color> msgTextColor_;
    ui::FontPtr msgTextFont_;
    std::optional<ui::Color> cancelBtnTextColor_;
    std::optional<ui::Color> otherBtnTextColor_;
    ui::FontPtr btnsTextFont_;
    std::optional<ui::Color> btnsAreaBgColor_;
    std::optional<ui::Color> seperatorColor_;
    ui::Float showWidth_ = 0;
    std::weak_ptr<KVRAlertViewDelegate> delegate_;
    std::shared_ptr<ui::Label> lblTitle_;
    std::shared_ptr<ui::Label> lblMsg_;
    std::shared_ptr<ui::View> vBtnsArea_;
    std::shared_ptr<ui::View> seperator_;
    std::vector<std::shared_ptr<ui::View>> btnsSeperator_;
    std::shared_ptr<ui::Button> btnCancel_;
    std::vector<std::shared_ptr<ui::Button>> otherButtons_;
    std::shared_ptr<ui::LayoutConstraint> msgHeight_;
    std::shared_ptr<ui::LayoutConstraint> titleHeight_;
    std::shared_ptr<ui::LayoutConstraint> titleMsgGap_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> arrPading_;
};

using KVRAlertViewPtr = std::shared_ptr<KVRAlertView>;

}  // namespace kvr
