#pragma once
// One row of the quiz answer chart: the key, a bar of the option's share on a grey track,
// and the count text "3人(60%)" (or "3人" with percentages hidden).

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Label;
}  // namespace ui

namespace kvr {

class CourseExamAnswerChartCell : public ui::TableViewCell {
public:
    static std::shared_ptr<CourseExamAnswerChartCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                                  const std::string& reuseIdentifier) {
        return ui::make<CourseExamAnswerChartCell>(style, reuseIdentifier);
    }

    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool fullScreen);
    bool hidePercent() const { return hidePercent_; }
    // Swaps the count label's width relation to the track.
    void setHidePercent(bool hidePercent);
    const std::string& key() const { return key_; }
    // A row configured for a key starts from an empty bar and the zero count.
    void setKey(const std::string& key);
    // Bar colour by the right answer, count text, then the bar moves to p percent.
    void setDataAndPercentAndRightAnswer(long count, long percent, const std::optional<std::string>& rightAnswer);
    void percentChange(long percent);
    double fontFloat() const;

    const std::shared_ptr<ui::View>& container() const { return container_; }
    const std::shared_ptr<ui::Label>& labelKey() const { return labelKey_; }
    const std::shared_ptr<ui::View>& viewBg() const { return viewBg_; }
    const std::shared_ptr<ui::View>& viewColor() const { return viewColor_; }
    const std::shared_ptr<ui::Label>& labelPer() const { return labelPer_; }
    // The count label's width as a share of the track's, by the relation in force.
    double countWidthShare() const;

    void layoutSubviews() override;

protected:
    CourseExamAnswerChartCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void writeCount(long count, long percent);
    ui::Rect trackFrame() const;

    bool fullScreen_ = false;
    bool hidePercent_ = false;
    std::string key_;
    std::shared_ptr<ui::View> container_, viewBg_, viewColor_;
    std::shared_ptr<ui::Label> labelKey_, labelPer_;
    // The bar's width in points, or bound to a share of the track once the animation ended
    // under the bundle name "KVRPhone".
    ui::Float barWidth_ = 0;
    double boundShare_ = -1;
    int barGeneration_ = 0;
};

}  // namespace kvr
