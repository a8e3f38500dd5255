#include "TAVUCenter/Replay/AllCoursePlayBackTableViewCellPhone.h"

#include <algorithm>

#include "Platform/UI/Layer.h"
#include "PublicUIClass/Emoji/Glyphet.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVUCenter/Replay/AllCoursePlayBackRowText.h"

namespace kvr {

namespace {
using RowText = AllCoursePlayBackRowText;
}  // namespace

void AllCoursePlayBackTableViewCellPhone::init() {
    ui::TableViewCell::init();
    if (card_) {
        setBackgroundColor(ui::Color::clear());
        layer()->setCornerRadius(10);
        setClipsToBounds(true);
    }
    bgView_ = ui::View::create();
    bgView_->setBackgroundColor(ui::Color::whiteColor());
    courseLb_ = RowText::makeLabel(RowText::kTitleFontSize, 68, true);
    subTeaLb_ = RowText::makeLabel(RowText::kDetailFontSize, 119, true);
    gradeLb_ = RowText::makeLabel(RowText::kDetailFontSize, 119, false);
    stuLb_ = RowText::makeLabel(RowText::kDetailFontSize, 119, false);
    for (const auto& v : {bgView_, std::shared_ptr<ui::View>(courseLb_), std::shared_ptr<ui::View>(subTeaLb_),
                          std::shared_ptr<ui::View>(gradeLb_), std::shared_ptr<ui::View>(stuLb_)})
        contentView()->addSubview(v);
}

void AllCoursePlayBackTableViewCellPhone::setModel(const std::shared_ptr<SketchTAVModel>& model) {
    if (!model) return;
    RowText::fill(*model, *courseLb_, *subTeaLb_, *gradeLb_, *stuLb_);
    setNeedsLayout();
}

ui::Float AllCoursePlayBackTableViewCellPhone::getTotalHeightWithModel(const std::shared_ptr<SketchTAVModel>& model) {
    return model ? RowText::totalHeight(*model, 15) : 0;
}

void AllCoursePlayBackTableViewCellPhone::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Size size = contentView()->bounds().size;
    bgView_->setFrame(ui::Rect(0, 0, size.width, size.height));
    // First line: the title from the left, "subject/teacher" against the right, 10 apart;
    // each gives way to the other down to half the line, and is cut at the end.
    const ui::Float line = std::max<ui::Float>(0, size.width - 10 - 10 - 10);
    const ui::Size sub = RowText::fitted(*subTeaLb_, RowText::kDetailFontSize, line);
    const ui::Size title = RowText::fitted(*courseLb_, RowText::kTitleFontSize, line);
    const ui::Float titleWidth = std::min(title.width, std::max(line / 2, line - sub.width));
    const ui::Float subWidth = std::min(sub.width, line - titleWidth);
    courseLb_->setFrame(ui::Rect(10, 15, titleWidth, title.height));
    subTeaLb_->setFrame(ui::Rect(size.width - 10 - subWidth, 15, subWidth, title.height));
    // Second line: the grade, then the student 5 points on, down to 15 above the bottom.
    const ui::Float top = 15 + title.height + 10;
    const ui::Float second = std::max<ui::Float>(0, size.height - 15 - top);
    const ui::Size grade = RowText::fitted(*gradeLb_, RowText::kDetailFontSize, line / 2);
    gradeLb_->setFrame(ui::Rect(10, top, grade.width, second));
    const ui::Float stuLeft = 10 + grade.width + 5;
    stuLb_->setFrame(ui::Rect(stuLeft, top, std::max<ui::Float>(0, size.width - 10 - stuLeft), second));
}

}  // namespace kvr
