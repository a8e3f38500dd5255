#pragma once
// The phone's study-progress row of the package detail: "学习进度" with a hint on the right
// and the study progress view under a thin line.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Label;
}

namespace kvr {

class RealLineView;
class SketchTAVModel;
class StudyProgressView;

class SketchDetailProgressCell : public ui::TableViewCell {
public:
    static std::shared_ptr<SketchDetailProgressCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                                 const std::string& reuseIdentifier) {
        return ui::make<SketchDetailProgressCell>(style, reuseIdentifier);
    }

    static ui::Float getCellHeight();
    // The hint a student reads about a package (others read none): finished, running
    // low on a formal package, or nothing. Closed packages (states 3, 4) read as finished.
    static std::string progressHintForStudent(const SketchTAVModel& model);

    // Only the title without a package.
    void setCellValue(const std::shared_ptr<SketchTAVModel>& model);

    ui::Float paddingLeft() const { return paddingLeft_; }
    const std::shared_ptr<ui::Label>& titleLB() const { return titleLB_; }
    const std::shared_ptr<RealLineView>& redMarkView() const { return redMarkView_; }
    const std::shared_ptr<RealLineView>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::Label>& rightDetailLb() const { return rightDetailLb_; }
    const std::shared_ptr<StudyProgressView>& progressView() const { return progressView_; }

    void layoutSubviews() override;

protected:
    SketchDetailProgressCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    ui::Float paddingLeft_ = 10;
    std::shared_ptr<ui::Label> titleLB_;
    std::shared_ptr<RealLineView> redMarkView_;
    std::shared_ptr<RealLineView> lineView_;
    std::shared_ptr<ui::Label> rightDetailLb_;
    std::shared_ptr<StudyProgressView> progressView_;
};

// On a tablet the detail's rows sit 40 in from the cell's sides.
void sketchDetailPinContentForPad(ui::TableViewCell& cell);

}  // namespace kvr
