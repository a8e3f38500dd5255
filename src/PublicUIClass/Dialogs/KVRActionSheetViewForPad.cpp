#include "PublicUIClass/Dialogs/KVRActionSheetViewForPad.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ShapeLayer.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/DialogAnimator.h"

namespace kvr {

namespace {
constexpr const char* kCellIdentifier = "cell";
constexpr ui::Float kFadeSeconds = 0.2;
constexpr ui::Float kActionSheetPadCornerRadius = 10;
constexpr ui::Float kAboveCentre = 60;
}  // namespace

std::shared_ptr<KVRActionSheetViewForPad> KVRActionSheetViewForPad::initWithTitleDelegateButtonTitles(
    const std::optional<std::string>& title, const std::weak_ptr<KVRActionSheetViewForPadDelegate>& delegate,
    const std::vector<std::optional<std::string>>& buttonTitles) {
    const ui::Rect screen = DialogAnimator::screenBounds();
    auto sheet = ui::make<KVRActionSheetViewForPad>(screen);
    sheet->setAlpha(0);
    sheet->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.1));
    sheet->tap_ = ui::TapGestureRecognizer::create();
    sheet->tap_->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(sheet));
    sheet->tap_->setCancelsTouchesInView(false);
    sheet->addGestureRecognizer(sheet->tap_);
    sheet->delegate_ = delegate;
    sheet->title_ = title;
    for (const auto& t : buttonTitles) {
        if (!t) break;
        sheet->dataSource_.push_back(*t);
    }
    const ui::Float rows = static_cast<ui::Float>(sheet->dataSource_.size());
    auto table = ui::TableView::create(ui::Rect(0, screen.size.height, 0, rows * kRowHeight),
                                       ui::TableViewStyle::Grouped);
    table->layer()->setCornerRadius(kActionSheetPadCornerRadius);
    table->setScrollEnabled(false);
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(sheet));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(sheet));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setSeparatorInset(ui::EdgeInsets());
    table->registerClassForCellReuseIdentifier<ui::TableViewCell>(kCellIdentifier);
    sheet->tableView_ = table;
    sheet->addSubview(table);
    if (title && !title->empty()) {
        table->setTableHeaderView(sheet->tableHeaderView());
        auto f = table->frame();
        table->setFrame(ui::Rect(f.origin.x, f.origin.y, f.size.width, rows * kRowHeight + kRowHeight));
    }
    return sheet;
}

unsigned KVRActionSheetViewForPad::roundedCornersForRow(long row, long rows) {
    if (rows == 1) return ui::RectCornerAllCorners;
    if (row == 0) return ui::RectCornerTopLeft | ui::RectCornerTopRight;
    if (row == rows - 1) return ui::RectCornerBottomLeft | ui::RectCornerBottomRight;
    return 0;
}

bool KVRActionSheetViewForPad::separatorForRow(long row, long rows) { return rows > 1 && row < rows - 1; }

const std::shared_ptr<ui::Label>& KVRActionSheetViewForPad::tableHeaderView() {
    if (!tableHeaderView_) {
        tableHeaderView_ = ui::Label::create(ui::Rect(0, 0, DialogAnimator::screenBounds().size.width, kRowHeight));
        tableHeaderView_->setBackgroundColor(ui::Color::whiteColor());
        tableHeaderView_->setText(title_.value_or(""));
        tableHeaderView_->setFont(ui::Font::systemFontOfSize(14));
        tableHeaderView_->setTextColor(titleColor_);
        tableHeaderView_->setTextAlignment(ui::TextAlignment::Center);
    }
    return tableHeaderView_;
}

const std::shared_ptr<ui::Button>& KVRActionSheetViewForPad::tableFooterView() {
    if (!tableFooterView_) {
        tableFooterView_ = ui::Button::create(ui::Rect(0, 0, DialogAnimator::screenBounds().size.width, kRowHeight));
        tableFooterView_->setBackgroundColor(ui::Color::whiteColor());
        tableFooterView_->setTitleForState("取消", ui::ControlStateNormal);
        tableFooterView_->setTitleColorForState(ui::Color::gray(), ui::ControlStateNormal);
        std::weak_ptr<KVRActionSheetViewForPad> weak = sharedAs<KVRActionSheetViewForPad>();
        tableFooterView_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->tableFooterViewClicked();
            },
            ui::ControlEventTouchUpInside);
    }
    return tableFooterView_;
}

long KVRActionSheetViewForPad::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataSource_.size());
}

ui::TableViewCellPtr KVRActionSheetViewForPad::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifierForIndexPath(kCellIdentifier, indexPath);
    auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kLabelTag));
    if (!label) {
        label = ui::Label::create(cell->contentView()->bounds());
        label->setTag(kLabelTag);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
        cell->contentView()->addSubview(label);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    label->setText(row < dataSource_.size() ? dataSource_[row] : "");
    label->setTextColor(listTextColor_.value_or(ui::Color::fromHex("666666")));
    return cell;
}

std::optional<ui::Float> KVRActionSheetViewForPad::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                   const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<ui::Float> KVRActionSheetViewForPad::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return 0.000001;
}

void KVRActionSheetViewForPad::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView,
                                                                        ui::TableViewCell& cell,
                                                                        const ui::IndexPath& indexPath) {
    cell.setBackgroundColor(ui::Color::clear());
    const long rows = static_cast<long>(dataSource_.size());
    const ui::Rect bounds = cell.bounds();
    auto shape = ui::ShapeLayer::create();
    shape->setFrame(bounds);
    shape->setPath(ui::BezierPath::bezierPathWithRoundedRectByRoundingCornersCornerRadii(
        bounds, roundedCornersForRow(indexPath.row, rows), ui::Size(kActionSheetPadCornerRadius, kActionSheetPadCornerRadius)));
    shape->setFillColor(ui::Color::rgba(1, 1, 1, 0.8));
    auto background = ui::View::create(bounds);
    background->setBackgroundColor(ui::Color::clear());
    background->layer()->insertSublayerAtIndex(shape, 0);
    if (separatorForRow(indexPath.row, rows)) {
        auto line = BaseHelper::drawOnePointLineWithOriginWidth(ui::Point(0, bounds.size.height), bounds.size.width);
        line->setBackgroundColor(tableView.separatorColor());
        background->addSubview(line);
    }
    cell.setBackgroundView(background);
}

void KVRActionSheetViewForPad::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto self = sharedAs<KVRActionSheetViewForPad>();
    if (auto d = delegate_.lock()) d->actionSheetClickedButtonAtIndex(*this, indexPath.row + 1);
    dismiss();
}

void KVRActionSheetViewForPad::tableFooterViewClicked() {
    auto self = sharedAs<KVRActionSheetViewForPad>();
    if (auto d = delegate_.lock()) d->actionSheetClickedButtonAtIndex(*this, 0);
    dismiss();
}

bool KVRActionSheetViewForPad::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, ui::Touch& touch) {
    if (touch.view().get() != this) return true;
    auto self = sharedAs<KVRActionSheetViewForPad>();
    if (auto d = delegate_.lock()) d->actionSheetClose(*this);
    dismiss();
    return false;
}

void KVRActionSheetViewForPad::layoutSubviews() {
    View::layoutSubviews();
    tableView_->setSeparatorInset(ui::EdgeInsets());
}

void KVRActionSheetViewForPad::showInViewForPad(const std::shared_ptr<ui::View>& view) {
    std::shared_ptr<ui::View> host = view;
    if (!host) host = DialogAnimator::keyWindow();
    if (!host) return;
    const ui::Float height = tableView_->frame().size.height;
    host->addSubview(sharedView());
    const ui::Rect hf = host->frame();
    tableView_->setFrame(ui::Rect(hf.midX() - kListWidth / 2, hf.midY() - height / 2 - kAboveCentre, kListWidth, height));
    if (tableHeaderView_) tableHeaderView_->setTextColor(titleColor_);
    tableView_->reloadData();
    tableView_->setAlpha(0);
    auto self = sharedAs<KVRActionSheetViewForPad>();
    ui::View::animateWithDurationAnimations(kFadeSeconds, [self] {
        self->tableView_->setAlpha(1);
        self->setAlpha(1);
    });
}

void KVRActionSheetViewForPad::dismiss() {
    auto self = sharedAs<KVRActionSheetViewForPad>();
    ui::View::animateWithDurationAnimationsCompletion(
        kFadeSeconds, [self] { self->setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
}

}  // namespace kvr
