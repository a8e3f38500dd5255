// The course home's rows: the lesson row's time text, button states and taps by role,
// the package row's progress and status line, the bookable row's button.

#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Progress/RLProgressView.h"
#include "TAVCourse/Home/CourseHomeCellStyle.h"
#include "TAVCourse/Home/CourseTitleIntroductionCell.h"
#include "TAVCourse/Home/PreviewCourseCell.h"
#include "TAVCourse/Home/RecentCourseCell.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr::testing {
namespace {

// Counts the delegate calls of both row kinds. The counters are never set back, so a test that
// shares one object across cases must compare the count before and after each action.
struct HomeCellTaps : RecentCourseCellDelegate, PreviewCourseCellDelegate {
    int notes = 0, classroom = 0, reserve = 0;
    void recentCourseCellCoursewareEntryBtnClicked(RecentCourseCell&, ui::Button&) override { ++notes; }
    void recentCourseCellClassroomEntryBtnClicked(RecentCourseCell&, ui::Button&) override { ++classroom; }
    void previewCourseCellReserveBtnClicked(PreviewCourseCell&, ui::Button&) override { ++reserve; }
};

// Builds a lesson from epoch seconds. The end is start + minutes * 60, so the default 60 minutes
// ends 3600 seconds later and a 19:00 start reads "19:00-20:00". The names are fixed so that a
// test varies just the time, the status or the title.
std::shared_ptr<CourseTAVModel> homeLesson(double start, double minutes = 60) {
    auto lesson = std::make_shared<CourseTAVModel>();
    lesson->setCourseId("c1");
    lesson->setTitle("数学 一对一");
    lesson->setSubjectName("数学");
    lesson->setStuName("张小明");
    lesson->setStartTime(pf::Date{start});
    lesson->setEndTime(pf::Date{start + minutes * 60});
    return lesson;
}

using HomeCellTest = HomeTest;

// Each case gives a current time, a lesson start and the expected text: 今天 is today, 明天 tomorrow,
// 本周 this week and 下周 next week. Seen from 30 December, 10 January is still next week's Sunday,
// while Monday 11 January is one week further and falls back to the date "01-11". Today and
// tomorrow win over the week words.
TEST_F(HomeCellTest, LessonTimeTextsCountMondayStartWeeksAcrossNewYear) {
    struct Case {
        double now;
        double start;
        std::string text;
    } cases[] = {
        // Wednesday 30 December 2026: the week runs to Sunday 3 January 2027.
        {homeLocalTime(2026, 12, 30, 10), homeLocalTime(2026, 12, 30, 19), "今天  19:00-20:00"},
        {homeLocalTime(2026, 12, 30, 10), homeLocalTime(2026, 12, 31, 8, 30), "明天  08:30-09:30"},
        {homeLocalTime(2026, 12, 30, 10), homeLocalTime(2027, 1, 1, 9), "本周五  09:00-10:00"},
        {homeLocalTime(2026, 12, 30, 10), homeLocalTime(2027, 1, 3, 9), "本周日  09:00-10:00"},
        {homeLocalTime(2026, 12, 30, 10), homeLocalTime(2027, 1, 4, 9), "下周一  09:00-10:00"},
        {homeLocalTime(2026, 12, 30, 10), homeLocalTime(2027, 1, 10, 9), "下周日  09:00-10:00"},
        {homeLocalTime(2026, 12, 30, 10), homeLocalTime(2027, 1, 11, 9), "01-11  09:00-10:00"},
        {homeLocalTime(2026, 12, 30, 10), homeLocalTime(2027, 1, 20, 9), "01-20  09:00-10:00"},
        // On a Sunday the next day is tomorrow and already next week.
        {homeLocalTime(2027, 1, 3, 10), homeLocalTime(2027, 1, 4, 9), "明天  09:00-10:00"},
        {homeLocalTime(2027, 1, 3, 10), homeLocalTime(2027, 1, 5, 9), "下周二  09:00-10:00"},
        // A Monday's Sunday is this week.
        {homeLocalTime(2026, 12, 28, 10), homeLocalTime(2027, 1, 3, 9), "本周日  09:00-10:00"},
    };
    signInAs(4);
    // One cell takes all the cases in turn, so each setModel must replace the text left by the
    // case before.
    auto cell = RecentCourseCell::create(ui::TableViewCellStyle::Default, "RecentCourseCell");
    for (const auto& c : cases) {
        // The clock has to move before setModel, because the text is read straight afterwards with
        // no other refresh. It also moves backwards: the last case returns from 3 January to 28
        // December.
        pf::Clock::setVirtualNow(c.now);
        cell->setModel(homeLesson(c.start));
        EXPECT_EQ(cell->timeLbl()->text(), c.text) << c.text;
    }
}

// Colour and reach are separate columns because one does not follow from the other: for role 4,
// status 2 and status 4 are both grey, yet a tap with status 4 reaches the delegate and one with
// status 2 gives the toast. The same status also differs by role: status 2 is grey for role 4 and
// green for role 3.
TEST_F(HomeCellTest, LessonButtonsFollowStatusAndRole) {
    const ui::Color orange = CourseHomeCellStyle::hex("f08300"), grey = CourseHomeCellStyle::hex("bbbbbb");
    // The divisor is 255.0 to keep the division in floating point; with whole numbers 148 / 255
    // would be 0.
    const ui::Color green = ui::Color::rgba(148 / 255.0, 195 / 255.0, 58 / 255.0);
    struct Case {
        std::uint64_t role;
        std::int64_t notes;
        ui::Color notesColor;
        bool notesReach;  // else the toast "老师未上传讲义"
    } cases[] = {
        {4, 0, grey, false}, {4, 1, orange, true}, {4, 2, grey, false}, {4, 3, orange, true}, {4, 4, grey, true},
        {2, 2, grey, false}, {1, 1, orange, true},
        {3, 0, grey, false}, {3, 1, green, true},  {3, 2, green, true}, {3, 3, orange, true},
    };
    auto taps = std::make_shared<HomeCellTaps>();
    for (const auto& c : cases) {
        // The role is set before the cell is made and filled, and each case gets a new cell, so no
        // colour carries over from the previous role.
        signInAs(c.role);
        auto cell = RecentCourseCell::create(ui::TableViewCellStyle::Default, "RecentCourseCell");
        cell->setDelegate(taps);
        auto lesson = homeLesson(homeLocalTime(2026, 12, 31, 9));
        lesson->setCoursewareStatus(c.notes);
        cell->setModel(lesson);
        const auto button = cell->coursewareEntryBtn();
        const std::string label = std::to_string(c.role) + "/" + std::to_string(c.notes);
        EXPECT_EQ(button->currentTitleColor(), c.notesColor) << label;
        EXPECT_EQ(button->layer()->borderColor(), c.notesColor) << label;
        // The first case leaves a toast and the second expects none, so a message left standing
        // would fail the second case.
        clearToast();
        const int before = taps->notes;
        // The handler is called directly, so this cell needs neither a window nor a layout pass.
        cell->coursewareEntryBtnClicked(*button);
        EXPECT_EQ(taps->notes - before, c.notesReach ? 1 : 0) << label;
        EXPECT_EQ(toast(), c.notesReach ? "" : "老师未上传讲义") << label;
    }

    signInAs(4);
    auto cell = RecentCourseCell::create(ui::TableViewCellStyle::Default, "RecentCourseCell");
    // From here the taps go to the button itself through the testing helper, so the cell is put on
    // the window first and laid out after each model.
    window->addSubview(cell);
    cell->setDelegate(taps);
    // Status 0 is a closed classroom: grey button, a toast saying it opens 30 minutes before the
    // lesson, and no delegate call. Both 1 and 2 count as open. The cell is reused, so the colour
    // must also change from grey to orange on a row already shown.
    for (std::int64_t room : {0, 1, 2}) {
        auto lesson = homeLesson(homeLocalTime(2026, 12, 31, 9));
        lesson->setClassroomStatus(room);
        cell->setModel(lesson);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->classroomEntryBtn()->currentTitleColor(), room ? orange : grey) << room;
        clearToast();
        const int before = taps->classroom;
        pf::testing::tap(cell->classroomEntryBtn());
        EXPECT_EQ(taps->classroom - before, room ? 1 : 0) << room;
        EXPECT_EQ(toast(), room ? "" : "教室将在课前30分钟开放") << room;
    }
    // Without a delegate a tap on an open classroom does nothing more.
    cell->setDelegate({});
    // No expectation follows; the step passes when the call returns with the delegate gone.
    cell->classroomEntryBtnClicked(*cell->classroomEntryBtn());
}

// Roles 1 and 3 see the student's name beside a 24 point avatar. Roles 2 and 4 see the subject,
// and the avatar's width drops to 0 so that it takes no room.
TEST_F(HomeCellTest, LessonRowShowsSubjectOrStudentByRole) {
    for (std::uint64_t role : {1u, 2u, 3u, 4u}) {
        signInAs(role);
        auto cell = RecentCourseCell::create(ui::TableViewCellStyle::Default, "RecentCourseCell");
        auto lesson = homeLesson(homeLocalTime(2026, 12, 31, 9));
        lesson->setTitle("一段很长很长的课程标题，长到一行放不下，两行也放不下，还要继续写下去直到第三行");
        cell->setModel(lesson);
        const bool staff = role == 1 || role == 3;
        EXPECT_EQ(cell->subjectOrStudentNameLbl()->text(), staff ? "张小明" : "数学") << role;
        EXPECT_EQ(cell->studentAvatarImageView()->frame().width(), staff ? 24 : 0) << role;
        // This is the label's limit, not the number of lines drawn. The title is long enough to
        // need both lines, and the height is then compared with a sum of 100 points.
        EXPECT_EQ(cell->courseTitleLbl()->numberOfLines(), 2);
        // Two title lines push the time line down: the row grows with them.
        EXPECT_GT(cell->frame().height(), 20 + 20 + 10 + 20 + 20 + 10) << role;
    }
}

// The bar's progress is held between 0 and 1 while the text keeps the raw counts: 12 of 10 fills
// the bar but still reads "12/10". A count of 0 or below gives 0, so 0/0 does not divide by zero
// and 5/-2 does not turn negative.
TEST_F(HomeCellTest, PackageProgressIsClampedAndStatusFallsBack) {
    struct Case {
        std::int64_t past, count;
        double progress;
        std::string text;
    } cases[] = {
        {3, 10, 0.3, "3/10"}, {0, 0, 0, "0/0"}, {5, -2, 0, "5/-2"}, {12, 10, 1, "12/10"}, {-1, 10, 0, "-1/10"},
    };
    signInAs(4);
    auto cell = CourseTitleIntroductionCell::create(ui::TableViewCellStyle::Default, "CourseTitleIntroductionCell");
    for (const auto& c : cases) {
        auto sketch = std::make_shared<SketchTAVModel>();
        sketch->setPastCourseCount(c.past);
        sketch->setCourseCount(c.count);
        cell->setModel(sketch);
        EXPECT_DOUBLE_EQ(cell->progressView()->progress(), c.progress) << c.text;
        EXPECT_EQ(cell->progressLbl()->text(), c.text);
        // The filled part must be as wide as the bar times the progress, so 0.3 on a 200 point bar
        // would be 60 points. It is read without a layout pass after setModel.
        const auto bar = cell->progressView()->frame().width();
        EXPECT_NEAR(cell->progressView()->oneView()->frame().width(), bar * c.progress, 0.01) << c.text;
    }

    // A missing text and one of blanks alone both fall back to 查看详情 (see details); other text is
    // shown as given.
    struct Status {
        std::optional<std::string> text;
        std::string shown;
    } statuses[] = {{std::nullopt, "查看详情"}, {"   ", "查看详情"}, {"待排课", "待排课"}};
    for (const auto& s : statuses) {
        auto sketch = std::make_shared<SketchTAVModel>();
        sketch->setChangeStatusText(s.text);
        cell->setModel(sketch);
        EXPECT_EQ(cell->detailsLbl()->text(), s.shown);
    }
}

// Staff roles 1 and 3 see the student's name, roles 2 and 4 the teacher's. The second half checks
// that selecting a row tints it on the tablet and leaves it white on the phone.
TEST_F(HomeCellTest, PackageRowShowsTheOtherPartyAndPadSelection) {
    auto sketch = std::make_shared<SketchTAVModel>();
    sketch->setTeaName("王老师");
    sketch->setStuName("张小明");
    // Just the first entry names std::pair; the braces after it take its type.
    for (auto [role, name] : {std::pair{1u, "张小明"}, {3u, "张小明"}, {4u, "王老师"}, {2u, "王老师"}}) {
        signInAs(role);
        auto cell = CourseTitleIntroductionCell::create(ui::TableViewCellStyle::Default, "C");
        cell->setModel(sketch);
        EXPECT_EQ(cell->teacherNameLbl()->text(), name) << role;
    }
    auto phone = CourseTitleIntroductionCell::create(ui::TableViewCellStyle::Default, "C");
    phone->setSelectedAnimated(true, false);
    EXPECT_EQ(phone->backgroundImageView()->backgroundColor(), ui::Color::whiteColor());
    useDevice(ui::ShellDevice::Pad);
    // A new cell is made after the switch to the tablet, so the test does not rely on an existing
    // cell noticing a change of device.
    auto pad = CourseTitleIntroductionCell::create(ui::TableViewCellStyle::Default, "C");
    pad->setSelectedAnimated(true, false);
    EXPECT_EQ(pad->backgroundImageView()->backgroundColor(), CourseHomeCellStyle::hex("f7f7f7"));
    pad->setSelectedAnimated(false, false);
    EXPECT_EQ(pad->backgroundImageView()->backgroundColor(), ui::Color::whiteColor());
}

// The package has no description, yet the label must keep its 20 point height with an empty text.
TEST_F(HomeCellTest, BookableRowReportsItsButtonOnly) {
    auto cell = PreviewCourseCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "PreviewCourseCell");
    auto sketch = std::make_shared<SketchTAVModel>();
    sketch->setTitle("新春体验课");
    sketch->setTeaHeadImg("file:///etc/passwd");
    cell->setModel(sketch);
    window->addSubview(cell);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->descLbl()->text(), "");
    EXPECT_EQ(cell->descLbl()->frame().height(), 20);
    pf::testing::tap(cell->reserveBtn());  // no delegate: nothing
    // The counter is created after the first tap, so a final count of 1 shows that the earlier tap
    // was not held back and delivered once a delegate was set.
    auto taps = std::make_shared<HomeCellTaps>();
    cell->setDelegate(taps);
    pf::testing::tap(cell->reserveBtn());
    EXPECT_EQ(taps->reserve, 1);
}

}  // namespace
}  // namespace kvr::testing
