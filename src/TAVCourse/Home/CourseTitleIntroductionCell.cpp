/*
 * Draws one package as a white card with a portrait and name on the left and the title, progress
 * bar, count and status text on the right. init creates the views once and lays them out empty;
 * setModel then fills them and repeats the layout, since the title's height moves everything under
 * it. The layout works by plain frames and ends by setting the cell's own size, so the row height
 * follows from the text. The teacher's or the student's face is shown depending on who is signed
 * in.
 */
#include "TAVCourse/Home/CourseTitleIntroductionCell.h"

#include <algorithm>
#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Progress/RLProgressView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVCourse/Home/CourseHomeCellStyle.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

using CourseHomeCellStyle::hex;
using CourseHomeCellStyle::pick;

// Gives the bar's fill from 0 to 1: 3 of 12 lessons gives 0.25, and 5 of 4 is cut to 1. The casts
// matter, as whole-number division would turn 3 of 12 into 0.
double CourseTitleIntroductionCell::progressOf(std::int64_t pastCourseCount, std::int64_t courseCount) {
    // Handles a total of zero or less before the division.
    if (courseCount < 1) return 0;
    const double fraction = static_cast<double>(pastCourseCount) / static_cast<double>(courseCount);
    return std::clamp(fraction, 0.0, 1.0);
}

void CourseTitleIntroductionCell::init() {
    TableViewCell::init();
    // The tablet shows selection by tinting the card in setSelectedAnimated, so the built-in style
    // is switched off.
    if (CourseHomeCellStyle::isPad()) setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    initViews();
}

void CourseTitleIntroductionCell::initViews() {
    const ui::Color grey = hex(CourseHomeCellStyle::isPad() ? "999999" : "777777");
    backgroundImageView_ = ui::View::create();
    backgroundImageView_->setBackgroundColor(ui::Color::whiteColor());
    backgroundImageView_->layer()->setCornerRadius(6);
    // The views below are added to the card, not to the content view, so their frames count from
    // the card's corner.
    contentView()->addSubview(backgroundImageView_);

    teacherAvatarImageView_ = ui::ImageView::create(ui::Rect(10, 0, 50, 50));
    teacherAvatarImageView_->setClipsToBounds(true);
    backgroundImageView_->addSubview(teacherAvatarImageView_);

    teacherNameLbl_ = ui::Label::create();
    teacherNameLbl_->setFont(ui::Font::systemFontOfSize(pick(13, 12)));
    teacherNameLbl_->setTextColor(grey);
    teacherNameLbl_->setTextAlignment(ui::TextAlignment::Center);
    backgroundImageView_->addSubview(teacherNameLbl_);

    courseTitleLbl_ = ui::Label::create();
    courseTitleLbl_->setFont(ui::Font::systemFontOfSize(pick(17, 15)));
    courseTitleLbl_->setTextColor(hex("444444"));
    // Caps the height measured in addConstraints at two lines, which also bounds the height of the
    // card.
    courseTitleLbl_->setNumberOfLines(2);
    backgroundImageView_->addSubview(courseTitleLbl_);

    progressView_ = RLProgressView::initWithFrameWithRound(ui::Rect(0, 0, 100, 3), true);
    progressView_->setProgressColor(hex("f08300"));
    progressView_->setBorderColor(hex("eaeaea"));
    progressView_->setBackGroundColor(hex("eaeaea"));
    progressView_->setBorderWidth(0);
    progressView_->setProgress(0);
    backgroundImageView_->addSubview(progressView_);

    progressLbl_ = ui::Label::create();
    progressLbl_->setFont(ui::Font::systemFontOfSize(12));
    progressLbl_->setTextColor(grey);
    progressLbl_->setTextAlignment(ui::TextAlignment::Right);
    backgroundImageView_->addSubview(progressLbl_);

    detailsLbl_ = ui::Label::create();
    detailsLbl_->setFont(ui::Font::systemFontOfSize(pick(13, 12)));
    detailsLbl_->setTextColor(hex("f08300"));
    detailsLbl_->setTextAlignment(ui::TextAlignment::Right);
    backgroundImageView_->addSubview(detailsLbl_);
    // Must come after all the views exist, because the layout uses each of them without a null
    // check.
    addConstraints();
}

// Works from top to bottom, each position building on the one before. With margin 10, title top 15
// and a title 18 high, the bar is at 48, the status text at 61 and the card is 96 high.
void CourseTitleIntroductionCell::addConstraints() {
    const ui::Float listWidth = CourseHomeCellStyle::listWidth();
    const ui::Float m = pick(15, 10);
    // The lower bound of 0 keeps a very narrow list from giving a negative width.
    const ui::Float cardWidth = std::max<ui::Float>(0, listWidth - 2 * m);
    const ui::Float titleX = 10 + 50 + 10;
    const ui::Float titleWidth = std::max<ui::Float>(0, cardWidth - titleX - 15);
    const ui::Float titleTop = pick(25, 15);
    // Measured at the final width with ample height to spare, then rounded up so that a fraction
    // of a point does not clip the text.
    const ui::Float titleHeight = std::ceil(courseTitleLbl_->sizeThatFits(ui::Size(titleWidth, 1000)).height);
    courseTitleLbl_->setFrame(ui::Rect(titleX, titleTop, titleWidth, titleHeight));
    const ui::Float barY = titleTop + titleHeight + 15;
    // The bar leaves room on its right for the "held/total" text.
    const ui::Float barWidth = std::max<ui::Float>(0, listWidth - 2 * m - titleX - 47.5 - 5);
    progressView_->setFrame(ui::Rect(titleX, barY, barWidth, 3));
    progressView_->setProgress(progressView_->progress());
    // The count sits in the room right of the bar, right-aligned to the card's inset.
    const ui::Float labelX = titleX + barWidth + 5;
    // Centres the 20-high label on the 3-high bar. On a 375-wide list with margin 10, the bar is
    // 232.5 wide and the label starts at 307.5 and is 32.5 wide.
    progressLbl_->setFrame(ui::Rect(labelX, barY + 1.5 - 10, std::max<ui::Float>(0, cardWidth - 15 - labelX), 20));
    detailsLbl_->setFrame(ui::Rect(titleX, barY + 3 + 10, titleWidth, 20));
    const ui::Float cardHeight = barY + 3 + 10 + 20 + 15;
    backgroundImageView_->setFrame(ui::Rect(m, 0, cardWidth, cardHeight));
    // The portrait's centre sits 10 above the card's middle to make room for the name. On a card
    // 96 high it runs from 13 to 63 and the name from 68 to 88.
    teacherAvatarImageView_->setFrame(ui::Rect(10, cardHeight / 2 - 10 - 25, 50, 50));
    teacherNameLbl_->setFrame(ui::Rect(0, teacherAvatarImageView_->frame().maxY() + 5, 10 + 50 + 10, 20));
    ui::Rect frame = this->frame();
    // The cell is 10 higher than the card, which leaves the gap to the next row. Its position is
    // kept, since only the size is changed here.
    frame.size = ui::Size(listWidth, cardHeight + 10);
    setFrame(frame);
}

void CourseTitleIntroductionCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The bar is redrawn for the current width.
    progressView_->setProgress(progressView_->progress());
}

void CourseTitleIntroductionCell::setModel(const std::shared_ptr<SketchTAVModel>& model) {
    model_ = model;
    if (!model) return;
    courseTitleLbl_->setText(model->title().value_or(""));
    // The bar's value is limited but the text is not: 12 of 10 fills the bar and reads "12/10".
    progressView_->setProgress(progressOf(model->pastCourseCount(), model->courseCount()));
    progressLbl_->setText(std::to_string(model->pastCourseCount()) + "/" + std::to_string(model->courseCount()));
    auto global = VNTGlobal::sharedVNTGlobal();
    // Teachers and assistants see the student, and everyone else sees the teacher. One flag picks
    // both picture and name, so the two stay matched.
    const bool showsStudent = global->getIsTeacher() || global->getIsAssiant();
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(
        teacherAvatarImageView_,
        CourseHomeCellStyle::webAddress(showsStudent ? model->stuHeadImg() : model->teaHeadImg()),
        BaseHelper::themeImageWithImageName("person_head"));
    teacherNameLbl_->setText((showsStudent ? model->stuName() : model->teaName()).value_or(""));
    // A null or empty status falls back to the "view details" text, and the check also guards the
    // dereference.
    detailsLbl_->setText(NSStringCategory::isNullOrEmpty(model->changeStatusText()) ? std::string("查看详情")
                                                                                    : *model->changeStatusText());
    // Runs after the title is set, because its height decides where the bar, the labels and the
    // card's lower edge go.
    addConstraints();
}

void CourseTitleIntroductionCell::setSelectedAnimated(bool on, bool animated) {
    TableViewCell::setSelectedAnimated(on, animated);
    // The null check covers a selection call that arrives before initViews has made the card. On a
    // phone the card keeps its colour and the base class alone shows the selection.
    if (CourseHomeCellStyle::isPad() && backgroundImageView_)
        backgroundImageView_->setBackgroundColor(on ? hex("f7f7f7") : ui::Color::whiteColor());
}

}  // namespace kvr
