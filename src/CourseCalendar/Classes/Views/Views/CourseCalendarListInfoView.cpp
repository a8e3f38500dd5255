/*
 * Builds the table for one day's lessons and answers its questions from a single list,
 * dataCourseSources_. A new list enters through setDataCourseSources, which puts the prompt in or
 * takes it out and then reloads, so the table asks again for sections, heights and cells. Section
 * numbers are indexes into that list, and the gaps between the cards are section headers and
 * footers. Row heights come from a throwaway cell laid out at the table's width. Button actions
 * travel the other way, from a cell through this view to its own delegate.
 */
#include "CourseCalendar/Classes/Views/Views/CourseCalendarListInfoView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Overlays/RVUIViewHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/ShapeLayer.h"

namespace kvr {

namespace {

// The tablet value comes first; every idiom other than Pad takes the second value.
ui::Float dayListSize(ui::Float pad, ui::Float phone) {
    return pf::Device::idiom() == pf::DeviceIdiom::Pad ? pad : phone;
}

}  // namespace

void CourseCalendarListInfoView::init() {
    BaseTableView::init();
    setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    // The table is sized here from the frame the view already has, so that frame has to be right
    // when the view is made.
    setupUIWithFrame(frame());
}

void CourseCalendarListInfoView::setupUIWithFrame(const ui::Rect& frame) {
    // The margin is taken off both sides: a phone view 375 wide gets a table at x 10 with width
    // 355, a tablet view 768 wide one at x 30 with width 708.
    const ui::Float x = dayListSize(30, 10);
    auto table = ui::TableView::create(ui::Rect(x, 0, frame.size.width - 2 * x, frame.size.height),
                                       ui::TableViewStyle::Grouped);
    table->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    auto self = sharedAs<CourseCalendarListInfoView>();
    // Both links back are weak, because the view owns the table as a subview and owning links
    // would keep the pair alive forever.
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    BaseHelper::setExtraCellLineHidden(table);
    addSubview(table);
    setTableView(table);
}

void CourseCalendarListInfoView::setDataCourseSources(const TAVScheduleModuleData::CourseList& lessons) {
    dataCourseSources_ = lessons;
    if (!dataCourseSources_.empty()) {
        RVUIViewHelper::removePromptViewInView(tableView());
    } else {
        // The prompt is placed in the table itself, so it needs the explicit removal above once
        // lessons arrive.
        RVUIViewHelper::showPromptViewInViewTextTextLabelBlock(tableView(), "没有课程",
                                                               [](const std::shared_ptr<ui::Label>& label) {
                                                                   label->setFont(ui::Font::systemFontOfSize(
                                                                       dayListSize(16, 13)));
                                                                   label->setTextColor(
                                                                       UIColorCategory::colorWithHexadecimal("bbbbbb"));
                                                               });
    }
    // The reload has to follow the assignment, since the table's callbacks read
    // dataCourseSources_.
    tableView()->reloadData();
}

void CourseCalendarListInfoView::courseCalendarCellButtonActionCourseTAVCalendarModel(
    long action, const std::shared_ptr<CourseTAVModel>& lesson) {
    // The listener is held weakly; an action that arrives after it is gone is dropped.
    if (auto listener = delegate_.lock()) listener->courseCalendarViewButtonActionCourseTAVCalendarModel(action, lesson);
}

std::shared_ptr<CourseTAVModel> CourseCalendarListInfoView::lessonAt(long section) const {
    // With three lessons, sections 0 to 2 give a lesson, while -1 and 3 give null instead of a
    // read outside the list.
    if (section < 0 || static_cast<std::size_t>(section) >= dataCourseSources_.size()) return nullptr;
    return dataCourseSources_[static_cast<std::size_t>(section)];
}

long CourseCalendarListInfoView::numberOfSectionsInTableView(ui::TableView& tableView) {
    (void)tableView;
    return static_cast<long>(dataCourseSources_.size());
}

long CourseCalendarListInfoView::tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) {
    (void)tableView, (void)section;
    return 1;
}

ui::TableViewCellPtr CourseCalendarListInfoView::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CourseCalendarListInfoCell>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    // The cast leaves null both when there is no cell to reuse and when the reused one has another
    // class. Selection style and delegate are set only on a new cell, since a reused one already
    // has them.
    if (!cell) {
        cell = CourseCalendarListInfoCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                        kCellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setDelegate(std::weak_ptr<CourseCalendarListInfoCellDelegate>(sharedAs<CourseCalendarListInfoView>()));
    }
    if (auto lesson = lessonAt(indexPath.section)) cell->setCourseTAVCalendarModel(lesson);
    return cell;
}

std::optional<ui::Float> CourseCalendarListInfoView::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                                    const ui::IndexPath& indexPath) {
    // A fresh row, measured at the table's width (the title wraps only when that is narrow).
    auto cell = CourseCalendarListInfoCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                         kCellIdentifier);
    cell->setCourseTAVCalendarModel(lessonAt(indexPath.section));
    const ui::Float width = tableView.bounds().size.width;
    cell->setFrame(ui::Rect(0, 0, width, 100));
    const auto& content = cell->contentView();
    // The width is pinned while the smallest fitting size is asked for. Without the rule the
    // compressed fit could choose another width, and the height would not match the title's line
    // breaks in the table. The frame height of 100 is only a starting value.
    auto widthRule = content->widthAnchor().constraintEqualToConstant(width);
    widthRule->setActive(true);
    const ui::Float height = content->systemLayoutSizeFittingSize(ui::LayoutFittingCompressedSize).height;
    widthRule->setActive(false);
    return height;
}

std::optional<ui::Float> CourseCalendarListInfoView::tableViewHeightForHeaderInSection(ui::TableView& tableView,
                                                                                     long section) {
    (void)tableView;
    // Two neighbouring cards are parted by a footer plus a header: 10 + 10 on a tablet or 5 + 5 on
    // a phone, which equals the 20 or 10 above the first card.
    return section == 0 ? dayListSize(20, 10) : dayListSize(10, 5);
}

std::optional<ui::Float> CourseCalendarListInfoView::tableViewHeightForFooterInSection(ui::TableView& tableView,
                                                                                     long section) {
    (void)tableView;
    // With three lessons, section 2 is last because 2 + 1 equals 3. A single lesson is first and
    // last at once and gets the larger gap on both sides.
    const bool last = section + 1 == static_cast<long>(dataCourseSources_.size());
    return last ? dayListSize(20, 10) : dayListSize(10, 5);
}

void CourseCalendarListInfoView::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView,
                                                                          ui::TableViewCell& cell,
                                                                          const ui::IndexPath& indexPath) {
    (void)indexPath;
    if (&tableView != this->tableView().get()) return;
    cell.setBackgroundColor(ui::Color::clear());
    // The card is built anew on each display from the cell's present bounds, because a reused cell
    // may now stand in a row of another height and an old path would not fit it.
    auto background = ui::View::create(cell.bounds());
    background->setBackgroundColor(ui::Color::clear());
    auto card = ui::ShapeLayer::create();
    card->setFillColor(ui::Color::rgba(1, 1, 1, 0.8));
    card->setPath(ui::BezierPath::bezierPathWithRoundedRectCornerRadius(cell.bounds(), 8));
    background->layer()->insertSublayerAtIndex(card, 0);
    cell.setBackgroundView(background);
}

void CourseCalendarListInfoView::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                 const ui::IndexPath& indexPath) {
    // A tap on the row itself does nothing more than clear the selection; lessons are acted on
    // through the cell's action callback.
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
}

}  // namespace kvr
