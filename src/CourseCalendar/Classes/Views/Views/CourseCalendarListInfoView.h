/*
 * Declares one view that plays three parts: data source and delegate of its own table, and
 * delegate of the cells in it. The owner creates it with initWithFrame, sets a listener and hands
 * over a list of lessons, and every table callback then works from that stored list. Both links to
 * outside listeners and those from the table and cells back to the view are meant to be weak, so
 * the owner must keep the listener alive.
 */
#pragma once
// The lessons of the chosen day as a column of rounded cards, one table section a lesson,
// or the "没有课程" prompt when the day has none. Passes the rows' action codes on to its
// delegate (the calendar screen).

#include <memory>

#include "Base/Lists/BaseTableView.h"
#include "CourseCalendar/Classes/Views/Cells/CourseCalendarListInfoCell.h"
#include "Platform/UI/TableView.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

// Gets the action code and the lesson just as the cell reported them; the view changes neither.
// The empty body lets a listener leave the method out.
class CourseCalendarListInfoViewDelegate {
public:
    virtual ~CourseCalendarListInfoViewDelegate() = default;
    // Optional.
    virtual void courseCalendarViewButtonActionCourseTAVCalendarModel(long action,
                                                                      const std::shared_ptr<CourseTAVModel>& lesson) {
        (void)action, (void)lesson;
    }
};

class CourseCalendarListInfoView : public BaseTableView,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public CourseCalendarListInfoCellDelegate {
public:
    // Used both to look up a reusable cell and to create one; the two must agree or no cell is
    // ever found for reuse.
    static constexpr const char* kCellIdentifier = "CourseCalendarListInfoCellStr";

    // The constructor is protected because the view has to live in a shared_ptr: its setup hands
    // out weak pointers to itself.
    static std::shared_ptr<CourseCalendarListInfoView> initWithFrame(const ui::Rect& frame) {
        return ui::make<CourseCalendarListInfoView>(frame);
    }

    // Null when no listener was set or when it has been destroyed.
    std::shared_ptr<CourseCalendarListInfoViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CourseCalendarListInfoViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const TAVScheduleModuleData::CourseList& dataCourseSources() const { return dataCourseSources_; }
    // Replaces the whole list and refreshes the table, so the table must already exist.
    void setDataCourseSources(const TAVScheduleModuleData::CourseList& lessons);

    void courseCalendarCellButtonActionCourseTAVCalendarModel(long action,
                                                              const std::shared_ptr<CourseTAVModel>& lesson) override;

    // Table.
    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    // Lays out a new cell on every call, so the cost of a reload grows with the number of lessons.
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    explicit CourseCalendarListInfoView(const ui::Rect& frame) : BaseTableView(frame) {}
    void init() override;

private:
    void setupUIWithFrame(const ui::Rect& frame);
    // Null for a section outside the list.
    std::shared_ptr<CourseTAVModel> lessonAt(long section) const;

    std::weak_ptr<CourseCalendarListInfoViewDelegate> delegate_;
    // The position of a lesson is its section number; a change without a reload would leave the
    // table with an outdated section count.
    TAVScheduleModuleData::CourseList dataCourseSources_;
};

}  // namespace kvr
