/*
 * Shows one month as a grid of days and keeps the selected day and the lesson dots in step with
 * it. Setting the month asks the calendar logic for the days, and its block stores them and
 * reloads the collection view; if lesson days are already held, they are matched first and the
 * reload follows the match. The cells are then filled from the stored days, with the selection
 * found by date. A tap moves the mark between two cells directly, without a reload, and tells the
 * delegate.
 */
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCommonaCalendarItemView.h"

#include <cmath>

#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarLogic.h"
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarLogicHelper.h"
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarMethodHelper.h"
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCommonaCalendarCell.h"
#include "Platform/UI/CollectionView.h"

namespace kvr {

KVRCommonaCalendarItemView::KVRCommonaCalendarItemView(ui::Float width)
    : View(ui::Rect(0, 0, width, KVRCalendarMethodHelper::calculateCalendarCViewHeigh())), currentWidth_(width) {}

void KVRCommonaCalendarItemView::init() {
    View::init();
    isFirstLoadItem_ = true;
    isEnable_ = true;
    setupCollectionView();
}

const std::shared_ptr<KVRCalendarLogic>& KVRCommonaCalendarItemView::calendarLogic() {
    if (!calendarLogic_) calendarLogic_ = KVRCalendarLogic::create();
    return calendarLogic_;
}

void KVRCommonaCalendarItemView::setupCollectionView() {
    const ui::Float rowHeight = KVRCalendarMethodHelper::calendarRowHeight();
    // Whole-point columns rarely add up to the page width, so the grid is centred over it: a width
    // of 375 gives round(53.57) = 54, seven columns take 378, and the grid starts at -1.5. A width
    // of 414 gives 59, 413 in total, and a start of 0.5.
    const ui::Float w = std::round(currentWidth_ / 7);
    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setItemSize(ui::Size(w, rowHeight));
    layout->setMinimumLineSpacing(0);
    // Six of these tiny gaps stay far below the extra 0.001 of grid width below, so seven cells
    // still fit in one row; without that slack the seventh could wrap to the next.
    layout->setMinimumInteritemSpacing(0.000000001);
    layout->setSectionInset(ui::EdgeInsets{});
    mainCollectionView_ = ui::CollectionView::create(
        ui::Rect(-(7 * w - currentWidth_) / 2, 0, 7 * w + 0.001, 6 * rowHeight), layout);
    mainCollectionView_->setBackgroundColor(ui::Color::whiteColor());
    mainCollectionView_->setScrollEnabled(false);
    mainCollectionView_->registerClassForCellWithReuseIdentifier<KVRCommonaCalendarCell>(kCellIdentifier);
    // The page owns the collection view, so it is handed back only weakly; strong references would
    // keep both alive forever.
    auto self = sharedAs<KVRCommonaCalendarItemView>();
    mainCollectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
    mainCollectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
    addSubview(mainCollectionView_);
}

// Stores the month first, because nextMonthDate and previousMonthDate count from it, then asks for
// its days. The old days are dropped at once, so the page holds none until the block delivers the
// new ones.
void KVRCommonaCalendarItemView::setCurrentMonthDate(const pf::Date& date) {
    currentMonthDate_ = date;
    calendarMonthDays_.clear();
    // The block may outlive the page, so it holds the page weakly and does nothing once the page
    // is gone.
    std::weak_ptr<KVRCommonaCalendarItemView> weakSelf = sharedAs<KVRCommonaCalendarItemView>();
    calendarLogic()->reloadCurrentCalendarViewIsEnableIsFirstLoadingCalendarLogicBlock(
        date, isEnable_, isFirstLoadItem_, [weakSelf](const KVRCalendarDays& days) {
            auto self = weakSelf.lock();
            if (!self) return;
            // The grid of the latest build replaces whatever was shown.
            self->calendarMonthDays_ = days;
            // Lesson days handed in while the grid was being built (or for the month
            // before) are matched again, so no dot is lost to the timing.
            if (!self->eventModelArrs_.empty()) {
                // Passes false because this is an internal rematch that the refresh block is not
                // told about; matchEventDays reloads the grid itself, hence the return.
                self->matchEventDays(false);
                return;
            }
            self->mainCollectionView_->reloadData();
        });
}

// The list is kept as well as matched, so that a grid arriving later can be matched against it
// again.
void KVRCommonaCalendarItemView::setEventModelArrs(const KVREventInfoList& list) {
    eventModelArrs_ = list;
    matchEventDays(true);
}

void KVRCommonaCalendarItemView::matchEventDays(bool report) {
    std::weak_ptr<KVRCommonaCalendarItemView> weakSelf = sharedAs<KVRCommonaCalendarItemView>();
    calendarLogic()->updateDataMatchWithEventModelArrCalendarLogicBlock(
        calendarMonthDays_, eventModelArrs_, [weakSelf, report](const KVRCalendarDays& days) {
            auto self = weakSelf.lock();
            if (!self) return;
            // The refresh block runs before the matched days are stored and shown, so code in it
            // that reads calendarMonthDays() still gets the earlier grid.
            if (report && self->refreshBlock_) self->refreshBlock_(true);
            self->calendarMonthDays_ = days;
            self->mainCollectionView_->reloadData();
        });
}

// Counts from the month on show, or from today while no month has been set.
pf::Date KVRCommonaCalendarItemView::nextMonthDate() const {
    return KVRCalendarLogicHelper::sharedLogicHelperManager()->dayInTheFollowingMonthWithDate(
        currentMonthDate_.value_or(pf::Date::now()));
}

pf::Date KVRCommonaCalendarItemView::previousMonthDate() const {
    return KVRCalendarLogicHelper::sharedLogicHelperManager()->dayInThePreviousMonthWithDate(
        currentMonthDate_.value_or(pf::Date::now()));
}

long KVRCommonaCalendarItemView::collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView,
                                                                     long section) {
    (void)collectionView, (void)section;
    return static_cast<long>(calendarMonthDays_.size());
}

ui::CollectionViewCellPtr KVRCommonaCalendarItemView::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<KVRCommonaCalendarCell>(
        collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(kCellIdentifier, indexPath));
    if (!cell) return nullptr;
    const auto row = static_cast<std::size_t>(indexPath.item());
    // The stored days can be cleared while the collection view still works with its former count,
    // so a row beyond them gets an unbound cell instead of an invalid read.
    if (row >= calendarMonthDays_.size()) return cell;
    const auto& day = calendarMonthDays_[row];
    cell->setKvrCalendarModel(day);
    bool selected = false;
    // With no date chosen yet, today carries the mark. Otherwise the "yyyy-MM-dd" texts are
    // compared, so the time of day plays no part: a selection at 15:30 matches the cell of the
    // same day at 00:00.
    if (!selectedDate_) {
        selected = day->dayStyle() == KVRCalendarDayStyleToday;
    } else {
        selected = KVRCalendarLogicHelper::stringFromDate(day->combinationDate()) ==
                   KVRCalendarLogicHelper::stringFromDate(*selectedDate_);
    }
    if (selected) {
        // Only true has to be applied, since binding the model above has already cleared the mark.
        // The path is remembered so that a later tap can unmark this cell.
        cell->updateCellSelectedStatus(true);
        selectedIndexPath_ = indexPath;
    }
    return cell;
}

void KVRCommonaCalendarItemView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                                        const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.item());
    if (row >= calendarMonthDays_.size()) return;
    // A copy of the pointer, not a reference: the delegate may set another month, which clears the
    // stored days while this one is still in use.
    auto day = calendarMonthDays_[row];
    selectedDate_ = day->combinationDate();
    // Days of the neighbouring months stop here: no delegate call and no change to the marked
    // cell.
    if (day->dayStyle() != KVRCalendarDayStyleToday && day->dayStyle() != KVRCalendarDayStyleCurrentMonth) return;
    // The old cell is unmarked before the new one is marked, so tapping the selected day again
    // leaves it selected. A cell that the collection view does not return is skipped.
    if (selectedIndexPath_) {
        if (auto old = std::dynamic_pointer_cast<KVRCommonaCalendarCell>(
                collectionView.cellForItemAtIndexPath(*selectedIndexPath_)))
            old->updateCellSelectedStatus(false);
    }
    if (auto listener = delegate_.lock()) listener->calendarItemViewDidSelectedDate(*this, day);
    if (auto cell = std::dynamic_pointer_cast<KVRCommonaCalendarCell>(collectionView.cellForItemAtIndexPath(indexPath)))
        cell->updateCellSelectedStatus(true);
    selectedIndexPath_ = indexPath;
}

}  // namespace kvr
