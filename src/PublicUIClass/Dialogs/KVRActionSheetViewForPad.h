#pragma once
// The tablet's choice sheet: a lightly dimmed layer with a narrow rounded list of options
// 60 pt above the centre of a host view. Options report 1..n, the cancel button 0; a tap
// on the dimmed area reports the close and ends the sheet.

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

class KVRActionSheetViewForPad;

class KVRActionSheetViewForPadDelegate {
public:
    virtual ~KVRActionSheetViewForPadDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(KVRActionSheetViewForPad& sheet, std::int64_t index) {
        (void)sheet, (void)index;
    }
    virtual void actionSheetClose(KVRActionSheetViewForPad& sheet) { (void)sheet; }
};

class KVRActionSheetViewForPad : public ui::View,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::GestureRecognizerDelegate {
public:
    static constexpr ui::Float kRowHeight = 50;
    static constexpr ui::Float kListWidth = 300;
    static constexpr long kLabelTag = 111;

    // The option titles end at the first absent one; an absent first title gives none.
    static std::shared_ptr<KVRActionSheetViewForPad> initWithTitleDelegateButtonTitles(
        const std::optional<std::string>& title, const std::weak_ptr<KVRActionSheetViewForPadDelegate>& delegate,
        const std::vector<std::optional<std::string>>& buttonTitles);

    // Which corners of row `row` of `rows` are rounded, and whether it draws a separator.
    static unsigned roundedCornersForRow(long row, long rows);
    static bool separatorForRow(long row, long rows);

    // The host is the given view, else the key window.
    void showInViewForPad(const std::shared_ptr<ui::View>& view);
    void dismiss();
    void tableFooterViewClicked();

    std::shared_ptr<KVRActionSheetViewForPadDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<KVRActionSheetViewForPadDelegate>& delegate) { delegate_ = delegate; }
    const std::optional<ui::Color>& titleColor() const { return titleColor_; }
    void setTitleColor(const ui::Color& color) { titleColor_ = color; }
    const std::optional<ui::Color>& firstItemTextColor() const { return firstItemTextColor_; }
    void setFirstItemTextColor(const ui::Color& color) { firstItemTextColor_ = color; }
    const std::optional<ui::Color>& listTextColor() const { return listTextColor_; }
    void setListTextColor(const ui::Color& color) { listTextColor_ = color; }
    std::vector<std::string>& dataSource() { return dataSource_; }
    void setDataSource(std::vector<std::string> titles) { dataSource_ = std::move(titles); }
    const std::optional<std::string>& title() const { return title_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Label>& tableHeaderView();
    const std::shared_ptr<ui::Button>& tableFooterView();

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, ui::Touch& touch) override;
    void layoutSubviews() override;

protected:
    explicit KVRActionSheetViewForPad(const ui::Rect& frame) : View(frame) {}

private:
    std::weak_ptr<KVRActionSheetViewForPadDelegate> delegate_;
    std::optional<ui::Color> titleColor_;
    std::optional<ui::Color> firstItemTextColor_;
    std::optional<ui::Color> listTextColor_;
    std::vector<std::string> dataSource_;
    std::optional<std::string> title_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> tableHeaderView_;
    std::shared_ptr<ui::Button> tableFooterView_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
};

}  // namespace kvr
