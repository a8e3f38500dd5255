/*
 * Shows a bar of header buttons and, under the one tapped, a single shared table listing that
 * header's options. Taps on a header, on the mask or on a row, and the dismiss notification, all
 * end in openCustomIconAndTitleButtonAnimation, which opens the list of the given tag or closes it
 * when that tag is already open. currentSelectedIndex_ holds the open header's tag,
 * tableDataArray_ the options on show and isShow_ whether a list is open. The view's own frame
 * grows to hold an open list and shrinks back to selfOriginalHeight_. Tablets place the table as a
 * column under its header, while phones use the full width over a dimmed mask.
 */
#include "PublicUIClass/Menus/JPullDownListMenu.h"

#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "PublicUIClass/Menus/CustomIconAndTitleButton.h"
#include "PublicUIClass/Menus/DownMenuListCell.h"
#include "PublicUIClass/Menus/ListTableView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

constexpr double kPi = 3.14159265358979323846;
// An option whose name contains this text is treated apart when picked: the header shows just what
// follows it, in grey.
const char* const kAll = "全部";

ui::Color hex(const char* text) { return UIColorCategory::colorWithHexadecimal(text); }
ui::Float screenWidth() { return ui::Screen::mainScreen().bounds().size.width; }
// Height of the application frame: the screen below the status bar.
ui::Float applicationHeight() {
    ui::Float h = ui::Screen::mainScreen().bounds().size.height;
    // With a visible status bar 20 points go: a screen 667 high gives 647, and the callers'
    // further 44 leave 603 for the opened menu.
    return ui::Application::shared().isStatusBarHidden() ? h : h - 20;
}

// A static list, so that listAt can return a reference even for an index without a list.
const JPullDownMenuOptionList& emptyList() {
    static const JPullDownMenuOptionList list;
    return list;
}

}  // namespace

JPullDownListMenu::JPullDownListMenu(const ui::Rect& frame)
    : ui::View(frame), pad_(ui::Screen::mainScreen().isPad()) {}

std::shared_ptr<JPullDownListMenu> JPullDownListMenu::initWithFrame(const ui::Rect& frame) {
    return ui::make<JPullDownListMenu>(frame);
}

std::shared_ptr<JPullDownListMenu> JPullDownListMenu::initWithFrameMenuTitleArray(
    const ui::Rect& frame, const std::vector<JPullDownMenuOptionList>& lists) {
    auto menu = initWithFrame(frame);
    menu->setMenuDataArray(lists);
    return menu;
}

JPullDownListMenu::~JPullDownListMenu() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

void JPullDownListMenu::init() {
    ui::View::init();
    isShow_ = false;
    isFirstInitUI_ = true;
    tableViewMaxHeight_ = 240;
    // Must be read before the table and its container are made, since both take their position
    // from it, and before any opening, which enlarges the frame.
    selfOriginalHeight_ = frame().size.height;
    // Added first so that the mask lies beneath the list; the header row joins later and lies
    // above both.
    addSubview(maskBackGroundView());
    if (pad_) {
        auto container = tableViewContainerView();
        container->addSubview(tableView());
        addSubview(container);
    } else {
        addSubview(tableView());
    }
    registrationNotice();
}

void JPullDownListMenu::registrationNotice() {
    auto& center = pf::NotificationCenter::defaultCenter();
    // Dropping an earlier registration first keeps a repeated call from handling one notification
    // twice.
    center.removeObserver(this, kDisMissJPullDownListMenuView);
    std::weak_ptr<JPullDownListMenu> weak = sharedAs<JPullDownListMenu>();
    center.addObserver(this, kDisMissJPullDownListMenuView, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->disMissDisplayView();
    });
}

ui::Float JPullDownListMenu::headerRowWidth() const { return pad_ ? frame().size.width : screenWidth(); }

std::shared_ptr<ui::View> JPullDownListMenu::maskBackGroundView() {
    if (!maskBackGroundView_) {
        // Spans the height of the opened menu from the start, so opening and closing need only
        // change its visibility and alpha.
        maskBackGroundView_ = ui::View::create(ui::Rect(0, 0, frame().size.width, applicationHeight() - 44));
        maskBackGroundView_->setBackgroundColor(pad_ ? ui::Color::clear() : ui::Color::white(0.423, 0.7));
        maskBackGroundView_->setHidden(true);
        maskBackGroundView_->setAlpha(1);
        maskBackGroundView_->setUserInteractionEnabled(true);
        std::weak_ptr<JPullDownListMenu> weak = sharedAs<JPullDownListMenu>();
        maskBackGroundView_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->maskBackGroundViewTapClick();
        }));
    }
    return maskBackGroundView_;
}

std::shared_ptr<ui::TableView> JPullDownListMenu::tableView() {
    if (!tableView_) {
        ui::Float H = selfOriginalHeight_;
        // Starts with height 0, so nothing shows until an expansion. On a phone the table hangs
        // under the bar and its half-point line: a bar 44 high puts it at 44.5. On a tablet the
        // position is relative to the container.
        ui::Rect f = pad_ ? ui::Rect(0, 10, tableViewContainerView()->frame().size.width, 0)
                          : ui::Rect(0, H + 0.5, screenWidth(), 0);
        tableView_ = ui::TableView::create(f, ui::TableViewStyle::Plain);
        auto self = sharedAs<JPullDownListMenu>();
        // The table gets weak references to the menu; strong ones would form a cycle, as the menu
        // owns the table.
        tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
        tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
        tableView_->setSeparatorColor(ThemeColorHelper::separatorColorForCell());
        tableView_->setRowHeight(kRowHeight);
        tableView_->setShowsVerticalScrollIndicator(true);
        // An empty footer keeps a plain table from drawing separator lines for blank rows below
        // the last option.
        tableView_->setTableFooterView(ui::View::create());
        tableView_->setSeparatorInset(ui::EdgeInsets{});
        if (pad_) {
            tableView_->layer()->setCornerRadius(6);
            // Clipping gives the rows rounded corners but would also cut off a shadow, which is
            // why the shadow belongs to the container around the table.
            tableView_->setClipsToBounds(true);
        }
    }
    return tableView_;
}

std::shared_ptr<ListTableView> JPullDownListMenu::tableViewContainerView() {
    if (!tableViewContainerView_) {
        tableViewContainerView_ = ListTableView::create(ui::Rect(0, selfOriginalHeight_ + 0.5 + 10, 0, 0));
        auto layer = tableViewContainerView_->layer();
        layer->setShadowColor(ui::Color::rgba(0.5, 0.5, 0.5, 0.5));
        layer->setShadowOffset({0, 1});
        layer->setShadowOpacity(0.5);
    }
    return tableViewContainerView_;
}

const JPullDownMenuOptionList& JPullDownListMenu::listAt(std::size_t index) const {
    // An index past the end gives the empty list, so a header without data opens with no rows
    // instead of reading out of bounds.
    return index < menuDataArray_.size() ? menuDataArray_[index] : emptyList();
}

void JPullDownListMenu::setMenuDataArray(std::vector<JPullDownMenuOptionList> lists) {
    menuDataArray_ = std::move(lists);
    // The first lists build the bar. Later calls just replace the data: number and titles of the
    // headers stay, and the new options appear when a header is next opened.
    if (isFirstInitUI_) configBaseMenuUI();
}

void JPullDownListMenu::setDefauldSelectedCellWithMenuDataArray(const std::vector<JPullDownMenuOptionList>& lists) {
    isFirstInitUI_ = false;
    // Copied before the old lists go, so the bar's own lists may be given back.
    std::vector<JPullDownMenuOptionList> copy = lists;
    menuDataArray_ = std::move(copy);
    // Goes by the existing buttons, not by the new lists: each title becomes the first option of
    // its list, or empty where there is none. Surplus lists get no header.
    for (std::size_t i = 0; i < buttonMenuArray_.size(); ++i) {
        tableDataArray_ = listAt(i);
        buttonMenuArray_[i]->setBaseTitle(tableDataArray_.empty() ? "" : tableDataArray_.front().name);
    }
    takeBackTableView();
}

void JPullDownListMenu::configBaseMenuUI() {
    currentSelectedIndex_ = -1;
    ui::Float H = selfOriginalHeight_;
    ui::Float W = headerRowWidth();
    // The extra half point makes room for the phone's bottom line: with a bar 44 high the line
    // runs from 44 to 44.5, just where the table begins.
    headerRow_ = ui::View::create(ui::Rect(0, 0, W, H + 0.5));
    headerRow_->setBackgroundColor(ui::Color::whiteColor());
    if (pad_) {
        headerRow_->layer()->setCornerRadius(6);
        headerRow_->setClipsToBounds(true);
        // The tablet's bar is pinned to its screen's width after it is made: the row follows.
        headerRow_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
    }
    addSubview(headerRow_);

    std::size_t n = menuDataArray_.size();
    std::weak_ptr<JPullDownListMenu> weak = sharedAs<JPullDownListMenu>();
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints;
    for (std::size_t i = 0; i < n; ++i) {
        auto header = CustomIconAndTitleButton::create();
        // The tag ties a button to its list: tag minus kHeaderTagBase is the index into
        // menuDataArray_, and the reverse step is made wherever a tag comes back.
        header->setTag(kHeaderTagBase + static_cast<long>(i));
        // The button stores this handler, so a strong reference to the button inside it would keep
        // the button alive for good.
        std::weak_ptr<CustomIconAndTitleButton> weakHeader = header;
        header->addTargetActionForControlEvents(
            [weak, weakHeader](ui::Control&) {
                auto self = weak.lock();
                auto h = weakHeader.lock();
                if (self && h) self->titleButtonClick(h);
            },
            ui::ControlEventTouchUpInside);
        header->setDisplayIconName("orangeArrow_down");
        header->setBaseTitle(menuDataArray_[i].empty() ? "" : menuDataArray_[i].front().name);
        // The colour follows the icon here, so this call tints the arrow already in place.
        header->setTitleBaseColor(hex("666666"));
        header->setTranslatesAutoresizingMaskIntoConstraints(false);
        headerRow_->addSubview(header);
        buttonMenuArray_.push_back(header);

        constraints.push_back(header->heightAnchor().constraintEqualToConstant(H + 0.5));
        if (i == 0) {
            constraints.push_back(header->leftAnchor().constraintEqualToAnchor(headerRow_->leftAnchor()));
            constraints.push_back(header->topAnchor().constraintEqualToAnchor(headerRow_->topAnchor()));
            // The first header sets the width and the others copy it: four headers get a quarter
            // of the row each. An empty menu never gets here, so n is not 0 in the division.
            constraints.push_back(header->widthAnchor().constraintEqualToAnchorMultiplier(
                headerRow_->widthAnchor(), 1.0 / static_cast<double>(n)));
        } else {
            // The button just pushed has index i, so i - 1 is its left neighbour. This relies on
            // the array being empty when the loop starts.
            auto& previous = buttonMenuArray_[i - 1];
            constraints.push_back(header->widthAnchor().constraintEqualToAnchor(previous->widthAnchor()));
            constraints.push_back(header->centerYAnchor().constraintEqualToAnchor(previous->centerYAnchor()));
            constraints.push_back(header->leftAnchor().constraintEqualToAnchor(previous->rightAnchor()));
            auto line = ui::View::create();
            line->setBackgroundColor(ThemeColorHelper::separatorColorForCell());
            line->setTranslatesAutoresizingMaskIntoConstraints(false);
            // The divider belongs to the right-hand header of each pair, so the bar has no line at
            // its outer left edge.
            header->addSubview(line);
            constraints.push_back(line->widthAnchor().constraintEqualToConstant(1));
            constraints.push_back(
                line->heightAnchor().constraintEqualToAnchorMultiplier(header->heightAnchor(), pad_ ? 1.0 : 0.5));
            constraints.push_back(line->centerYAnchor().constraintEqualToAnchor(header->centerYAnchor()));
            constraints.push_back(line->leftAnchor().constraintEqualToAnchor(header->leftAnchor()));
        }
    }
    ui::LayoutConstraint::activateConstraints(constraints);
    if (!pad_) {
        auto line = ui::View::create(ui::Rect(0, H + 0.5 - 0.5, W, 0.5));
        line->setBackgroundColor(ThemeColorHelper::separatorColorForCell());
        headerRow_->addSubview(line);
    }
    isFirstInitUI_ = false;
}

std::shared_ptr<CustomIconAndTitleButton> JPullDownListMenu::headerWithTag(std::int64_t tag) const {
    for (auto& header : buttonMenuArray_)
        if (header->tag() == tag) return header;
    // No match is an ordinary result: -1 or 0 may be asked for while nothing is open, and callers
    // test for null.
    return nullptr;
}

void JPullDownListMenu::titleButtonClick(const std::shared_ptr<CustomIconAndTitleButton>& button) {
    // The rows of the list being opened are marked against this header's title.
    tempButton_ = button;
    openCustomIconAndTitleButtonAnimation(button->tag());
}

void JPullDownListMenu::openCustomIconAndTitleButtonAnimation(std::int64_t tag) {
    // A tag equal to the current one means its list is open, so the same call closes it. The row
    // pick, the mask and the notification use this by passing currentSelectedIndex_ itself.
    if (tag == currentSelectedIndex_) {
        changeButtonStatusWithTransformAngleButtonTag(0, tag);
        takeBackTableView();
        currentSelectedIndex_ = 0;
        // The closing animation's completion reads this flag, and hides the mask only if it is
        // still false by then.
        isShow_ = false;
        return;
    }
    // Turns back the arrow of another open header when switching directly between lists. Both idle
    // values, -1 before the first opening and 0 after a close, fail this test.
    if (currentSelectedIndex_ > 0) changeButtonStatusWithTransformAngleButtonTag(0, currentSelectedIndex_);
    changeButtonStatusWithTransformAngleButtonTag(kPi, tag);
    std::int64_t index = tag - kHeaderTagBase;
    // Has to be in place before the reload, because the row count and the cells are taken from
    // tableDataArray_.
    tableDataArray_ = index >= 0 ? listAt(static_cast<std::size_t>(index)) : emptyList();
    tableView()->reloadData();
    // Set before the expansion, whose tablet branch works out the column's position from this tag.
    currentSelectedIndex_ = tag;
    ui::Float rows = kRowHeight * static_cast<ui::Float>(tableDataArray_.size());
    // The list is as high as its rows up to tableViewMaxHeight_ (240); a longer one scrolls inside
    // that height.
    expandWithTableViewHeight(rows < tableViewMaxHeight_ ? rows : tableViewMaxHeight_);
    isShow_ = true;
}

void JPullDownListMenu::changeButtonStatusWithTransformAngleButtonTag(double angle, std::int64_t tag) {
    if (auto header = headerWithTag(tag)) header->changeButtonStatusWithtransformAngle(angle);
}

ui::Float JPullDownListMenu::adjustTheTableViewInitialPositionWithTag(std::int64_t tag) const {
    // Counts at least one header, so an empty bar does not divide by zero. With a frame 600 wide
    // and three headers, the second has offset 1 and its column starts at x = 200.
    std::size_t n = std::max<std::size_t>(buttonMenuArray_.size(), 1);
    return frame().size.width / static_cast<ui::Float>(n) * static_cast<ui::Float>(tag - kHeaderTagBase);
}

void JPullDownListMenu::showSpringAnimationWithDurationAnimationsCompletion(double duration,
                                                                          std::function<void()> animations,
                                                                          std::function<void(bool)> completion) {
    ui::View::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion(
        duration, 0, 0.8, 5, ui::ViewAnimationOptionCurveEaseOut,
        [animations] {
            if (animations) animations();
        },
        [completion](bool finished) {
            if (completion) completion(finished);
        });
}

void JPullDownListMenu::expandWithTableViewHeight(ui::Float height) {
    maskBackGroundView()->setHidden(false);
    ui::Rect f = frame();
    // The view itself grows at once, outside the animation: touches beyond a view's bounds do not
    // reach its subviews, so in the small frame neither rows nor mask could be tapped.
    f.size.height = applicationHeight() - 44;
    ui::View::setFrame(f);
    std::weak_ptr<JPullDownListMenu> weak = sharedAs<JPullDownListMenu>();
    ui::Float H = selfOriginalHeight_;
    showSpringAnimationWithDurationAnimationsCompletion(
        0.3,
        [weak, height, H] {
            auto self = weak.lock();
            if (!self) return;
            if (self->pad_) {
                std::size_t n = std::max<std::size_t>(self->buttonMenuArray_.size(), 1);
                // The column is as wide as one header, so the list lines up with the button that
                // opened it.
                ui::Float w = self->frame().size.width / static_cast<ui::Float>(n);
                ui::Float x = self->adjustTheTableViewInitialPositionWithTag(self->currentSelectedIndex_);
                self->tableViewContainerView()->setFrame(ui::Rect(x, H + 0.5 + 5, w, height + 8));
                self->tableView()->setFrame(ui::Rect(0, 10, w, height));
            } else {
                self->tableView()->setFrame(ui::Rect(0, H + 0.5, screenWidth(), height));
                self->maskBackGroundView()->setAlpha(0.5);
            }
        },
        nullptr);
}

void JPullDownListMenu::takeBackTableView() {
    ui::Rect f = frame();
    // Back to the bar's height immediately, so the area below stops catching touches while the
    // list is still sliding shut.
    f.size.height = selfOriginalHeight_;
    ui::View::setFrame(f);
    std::weak_ptr<JPullDownListMenu> weak = sharedAs<JPullDownListMenu>();
    ui::Float H = selfOriginalHeight_;
    showSpringAnimationWithDurationAnimationsCompletion(
        0.3,
        [weak, H] {
            auto self = weak.lock();
            if (!self) return;
            if (self->pad_) {
                auto container = self->tableViewContainerView();
                ui::Rect c = container->frame();
                container->setFrame(ui::Rect(c.origin.x, H - 5, c.size.width, -20));
                ui::Rect t = self->tableView()->frame();
                self->tableView()->setFrame(ui::Rect(t.origin.x, t.origin.y, t.size.width, 0));
            } else {
                self->tableView()->setFrame(ui::Rect(0, H, screenWidth(), 0));
                self->maskBackGroundView()->setAlpha(0);
            }
        },
        [weak](bool) {
            // A list opened again meanwhile keeps its mask.
            if (auto self = weak.lock(); self && !self->isShow_) self->maskBackGroundView()->setHidden(true);
        });
}

// Acts like a second tap on the open header: the tag matches and the closing branch runs.
void JPullDownListMenu::maskBackGroundViewTapClick() { openCustomIconAndTitleButtonAnimation(currentSelectedIndex_); }

void JPullDownListMenu::disMissDisplayView() {
    // The test matters because currentSelectedIndex_ equals itself even when nothing is open;
    // without it each notification would run the closing animation on a closed menu.
    if (isShow_) openCustomIconAndTitleButtonAnimation(currentSelectedIndex_);
}

long JPullDownListMenu::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(tableDataArray_.size());
}

ui::TableViewCellPtr JPullDownListMenu::tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Rows are never reused: the row-0 tracking below relies on fresh rows.
    auto cell = DownMenuListCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "");
    long row = indexPath.row;
    const std::string name =
        row >= 0 && row < static_cast<long>(tableDataArray_.size()) ? tableDataArray_[static_cast<std::size_t>(row)].name : "";
    cell->textLabel()->setText(name);
    if (pad_) {
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(14));
        cell->textLabel()->setTextAlignment(ui::TextAlignment::Center);
    } else {
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(13));
    }
    // Held weakly and remembered so that a later row, once it proves to be the exact match, can
    // take the mark off this one.
    if (row == 0) firseCell_ = cell;
    auto header = tempButton_.lock();
    std::string title = header ? header->baseTitle() : "";
    // Row 0 gets a looser comparison than the rest. Picking an option such as "全部地区" leaves just
    // "地区" as the header's title, so a test for equality would no longer recognise the row.
    if (row == 0 && name != kAll) {
        cell->setIsSelected(NSStringCategory::contains(name, title));
    } else {
        bool selected = name == title;
        cell->setIsSelected(selected);
        // The loose test may have marked row 0 as well; an exact match further down wins, leaving
        // row 0 unmarked.
        if (selected)
            if (auto first = firseCell_.lock(); first && first != cell) first->setIsSelected(false);
    }
    return cell;
}

std::optional<ui::Float> JPullDownListMenu::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void JPullDownListMenu::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                  const ui::IndexPath&) {
    // Repeats the table's zero inset on the row itself, so the separator starts at the left edge.
    cell.setSeparatorInset(ui::EdgeInsets{});
}

void JPullDownListMenu::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
    long row = indexPath.row;
    // Checked against the current options before indexing, since the list may have changed since
    // the rows were drawn.
    if (row < 0 || row >= static_cast<long>(tableDataArray_.size())) return;
    if (auto cell = std::dynamic_pointer_cast<DownMenuListCell>(tableView.cellForRowAtIndexPath(indexPath)))
        cell->setIsSelected(true);
    // The list may be replaced by the callback: keep the picked option.
    JPullDownMenuOption option = tableDataArray_[static_cast<std::size_t>(row)];
    if (auto header = headerWithTag(currentSelectedIndex_)) {
        const std::string& text = option.name;
        std::size_t at = text.rfind(kAll);
        if (at != std::string::npos) {
            // Position and size are both counted in bytes, so the cut falls right after the
            // marker: "全部地区" becomes "地区". The grey shows that no narrower choice is active; any
            // other option appears in full and in orange.
            header->setBaseTitle(text.substr(at + std::string(kAll).size()));
            header->setTitleBaseColor(hex("666666"));
        } else {
            header->setBaseTitle(text);
            header->setTitleBaseColor(hex("f08300"));
        }
    }
    // Turns the tag into the zero-based header number the handler receives, taken before the
    // handler runs and can alter the menu's state.
    std::int64_t headerIndex = currentSelectedIndex_ - kHeaderTagBase;
    if (handleSelectDataBlock_) {
        // A copy is called, so the handler may replace handleSelectDataBlock_ without destroying
        // the function that is running.
        auto block = handleSelectDataBlock_;
        block(option, headerIndex);
    }
    // With the list still open the tag matches, so this closes it and turns the arrow back. It
    // comes after the handler, which therefore already sees the new title.
    openCustomIconAndTitleButtonAnimation(currentSelectedIndex_);
}

}  // namespace kvr
