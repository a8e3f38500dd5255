/*
 * Builds a modal list of choices, slides it up over the key window and reports the user's choice
 * to a delegate. The factory method prepares everything, with the table placed just below the
 * screen; show() attaches the sheet to the window and animates it in. A row, the cancel footer and
 * the dimmed area each report first and then call dismiss(), which slides the table out and
 * removes the sheet. The sheet is data source and delegate of its own table, and these back
 * references are weak so that the two do not keep each other alive.
 */
#include "KVRActionSheetView/KVRActionSheetView.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {
constexpr const char* kActionSheetCell = "cell";
constexpr ui::Float kActionSheetSlide = 0.2;
ui::Rect actionSheetScreen() { return ui::Screen::mainScreen().bounds(); }
}  // namespace

std::shared_ptr<KVRActionSheetView>
KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
    const std::optional<std::string>& title, const std::weak_ptr<KVRActionSheetViewDelegate>& delegate,
    const std::string&, const std::optional<std::string>& destructiveButtonTitle,
    const std::vector<std::optional<std::string>>& otherButtonTitles) {
    const ui::Rect screen = actionSheetScreen();
    auto sheet = ui::make<KVRActionSheetView>(screen);
    sheet->tap_ = ui::TapGestureRecognizer::create();
    // Lets touches go on to the rows and the cancel button although the recognizer covers the
    // whole sheet.
    sheet->tap_->setCancelsTouchesInView(false);
    // No action is attached to the recognizer; closing on an outside touch happens in
    // gestureRecognizerShouldReceiveTouch().
    sheet->tap_->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(sheet));
    sheet->addGestureRecognizer(sheet->tap_);
    sheet->setAlpha(0);
    sheet->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.3));
    sheet->delegate_ = delegate;
    sheet->title_ = title;
    // Presence counts here, not content: an empty destructive title still makes a row, while an
    // empty sheet title further down gives no header.
    if (destructiveButtonTitle) {
        sheet->destructiveButtonTitle_ = destructiveButtonTitle;
        sheet->dataSource_.push_back(*destructiveButtonTitle);
    }
    for (const auto& t : otherButtonTitles) {
        if (!t) break;
        sheet->dataSource_.push_back(*t);
    }
    const ui::Float rows = static_cast<ui::Float>(sheet->dataSource_.size());
    // The 70 points are the 20-point section footer plus the 50-point cancel button. Three rows
    // give 3 * 50 + 70 = 220. The table starts at the screen's bottom edge, out of sight.
    auto table = ui::TableView::create({0, screen.size.height, screen.size.width, rows * kRowHeight + 70},
                                       ui::TableViewStyle::Grouped);
    table->setScrollEnabled(false);
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(sheet));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(sheet));
    table->setSeparatorInset(ui::EdgeInsets());
    table->registerClassForCellReuseIdentifier<ui::TableViewCell>(kActionSheetCell);
    sheet->tableView_ = table;
    sheet->addSubview(table);
    table->setTableFooterView(sheet->tableFooterView());
    // The header adds one more 50-point strip, hence 120 instead of 70: three rows with a title
    // give 270. title_ is already set, which matters because the header label copies its text only
    // when it is created.
    if (title && !title->empty()) {
        table->setTableHeaderView(sheet->tableHeaderView());
        ui::Rect f = table->frame();
        f.size.height = rows * kRowHeight + 120;
        table->setFrame(f);
    }
    return sheet;
}

const std::shared_ptr<ui::Label>& KVRActionSheetView::tableHeaderView() {
    if (!tableHeaderView_) {
        tableHeaderView_ = ui::Label::create({0, 0, actionSheetScreen().size.width, kRowHeight});
        tableHeaderView_->setBackgroundColor(ui::Color::whiteColor());
        tableHeaderView_->setText(title_.value_or(""));
        tableHeaderView_->setFont(ui::Font::systemFontOfSize(14));
        if (titleColor_) tableHeaderView_->setTextColor(*titleColor_);
        tableHeaderView_->setTextAlignment(ui::TextAlignment::Center);
    }
    return tableHeaderView_;
}

const std::shared_ptr<ui::Button>& KVRActionSheetView::tableFooterView() {
    if (!tableFooterView_) {
        tableFooterView_ = ui::Button::create({0, 0, actionSheetScreen().size.width, kRowHeight});
        tableFooterView_->setBackgroundColor(ui::Color::whiteColor());
        tableFooterView_->setTitleForState(std::string("取消"), ui::ControlStateNormal);
        tableFooterView_->setTitleColorForState(ui::Color::gray(), ui::ControlStateNormal);
        // The sheet owns the button and the button owns this closure, so a strong reference would
        // be a cycle that keeps the sheet alive.
        std::weak_ptr<KVRActionSheetView> weak = sharedAs<KVRActionSheetView>();
        tableFooterView_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->tableFooterViewClicked();
            },
            ui::ControlEventTouchUpInside);
    }
    return tableFooterView_;
}

long KVRActionSheetView::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataSource_.size());
}

ui::TableViewCellPtr KVRActionSheetView::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifierForIndexPath(kActionSheetCell, indexPath);
    // A reused cell already carries its label, found again by tag; without this lookup each reuse
    // would stack another label in the cell.
    auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kLabelTag));
    if (!label) {
        label = ui::Label::create({0, 0, actionSheetScreen().size.width, kRowHeight});
        label->setTag(kLabelTag);
        label->setTextAlignment(ui::TextAlignment::Center);
        cell->contentView()->addSubview(label);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Text and colour are set on every call because a reused cell still has those of its former
    // row.
    label->setText(row < dataSource_.size() ? dataSource_[row] : "");
    // firstItemTextColor_ takes effect only when there is a destructive title; otherwise row 0 is
    // coloured like the rest.
    if (destructiveButtonTitle_ && row == 0)
        label->setTextColor(firstItemTextColor_.value_or(ui::Color::red()));
    else
        label->setTextColor(listTextColor_.value_or(ui::Color::black()));
    return cell;
}

std::optional<ui::Float> KVRActionSheetView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

// Practically no header height, so rows, the 20-point gap and the cancel button add up to the
// table height computed at creation.
std::optional<ui::Float> KVRActionSheetView::tableViewHeightForHeaderInSection(ui::TableView&, long) { return 0.000001; }

std::optional<ui::Float> KVRActionSheetView::tableViewHeightForFooterInSection(ui::TableView&, long) { return 20; }

void KVRActionSheetView::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Keeps the sheet alive through the delegate call, which may release other references to it,
    // so that dismiss() still runs on a living object.
    auto self = sharedAs<KVRActionSheetView>();
    if (auto d = delegate_.lock()) d->actionSheetClickedButtonAtIndex(*this, indexPath.row + 1);
    dismiss();
}

void KVRActionSheetView::tableFooterViewClicked() {
    auto self = sharedAs<KVRActionSheetView>();
    if (auto d = delegate_.lock()) d->actionSheetClickedButtonAtIndex(*this, 0);
    dismiss();
}

bool KVRActionSheetView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, ui::Touch& touch) {
    // Touches on the table or its contents have another view and pass through. Only a touch on the
    // sheet itself, the dimmed area, closes it, and that is reported through actionSheetClose()
    // without an index.
    if (touch.view().get() != this) return true;
    auto self = sharedAs<KVRActionSheetView>();
    if (auto d = delegate_.lock()) d->actionSheetClose(*this);
    dismiss();
    return false;
}

void KVRActionSheetView::layoutSubviews() {
    View::layoutSubviews();
    tableView_->setSeparatorInset(ui::EdgeInsets());
}

void KVRActionSheetView::show() {
    auto window = ui::Application::shared().keyWindow();
    // Without a key window nothing is shown and the delegate is not told.
    if (!window) return;
    window->addSubview(sharedView());
    const ui::Float h = actionSheetScreen().size.height;
    ui::Rect f = tableView_->frame();
    // Put back below the screen so that a sheet shown a second time slides in again.
    f.origin.y = h;
    tableView_->setFrame(f);
    // The header was created in the factory method, before a caller could set a title colour, so
    // the colour is applied here.
    if (tableHeaderView_ && titleColor_) tableHeaderView_->setTextColor(*titleColor_);
    // Picks up rows and colours changed since creation.
    tableView_->reloadData();
    auto self = sharedAs<KVRActionSheetView>();
    ui::View::animateWithDurationAnimations(kActionSheetSlide, [self, h] {
        ui::Rect t = self->tableView_->frame();
        // On an 800-point screen a 220-point table ends at y = 580, flush with the bottom edge.
        t.origin.y = h - t.size.height;
        self->tableView_->setFrame(t);
        self->setAlpha(1);
    });
}

void KVRActionSheetView::dismiss() {
    auto self = sharedAs<KVRActionSheetView>();
    const ui::Float h = actionSheetScreen().size.height;
    ui::View::animateWithDurationAnimationsCompletion(
        kActionSheetSlide,
        [self, h] {
            ui::Rect t = self->tableView_->frame();
            t.origin.y = h;
            self->tableView_->setFrame(t);
            // Fades only halfway; the sheet disappears when the completion below removes it. The
            // captured self keeps it alive until then, even if the window held the last other
            // reference.
            self->setAlpha(0.5);
        },
        [self](bool) { self->removeFromSuperview(); });
}

}  // namespace kvr
