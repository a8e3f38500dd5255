#pragma once
// The per-option statistics of a quiz: one row per option key with its bar and count.
// The owner gives the keys, then for each result the tallies and the right answer's text.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/TableView.h"
#include "Platform/UI/View.h"

namespace kvr {

class CourseExamChartModel;
class ExamResultItem;

class CourseExamAnswerChart : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "courseExamAnswerChartCell";

    static std::shared_ptr<CourseExamAnswerChart> create() { return ui::make<CourseExamAnswerChart>(); }

    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool fullScreen);
    bool hidePercent() const { return hidePercent_; }
    // Rows take it when configured: set it before setDataSource.
    void setHidePercent(bool hidePercent) { hidePercent_ = hidePercent; }
    const std::optional<std::vector<std::string>>& dataSource() const { return dataSource_; }
    // One row and one zero counter per key.
    void setDataSource(const std::optional<std::vector<std::string>>& keys);
    const std::vector<std::shared_ptr<CourseExamChartModel>>& dataChart() const { return dataChart_; }
    void setDataChart(const std::vector<std::shared_ptr<CourseExamChartModel>>& chart) { dataChart_ = chart; }
    const std::vector<std::shared_ptr<ExamResultItem>>& answerDetails() const { return answerDetails_; }
    void setAnswerDetails(const std::vector<std::shared_ptr<ExamResultItem>>& details) { answerDetails_ = details; }
    void setAnswerDetailsAndRightAnswer(const std::vector<std::shared_ptr<ExamResultItem>>& details,
                                        const std::optional<std::string>& rightAnswer);
    void updatePeoplePercentAndRightAnswerAtIndexRow(long count, long percent,
                                                     const std::optional<std::string>& rightAnswer, long row);
    const std::shared_ptr<ui::TableView>& tableViewAnsweChart() const { return tableViewAnsweChart_; }
    void setTableViewAnsweChart(const std::shared_ptr<ui::TableView>& table) { tableViewAnsweChart_ = table; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void layoutSubviews() override;

protected:
    CourseExamAnswerChart() : View(ui::Rect{}) {}
    void init() override;

private:
    bool fullScreen_ = false;
    bool hidePercent_ = false;
    std::optional<std::vector<std::string>> dataSource_;
    std::vector<std::shared_ptr<CourseExamChartModel>> dataChart_;
    std::vector<std::shared_ptr<ExamResultItem>> answerDetails_;
    // The right answer of the tallies last given, for rows built again on a resize.
    std::optional<std::string> rightAnswer_;
    std::shared_ptr<ui::TableView> tableViewAnsweChart_;
};

}  // namespace kvr
