/*
 * Declares a month page that is its own collection view data source and delegate, together with
 * the interface through which it reports a tapped day. The owner sets the selected date first and
 * the month second, because the month setter is what starts the build and reload that make both
 * visible. Lesson days may be handed over before or after the grid is ready, as the page keeps
 * them and matches them again. Days, lesson list and selection belong to the page, and its owner
 * moves it to another month instead of replacing it.
 */
#pragma once
// One month page of the calendar: the 42-day grid of its month in a 7 x 6 collection,
// the selected day, and the lesson days handed to it (the centre page only).

#include <functional>
#include <memory>
#include <optional>

#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarModel.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/View.h"

namespace kvr {

class KVRCalendarLogic;
class KVRCommonaCalendarItemView;

// Told about taps on days of the shown month, today included, but not about the grey days around
// them.
class KVRCommonaCalendarItemDelegate {
public:
    virtual ~KVRCommonaCalendarItemDelegate() = default;
    // Called after the old mark is removed and before the new one is drawn; selectedDate() already
    // gives the tapped day.
    virtual void calendarItemViewDidSelectedDate(KVRCommonaCalendarItemView& itemView,
                                                 const std::shared_ptr<KVRCalendarModel>& model) = 0;
};

// Create it through initCommonaCalendarItemViewWithWidth, as the constructor is protected. The
// width is fixed from then on, because the columns are computed from it once, during init.
class KVRCommonaCalendarItemView : public ui::View,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegateFlowLayout {
public:
    using RefreshBlock = std::function<void(bool isFinishLoading)>;
    // Used both to register the cell class and to dequeue cells, so the two cannot drift apart.
    static constexpr const char* kCellIdentifier = "KVRCommonaCalendarCell";

    static std::shared_ptr<KVRCommonaCalendarItemView> initCommonaCalendarItemViewWithWidth(ui::Float width) {
        return ui::make<KVRCommonaCalendarItemView>(width);
    }

    std::shared_ptr<KVRCommonaCalendarItemDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly, since the delegate may be the view that owns this page.
    void setDelegate(std::weak_ptr<KVRCommonaCalendarItemDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::optional<pf::Date>& currentMonthDate() const { return currentMonthDate_; }
    void setCurrentMonthDate(const pf::Date& date);
    const std::optional<pf::Date>& selectedDate() const { return selectedDate_; }
    // Only stores the date; the mark moves when the cells are next bound, so call it before
    // setCurrentMonthDate. With nullopt, today is marked.
    void setSelectedDate(const std::optional<pf::Date>& date) { selectedDate_ = date; }
    void setRefreshBlock(RefreshBlock block) { refreshBlock_ = std::move(block); }
    const KVREventInfoList& eventModelArrs() const { return eventModelArrs_; }
    void setEventModelArrs(const KVREventInfoList& list);
    bool isEnable() const { return isEnable_; }
    bool isFirstLoadItem() const { return isFirstLoadItem_; }
    // Passed on to the calendar logic with the next month that is set, so it has no effect on a
    // grid already requested.
    void setIsFirstLoadItem(bool on) { isFirstLoadItem_ = on; }
    ui::Float currentWidth() const { return currentWidth_; }
    const std::shared_ptr<ui::CollectionView>& mainCollectionView() const { return mainCollectionView_; }
    const KVRCalendarDays& calendarMonthDays() const { return calendarMonthDays_; }
    const std::shared_ptr<KVRCalendarLogic>& calendarLogic();
    const std::optional<ui::IndexPath>& selectedIndexPath() const { return selectedIndexPath_; }

    // Both neighbours are computed from currentMonthDate() and leave the page unchanged.
    pf::Date nextMonthDate() const;
    pf::Date previousMonthDate() const;

    // Collection view.
    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;

protected:
    explicit KVRCommonaCalendarItemView(ui::Float width);
    void init() override;

private:
    void setupCollectionView();
    // Matches the lesson days against the grid now held and shows the result.
    void matchEventDays(bool report);

    std::weak_ptr<KVRCommonaCalendarItemDelegate> delegate_;
    // Empty until the first setCurrentMonthDate; the neighbour months are then counted from today.
    std::optional<pf::Date> currentMonthDate_;
    std::optional<pf::Date> selectedDate_;
    RefreshBlock refreshBlock_;
    // Survives a change of month and is matched against each new grid until another list replaces
    // it.
    KVREventInfoList eventModelArrs_;
    bool isEnable_ = true;
    bool isFirstLoadItem_ = true;
    ui::Float currentWidth_ = 0;
    std::shared_ptr<ui::CollectionView> mainCollectionView_;
    // Empty between a request for a month and the arrival of its grid.
    KVRCalendarDays calendarMonthDays_;
    std::shared_ptr<KVRCalendarLogic> calendarLogic_;
    // The cell last marked, kept so that the next tap can unmark it without a reload.
    std::optional<ui::IndexPath> selectedIndexPath_;
};

}  // namespace kvr
