/*
 * Declares the sheet together with the interface through which it answers. The expected order is
 * to create it with the long factory method, set colours or a new delegate if needed, and then
 * call show(). Answers arrive later through the delegate, not as a return value, and the sheet
 * holds that delegate weakly, so its owner has to keep it alive.
 */
#pragma once
// The bottom action sheet: a dimmed layer over the key window with a white list that
// slides up holding an optional title, the rows (the first optionally destructive, in red),
// a 20-point gap and the "取消" footer. The cancel footer reports 0, row i reports i + 1;
// a touch on the dimmed area reports the close only. The sheet then closes itself.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/View.h"

namespace ui {
class Button;
class Label;
class TapGestureRecognizer;
}  // namespace ui

namespace kvr {

class KVRActionSheetView;

// Both methods have empty defaults, so a delegate overrides just what it needs. They are called
// before the closing animation starts, while the sheet is still on screen.
class KVRActionSheetViewDelegate {
public:
    virtual ~KVRActionSheetViewDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) {
        (void)sheet, (void)index;
    }
    virtual void actionSheetClose(KVRActionSheetView& sheet) { (void)sheet; }
};

class KVRActionSheetView : public ui::View,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::GestureRecognizerDelegate {
public:
    // Used for the rows, the title header and the cancel footer alike. The table heights computed
    // in the factory method also contain fixed sums that assume 50, so changing this value means
    // changing those too.
    static constexpr ui::Float kRowHeight = 50;
    // Marks the text label inside a cell so that it can be found when the cell is reused.
    static constexpr long kLabelTag = 111;

    // The other titles end at the first absent one. The footer always reads "取消".
    static std::shared_ptr<KVRActionSheetView> initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
        const std::optional<std::string>& title, const std::weak_ptr<KVRActionSheetViewDelegate>& delegate,
        const std::string& cancelButtonTitle, const std::optional<std::string>& destructiveButtonTitle,
        const std::vector<std::optional<std::string>>& otherButtonTitles);

    void show();
    // Closes without telling the delegate, so code can call it directly. The sheet leaves its
    // window only after the animation.
    void dismiss();
    void tableFooterViewClicked();

    std::shared_ptr<KVRActionSheetViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<KVRActionSheetViewDelegate>& delegate) { delegate_ = delegate; }
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& destructiveButtonTitle() const { return destructiveButtonTitle_; }
    std::vector<std::string>& dataSource() { return dataSource_; }
    // The table reads the new titles at its next reload, which show() triggers. Row 0 keeps the
    // destructive colour as long as destructiveButtonTitle_ is set.
    void setDataSource(std::vector<std::string> titles) { dataSource_ = std::move(titles); }
    // Reaches an existing header only at the next show(); the two colours below are read whenever
    // a cell is filled.
    void setTitleColor(const ui::Color& color) { titleColor_ = color; }
    void setFirstItemTextColor(const ui::Color& color) { firstItemTextColor_ = color; }
    void setListTextColor(const ui::Color& color) { listTextColor_ = color; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Label>& tableHeaderView();
    const std::shared_ptr<ui::Button>& tableFooterView();

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, ui::Touch& touch) override;
    void layoutSubviews() override;

protected:
    explicit KVRActionSheetView(const ui::Rect& frame) : View(frame) {}

private:
    std::weak_ptr<KVRActionSheetViewDelegate> delegate_;
    std::optional<std::string> title_;
    std::optional<std::string> destructiveButtonTitle_;
    std::vector<std::string> dataSource_;
    // Unset colours fall back to red for a destructive first row and black for the other rows; an
    // unset title colour leaves the label's own.
    std::optional<ui::Color> titleColor_, firstItemTextColor_, listTextColor_;
    std::shared_ptr<ui::TableView> tableView_;
    // Stays null for a sheet without a title unless the getter is called, so show() tests it
    // before use.
    std::shared_ptr<ui::Label> tableHeaderView_;
    std::shared_ptr<ui::Button> tableFooterView_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
};

}  // namespace kvr
