/*
 * Builds one lesson card and drives its two buttons. During init the setup method calls the lazy
 * getters, which create the subviews, and then constrains them with pad or phone measures.
 * Assigning a lesson later fills the texts, portrait and button colours through the stored members
 * directly, so setup must have run before a lesson arrives. A tap re-reads the stored lesson's
 * status values and ends in a toast, in a report to the weakly held delegate, or in nothing.
 * Whether the signed-in user is a student or an assistant changes both what is shown and which
 * taps pass.
 */
#include "CourseCalendar/Classes/Views/Cells/CourseCalendarListInfoCell.h"

#include <map>
#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {

namespace {

bool lessonRowIsPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }
// Pad value first, phone value second. The idiom is asked on every call, so fonts, sizes and gaps
// in this cell follow one test.
ui::Float lessonRowSize(ui::Float pad, ui::Float phone) { return lessonRowIsPad() ? pad : phone; }
ui::Color lessonRowGrey() { return UIColorCategory::colorWithHexadecimal("bbbbbb"); }

// Both row buttons start from this style, in which title and border share the theme colour.
// lessonRowColour later replaces those two colours and leaves font, radius and border width as set
// here.
std::shared_ptr<ui::Button> lessonRowButton(const std::string& title) {
    auto button = ui::Button::create();
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    button->setTitleForState(title, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(lessonRowSize(14, 13)));
    button->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
    button->layer()->setBorderColor(ThemeColorHelper::currentThemeColor());
    button->layer()->setBorderWidth(0.5);
    button->layer()->setCornerRadius(4);
    button->setClipsToBounds(true);
    return button;
}

// Border and title change together, so a button never shows two different state colours. The
// colour is set for the normal control state.
void lessonRowColour(ui::Button& button, const ui::Color& colour) {
    button.layer()->setBorderColor(colour);
    button.setTitleColorForState(colour, ui::ControlStateNormal);
}

// Only web addresses from the server are loaded; anything else keeps the placeholder.
std::string lessonRowAvatarAddress(const std::optional<std::string>& address) {
    if (!address) return "";
    auto url = pf::Url::parse(*address);
    // The condition groups as (url && url->isWeb()), so a failed parse is caught before isWeb is
    // called. Absent, unparsable and non-web addresses all come back as the empty string.
    return url && url->isWeb() ? *address : "";
}

}  // namespace

// The subviews are built here and not in the constructor because the button getters ask the cell
// for a shared pointer to itself, which does not exist while the constructor is still running. The
// base class is initialised first, since setup adds its views to contentView.
void CourseCalendarListInfoCell::init() {
    TableViewCell::init();
    setupCourseCalendarListInfoCellUI();
}

// Creates the label on the first call and returns the same object afterwards; the other view
// getters follow this pattern. The returned reference is to the member itself, so code that has
// called the getter once can read the member directly.
const std::shared_ptr<ui::Label>& CourseCalendarListInfoCell::courseTitleLabel() {
    if (!courseTitleLabel_) {
        courseTitleLabel_ = ui::Label::create();
        courseTitleLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
        courseTitleLabel_->setFont(ui::Font::systemFontOfSize(lessonRowSize(16, 15)));
        courseTitleLabel_->setTextColor(UIColorCategory::colorWithHexadecimal("333333"));
        // A long title may take a second line. The vertical layout gives the label a minimum
        // height and not a fixed one, so the card can grow with it.
        courseTitleLabel_->setNumberOfLines(2);
    }
    return courseTitleLabel_;
}

const std::shared_ptr<ui::Label>& CourseCalendarListInfoCell::openClassTimeLabel() {
    if (!openClassTimeLabel_) {
        openClassTimeLabel_ = ui::Label::create();
        openClassTimeLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
        openClassTimeLabel_->setFont(ui::Font::systemFontOfSize(lessonRowSize(13, 12)));
        openClassTimeLabel_->setTextColor(UIColorCategory::colorWithHexadecimal("9d9d9d"));
    }
    return openClassTimeLabel_;
}

const std::shared_ptr<ui::View>& CourseCalendarListInfoCell::cenetLineView() {
    if (!cenetLineView_) {
        cenetLineView_ = ui::View::create();
        // Turned off because the position comes from explicit constraints; the automatic ones made
        // from the autoresizing mask would conflict with them. The other subviews do the same for
        // this reason.
        cenetLineView_->setTranslatesAutoresizingMaskIntoConstraints(false);
        cenetLineView_->setBackgroundColor(ThemeColorHelper::separatorColorForCell());
    }
    return cenetLineView_;
}

const std::shared_ptr<ui::View>& CourseCalendarListInfoCell::bottomCententView() {
    if (!bottomCententView_) {
        bottomCententView_ = ui::View::create();
        bottomCententView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return bottomCententView_;
}

const std::shared_ptr<ui::ImageView>& CourseCalendarListInfoCell::teacherHeadPortraitImageView() {
    if (!teacherHeadPortraitImageView_) {
        teacherHeadPortraitImageView_ = ui::ImageView::create();
        teacherHeadPortraitImageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
        teacherHeadPortraitImageView_->setClipsToBounds(true);
    }
    return teacherHeadPortraitImageView_;
}

const std::shared_ptr<ui::Label>& CourseCalendarListInfoCell::teacherNameLabel() {
    if (!teacherNameLabel_) {
        teacherNameLabel_ = ui::Label::create();
        teacherNameLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
        teacherNameLabel_->setFont(ui::Font::systemFontOfSize(lessonRowSize(15, 14)));
        teacherNameLabel_->setTextColor(UIColorCategory::colorWithHexadecimal("888888"));
    }
    return teacherNameLabel_;
}

const std::shared_ptr<ui::Button>& CourseCalendarListInfoCell::teachingMaterialsButton() {
    if (!teachingMaterialsButton_) {
        teachingMaterialsButton_ = lessonRowButton("讲义");
        // The cell owns the button and the button owns this handler, so a strong capture would
        // form a cycle and keep the cell alive for good. With the weak pointer, a tap that comes
        // after the cell is gone does nothing.
        std::weak_ptr<CourseCalendarListInfoCell> weakSelf = sharedAs<CourseCalendarListInfoCell>();
        teachingMaterialsButton_->addTargetActionForControlEvents(
            [weakSelf](ui::Control&) {
                if (auto self = weakSelf.lock()) self->teachingMaterialsButtonAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return teachingMaterialsButton_;
}

const std::shared_ptr<ui::Button>& CourseCalendarListInfoCell::enterTheClassroomButton() {
    if (!enterTheClassroomButton_) {
        enterTheClassroomButton_ = lessonRowButton("进入教室");
        std::weak_ptr<CourseCalendarListInfoCell> weakSelf = sharedAs<CourseCalendarListInfoCell>();
        // The handler goes through the public action method, so calling
        // enterTheClassroomButtonAction directly runs the same checks as a tap.
        enterTheClassroomButton_->addTargetActionForControlEvents(
            [weakSelf](ui::Control&) {
                if (auto self = weakSelf.lock()) self->enterTheClassroomButtonAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return enterTheClassroomButton_;
}

// Order matters here: the getters must run first because they fill the members that the constraint
// code below dereferences. Views also have to be in the hierarchy before constraints between them
// are activated.
void CourseCalendarListInfoCell::setupCourseCalendarListInfoCellUI() {
    const auto& content = contentView();
    content->addSubview(courseTitleLabel());
    content->addSubview(openClassTimeLabel());
    content->addSubview(cenetLineView());
    content->addSubview(bottomCententView());
    // bottomCententView_ can be used directly because its getter ran in the line above. The
    // portrait, name and buttons are children of this strip, so they centre on the strip and not
    // on the whole card.
    bottomCententView_->addSubview(teacherHeadPortraitImageView());
    bottomCententView_->addSubview(teacherNameLabel());
    bottomCententView_->addSubview(teachingMaterialsButton());
    bottomCententView_->addSubview(enterTheClassroomButton());

    // The keys must match the bracketed names in the format strings exactly, underscore included,
    // because the visual format looks views up by these texts.
    const std::map<std::string, std::shared_ptr<ui::View>> views = {
        {"_courseTitleLabel", courseTitleLabel_}, {"_openClassTimeLabel", openClassTimeLabel_},
        {"_cenetLineView", cenetLineView_},       {"_bottomCententView", bottomCententView_}};
    std::map<std::string, double> metrics;
    std::vector<std::string> formats;
    // Metric names differ between the two branches, so each format may use only the names of its
    // own map. The fixed parts add up to a least card height of 14+18+8+13+14+0.5+54 = 121.5 on a
    // pad and 10+17+10+12+10+0.5+45 = 104.5 on a phone.
    if (lessonRowIsPad()) {
        metrics = {{"left_padding", 20}, {"top_padding", 14},         {"centre_pading", 8}, {"minHight", 54},
                   {"minTitleHeight", 18}, {"minTimeLabelHeight", 13}, {"lineHeight", 0.5}};
        // Formats without a "V:" prefix run horizontally. The title and time keep side padding,
        // while the separator and the bottom strip reach both edges. The single vertical format
        // chains the four views from top to bottom and so determines the card's height.
        formats = {"|-left_padding-[_courseTitleLabel]-left_padding-|",
                   "|-left_padding-[_openClassTimeLabel]-left_padding-|", "|[_cenetLineView]|", "|[_bottomCententView]|",
                   "V:|-top_padding-[_courseTitleLabel(>=minTitleHeight)]-centre_pading-[_openClassTimeLabel("
                   "minTimeLabelHeight)]-top_padding-[_cenetLineView(lineHeight)][_bottomCententView(>=minHight)]|"};
    } else {
        metrics = {{"padding", 10}, {"minHight", 45}, {"minTitleHeight", 17}, {"minTimeLabelHeight", 12},
                   {"lineHeight", 0.5}};
        formats = {"|-padding-[_courseTitleLabel]-padding-|", "|-padding-[_openClassTimeLabel]-padding-|",
                   "|[_cenetLineView]|", "|[_bottomCententView]|",
                   "V:|-padding-[_courseTitleLabel(>=minTitleHeight)]-padding-[_openClassTimeLabel("
                   "minTimeLabelHeight)]-padding-[_cenetLineView(lineHeight)][_bottomCententView(>=minHight)]|"};
    }
    // Constraints from the formats and from the anchors are collected in one list, so that a
    // single call activates them together.
    std::vector<std::shared_ptr<ui::LayoutConstraint>> all;
    for (const auto& format : formats) {
        auto made = ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(format, 0, metrics, views);
        all.insert(all.end(), made.begin(), made.end());
    }
    // The strip's children are placed with anchors, since they need vertical centring and fixed
    // sizes. The portrait is square because side is used for both its width and its height.
    const ui::Float side = lessonRowSize(26, 25);
    const ui::Float inset = lessonRowSize(20, 10);
    const ui::Float buttonWidth = lessonRowSize(70, 65);
    const ui::Float buttonHeight = lessonRowSize(30, 25);
    auto& strip = *bottomCententView_;
    all.push_back(teacherHeadPortraitImageView_->leftAnchor().constraintEqualToAnchorConstant(strip.leftAnchor(), inset));
    all.push_back(teacherHeadPortraitImageView_->centerYAnchor().constraintEqualToAnchor(strip.centerYAnchor()));
    all.push_back(teacherHeadPortraitImageView_->widthAnchor().constraintEqualToConstant(side));
    all.push_back(teacherHeadPortraitImageView_->heightAnchor().constraintEqualToConstant(side));
    all.push_back(teacherNameLabel_->leftAnchor().constraintEqualToAnchorConstant(
        teacherHeadPortraitImageView_->rightAnchor(), 4));
    all.push_back(teacherNameLabel_->centerYAnchor().constraintEqualToAnchor(strip.centerYAnchor()));
    // Constants are added towards the right, so an inset from the right edge has to be negative.
    all.push_back(
        enterTheClassroomButton_->rightAnchor().constraintEqualToAnchorConstant(strip.rightAnchor(), -inset));
    all.push_back(enterTheClassroomButton_->centerYAnchor().constraintEqualToAnchor(strip.centerYAnchor()));
    all.push_back(enterTheClassroomButton_->widthAnchor().constraintEqualToConstant(buttonWidth));
    all.push_back(enterTheClassroomButton_->heightAnchor().constraintEqualToConstant(buttonHeight));
    // This button hangs off the classroom button and not off the strip, so it moves along if that
    // one is resized. On a pad its right edge lies 20+70+20 = 110 from the strip's right edge, on
    // a phone 10+65+15 = 90.
    all.push_back(teachingMaterialsButton_->rightAnchor().constraintEqualToAnchorConstant(
        enterTheClassroomButton_->leftAnchor(), -lessonRowSize(20, 15)));
    all.push_back(teachingMaterialsButton_->centerYAnchor().constraintEqualToAnchor(strip.centerYAnchor()));
    all.push_back(teachingMaterialsButton_->widthAnchor().constraintEqualToConstant(buttonWidth));
    all.push_back(teachingMaterialsButton_->heightAnchor().constraintEqualToConstant(buttonHeight));
    ui::LayoutConstraint::activateConstraints(all);
}

// Refreshes the card from a lesson; requires that init has built the views. A null lesson clears
// the stored model and leaves the visible texts untouched, and from then on both button actions
// return at once.
void CourseCalendarListInfoCell::setCourseTAVCalendarModel(const std::shared_ptr<CourseTAVModel>& lesson) {
    courseTAVCalendarModel_ = lesson;
    if (!lesson) return;
    courseTitleLabel_->setText(lesson->title().value_or(""));
    // A missing time becomes an empty string while the dash stays: a lesson starting at 09:30
    // without an end time shows "09:30-", and one with neither time shows "-".
    const auto hhmm = [](const std::optional<pf::Date>& date) {
        return date ? pf::DateFormatter::format(*date, "HH:mm") : std::string();
    };
    openClassTimeLabel_->setText(hhmm(lesson->startTime()) + "-" + hhmm(lesson->endTime()));
    // The card shows the other side of the lesson: a student sees the teacher, and a user who is
    // not a student sees the student. The teacher-named label and image view therefore hold either
    // person.
    const bool student = VNTGlobal::sharedVNTGlobal()->getIsStudent();
    const auto& avatar = student ? lesson->teaHeadImg() : lesson->stuHeadImg();
    teacherNameLabel_->setText((student ? lesson->teaName() : lesson->stuName()).value_or(""));
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(teacherHeadPortraitImageView_,
                                                                  lessonRowAvatarAddress(avatar),
                                                                  BaseHelper::themeImageWithImageName("person_head"));
    setUpTeachingMaterialsButtonState(lesson->coursewareStatus());
    const auto status = lesson->status();
    // Every branch sets both title and colour, so a cell that showed another lesson before keeps
    // nothing of its old button state. Status 4 with playbackStatus 0, for example, gives a grey
    // "回放"; the same status with playbackStatus 1 gives a theme-coloured one.
    if (status == 4) {
        enterTheClassroomButton_->setTitleForState("回放", ui::ControlStateNormal);
        setUPEnterTheClassroomButtonState(lesson->playbackStatus() == 1);
    } else if (status == 3) {
        enterTheClassroomButton_->setTitleForState("已取消", ui::ControlStateNormal);
        setUPEnterTheClassroomButtonState(false);
    } else {
        enterTheClassroomButton_->setTitleForState("进入教室", ui::ControlStateNormal);
        // For the remaining status values the colour depends on classroomStatus alone, and any
        // value other than 0 lights the button.
        setUPEnterTheClassroomButtonState(lesson->classroomStatus() != 0);
    }
}

// Grey is the default and the branches only replace it. Status 2 is where the roles differ most:
// an assistant gets the green, other users stay grey, which matches the tap check in
// teachingMaterialsButtonAction. Status 3 gives the theme colour to both, and status 0 is grey for
// both.
void CourseCalendarListInfoCell::setUpTeachingMaterialsButtonState(std::int64_t coursewareStatus) {
    ui::Color colour = lessonRowGrey();
    if (VNTGlobal::sharedVNTGlobal()->getIsAssiant()) {
        if (coursewareStatus == 3) {
            colour = ThemeColorHelper::currentThemeColor();
        } else if (coursewareStatus != 0) {
            colour = ui::Color::rgb255(148, 195, 58);
        }
    } else if (coursewareStatus == 1 || coursewareStatus == 3) {
        colour = ThemeColorHelper::currentThemeColor();
    }
    lessonRowColour(*teachingMaterialsButton_, colour);
}

// Changes colour only. A grey button is not disabled: its taps still reach
// enterTheClassroomButtonAction, which can then explain with a toast why the room or replay is not
// available.
void CourseCalendarListInfoCell::setUPEnterTheClassroomButtonState(bool lit) {
    lessonRowColour(*enterTheClassroomButton_, lit ? ThemeColorHelper::currentThemeColor() : lessonRowGrey());
}

// Locking gives a strong reference that keeps the listener alive for the duration of the call. If
// the listener is gone or was never set, the action is dropped silently.
void CourseCalendarListInfoCell::report(long action) {
    if (auto listener = delegate_.lock())
        listener->courseCalendarCellButtonActionCourseTAVCalendarModel(action, courseTAVCalendarModel_);
}

void CourseCalendarListInfoCell::teachingMaterialsButtonAction() {
    if (!courseTAVCalendarModel_) return;
    const auto courseware = courseTAVCalendarModel_->coursewareStatus();
    // Status 0 is refused for everyone, and status 2 is refused unless the user is an assistant.
    // With status 2 an assistant's tap is reported, while the same tap by a student or teacher
    // shows the toast.
    if (courseware == 0 || (!VNTGlobal::sharedVNTGlobal()->getIsAssiant() && courseware == 2)) {
        BaseHelper::showProgressHudWithText("老师未上传讲义");
        return;
    }
    report(CourseCalendarRowActionNotes);
}

// Decides from the stored lesson and not from the button's title or colour. The two refusals with
// a toast come first, then the two reports.
void CourseCalendarListInfoCell::enterTheClassroomButtonAction() {
    if (!courseTAVCalendarModel_) return;
    const auto& lesson = *courseTAVCalendarModel_;
    // Both conditions are needed: a closed room shows this toast only while status is 1. With
    // another status the closed room falls through to the checks below.
    if (lesson.classroomStatus() == 0 && lesson.status() == 1) {
        BaseHelper::showProgressHudWithText("教室将在课前30分钟开放");
        return;
    }
    if (lesson.status() == 4 && lesson.playbackStatus() == 0) {
        BaseHelper::showProgressHudWithText("回放未准备好");
        return;
    }
    // A combination that fits neither branch reports nothing and shows no toast, for example
    // status 3 with classroomStatus 0.
    if (lesson.classroomStatus() == 1) {
        report(CourseCalendarRowActionClassroom);
    } else if (lesson.status() == 4 && lesson.playbackStatus() == 1) {
        report(CourseCalendarRowActionReplay);
    }
}

}  // namespace kvr
