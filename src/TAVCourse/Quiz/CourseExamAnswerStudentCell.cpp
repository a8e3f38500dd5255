/*
 * Fills one ranking row and lays it out. The place and the user arrive through separate setters:
 * the place picks between the medal and the number label, which share one frame, and the user
 * supplies the name, avatar, time and text colour. The font depends on the device sizes and the
 * full-screen flag, and layout measures the time first so that the name gets what is left.
 */
#include "TAVCourse/Quiz/CourseExamAnswerStudentCell.h"

#include <algorithm>
#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Model/ExamRankUser.h"
#include "TAVCourse/Members/CourseMemberCell.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"

namespace kvr {

namespace {

const ui::Color kCourseExamStudentCellText = ui::Color::fromRGB(0x333333);
const ui::Color kCourseExamStudentCellSelf = ui::Color::fromRGB(0x62B15F);

}  // namespace

// Whole seconds are cut, not rounded: 125999 ms gives 125 s and "02:05". One hour wraps to
// "00:00".
std::string CourseExamAnswerStudentCell::timeText(std::uint64_t milliseconds) {
    const std::uint64_t s = milliseconds / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", int((s / 60) % 60), int(s % 60));
    return text;
}

void CourseExamAnswerStudentCell::init() {
    TableViewCell::init();
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    container_ = ui::View::create();
    contentView()->addSubview(container_);
    imageViewLogo_ = ui::ImageView::create();
    imageViewLogo_->setImage(BaseHelper::themeImageWithImageName("exam_answer_first"));
    imageViewAvatar_ = ui::ImageView::create();
    labelName_ = ui::Label::create();
    labelTime_ = ui::Label::create();
    labelTime_->setTextAlignment(ui::TextAlignment::Right);
    labelNumber_ = ui::Label::create();
    labelNumber_->setTextAlignment(ui::TextAlignment::Center);
    // Matches the initial number_ of 0: the first medal shows and its number label waits hidden.
    labelNumber_->setText("1.");
    labelNumber_->setHidden(true);
    for (const auto& l : {labelName_, labelTime_, labelNumber_}) {
        l->setTextColor(kCourseExamStudentCellText);
        l->setFont(ui::Font::systemFontOfSize(fontFloat()));
    }
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{imageViewLogo_, imageViewAvatar_, labelName_,
                                                                           labelTime_, labelNumber_})
        container_->addSubview(v);
}

double CourseExamAnswerStudentCell::fontFloat() const {
    if (CourseExamConfig::usesPadSizes()) return 16;
    return fullScreen_ ? 12 : 9;
}

void CourseExamAnswerStudentCell::setFullScreen(bool fullScreen) {
    // Stored before the fonts are set, because fontFloat() reads it. With pad sizes both modes
    // give 16.
    fullScreen_ = fullScreen;
    for (const auto& l : {labelName_, labelTime_, labelNumber_}) l->setFont(ui::Font::systemFontOfSize(fontFloat()));
    setNeedsLayout();
}

void CourseExamAnswerStudentCell::setNumber(std::int64_t number) {
    number_ = number;
    static const char* const medals[] = {"exam_answer_first", "exam_answer_second", "exam_answer_third"};
    // Both widgets are switched in either branch, so a reused cell never keeps the medal or number
    // of its former place. Place 2 shows the third medal, place 3 shows "4.".
    if (number >= 0 && number < 3) {
        imageViewLogo_->setImage(BaseHelper::themeImageWithImageName(medals[number]));
        imageViewLogo_->setHidden(false);
        labelNumber_->setHidden(true);
    } else {
        imageViewLogo_->setHidden(true);
        labelNumber_->setHidden(false);
        labelNumber_->setText(std::to_string(number + 1) + ".");
    }
}

void CourseExamAnswerStudentCell::setExamRankUser(const std::shared_ptr<ExamRankUser>& user) {
    examRankUser_ = user;
    // A null user is stored, but the texts, colours and avatar of the previous one stay on screen.
    if (!user) return;
    // Chosen anew for each user, so a reused cell that last showed the signed-in user goes back to
    // the plain colour.
    const ui::Color colour = user->isSelf() ? kCourseExamStudentCellSelf : kCourseExamStudentCellText;
    labelName_->setTextColor(colour);
    labelTime_->setTextColor(colour);
    labelName_->setText(user->displayName().value_or(""));
    // The avatar address arrives in the teacher's message: only a web address is fetched.
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(imageViewAvatar_,
                                                                  CourseMemberCellParts::avatarAddress(user->fullImage()),
                                                                  BaseHelper::themeImageWithImageName("person_head"));
    labelTime_->setText(timeText(user->time()));
}

void CourseExamAnswerStudentCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const bool pad = CourseExamConfig::usesPadSizes();
    container_->setFrame(contentView()->bounds());
    const ui::Rect b = container_->bounds();
    const ui::Float spacing = pad ? 5 : 2, side = pad ? 24 : 14, y = (b.size.height - side) / 2;
    imageViewLogo_->setFrame({0, y, side, side});
    labelNumber_->setFrame(imageViewLogo_->frame());
    imageViewAvatar_->setFrame({side + spacing, y, side, side});
    // The time takes its natural width at the right edge, so a long name is shortened rather than
    // the time.
    const ui::Float timeW = labelTime_->sizeThatFits({b.size.width, side}).width;
    labelTime_->setFrame({b.size.width - timeW, y, timeW, side});
    const ui::Float nameX = 2 * side + 2 * spacing;
    // With phone sizes, a width of 100 and a time 25 wide, the name starts at 32 and gets 100 - 25
    // - 2 - 32 = 41. The lower bound of 0 keeps a very narrow row from producing a negative width.
    labelName_->setFrame({nameX, y, std::max<ui::Float>(0, b.size.width - timeW - spacing - nameX), side});
}

}  // namespace kvr
