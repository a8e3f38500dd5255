#include "TAVCourse/PackageDetail/SketchDetailCouserCell.h"

#include <algorithm>

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Shapes/RealLineView.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "TAVCourse/PackageDetail/SketchDetailProgressCell.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {

namespace {

const ui::Color kCouserCellDisabled = ui::Color::fromHex("cccccc");
const ui::Color kCouserCellMuted = ui::Color::fromHex("999999");

ui::Float couserCellTitleFont() { return isPadDevice() ? 15 : 13; }
ui::Float couserCellButtonWidth() { return isPadDevice() ? 140 : 120; }

}  // namespace

void SketchDetailCouserCell::init() {
    TableViewCell::init();
    buttonContainWidth_ = couserCellButtonWidth();
    initUI();
}

std::shared_ptr<ui::Button> SketchDetailCouserCell::makeButton(const std::string& title, long tag) {
    auto button = ui::Button::create();
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTag(tag);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(isPadDevice() ? 13 : 12));
    button->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
    button->setTitleColorForState(kCouserCellDisabled, ui::ControlStateDisabled);
    std::weak_ptr<SketchDetailCouserCell> weak = sharedAs<SketchDetailCouserCell>();
    button->addTargetActionForControlEvents(
        this,
        [weak](ui::Control& sender) {
            auto self = weak.lock();
            auto tapped = dynamic_cast<ui::Button*>(&sender);
            if (self && tapped) self->buttonClicked(*tapped);
        },
        ui::ControlEventTouchUpInside);
    buttonContain_->addSubview(button);
    return button;
}

void SketchDetailCouserCell::initUI() {
    const bool pad = isPadDevice();
    containerView_ = ui::View::create();
    containerView_->setBackgroundColor(ui::Color::fromHex("f9f9f9"));
    containerView_->layer()->setCornerRadius(5);
    containerView_->setClipsToBounds(true);
    contentView()->addSubview(containerView_);

    indexLb_ = ui::Label::create();
    indexLb_->setFont(ui::Font::boldSystemFontOfSize(14));
    indexLb_->setTextAlignment(ui::TextAlignment::Center);
    containerView_->addSubview(indexLb_);

    lineView_ = RealLineView::initWithFrameLineColor(ui::Rect(0, 0, 1, 10), ui::Color::fromHex("ebebeb"));
    containerView_->addSubview(lineView_);

    titleLb_ = ui::Label::create();
    titleLb_->setFont(ui::Font::systemFontOfSize(couserCellTitleFont()));
    titleLb_->setNumberOfLines(2);
    containerView_->addSubview(titleLb_);

    timeLb_ = ui::Label::create();
    timeLb_->setFont(ui::Font::systemFontOfSize(pad ? 13 : 11));
    timeLb_->setNumberOfLines(1);
    containerView_->addSubview(timeLb_);

    buttonContain_ = ui::View::create();
    containerView_->addSubview(buttonContain_);
    waveButton_ = makeButton("讲义", SketchDetailCouserButtonWave);
    playBtn_ = makeButton("回放", SketchDetailCouserButtonPlay);
    commentBtn_ = makeButton("评价", SketchDetailCouserButtonComment);

    cancelLB_ = ui::Label::create();
    cancelLB_->setText("课程已取消");
    cancelLB_->setTextColor(kCouserCellDisabled);
    cancelLB_->setTextAlignment(ui::TextAlignment::Right);
    cancelLB_->setFont(ui::Font::systemFontOfSize(pad ? 13 : 12));
    cancelLB_->setHidden(true);
    containerView_->addSubview(cancelLB_);
}

std::string SketchDetailCouserCell::getTwoDigitStr(std::int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string SketchDetailCouserCell::timeTextOf(const CourseTAVModel& lesson) {
    if (!lesson.startTime() || !lesson.endTime()) return "";
    const auto& start = *lesson.startTime();
    const auto& end = *lesson.endTime();
    return std::to_string(NSDateCategory::month(start)) + "月" + std::to_string(NSDateCategory::day(start)) + "日  " +
           getTwoDigitStr(NSDateCategory::hour(start)) + ":" + getTwoDigitStr(NSDateCategory::minute(start)) + "-" +
           getTwoDigitStr(NSDateCategory::hour(end)) + ":" + getTwoDigitStr(NSDateCategory::minute(end));
}

std::string SketchDetailCouserCell::commentTitleOf(const CourseTAVModel& lesson) {
    const auto global = VNTGlobal::sharedVNTGlobal();
    const std::int64_t evaluate = lesson.evaluateStatus();
    if (global->getIsTeacher()) return evaluate != 0 ? "已评价" : "评价";
    if (global->getIsStudent()) {
        switch (evaluate) {
            case 0: return "评价";
            case 1: return "好评";
            case 2: return "中评";
            case 3: return "差评";
            default: return "已评价";
        }
    }
    return evaluate != 0 ? "已评价" : "未评价";
}

void SketchDetailCouserCell::setCellIndexAndValue(long row, const std::shared_ptr<CourseTAVModel>& lesson) {
    row_ = row;
    indexLb_->setText(std::to_string(row + 1));
    if (!lesson) return;
    titleLb_->setText(lesson->title().value_or(""));
    timeLb_->setText(timeTextOf(*lesson));

    const ui::Color grey102 = ui::Color::fromHex("666666");
    const ui::Color grey68 = ui::Color::fromHex("444444");
    const ui::Color grey119 = ui::Color::fromHex("777777");
    auto colour = [this](const ui::Color& index, const ui::Color& title, const ui::Color& time) {
        indexLb_->setTextColor(index);
        titleLb_->setTextColor(title);
        timeLb_->setTextColor(time);
    };
    // A status outside 1..4 leaves what the previous lesson set.
    switch (lesson->status()) {
        case 1:
        case 2:
            buttonContain_->setHidden(false);
            cancelLB_->setHidden(true);
            colour(grey102, grey68, grey119);
            commentBtn_->setEnabled(lesson->status() == 2);
            break;
        case 3:
            buttonContain_->setHidden(true);
            cancelLB_->setHidden(false);
            colour(kCouserCellMuted, kCouserCellMuted, kCouserCellMuted);
            break;
        case 4:
            buttonContain_->setHidden(false);
            cancelLB_->setHidden(true);
            colour(kCouserCellMuted, kCouserCellMuted, kCouserCellMuted);
            commentBtn_->setEnabled(true);
            break;
        default:
            break;
    }

    const auto global = VNTGlobal::sharedVNTGlobal();
    commentBtn_->setTitleForState(commentTitleOf(*lesson), ui::ControlStateNormal);
    if (!global->getIsTeacher() && !global->getIsStudent() && lesson->evaluateStatus() == 0)
        commentBtn_->setEnabled(false);

    playBtn_->setEnabled(lesson->playbackStatus() != 0);

    const std::int64_t courseware = lesson->coursewareStatus();
    const ui::Color theme = ThemeColorHelper::currentThemeColor();
    if (global->getIsAssiant()) {
        waveButton_->setEnabled(courseware != 0);
        if (courseware != 0)
            waveButton_->setTitleColorForState(courseware == 3 ? theme : ui::Color::fromHex("94c33a"),
                                               ui::ControlStateNormal);
    } else {
        waveButton_->setEnabled(courseware == 1 || courseware == 3);
        waveButton_->setTitleColorForState(theme, ui::ControlStateNormal);
    }
}

void SketchDetailCouserCell::buttonClicked(ui::Button& button) {
    if (auto listener = delegate()) listener->courseDetailCellBtnClickedRow(button, row_);
}

ui::Float SketchDetailCouserCell::getCellHeightWidth(const std::string& title, ui::Float width) {
    const auto font = ui::Font::systemFontOfSize(couserCellTitleFont());
    const ui::Float buttons = couserCellButtonWidth();
    const ui::Float titleHeight = BaseHelper::getSizeWithStringFontContentWidthContentHightBreakMode(
                                      title, font, std::max<ui::Float>(1, width - 90 - buttons), 0,
                                      ui::LineBreakMode::WordWrap)
                                      .height;
    const ui::Float lineHeight = BaseHelper::getSizeWithStringFontContentWidthContentHightBreakMode(
                                     "0", font, std::max<ui::Float>(1, width - 70 - buttons), 0,
                                     ui::LineBreakMode::WordWrap)
                                     .height;
    const bool pad = isPadDevice();
    if (titleHeight > lineHeight) return pad ? 90 : 80;
    return pad ? 80 : 67;
}

void SketchDetailCouserCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    sketchDetailPinContentForPad(*this);
    const bool pad = isPadDevice();
    const ui::Size content = contentView()->bounds().size;
    containerView_->setFrame(ui::Rect(10, 10, std::max<ui::Float>(0, content.width - 20),
                                      std::max<ui::Float>(0, content.height - 10)));
    const ui::Size box = containerView_->bounds().size;

    indexLb_->setFrame(ui::Rect(0, (box.height - 20) / 2, 38, 20));
    const ui::Float ruleTop = pad ? 13 : 10;
    lineView_->setFrame(ui::Rect(indexLb_->frame().maxX() + 1, ruleTop, 1, std::max<ui::Float>(0, box.height - 8 - ruleTop)));

    buttonContain_->setFrame(
        ui::Rect(box.width - 10 - buttonContainWidth_, (box.height - 35) / 2, buttonContainWidth_, 35));
    const ui::Float gap = 2;
    const ui::Float buttonWidth = (buttonContainWidth_ - 2 * gap) / 3;
    ui::Float x = 0;
    for (const auto& button : {waveButton_, playBtn_, commentBtn_}) {
        button->setFrame(ui::Rect(x, 2.5, buttonWidth, 30));
        x += buttonWidth + gap;
    }
    cancelLB_->setFrame(ui::Rect(box.width - 10 - buttonContainWidth_, (box.height - 30) / 2, buttonContainWidth_, 30));

    const ui::Float textX = lineView_->frame().maxX() + 10;
    const ui::Float titleWidth = std::max<ui::Float>(0, buttonContain_->frame().minX() - 10 - textX);
    const ui::Float titleHeight = std::min<ui::Float>(
        38, BaseHelper::getSizeWithStringFontContentWidthContentHightBreakMode(titleLb_->text(), titleLb_->font(),
                                                                               std::max<ui::Float>(1, titleWidth), 0,
                                                                               ui::LineBreakMode::WordWrap)
                .height);
    titleLb_->setFrame(ui::Rect(textX, 10, titleWidth, std::max<ui::Float>(titleHeight, 16)));
    timeLb_->setFrame(ui::Rect(textX, titleLb_->frame().maxY() + (pad ? 10 : 2.5), 200, 20));
}

}  // namespace kvr
