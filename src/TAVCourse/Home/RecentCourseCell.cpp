/*
 * Lays out a lesson card with computed frames and decides which button taps reach the delegate.
 * init settles whether room is kept for the student's avatar, creates the views and lays them out
 * with an empty title. setModel fills them, colours the buttons by status and lays out again,
 * because the title's height moves what is below it and sets the row's height. The click handlers
 * test the stored model's status themselves rather than the button's look.
 */
#include "TAVCourse/Home/RecentCourseCell.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "TAVCourse/Home/CourseHomeCellStyle.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {

namespace {

using CourseHomeCellStyle::hex;
using CourseHomeCellStyle::pick;

// The assistant's colour of a handout only assistants may open.
const ui::Color kRecentCourseAssistantGreen = ui::Color::rgba(148 / 255.0, 195 / 255.0, 58 / 255.0);

// The selected state, in orange here, stands for an entry that is open and the normal grey one for
// an entry that is not; setModel chooses between them. A grey button is not disabled, so it still
// receives taps and can answer with a toast.
std::shared_ptr<ui::Button> recentCourseEntryButton(const std::string& title) {
    auto button = ui::Button::create();
    button->layer()->setCornerRadius(4);
    button->layer()->setBorderWidth(0.5);
    button->layer()->setBorderColor(hex("f08300"));
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleForState(title, ui::ControlStateSelected);
    button->setTitleColorForState(hex("bbbbbb"), ui::ControlStateNormal);
    button->setTitleColorForState(hex("f08300"), ui::ControlStateSelected);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(pick(12, 11)));
    return button;
}

}  // namespace

void RecentCourseCell::init() {
    TableViewCell::init();
    if (CourseHomeCellStyle::isPad()) setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    auto global = VNTGlobal::sharedVNTGlobal();
    // Must be set before initViews, whose last step, addConstraints, reads it to place the avatar.
    showsStudent_ = global->getIsTeacher() || global->getIsAssiant();
    initViews();
}

void RecentCourseCell::initViews() {
    backgroundImageView_ = ui::View::create();
    backgroundImageView_->setBackgroundColor(ui::Color::whiteColor());
    backgroundImageView_->layer()->setCornerRadius(6);
    contentView()->addSubview(backgroundImageView_);

    courseTitleLbl_ = ui::Label::create();
    courseTitleLbl_->setFont(ui::Font::systemFontOfSize(pick(17, 15)));
    courseTitleLbl_->setTextColor(hex("444444"));
    courseTitleLbl_->setNumberOfLines(2);
    backgroundImageView_->addSubview(courseTitleLbl_);

    studentAvatarImageView_ = ui::ImageView::create();
    studentAvatarImageView_->setClipsToBounds(true);
    backgroundImageView_->addSubview(studentAvatarImageView_);

    subjectOrStudentNameLbl_ = ui::Label::create();
    subjectOrStudentNameLbl_->setFont(ui::Font::systemFontOfSize(13));
    subjectOrStudentNameLbl_->setTextColor(hex(CourseHomeCellStyle::isPad() ? "999999" : "777777"));
    subjectOrStudentNameLbl_->setTextAlignment(ui::TextAlignment::Right);
    backgroundImageView_->addSubview(subjectOrStudentNameLbl_);

    timeLbl_ = ui::Label::create();
    timeLbl_->setFont(ui::Font::systemFontOfSize(pick(15, 13)));
    timeLbl_->setTextColor(hex(CourseHomeCellStyle::isPad() ? "999999" : "777777"));
    backgroundImageView_->addSubview(timeLbl_);

    coursewareEntryBtn_ = recentCourseEntryButton("讲义");
    coursewareEntryBtn_->addTargetActionForControlEvents(
        this, [this](ui::Control& c) { coursewareEntryBtnClicked(static_cast<ui::Button&>(c)); },
        ui::ControlEventTouchUpInside);
    backgroundImageView_->addSubview(coursewareEntryBtn_);

    classroomEntryBtn_ = recentCourseEntryButton("进入教室");
    classroomEntryBtn_->addTargetActionForControlEvents(
        this, [this](ui::Control& c) { classroomEntryBtnClicked(static_cast<ui::Button&>(c)); },
        ui::ControlEventTouchUpInside);
    backgroundImageView_->addSubview(classroomEntryBtn_);

    splitLineView_ = ui::View::create();
    splitLineView_->setBackgroundColor(ThemeColorHelper::separatorColorForCell());
    backgroundImageView_->addSubview(splitLineView_);

    addConstraints(CourseHomeCellStyle::listWidth());
}

// For width 375, margin 10 and no avatar, the card is 355 wide, the name starts at 305 and the
// title gets 295 - 10 = 285. A 36 high title puts the time line at 20 + 36 + 10 = 66 and makes the
// card 106 high. The buttons start at x = 287 and 221, which leaves 211 for the time.
void RecentCourseCell::addConstraints(ui::Float width) {
    const ui::Float m = pick(15, 10);
    const ui::Float cardWidth = std::max<ui::Float>(0, width - 2 * m);
    const ui::Float nameX = cardWidth - m - 40;
    ui::Float titleRight = nameX - 10;
    if (showsStudent_) {
        const ui::Float avatarX = nameX - 12 - 24;
        // Centres the 24 high avatar on the 20 high name line, so y is 18. In the 375 wide example
        // it starts at x = 269 and the title narrows to 249.
        studentAvatarImageView_->setFrame(ui::Rect(avatarX, 20 + (20 - 24) / 2.0, 24, 24));
        titleRight = avatarX - 10;
    }
    const ui::Float titleWidth = std::max<ui::Float>(0, titleRight - m);
    // The 1000 is only a loose upper limit for measuring; rounding up avoids clipping the last
    // line by a fraction of a point.
    const ui::Float titleHeight = std::ceil(courseTitleLbl_->sizeThatFits(ui::Size(titleWidth, 1000)).height);
    courseTitleLbl_->setFrame(ui::Rect(m, 20, titleWidth, titleHeight));
    subjectOrStudentNameLbl_->setFrame(ui::Rect(nameX, 20, 40, 20));
    const ui::Float timeY = 20 + titleHeight + 10;
    classroomEntryBtn_->setFrame(ui::Rect(cardWidth - m - 58, timeY + (20 - 25) / 2.0, 58, 25));
    coursewareEntryBtn_->setFrame(ui::Rect(classroomEntryBtn_->frame().minX() - 8 - 58, timeY + (20 - 25) / 2.0, 58, 25));
    timeLbl_->setFrame(ui::Rect(m, timeY, std::max<ui::Float>(0, coursewareEntryBtn_->frame().minX() - m), 20));
    const ui::Float cardHeight = timeY + 20 + 20;
    backgroundImageView_->setFrame(ui::Rect(m, 0, cardWidth, cardHeight));
    splitLineView_->setFrame(ui::Rect(m, cardHeight - 1, std::max<ui::Float>(0, nameX + 40 - m), 0.5));
    ui::Rect frame = this->frame();
    frame.size.height = cardHeight + pick(0, 10);
    // A width the cell already has is kept; only a cell without one takes the width used for this
    // layout.
    if (frame.width() <= 0) frame.size.width = width;
    setFrame(frame);
}

void RecentCourseCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Recovers the width of the last layout from the card, 355 + 20 = 375 in the example, and
    // skips the work when it matches within half a point. Since addConstraints sets the cell's
    // frame and may bring on another layout pass, this test also keeps the two from repeating
    // endlessly.
    if (bounds().width() > 0 && std::abs(bounds().width() - (backgroundImageView_->frame().width() +
                                                            2 * pick(15, 10))) > 0.5)
        addConstraints(bounds().width());
}

void RecentCourseCell::setModel(const std::shared_ptr<CourseTAVModel>& model) {
    model_ = model;
    // With a null model the old contents stay visible, but both click handlers then ignore taps.
    if (!model) return;
    courseTitleLbl_->setText(model->title().value_or(""));
    auto global = VNTGlobal::sharedVNTGlobal();
    const bool assistant = global->getIsAssiant();
    if (global->getIsTeacher() || assistant) {
        UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(
            studentAvatarImageView_, CourseHomeCellStyle::webAddress(model->stuHeadImg()),
            BaseHelper::themeImageWithImageName("person_head"));
        subjectOrStudentNameLbl_->setText(model->stuName().value_or(""));
    } else {
        subjectOrStudentNameLbl_->setText(model->subjectName().value_or(""));
    }
    if (model->startTime() && model->endTime())
        timeLbl_->setText(NSDateCategory::dateStringToNextWeekAtStartDateEndDate(*model->startTime(), *model->endTime()));
    else
        timeLbl_->setText("");

    // Status 2 counts as a handout for assistants only: they see it selected in green, while
    // others see it grey like 0. Status 1 is green for an assistant and orange for others, and 3
    // is orange for both. The colour is set on every fill because a reused cell may go from 3 to
    // 2.
    const std::int64_t notes = model->coursewareStatus();
    if (assistant) {
        coursewareEntryBtn_->setSelected(notes != 0);
        coursewareEntryBtn_->setTitleColorForState(notes == 3 ? hex("f08300") : kRecentCourseAssistantGreen,
                                                   ui::ControlStateSelected);
    } else {
        coursewareEntryBtn_->setSelected(notes == 1 || notes == 3);
        coursewareEntryBtn_->setTitleColorForState(hex("f08300"), ui::ControlStateSelected);
    }
    // currentTitleColor depends on the selected state and the colour set for it, so the border is
    // taken after both.
    coursewareEntryBtn_->layer()->setBorderColor(coursewareEntryBtn_->currentTitleColor());
    classroomEntryBtn_->setSelected(model->classroomStatus() != 0);
    classroomEntryBtn_->layer()->setBorderColor(classroomEntryBtn_->currentTitleColor());
    addConstraints(bounds().width() > 0 ? bounds().width() : CourseHomeCellStyle::listWidth());
}

void RecentCourseCell::coursewareEntryBtnClicked(ui::Button& button) {
    if (!model_) return;
    const std::int64_t notes = model_->coursewareStatus();
    // Matches the colouring in setModel: 2 is a missing handout unless the user is an assistant,
    // whose role is read at the time of the tap.
    if (notes == 0 || (notes == 2 && !VNTGlobal::sharedVNTGlobal()->getIsAssiant())) {
        BaseHelper::showProgressHudWithText("老师未上传讲义");
        return;
    }
    if (auto d = delegate()) d->recentCourseCellCoursewareEntryBtnClicked(*this, button);
}

void RecentCourseCell::classroomEntryBtnClicked(ui::Button& button) {
    if (!model_) return;
    // No clock is consulted here: whether the room is open rests wholly on the model's status,
    // where 0 means closed.
    if (model_->classroomStatus() == 0) {
        BaseHelper::showProgressHudWithText("教室将在课前30分钟开放");
        return;
    }
    if (auto d = delegate()) d->recentCourseCellClassroomEntryBtnClicked(*this, button);
}

}  // namespace kvr
