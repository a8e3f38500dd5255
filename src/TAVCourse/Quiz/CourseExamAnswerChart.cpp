/*
 * Draws one table row for each option key and feeds it a count, a percentage and the right answer.
 * setDataSource comes first, because it creates the counters in dataChart_ that
 * setAnswerDetailsAndRightAnswer then fills by option index. The tallies go straight to the cells
 * the table can hand out, and they also stay in dataChart_ with rightAnswer_, so a cell configured
 * later can be brought to the same state. Row i of the table, key i and counter i belong together.
 */
#include "TAVCourse/Quiz/CourseExamAnswerChart.h"

#include <limits>

#include "BaseDatas/Model/ExamResultItem.h"
#include "Platform/UI/TableViewCell.h"
#include "TAVCourse/Quiz/CourseExamAnswerChartCell.h"
#include "TAVCourse/Quiz/CourseExamChartModel.h"

namespace kvr {

void CourseExamAnswerChart::init() {
    View::init();
    setBackgroundColor(ui::Color::whiteColor());
    tableViewAnsweChart_ = ui::TableView::create(bounds());
    tableViewAnsweChart_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableViewAnsweChart_->setScrollEnabled(false);
    tableViewAnsweChart_->setBackgroundColor(ui::Color::whiteColor());
    auto self = sharedAs<CourseExamAnswerChart>();
    // The view is its own data source and delegate, so row count, heights and cells come from the
    // methods at the end of the class.
    tableViewAnsweChart_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableViewAnsweChart_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    addSubview(tableViewAnsweChart_);
}

void CourseExamAnswerChart::layoutSubviews() {
    View::layoutSubviews();
    // Row heights are a share of the table's height, so a new size needs a reload. The comparison
    // keeps ordinary layout passes from rebuilding the rows.
    if (tableViewAnsweChart_->frame() != bounds()) {
        tableViewAnsweChart_->setFrame(bounds());
        tableViewAnsweChart_->reloadData();
    }
}

void CourseExamAnswerChart::setFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    const long rows = dataSource_ ? long(dataSource_->size()) : 0;
    // Rows without a cell at the moment are skipped; they take fullScreen_ when they are
    // configured.
    for (long r = 0; r < rows; ++r)
        if (auto cell = std::dynamic_pointer_cast<CourseExamAnswerChartCell>(
                tableViewAnsweChart_->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(r, 0))))
            cell->setFullScreen(fullScreen);
}

void CourseExamAnswerChart::setDataSource(const std::optional<std::vector<std::string>>& keys) {
    dataSource_ = keys;
    tableViewAnsweChart_->reloadData();
    dataChart_.clear();
    // Counter i stands for key i. Without keys the list stays empty, and later tallies have
    // nothing to fill.
    if (keys)
        for (std::size_t i = 0; i < keys->size(); ++i) dataChart_.push_back(CourseExamChartModel::initWithNumberAndTotal(0, 0));
}

void CourseExamAnswerChart::setAnswerDetailsAndRightAnswer(const std::vector<std::shared_ptr<ExamResultItem>>& details,
                                                           const std::optional<std::string>& rightAnswer) {
    answerDetails_ = details;
    rightAnswer_ = rightAnswer;
    // The total is summed over the whole list before any row is updated, since each percentage
    // needs it. An item whose answer has no row still counts towards it.
    std::uint64_t total = 0;
    for (const auto& item : details) {
        if (!item) continue;
        // Counts come from the teacher's message: a sum that would wrap is held at the top.
        const std::uint64_t c = item->count();
        // The test subtracts from the maximum rather than adding, so it cannot wrap itself. With
        // total at the maximum minus 2, a count of 5 exceeds the 2 left and the total becomes the
        // maximum.
        total = c > std::numeric_limits<std::uint64_t>::max() - total ? std::numeric_limits<std::uint64_t>::max()
                                                                      : total + c;
    }
    // An item's answer is a zero-based index: with four keys 0 to 3 are stored, and 4 is passed
    // over.
    for (const auto& item : details)
        if (item && item->answer() < dataChart_.size()) dataChart_[std::size_t(item->answer())]->setNumber(item->count());
    for (std::size_t r = 0; r < dataChart_.size(); ++r) {
        // The total has to be set before percent() is read below.
        dataChart_[r]->setTotal(total);
        const auto number = dataChart_[r]->number();
        // The cell takes a signed long, so a larger unsigned count is capped instead of being
        // converted out of range.
        const long count = number > std::uint64_t(std::numeric_limits<long>::max()) ? std::numeric_limits<long>::max()
                                                                                  : long(number);
        updatePeoplePercentAndRightAnswerAtIndexRow(count, long(dataChart_[r]->percent()), rightAnswer, long(r));
    }
}

void CourseExamAnswerChart::updatePeoplePercentAndRightAnswerAtIndexRow(long count, long percent,
                                                                        const std::optional<std::string>& rightAnswer,
                                                                        long row) {
    // A row with no cell is left undrawn here; its tally is picked up from dataChart_ when the
    // cell is configured.
    if (auto cell = std::dynamic_pointer_cast<CourseExamAnswerChartCell>(
            tableViewAnsweChart_->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 0))))
        cell->setDataAndPercentAndRightAnswer(count, percent, rightAnswer);
}

long CourseExamAnswerChart::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return dataSource_ ? long(dataSource_->size()) : 0;
}

std::optional<ui::Float> CourseExamAnswerChart::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath&) {
    const long rows = dataSource_ ? long(dataSource_->size()) : 0;
    const ui::Float h = tableView.bounds().size.height;
    // Covers a table that has no height yet and avoids dividing by zero rows. Otherwise the rows
    // share the height evenly: 200 points and 4 keys give 50 each.
    if (h <= 0 || rows == 0) return 0.5;
    return h / ui::Float(rows);
}

ui::TableViewCellPtr CourseExamAnswerChart::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                            const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CourseExamAnswerChartCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = CourseExamAnswerChartCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    // Both flags go in before setKey, which writes the zero count using the font size and text
    // form they select.
    cell->setFullScreen(fullScreen_);
    cell->setHidePercent(hidePercent_);
    // A negative row would turn into a huge unsigned value and fail the bounds checks below.
    const std::size_t row = std::size_t(indexPath.row);
    cell->setKey(dataSource_ && row < dataSource_->size() ? (*dataSource_)[row] : std::string());
    // A row built again after a resize shows the tallies it had; new keys start at zero.
    if (row < dataChart_.size() && dataChart_[row]->total() > 0) {
        cell->layoutIfNeeded();
        const auto number = dataChart_[row]->number();
        cell->setDataAndPercentAndRightAnswer(
            number > std::uint64_t(std::numeric_limits<long>::max()) ? std::numeric_limits<long>::max() : long(number),
            long(dataChart_[row]->percent()), rightAnswer_);
    }
    return cell;
}

}  // namespace kvr
