#pragma once
// One lesson of a package's list: its number, title and time, and on the right the
// lecture-notes, replay and appraisal buttons, or "课程已取消" for a cancelled lesson.
// Which buttons are enabled, and what the appraisal button says, follow from the lesson's
// states and the signed-in role. Taps go to the delegate with the button and the row.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class CourseTAVModel;
class RealLineView;

// Button tags of a lesson row.
enum SketchDetailCouserButtonTag : long {
    SketchDetailCouserButtonWave = 1,
    SketchDetailCouserButtonPlay = 2,
    SketchDetailCouserButtonComment = 3,
};

class SketchDetailCouserCellDelegate {
public:
    virtual ~SketchDetailCouserCellDelegate() = default;
    virtual void courseDetailCellBtnClickedRow(ui::Button& button, long row) = 0;
};

class SketchDetailCouserCell : public ui::TableViewCell {
public:
    static std::shared_ptr<SketchDetailCouserCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                               const std::string& reuseIdentifier) {
        return ui::make<SketchDetailCouserCell>(style, reuseIdentifier);
    }

    // The row height for a lesson title laid out at `width`: taller when the title wraps.
    static ui::Float getCellHeightWidth(const std::string& title, ui::Float width);
    // "0%ld" below 10, else "%ld".
    static std::string getTwoDigitStr(std::int64_t value);
    // "M月D日  HH:mm-HH:mm" in the device's calendar and zone; day and month from the start.
    static std::string timeTextOf(const CourseTAVModel& lesson);
    // The appraisal button's title for the signed-in role.
    static std::string commentTitleOf(const CourseTAVModel& lesson);

    void setCellIndexAndValue(long row, const std::shared_ptr<CourseTAVModel>& lesson);
    void buttonClicked(ui::Button& button);

    long row() const { return row_; }
    ui::Float paddingLeft() const { return paddingLeft_; }
    ui::Float buttonContainWidth() const { return buttonContainWidth_; }
    std::shared_ptr<SketchDetailCouserCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SketchDetailCouserCellDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::Label>& indexLb() const { return indexLb_; }
    const std::shared_ptr<ui::Label>& titleLb() const { return titleLb_; }
    const std::shared_ptr<ui::Label>& timeLb() const { return timeLb_; }
    const std::shared_ptr<RealLineView>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::View>& buttonContain() const { return buttonContain_; }
    const std::shared_ptr<ui::Button>& waveButton() const { return waveButton_; }
    const std::shared_ptr<ui::Button>& playBtn() const { return playBtn_; }
    const std::shared_ptr<ui::Button>& commentBtn() const { return commentBtn_; }
    const std::shared_ptr<ui::Label>& cancelLB() const { return cancelLB_; }

    void layoutSubviews() override;

protected:
    SketchDetailCouserCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void initUI();
    std::shared_ptr<ui::Button> makeButton(const std::string& title, long tag);

    ui::Float paddingLeft_ = 10;
    long row_ = 0;
    ui::Float buttonContainWidth_ = 120;
    std::weak_ptr<SketchDetailCouserCellDelegate> delegate_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::Label> indexLb_;
    std::shared_ptr<ui::Label> titleLb_;
    std::shared_ptr<ui::Label> timeLb_;
    std::shared_ptr<RealLineView> lineView_;
    std::shared_ptr<ui::View> buttonContain_;
    std::shared_ptr<ui::Button> waveButton_;
    std::shared_ptr<ui::Button> playBtn_;
    std::shared_ptr<ui::Button> commentBtn_;
    std::shared_ptr<ui::Label> cancelLB_;
};

}  // namespace kvr
