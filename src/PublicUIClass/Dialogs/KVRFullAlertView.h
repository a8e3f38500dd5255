#pragma once
// The live lesson's alert: a white rounded card 270 pt wide over a black dim, with a
// centred text, an optional pair of exclusive options and one or more buttons across the
// card's width. A button runs its item's action and closes the card; an option tells the
// delegate its index.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class KVRFullAlertViewItem {
public:
    using Action = std::function<void()>;
    // Title colour grey (white 0.5).
    static std::shared_ptr<KVRFullAlertViewItem> initWithTextAndAction(const std::string& text, Action action);
    static std::shared_ptr<KVRFullAlertViewItem> initWithTextAndColorAndAction(const std::string& text,
                                                                               const ui::Color& color, Action action);
    const std::string& text() const { return text_; }
    void setText(const std::string& text) { text_ = text; }
    const ui::Color& textColor() const { return textColor_; }
    void setTextColor(const ui::Color& color) { textColor_ = color; }
    const Action& itemBlock() const { return itemBlock_; }
    void setItemBlock(Action block) { itemBlock_ = std::move(block); }

private:
    std::string text_;
    ui::Color textColor_ = ui::Color::gray();
    Action itemBlock_;
};
using KVRFullAlertViewItemPtr = std::shared_ptr<KVRFullAlertViewItem>;

// The look of one option: an icon and its text; taps pass through to the option's button.
class KVRFullAlertViewCheckButton : public ui::Button {
public:
    static std::shared_ptr<KVRFullAlertViewCheckButton> initWithTextAndNormalIconAndSelectedIcon(
        const std::string& text, const std::string& iconNormal, const std::string& iconSelected);
    // Shows the selected or the normal icon.
    void setSelected(bool selected) override;

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::View>& container() const { return container_; }
    const std::string& text() const { return text_; }
    const std::string& iconNormal() const { return iconNormal_; }
    const std::string& iconSelected() const { return iconSelected_; }

protected:
    KVRFullAlertViewCheckButton(const ui::Rect& frame, ui::ButtonType type) : Button(frame, type) {}

private:
    void initUI();
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::View> container_;
    std::string text_;
    std::string iconNormal_;
    std::string iconSelected_;
};

class KVRFullAlertViewCheckItem {
public:
    static std::shared_ptr<KVRFullAlertViewCheckItem> initWithTextAndIconNormalAndIconSelected(
        const std::string& text, const std::string& iconNormal, const std::string& iconSelected);
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    const std::shared_ptr<ui::Button>& button() const { return button_; }
    const std::shared_ptr<KVRFullAlertViewCheckButton>& checkView() const { return checkView_; }

private:
    bool selected_ = false;
    std::shared_ptr<ui::Button> button_;
    std::shared_ptr<KVRFullAlertViewCheckButton> checkView_;
};
using KVRFullAlertViewCheckItemPtr = std::shared_ptr<KVRFullAlertViewCheckItem>;

class KVRFullAlertViewDelegate {
public:
    virtual ~KVRFullAlertViewDelegate() = default;
    // 0 for the first option, 1 for the second.
    virtual void alertViewChangeSelectValue(long value) = 0;
};

class KVRFullAlertView : public ui::View {
public:
    static constexpr ui::Float kWidth = 270;

    // The other items end at the first null one.
    static std::shared_ptr<KVRFullAlertView> initWithTextAndCancelItemAndOtherItems(
        const std::string& text, const KVRFullAlertViewItemPtr& cancelItem,
        const std::vector<KVRFullAlertViewItemPtr>& otherItems);
    static std::shared_ptr<KVRFullAlertView> initWithTextAndCancelItem(const std::string& text,
                                                                       const KVRFullAlertViewItemPtr& item);
    static std::shared_ptr<KVRFullAlertView> initWithTextAndCheckItemsAndCancelItemAndOtherItems(
        const std::string& text, const std::optional<std::vector<KVRFullAlertViewCheckItemPtr>>& checkItems,
        const KVRFullAlertViewItemPtr& cancelItem, const std::vector<KVRFullAlertViewItemPtr>& otherItems);
    // No text, no options, no buttons.
    static std::shared_ptr<KVRFullAlertView> create();

    // 17 / 15 pt, 28 / 20 pt and 44 / 38 pt on a pad / a phone.
    static ui::Float fontSize();
    static ui::Float padding();
    static ui::Float height();

    // Stored weakly; reports 0 at once (the preselected first option).
    void setDelegate(const std::weak_ptr<KVRFullAlertViewDelegate>& delegate);
    std::shared_ptr<KVRFullAlertViewDelegate> delegate() const { return delegate_.lock(); }

    void show();
    void dismiss();
    bool isVisible() const { return isVisible_; }

    const std::vector<KVRFullAlertViewItemPtr>& dataItems() const { return dataItems_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttonItems() const { return buttonItems_; }
    const std::optional<std::vector<KVRFullAlertViewCheckItemPtr>>& dataCheckBoxItems() const {
        return dataCheckBoxItems_;
    }
    const std::shared_ptr<ui::Label>& labelText() const { return labelText_; }
    const std::shared_ptr<ui::View>& checkBoxView();
    const std::shared_ptr<ui::Button>& buttonBg() const { return buttonBg_; }
    const std::string& text() const { return text_; }
    // The separator lines of each button (top, and the right one of the left of two).
    const std::vector<std::shared_ptr<ui::View>>& buttonSeparators() const { return separators_; }

    void layoutSubviews() override;

protected:
    explicit KVRFullAlertView(const ui::Rect& frame) : View(frame) {}

private:
    static std::shared_ptr<KVRFullAlertView> build(const std::string& text,
                                                   const std::optional<std::vector<KVRFullAlertViewCheckItemPtr>>& checks,
                                                   const KVRFullAlertViewItemPtr& cancelItem,
                                                   const std::vector<KVRFullAlertViewItemPtr>& otherItems);
    void initUI();
    void initCheckBoxs();
    void initButtons();
    void layoutCard();
    void action(ui::Button& button);
    void checkAction(ui::Button& button);
    void checkButtonsClear();

    bool isVisible_ = false;
    std::vector<KVRFullAlertViewItemPtr> dataItems_;
    std::vector<std::shared_ptr<ui::Button>> buttonItems_;
    std::optional<std::vector<KVRFullAlertViewCheckItemPtr>> dataCheckBoxItems_;
    std::weak_ptr<KVRFullAlertViewDelegate> delegate_;
    std::shared_ptr<ui::Label> labelText_;
    std::shared_ptr<ui::View> checkBoxView_;
    std::shared_ptr<ui::Button> buttonBg_;
    std::string text_;
    std::vector<std::shared_ptr<ui::View>> separators_;
};

}  // namespace kvr
