/*
 * Shows a card for giving one reason, either picked or typed, and tells a weakly held delegate the
 * result as a string. The card is also the delegate of its own text view, and that is how typing
 * changes which kind of answer counts. Two flags carry this choice: both true means nothing is
 * chosen yet, and one of them turning false settles the source. Cards come from the static
 * factory, which builds the subviews that the other methods rely on.
 */
#pragma once
// A small card that asks why something was left undone: single-choice reasons with check
// boxes and a free-text box; "确认提交" hands the chosen reason's title or the typed text
// to the delegate.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/View.h"

namespace ui {
class Button;
class Control;
class Label;
class TapGestureRecognizer;
}  // namespace ui

namespace kvr {

class MultipleBoxViewDelegate {
public:
    virtual ~MultipleBoxViewDelegate() = default;
    // Called once the card has started to close, so it may still be visible. The string is a
    // reference to the card's data or to a local, so copy it to keep it.
    virtual void submitMutipleBoxData(const std::string& text) = 0;
};

class MultipleBoxView : public ui::View, public ui::TextViewDelegate {
public:
    // One reason: "title", "normalImage", "selectImage", "pathName".
    using CheckItem = std::map<std::string, std::string>;

    // The frame's height is replaced by the content's (255 + 30 per reason).
    static std::shared_ptr<MultipleBoxView> initWithFrameCheckList(const ui::Rect& frame,
                                                                   const std::vector<CheckItem>& checkList);

    // Does nothing when there is no key window.
    void show();
    void dismiss();

    std::shared_ptr<MultipleBoxViewDelegate> delegate() const { return delegate_.lock(); }
    // The caller must keep the delegate alive; once it is gone, pressing submit has no effect.
    void setDelegate(const std::weak_ptr<MultipleBoxViewDelegate>& delegate) { delegate_ = delegate; }
    const std::optional<std::string>& boxTitle() const { return boxTitle_; }
    void setBoxTitle(std::optional<std::string> text) { boxTitle_ = std::move(text); }
    const std::optional<std::string>& detailTitle() const { return detailTitle_; }
    void setDetailTitle(std::optional<std::string> text) { detailTitle_ = std::move(text); }
    const std::optional<std::string>& sureBtnTitle() const { return sureBtnTitle_; }
    void setSureBtnTitle(std::optional<std::string> text) { sureBtnTitle_ = std::move(text); }
    const ui::Color& sureBtnColor() const { return sureBtnColor_; }
    void setSureBtnColor(const ui::Color& color);

    // Not a subview of the card: show adds it to the window beside the card, and dismiss removes
    // it.
    const std::shared_ptr<ui::Control>& overlayView() const { return overlayView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::Label>& placeholderLabel() const { return placeholder_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
    const std::vector<std::shared_ptr<ui::Button>>& checkData() const { return checkData_; }
    // The last tapped reason, or -1 before the first tap. Unchecking a reason does not reset it,
    // so it does not prove that a box is checked.
    std::int64_t currentIndex() const { return currentIndex_; }
    bool editMainReason() const { return editMainReason_; }
    bool editOtherReason() const { return editOtherReason_; }

    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                        const std::string& text) override;
    void textViewDidChange(ui::TextView& textView) override;
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;

protected:
    // Leaves the subview pointers null, while the text view callbacks use them unchecked; a card
    // therefore has to come from the factory.
    explicit MultipleBoxView(const ui::Rect& frame) : View(frame) {}

private:
    void createTitleView();
    void createCheckBoxView(const std::vector<CheckItem>& checkList);
    void createOtherUI();
    void checkBoxButtonClick(ui::Button& button);
    void dimAllButtonWithIndex(long index);
    void submitButtonClick();
    void moveToY(ui::Float y);

    std::shared_ptr<ui::Control> overlayView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Label> placeholder_;
    std::shared_ptr<ui::Button> submitButton_;
    std::vector<std::shared_ptr<ui::Button>> checkData_;
    // Parallel to checkData_: entry i is the title of the button with tag i.
    std::vector<std::string> checkTitles_;
    // The y at which the next view goes during building, and the card's height once building is
    // done.
    double multiHeight_ = 0;
    std::int64_t currentIndex_ = -1;
    // True while a listed reason may be the answer; typed text clears it.
    bool editMainReason_ = true;
    // True while typed text may be the answer; checking a reason clears it and locks the text box.
    bool editOtherReason_ = true;
    std::weak_ptr<MultipleBoxViewDelegate> delegate_;
    std::optional<std::string> boxTitle_, detailTitle_, sureBtnTitle_;
    ui::Color sureBtnColor_ = ui::Color::rgba(0.987, 0.35, 0.154, 1);
    std::shared_ptr<ui::TapGestureRecognizer> endEditingTap_;
};

}  // namespace kvr
