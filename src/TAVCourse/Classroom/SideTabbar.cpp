/*
 * Runs a vertical bar of two non-scrolling lists, tabs above and action rows below, with this
 * controller as data source and delegate of both. The selection is spread over selectIndex_,
 * currentCell_ and the selected flag in a tab's item, which is changed through its cell. A tap and
 * selectIndex both flip that flag and then pass the cell to setCurrentCell, which switches the
 * previous one off; only the tap goes on to run the item's action. The lists are built in
 * viewDidLoad, so before that no cell can be reached.
 */
#include "TAVCourse/Classroom/SideTabbar.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/View.h"
#include "TAVCourse/Classroom/SideTabbarCell.h"
#include "TAVCourse/Classroom/SideTabbarItem.h"

namespace kvr {

std::shared_ptr<ui::TableView> SideTabbar::makeList() {
    auto list = ui::TableView::create();
    list->setScrollEnabled(false);
    list->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    list->setBackgroundColor(ui::Color::clear());
    list->setTableFooterView(ui::View::create());
    return list;
}

void SideTabbar::viewDidLoad() {
    ViewController::viewDidLoad();
    // Loading starts with no tab selected, so an index set earlier does not survive this line.
    selectIndex_ = -1;
    auto self = sharedAs<SideTabbar>();
    // The controller owns the button, so a strong capture in its handler would form a cycle and
    // keep both alive.
    std::weak_ptr<SideTabbar> weak = self;

    backButton_ = ui::Button::create();
    backButton_->setImageForState(BaseHelper::themeImageWithImageName("backBarButtonItemIcon"), ui::ControlStateNormal);
    backButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto bar = weak.lock()) bar->actionBack();
        },
        ui::ControlEventTouchUpInside);
    view()->addSubview(backButton_);

    tabsTableView_ = makeList();
    actionsTableView_ = makeList();
    for (const auto& list : {tabsTableView_, actionsTableView_}) {
        list->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
        list->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
        view()->addSubview(list);
    }
}

void SideTabbar::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    const ui::Rect area = view()->bounds();
    const bool statusBarHidden = ui::Application::shared().isStatusBarHidden();
    const ui::Float backTop = statusBarHidden ? 0 : 10;
    // With the back button off its side is 0, so it takes no room and the tabs start at backTop.
    // showBack_ is read on each layout pass.
    const ui::Float backSide = showBack_ ? 52 : 0;
    backButton_->setFrame({(area.size.width - backSide) / 2, backTop, backSide, backSide});
    const ui::Float tabsTop = backTop + backSide;
    // The tabs take their rows' height (at least 100), leaving at least 10 for the actions.
    const ui::Float wanted = std::max<ui::Float>(100, kSideTabbarRowHeight * static_cast<ui::Float>(tabbarItems_.size()));
    const ui::Float room = area.size.height - tabsTop - 10;
    // Five tabs want 500. In a view 768 high with tabsTop 0 they get 500 and the actions 268; in
    // one 400 high room is 390, so the tabs get 390 and the actions 10.
    const ui::Float tabsHeight = std::max<ui::Float>(100, std::min(wanted, room));
    tabsTableView_->setFrame({0, tabsTop, kSideTabbarWidth, tabsHeight});
    const ui::Float actionsTop = tabsTop + tabsHeight;
    actionsTableView_->setFrame(
        {0, actionsTop, kSideTabbarWidth, std::max<ui::Float>(10, area.size.height - actionsTop)});
}

std::shared_ptr<SideTabbarCell> SideTabbar::tabCellAt(long row) const {
    if (!tabsTableView_ || row < 0) return nullptr;
    return std::dynamic_pointer_cast<SideTabbarCell>(tabsTableView_->cellForRowAtIndexPath({0, row}));
}

// Selects from code without running the item's action. A negative index means the first tab, and
// one past the end changes nothing.
void SideTabbar::selectIndex(long index) {
    index = std::max(index, 0L);
    if (!validTab(index)) return;
    selectIndex_ = index;
    if (auto cell = tabCellAt(index)) {
        cell->setSelected();
        cell->setNoReadMsg(0);
        setCurrentCell(cell);
    }
}

// The selected tab's dot is left alone. The count is not stored here, so it has an effect only if
// the row has a cell at the time.
void SideTabbar::setNoReadMsgAtIndex(long count, long index) {
    if (index == selectIndex_) return;
    index = std::max(index, 0L);
    if (!validTab(index)) return;
    if (auto cell = tabCellAt(index)) cell->setNoReadMsg(count);
}

// Turns off the tab's look and its item's flag, while selectIndex_ and currentCell_ stay as they
// are.
void SideTabbar::btnSelectedNormalWithIndex(long index) {
    if (auto cell = tabCellAt(index)) cell->setSelected(false);
}

void SideTabbar::removeSelected() {
    if (!currentCell_) return;
    currentCell_->setSelected(false);
    selectIndex_ = -1;
}

void SideTabbar::setCurrentCell(const std::shared_ptr<SideTabbarCell>& cell) {
    // When the same cell comes back, forgetting it first keeps the next line from switching off
    // the state its caller has just flipped.
    if (currentCell_ == cell) currentCell_.reset();
    if (currentCell_) currentCell_->setSelected(false);
    currentCell_ = cell;
}

void SideTabbar::actionBack() {
    if (auto delegate = delegate_.lock()) delegate->tabBarClickBack();
}

long SideTabbar::tableViewNumberOfRowsInSection(ui::TableView& tableView, long) {
    return static_cast<long>(&tableView == tabsTableView_.get() ? tabbarItems_.size() : actionsButtons_.size());
}

ui::TableViewCellPtr SideTabbar::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                const ui::IndexPath& indexPath) {
    const auto& items = &tableView == tabsTableView_.get() ? tabbarItems_ : actionsButtons_;
    // Made anew for every row: the selected state lives in the items.
    auto cell = SideTabbarCell::create();
    // A row outside the items yields a cell without an item, on which the selection calls do
    // nothing.
    if (indexPath.row >= 0 && indexPath.row < static_cast<long>(items.size()))
        cell->setDataWithItem(items[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::optional<ui::Float> SideTabbar::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kSideTabbarRowHeight;
}

void SideTabbar::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const long row = indexPath.row;
    if (&tableView != tabsTableView_.get()) return;  // an action row's tap runs nothing
    if (!validTab(row)) return;
    selectIndex_ = row;
    auto item = tabbarItems_[static_cast<std::size_t>(row)];
    auto cell = tabCellAt(row);
    if (!cell) return;
    // Must run before the flip below: an unselected item is about to turn on and gets the fixed
    // caption, a selected one is about to turn off and gets its own title back.
    if (row == kSideTabbarVideoRow) cell->setTitle(item->isSelected() ? item->title() : "视频中");
    cell->setSelected();
    setCurrentCell(cell);
    // The first tab never stays highlighted, and its action therefore always receives false.
    if (row == 0) cell->setSelected(false);
    // The flag is read after the flip, so the action gets the new state.
    if (item->actionBlock()) {
        cell->setNoReadMsg(0);
        item->actionBlock()(item->isSelected());
    } else if (item->actionWithFrameBlock() && item->toView()) {
        // The cell's rectangle is passed in toView's coordinates, so the action can place
        // something beside the tab there.
        cell->setNoReadMsg(0);
        item->actionWithFrameBlock()(item->isSelected(), cell->convertRectToView(cell->bounds(), item->toView().get()));
    }
}

}  // namespace kvr
