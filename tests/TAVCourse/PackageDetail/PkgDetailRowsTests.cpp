// The package detail's rows and views on their own: the lesson row by lesson state and
// role, the members row by role, the progress row's hint and the study progress view.

#include <gtest/gtest.h>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ShapeLayer.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Progress/RLProgressView.h"
#include "PublicUIClass/Shapes/RealLineView.h"
#include "TAVCourse/PackageDetail/SketchDetailCouserCell.h"
#include "TAVCourse/PackageDetail/SketchDetailMemberCell.h"
#include "TAVCourse/PackageDetail/SketchDetailProgressCell.h"
#include "TAVCourse/PackageDetail/PkgDetailSupport.h"
#include "TAVCourse/PackageDetail/CourseSessionHeaderView.h"
#include "TAVCourse/PackageDetail/CourseTableFootView.h"
#include "TAVCourse/PackageDetail/StudyProgressView.h"

namespace kvr {
namespace {

using namespace pkgtest;

// Base of the row and view tests, which build cells and views directly and read them back without
// a window or a network. The clock scope is a member, so it begins before a test's body and ends
// after TearDown.
class PkgRows : public ::testing::Test {
protected:
    void TearDown() override {
        // The signed-in user and the device are shared by the whole test program, so both are put
        // back here; otherwise the role or pad setting of one test would carry into the next.
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        pkgResetDevice();
    }
    pf::testing::VirtualClockScope clock_;
};

// Lower-cases the colour text so it can be compared with the lower-case literals in the tables.
// The cast to unsigned char is needed because tolower is undefined for negative char values.
std::string pkgHex(const ui::Color& c) {
    std::string hex = c.hexString();
    for (auto& ch : hex) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return hex;
}

// Builds the date in the current calendar, so 23:30 means 23:30 local time on whatever machine
// runs the tests. The result is dereferenced unchecked, so the parts must form a real date.
pf::Date pkgLocalDate(int year, int month, int day, int hour, int minute) {
    pf::DateComponents parts;
    parts.year = year, parts.month = month, parts.day = day, parts.hour = hour, parts.minute = minute;
    parts.second = 0;
    return *pf::Calendar::current().dateFromComponents(parts);
}

// --- Lesson row ---------------------------------------------------------------------

struct PkgLessonCase {
    const char* name;
    std::uint64_t role;
    std::int64_t status, playback, courseware, evaluate;
    // Also decides the cancelled label, which is expected to show exactly when the buttons are
    // hidden.
    bool buttonsHidden;
    const char* comment;
    // commentEnabled is not checked for a row whose buttons are hidden; the other two are checked
    // in every case.
    bool commentEnabled, playEnabled, waveEnabled;
    // An empty string means the theme colour. It is compared only when waveEnabled is true.
    const char* waveColour;  // normal title colour
    const char* textColour;  // the index label's
};

TEST_F(PkgRows, LessonRowFollowsStatusAndRole) {
    const std::string theme = pkgHex(ThemeColorHelper::currentThemeColor());
    // Status 3 hides the buttons; 1 and 2 give the darker text, 3 and 4 the lighter. Playback 1
    // enables play. Courseware 2 enables the wave button for the assistant but not for the student
    // or teacher. An evaluate value of 1, 2 or 3 is spelled out to the student, while the teacher,
    // given 3, reads just that it has been appraised.
    const PkgLessonCase cases[] = {
        {"student cancelled", PkgStudent, 3, 1, 1, 0, true, "评价", true, true, true, "", "999999"},
        {"student upcoming with replay", PkgStudent, 1, 1, 1, 0, false, "评价", false, true, true, "", "666666"},
        {"student in progress", PkgStudent, 2, 0, 3, 0, false, "评价", true, false, true, "", "666666"},
        {"student finished medium", PkgStudent, 4, 0, 2, 2, false, "中评", true, false, false, "", "999999"},
        {"student good", PkgStudent, 4, 1, 1, 1, false, "好评", true, true, true, "", "999999"},
        {"student bad", PkgStudent, 4, 1, 1, 3, false, "差评", true, true, true, "", "999999"},
        {"student beyond 3", PkgStudent, 4, 1, 1, 4, false, "已评价", true, true, true, "", "999999"},
        {"teacher appraised", PkgTeacher, 4, 1, 2, 3, false, "已评价", true, true, false, "", "999999"},
        {"teacher not appraised", PkgTeacher, 4, 1, 1, 0, false, "评价", true, true, true, "", "999999"},
        {"assistant not appraised", PkgAssistant, 4, 1, 1, 0, false, "未评价", false, true, true, "94c33a", "999999"},
        {"assistant notes for assistants", PkgAssistant, 4, 1, 2, 1, false, "已评价", true, true, true, "94c33a",
         "999999"},
        {"assistant notes 3", PkgAssistant, 4, 1, 3, 1, false, "已评价", true, true, true, "", "999999"},
        {"assistant no notes", PkgAssistant, 4, 1, 0, 1, false, "已评价", true, true, false, "", "999999"},
        {"parent not appraised", PkgParent, 4, 0, 1, 0, false, "未评价", false, false, true, "", "999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The role is global, so it is set before the row is made and filled; a row filled earlier
        // could show the previous case's role.
        pkgSignInAs(c.role);
        auto cell = SketchDetailCouserCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "courseCell");
        auto lesson = pkgLesson("C1", c.status, c.evaluate);
        lesson->setPlaybackStatus(c.playback);
        lesson->setCoursewareStatus(c.courseware);
        cell->setCellIndexAndValue(0, lesson);
        EXPECT_EQ(cell->buttonContain()->isHidden(), c.buttonsHidden);
        EXPECT_EQ(cell->cancelLB()->isHidden(), !c.buttonsHidden);
        // Rows count from 0 and the label from 1, so row 0 reads "1".
        EXPECT_EQ(cell->indexLb()->text(), "1");
        EXPECT_EQ(cell->commentBtn()->titleForState(ui::ControlStateNormal).value_or(""), c.comment);
        if (!c.buttonsHidden) {
            EXPECT_EQ(cell->commentBtn()->isEnabled(), c.commentEnabled);
        }
        EXPECT_EQ(cell->playBtn()->isEnabled(), c.playEnabled);
        EXPECT_EQ(cell->waveButton()->isEnabled(), c.waveEnabled);
        if (c.waveEnabled) {
            EXPECT_EQ(pkgHex(cell->waveButton()->titleColorForState(ui::ControlStateNormal)),
                      *c.waveColour ? c.waveColour : theme);
        }
        EXPECT_EQ(pkgHex(cell->indexLb()->textColor()), c.textColour);
    }
}

// Status 9 matches no known look, so the row filled first with status 3 stays in its cancelled
// state, while index and title still follow the new lesson: row 4 reads "5". A change that resets
// the row before filling it would break this.
TEST_F(PkgRows, LessonRowReusedForAnUnknownStatusKeepsThePreviousLook) {
    pkgSignInAs(PkgStudent);
    auto cell = SketchDetailCouserCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "courseCell");
    cell->setCellIndexAndValue(0, pkgLesson("C1", 3));
    cell->setCellIndexAndValue(4, pkgLesson("C5", 9));
    EXPECT_TRUE(cell->buttonContain()->isHidden());
    EXPECT_FALSE(cell->cancelLB()->isHidden());
    EXPECT_EQ(cell->indexLb()->text(), "5");
    EXPECT_EQ(cell->titleLb()->text(), "第C5课");
    EXPECT_EQ(cell->cancelLB()->text(), "课程已取消");
    EXPECT_EQ(pkgHex(cell->cancelLB()->textColor()), "cccccc");
}

TEST_F(PkgRows, LessonTimeTakesDayAndMonthFromTheStart) {
    auto lesson = pkgLesson("C1", 1);
    // This lesson crosses both midnight and the year's end: it starts on 31 December at 23:30 and
    // ends on 1 January at 00:15. Only the start's date is printed, so the end time appears
    // without its own day.
    lesson->setStartTime(pkgLocalDate(2026, 12, 31, 23, 30));
    lesson->setEndTime(pkgLocalDate(2027, 1, 1, 0, 15));
    EXPECT_EQ(SketchDetailCouserCell::timeTextOf(*lesson), "12月31日  23:30-00:15");
    lesson->setStartTime(pkgLocalDate(2027, 3, 7, 9, 5));
    lesson->setEndTime(pkgLocalDate(2027, 3, 7, 10, 0));
    // Month and day carry no leading zero, but hours and minutes are padded to two digits: 7 March
    // at 9:05 gives 3月7日 and 09:05.
    EXPECT_EQ(SketchDetailCouserCell::timeTextOf(*lesson), "3月7日  09:05-10:00");
    lesson->setEndTime(std::nullopt);
    // Without an end time the whole text is empty; the start is not shown alone.
    EXPECT_EQ(SketchDetailCouserCell::timeTextOf(*lesson), "");
}

TEST_F(PkgRows, LessonRowIsTallerOnlyWhenTheTitleWraps) {
    const std::string longTitle = "一元一次方程的应用与实际问题的建模方法综合练习与拓展提高专题课";
    // One line needs 67 on the phone and 80 on the pad; a wrapped title needs 80 and 90. Empty and
    // blank titles count as one line. On the pad the title is doubled so that it wraps at a width
    // of 708.
    struct {
        bool pad;
        ui::Float width;
        const std::string title;
        ui::Float height;
    } cases[] = {
        {false, 375, "", 67},      {false, 375, "   ", 67},  {false, 375, "方程", 67},
        {false, 375, longTitle, 80}, {true, 708, "方程", 80}, {true, 708, longTitle + longTitle, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The height function is static and takes only title and width, so the device has to be
        // set before the call.
        pkgUseDevice(c.pad);
        EXPECT_EQ(SketchDetailCouserCell::getCellHeightWidth(c.title, c.width), c.height);
    }
}

TEST_F(PkgRows, LessonRowTapsReachTheDelegateWithTagAndRow) {
    struct Listener : SketchDetailCouserCellDelegate {
        std::vector<std::pair<long, long>> taps;
        void courseDetailCellBtnClickedRow(ui::Button& button, long row) override { taps.push_back({button.tag(), row}); }
    };
    pkgSignInAs(PkgStudent);
    auto cell = SketchDetailCouserCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "courseCell");
    // Status 4 with evaluate, playback and courseware all 1 is the "student good" case above, in
    // which all three buttons are enabled.
    auto lesson = pkgLesson("C1", 4, 1);
    lesson->setPlaybackStatus(1);
    lesson->setCoursewareStatus(1);
    cell->setCellIndexAndValue(6, lesson);
    // Without a delegate a tap does nothing.
    cell->playBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The test holds its own pointer to the listener, so it stays alive through the taps whether
    // or not the row keeps it.
    auto listener = std::make_shared<Listener>();
    cell->setDelegate(listener);
    for (const auto& b : {cell->waveButton(), cell->playBtn(), cell->commentBtn()})
        b->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // Tags 1, 2 and 3 stand for wave, play and comment, and 6 is the row given to
    // setCellIndexAndValue. Comparing the whole list also shows that each tap arrives once and
    // that the tap made before the delegate was set is not delivered later.
    EXPECT_EQ(listener->taps, (std::vector<std::pair<long, long>>{{1, 6}, {2, 6}, {3, 6}}));
}

// --- Members row ---------------------------------------------------------------------

TEST_F(PkgRows, MembersRowShowsThePeopleThatMatterToTheRole) {
    // Each role sees two other people: the student sees teacher and assistant, the teacher sees
    // student and assistant, and the assistant and parent see student and teacher. The contact
    // button shows for student and teacher only.
    struct {
        std::uint64_t role;
        const char* left;
        const char* right;
        bool contact;
    } cases[] = {
        {PkgStudent, "王老师", "李辅导", true},
        {PkgTeacher, "张同学", "李辅导", true},
        {PkgAssistant, "张同学", "王老师", false},
        {PkgParent, "张同学", "王老师", false},
    };
    // One package serves all four roles, so any difference between the rows comes from the
    // signed-in role alone.
    auto sketch = pkgPackage(2, 10, 3);
    sketch->setTeaName(std::string("王老师"));
    sketch->setStuName(std::string("张同学"));
    sketch->setAssistantName(std::string("李辅导"));
    for (const auto& c : cases) {
        SCOPED_TRACE(pkgRoleName(c.role));
        pkgSignInAs(c.role);
        auto cell = SketchDetailMemberCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "memberCell");
        cell->setCellValue(sketch);
        EXPECT_EQ(cell->titleLB()->text(), "测试课程包");
        EXPECT_EQ(cell->teacherLB()->text(), c.left);
        EXPECT_EQ(cell->assintLB()->text(), c.right);
        EXPECT_EQ(cell->contactBtn()->isHidden(), !c.contact);
        // No package leaves the row as it was.
        cell->setCellValue(nullptr);
        EXPECT_EQ(cell->teacherLB()->text(), c.left);
    }
}

TEST_F(PkgRows, MembersRowOnATabletHasNoRuleAndSitsFortyIn) {
    pkgUseDevice(true);
    pkgSignInAs(PkgStudent);
    auto cell = SketchDetailMemberCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "memberCell");
    // The content is inset 40 on both sides, so a row 708 wide leaves 708 - 80 = 628 for it.
    cell->setFrame(ui::Rect(0, 0, 708, SketchDetailMemberCell::getCellHeight()));
    cell->setCellValue(pkgPackage(2, 10, 3));
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->lineView()->isHidden());
    EXPECT_EQ(cell->contentView()->frame(), ui::Rect(40, 0, 628, 120));
    EXPECT_EQ(cell->titleLB()->frame().minY(), 20);
    EXPECT_EQ(cell->teacherImageView()->frame(), ui::Rect(10, 59, 40, 40));
    EXPECT_EQ(cell->assintImageView()->frame().size, ui::Size(40, 40));
}

TEST_F(PkgRows, MembersRowNameIsCutToItsWidth) {
    pkgSignInAs(PkgStudent);
    auto cell = SketchDetailMemberCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "memberCell");
    cell->setFrame(ui::Rect(0, 0, 375, 114));
    auto sketch = pkgPackage(2, 10, 3);
    sketch->setTeaName(std::string("欧阳诸葛司马上官老师"));
    sketch->setAssistantName(std::string("李"));
    cell->setCellValue(sketch);
    cell->layoutIfNeeded();
    // 70 is the widest a name label gets: the long teacher name is held to it, while the
    // one-character assistant name takes only the width it needs.
    EXPECT_EQ(cell->teacherLB()->frame().size.width, 70);
    EXPECT_LT(cell->assintLB()->frame().size.width, 70);
    EXPECT_EQ(cell->teacherImageView()->frame(), ui::Rect(10, 59, 40, 40));
}

// The scheme is matched without regard to case, and an accepted address comes back unchanged,
// capitals included. Other schemes, plain paths, an empty string and a missing value all give an
// empty string.
TEST_F(PkgRows, AvatarAddressesAreWebOnly) {
    struct {
        const char* address;
        bool kept;
    } cases[] = {
        {"https://img.example.com/a.png", true},
        {"http://127.0.0.1:8080/static/avatar/1.png", true},
        {"HTTPS://IMG.EXAMPLE.COM/A.PNG", true},
        {"file:///etc/passwd", false},
        {"/home/user/Documents/a.png", false},
        {"../Library/a.png", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/a.png", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(SketchDetailMemberCell::webAvatarAddress(std::string(c.address)), c.kept ? c.address : "");
    }
    EXPECT_EQ(SketchDetailMemberCell::webAvatarAddress(std::nullopt), "");
}

// --- Progress row and view -----------------------------------------------------------

TEST_F(PkgRows, ProgressHintByRoleAndPackage) {
    // Hints are for students only. A formal package (type 2) with 3 lessons left gets the renewal
    // hint and with 4 left none; a trial (type 1) with 1 left gets none. Status 3 or 4 reads as
    // finished even with 8 left. With 12 taken of 10, the difference is -2 and the renewal hint
    // shows, because the finished text goes with exactly 0 left or a closed package.
    struct {
        const char* name;
        std::uint64_t role;
        std::int64_t type, count, past, status;
        const char* hint;
    } cases[] = {
        {"all taken", PkgStudent, 2, 10, 10, 2, "已学完本课程，联系辅导员报名更多课程"},
        {"formal, 3 left", PkgStudent, 2, 10, 7, 2, "剩余课时不多了，请联系辅导员及时续费"},
        {"formal, 4 left", PkgStudent, 2, 10, 6, 2, ""},
        {"trial, 1 left", PkgStudent, 1, 2, 1, 2, ""},
        {"closed with lessons left", PkgStudent, 2, 10, 2, 4, "已学完本课程，联系辅导员报名更多课程"},
        {"closed state 3", PkgStudent, 1, 10, 2, 3, "已学完本课程，联系辅导员报名更多课程"},
        {"taken beyond the count", PkgStudent, 2, 10, 12, 2, "剩余课时不多了，请联系辅导员及时续费"},
        {"teacher", PkgTeacher, 2, 10, 10, 2, ""},
        {"assistant", PkgAssistant, 2, 10, 8, 4, ""},
        {"parent", PkgParent, 2, 10, 9, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pkgSignInAs(c.role);
        auto cell =
            SketchDetailProgressCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "progressCell");
        cell->setCellValue(pkgPackage(c.type, c.count, c.past, c.status));
        EXPECT_EQ(cell->titleLB()->text(), "学习进度");
        EXPECT_EQ(cell->rightDetailLb()->text(), c.hint);
    }
    pkgSignInAs(PkgStudent);
    auto cell = SketchDetailProgressCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "progressCell");
    // With no package the title is still set, while the progress bubble stays empty.
    cell->setCellValue(nullptr);
    EXPECT_EQ(cell->titleLB()->text(), "学习进度");
    EXPECT_EQ(cell->progressView()->progressTopLb()->text(), "");
    EXPECT_EQ(SketchDetailProgressCell::getCellHeight(), 154);
}

TEST_F(PkgRows, StudyProgressStaysOnTheBarAndLessonsLeftNeverGoBelowZero) {
    // The share is held between 0 and 1, so 6 of 4 gives 1 and -2 of 4 gives 0, and a count of 0
    // or less gives 0. The bubble keeps the raw numbers. The start image depends on lessons taken
    // being above 0, even with a negative count; the end image changes only at a full bar. Lessons
    // left is count minus taken, never under 0: 4 - (-2) = 6, but -3 - 1 becomes 0.
    struct {
        const char* name;
        std::int64_t count, past;
        double progress;
        const char* point;
        const char* finish;
        const char* bubble;
        const char* left;
        const char* right;
    } cases[] = {
        {"no lessons", 0, 0, 0, "Course_progress_start_no", "Course_progress_end_no", "0/0", "已学习0课时", "剩余0课时"},
        {"a quarter", 4, 1, 0.25, "Course_progress_start_yes", "Course_progress_end_no", "1/4", "已学习1课时",
         "剩余3课时"},
        {"all", 4, 4, 1, "Course_progress_start_yes", "Course_progress_end_yes", "4/4", "已学习4课时", "剩余0课时"},
        {"more than booked", 4, 6, 1, "Course_progress_start_yes", "Course_progress_end_yes", "6/4", "已学习6课时",
         "剩余0课时"},
        {"negative taken", 4, -2, 0, "Course_progress_start_no", "Course_progress_end_no", "-2/4", "已学习-2课时",
         "剩余6课时"},
        {"negative count", -3, 1, 0, "Course_progress_start_yes", "Course_progress_end_no", "1/-3", "已学习1课时",
         "剩余0课时"},
    };
    pkgSignInAs(PkgStudent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = StudyProgressView::initWithFrame(ui::Rect(0, 0, 375, StudyProgressView::getViewHeight()));
        view->setProgressViewValue(pkgPackage(2, c.count, c.past));
        view->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(view->progress(), c.progress);
        EXPECT_EQ(view->pointImageName(), c.point);
        EXPECT_EQ(view->finishImageName(), c.finish);
        EXPECT_EQ(view->progressTopLb()->text(), c.bubble);
        EXPECT_EQ(view->progressLeftLb()->text(), c.left);
        EXPECT_EQ(view->progressRightLb()->text(), c.right);
        // The bubble stays over the bar: 25 .. 25 + 320.
        EXPECT_DOUBLE_EQ(view->progressTopImageView()->center().x, 25 + c.progress * 320);
    }
    // In both pairs the difference does not fit in 64 bits, whichever number is subtracted from
    // the other. The answer must then be 0, not a wrapped value.
    EXPECT_EQ(StudyProgressView::remainingOf(INT64_MIN + 1, INT64_MAX), 0);
    EXPECT_EQ(StudyProgressView::remainingOf(INT64_MAX, -5), 0);
}

TEST_F(PkgRows, StudyProgressLaysOutForItsWidthAndReadsCompletedForOtherRoles) {
    pkgSignInAs(PkgTeacher);
    auto view = StudyProgressView::initWithFrame(ui::Rect(0, 0, 375, 110));
    // No image is chosen until a package has been set.
    EXPECT_EQ(view->pointImageName(), "");
    view->setProgressViewValue(pkgPackage(2, 4, 1));
    view->layoutIfNeeded();
    EXPECT_EQ(view->progressLeftLb()->text(), "已完成1课时");
    EXPECT_EQ(view->pointView()->frame(), ui::Rect(20, 49, 10, 10));
    EXPECT_EQ(view->finishImgView()->frame(), ui::Rect(335, 44, 20, 20));
    // The bar runs from the middle of the start point (20 + 5 = 25) to the middle of the end image
    // (335 + 10 = 345), hence 320 wide. All three share the vertical middle 54. Moving either end
    // without the bar would leave a gap or an overlap.
    EXPECT_EQ(view->progressView()->frame(), ui::Rect(25, 51, 320, 6));
    EXPECT_EQ(view->progressLeftLb()->frame(), ui::Rect(20, 69, 150, 20));
    // A wider view (rotation, split view) places everything again with the same share.
    view->setFrame(ui::Rect(0, 0, 555, 110));
    view->layoutIfNeeded();
    EXPECT_EQ(view->finishImgView()->frame(), ui::Rect(515, 44, 20, 20));
    // The end image keeps 20 from the right edge, so its middle is at 525 and the bar is 525 - 25
    // = 500 wide. A quarter of that puts the bubble at 150.
    EXPECT_EQ(view->progressView()->frame().size.width, 500);
    EXPECT_DOUBLE_EQ(view->progressTopImageView()->center().x, 25 + 0.25 * 500);
    EXPECT_EQ(view->progressRightLb()->frame(), ui::Rect(385, 69, 150, 20));
}

// --- Header and footer ---------------------------------------------------------------

TEST_F(PkgRows, FooterDashedBoxFollowsTheSizeItWasMadeWith) {
    // The box is 25 lower than the view, so 80 gives 55 and 115 gives 90. At a width of 375 it is
    // 20 narrower on the phone and 40 narrower on the pad, where it also starts 5 in.
    struct {
        bool pad;
        ui::Float height;
        ui::Rect dash;
    } cases[] = {
        {false, 80, ui::Rect(0, 0, 355, 55)},
        {false, 95, ui::Rect(0, 0, 355, 70)},
        {true, 115, ui::Rect(5, 0, 335, 90)},
    };
    for (const auto& c : cases) {
        // The device is set before the footer is made, since the box is read straight after
        // creation with no layout pass in between.
        pkgUseDevice(c.pad);
        auto foot = CourseTableFootView::initWithFrame(ui::Rect(0, 0, 375, c.height));
        EXPECT_EQ(foot->dashLayer()->frame(), c.dash);
        EXPECT_EQ(foot->titleLb()->text(), "下一节课待定,请联系辅导员预约课程");
        EXPECT_EQ(foot->courseBtn()->titleForState(ui::ControlStateNormal).value_or(""), "预约排课");
    }
}

TEST_F(PkgRows, HeaderTitleOnATabletStartsThirtyRightOfTheMark) {
    pkgUseDevice(true);
    auto header = CourseSessionHeaderView::initWithFrame(ui::Rect(0, 0, 768, 40));
    // The mark is hidden before layout, and the title is still expected at 43 instead of moving
    // left into the free space.
    header->redMarkView()->setHidden(true);
    header->layoutIfNeeded();
    EXPECT_EQ(header->titleLb()->frame().minX(), 43);
    EXPECT_EQ(header->titleLb()->text(), "课程列表");
}

}  // namespace
}  // namespace kvr
