// The quiz type keys, the type picker, the answer sheet and its keys, clock, buttons and
// result line.

#include <vector>

#include "BaseDatas/Model/PublishExamModel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "QuizViewsFixture.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"
#include "TAVCourse/Quiz/CourseExamOperationResult.h"
#include "TAVCourse/Quiz/CourseExamOperationTime.h"
#include "TAVCourse/Quiz/CourseExamOperationView.h"
#include "TAVCourse/Quiz/CourseExamTool.h"

namespace quiztest {
namespace {

using kvr::CourseExamConfig;

// Covers the way a quiz is asked and answered: the type picker, and the sheet made of keys, clock,
// buttons and result line. The parts are first tested alone, then together in the sheet, where a
// key tap decides which button is enabled, the button style decides whether clock ticks ask for a
// refresh, and an action is passed on to the owner. This recording owner serves both the picker
// and the sheet. Sign in before building a view, because the role is read while the buttons are
// created. Time passes only through the test clock.
struct QuizSheetOwner : kvr::CourseExamOperationViewDelegate, kvr::CourseExamToolDelegate {
    std::vector<long> clicks;
    int shots = 0;
    std::vector<std::uint64_t> types;
    int closes = 0;
    // While this is null, clicks leave the flag below untouched; the student part sets it before
    // submitting.
    std::shared_ptr<kvr::CourseExamOperationView> sheet;
    // Starts as true, so that false can only come from a click that found the clock already
    // stopped.
    bool clockRunningAtClick = true;
    void courseExamOperationViewClick(long code) override {
        clicks.push_back(code);
        // Read inside the callback, because a check after the action returns could not tell
        // whether the clock stopped before or after the owner was told.
        if (sheet) clockRunningAtClick = sheet->courseExamOperationTime()->timer() != nullptr;
    }
    void courseExamOperationNeedShot() override { ++shots; }
    void courseExamToolSelectIndex(std::uint64_t type) override { types.push_back(type); }
    void courseExamToolClose() override { ++closes; }
};

TEST(QuizSheetConfig, AnswersAreWrittenWithTheTypesKeys) {
    struct Case {
        // The letters follow the order of the indexes, so {2, 0} gives "CA" and not "AC". A
        // missing list, an empty one, an index past the last key and a type without keys all give
        // an empty text.
        std::optional<std::vector<std::uint64_t>> indexes;
        std::uint64_t type;
        std::string text;
    } cases[] = {
        {std::vector<std::uint64_t>{2, 0}, 1, "CA"}, {std::vector<std::uint64_t>{0, 2}, 2, "AC"},
        {std::vector<std::uint64_t>{1}, 4, "否"},    {std::vector<std::uint64_t>{5}, 1, ""},
        {std::vector<std::uint64_t>{0}, 3, ""},      {std::vector<std::uint64_t>{}, 1, ""},
        {std::nullopt, 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CourseExamConfig::getAnswerAndType(c.indexes, c.type), c.text) << c.text;
    // The types without keys yield no list at all, which callers must check before using it.
    for (std::uint64_t none : {0, 3, 5}) EXPECT_FALSE(CourseExamConfig::getKeys(none)) << none;
    // Indexes in the JSON count from zero: 1 is B and 3 is D.
    EXPECT_EQ(CourseExamConfig::getAnswerAndTypeFromJson(std::string("[1,3]"), 2), "BD");
}

TEST_F(QuizViewsTest, ThePickerSitsBesideItsAnchorAndReportsTheTypeOrTheClose) {
    auto owner = std::make_shared<QuizSheetOwner>();
    auto tool = kvr::CourseExamTool::initWithFrame({100, 200, 40, 40});
    // The picker's left edge is 5 right of the anchor, 100 + 40 + 5 = 145. It is centred on the
    // anchor's height: the middle is at 220, and half of 152 above that is 144.
    EXPECT_EQ(tool->frame(), (ui::Rect{145, 144, 158, 152}));
    tool->setDelegate(owner);
    tool->show();
    ASSERT_EQ(tool->superview(), window_);
    // The rows need their frames before one of them can be tapped.
    window_->layoutIfNeeded();
    pf::testing::tap(tool->rowButtons()[1]);
    // The second row stands for type 2. Choosing a type removes the picker and its background, but
    // is not reported as a close.
    EXPECT_EQ(owner->types, (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(owner->closes, 0);
    EXPECT_FALSE(tool->superview());
    EXPECT_FALSE(tool->btnBackground()->superview());

    auto again = kvr::CourseExamTool::initWithFrame({100, 200, 40, 40});
    again->setDelegate(owner);
    again->show();
    // This point lies outside the picker and reaches the background behind it, which closes the
    // picker without choosing a type.
    pf::testing::tap(*window_, ui::Point{800, 700});
    EXPECT_EQ(owner->closes, 1);
    EXPECT_EQ(owner->types.size(), 1u);
    EXPECT_FALSE(again->superview());
}

TEST_F(QuizViewsTest, ButtonsFollowTheRoleTheTypeAndTheStyle) {
    signIn(1);
    auto survey = kvr::CourseExamOperationButtons::initWithType(4);
    EXPECT_EQ(survey->style(), 0);
    // A survey has no right answer to mark, so it can be published without any key selected; the
    // types 1 and 2 below have to wait for a selection.
    EXPECT_TRUE(survey->buttonCreate()->isEnabled());
    EXPECT_EQ(survey->buttonEnd()->titleForState(ui::ControlStateNormal), "结束测验");
    for (std::uint64_t type : {1, 2}) {
        auto row = kvr::CourseExamOperationButtons::initWithType(type);
        EXPECT_FALSE(row->buttonCreate()->isEnabled());
        row->setSelected(true);
        EXPECT_TRUE(row->buttonCreate()->isEnabled());
        row->setSelected(false);
        EXPECT_FALSE(row->buttonCreate()->isEnabled());
        // Selected in style 2 enables nothing, and a later style 4 does not re-apply it.
        row->setStyle(2);
        // Selection acts on the button of the current style only. Style 2 has none for it to
        // enable, and the submit button shown by style 4 stays disabled until a selection is made
        // in that style.
        row->setSelected(true);
        row->setStyle(4);
        EXPECT_FALSE(row->buttonSumit()->isEnabled());
        EXPECT_FALSE(row->buttonSumit()->isHidden());
        row->setCanSendResult(true);
        EXPECT_TRUE(row->buttonResultSend()->isEnabled());
        // A style outside 0 to 4 is stored but leaves the buttons as the last known style had
        // them, here the submit button of style 4.
        for (std::int64_t odd : {5, -1}) {
            row->setStyle(odd);
            EXPECT_EQ(row->style(), odd);
            EXPECT_FALSE(row->buttonSumit()->isHidden());
        }
    }
    // These roles start in style 4, ready to submit, and their last button reads as leaving
    // instead of ending the quiz.
    for (int role : {4, 5, 3}) {
        signIn(role);
        auto row = kvr::CourseExamOperationButtons::initWithType(1);
        EXPECT_EQ(row->style(), 4);
        EXPECT_EQ(row->buttonEnd()->titleForState(ui::ControlStateNormal), "退出") << role;
        // A change of role afterwards does not retitle a row that already exists.
        signIn(1);
        EXPECT_EQ(row->buttonEnd()->titleForState(ui::ControlStateNormal), "退出");
    }
    // Visible buttons per style.
    signIn(1);
    auto row = kvr::CourseExamOperationButtons::initWithType(1);
    // Outer index is the style, inner values are the button codes visible in it: style 2 shows 3,
    // 4 and 5, style 4 only the submit button, code 2. One row goes through the styles in turn, so
    // each must also hide what the one before it showed.
    const std::vector<std::vector<long>> visible = {{0, 1}, {3, 6}, {3, 4, 5}, {3}, {2}};
    for (std::int64_t style = 0; style < 5; ++style) {
        row->setStyle(style);
        std::vector<long> shown;
        for (long code = 0; code < 7; ++code)
            if (!row->buttonForCode(code)->isHidden()) shown.push_back(code);
        EXPECT_EQ(shown, visible[std::size_t(style)]) << style;
    }
}

TEST_F(QuizViewsTest, KeysSelectByTheTypesRule) {
    // Types 1 and 4 hold one key at a time, type 2 toggles its keys, and type 3 has none.
    struct Tap {
        std::uint64_t type;
        std::vector<long> taps;
        std::vector<std::uint64_t> result;
        // The number of selected keys, sent after each change. For type 1 the taps 1, 1, 3 give
        // just two reports, since tapping the selected key again changes nothing. For type 2 the
        // taps 2, 0, 2, 0 count up to two and back to zero.
        std::vector<long> reports;
    } cases[] = {
        {1, {1, 1, 3}, {3}, {1, 1}},
        {2, {2, 0, 2, 0}, {}, {1, 2, 1, 0}},
        {4, {1, 0}, {0}, {1, 1}},
        {3, {0}, {}, {}},
    };
    struct Counter : kvr::CourseExamOperationSelectKeyDelegate {
        std::vector<long> counts;
        void courseExamOperationSelectKeySelect(long count) override { counts.push_back(count); }
    };
    for (const auto& c : cases) {
        auto keys = kvr::CourseExamOperationSelectKey::initWithType(c.type);
        auto counter = std::make_shared<Counter>();
        keys->setDelegate(counter);
        // Taps beyond the last key are skipped; type 3 has no keys, so its one tap never reaches
        // the view.
        for (long t : c.taps)
            if (std::size_t(t) < keys->keyButtons().size()) keys->keyClick(*keys->keyButtons()[std::size_t(t)]);
        EXPECT_EQ(keys->result(), c.result) << c.type;
        EXPECT_EQ(counter->counts, c.reports) << c.type;
    }
    auto single = kvr::CourseExamOperationSelectKey::initWithType(1);
    // The result list alone would not show a key left highlighted, so the button of the earlier
    // choice is checked too.
    single->keyClick(*single->keyButtons()[1]);
    single->keyClick(*single->keyButtons()[3]);
    EXPECT_FALSE(single->keyButtons()[1]->isSelected());
    EXPECT_EQ(kvr::CourseExamOperationSelectKey::initWithType(3)->keyCount(), 0u);

    auto shown = kvr::CourseExamOperationSelectKey::initWithType(2);
    // Setting a result marks its keys and disables all four, the unmarked ones as well, so the
    // display can't be edited.
    shown->setResult({1, 3});
    EXPECT_EQ(shown->result(), (std::vector<std::uint64_t>{1, 3}));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shown->keyButtons()[i]->isSelected(), i == 1 || i == 3);
        EXPECT_FALSE(shown->keyButtons()[i]->isEnabled());
    }
    auto yesNo = kvr::CourseExamOperationSelectKey::initWithType(4);
    yesNo->setFrame({0, 0, 300, 100});
    yesNo->layoutIfNeeded();
    // Yes/no keys are wider than high, in the ratio 5 to 3: a key 30 high is 50 wide.
    EXPECT_NEAR(yesNo->keyButtons()[0]->frame().size.width, yesNo->keyButtons()[0]->frame().size.height * 5 / 3, 1e-6);
}

TEST_F(QuizViewsTest, TheClockCountsWrapsAndPacesEverySecondTick) {
    struct Ticks : kvr::CourseExamOperationTimeDelegate {
        int n = 0;
        void courseExamOperationTimeInterval() override { ++n; }
    };
    auto clock = kvr::CourseExamOperationTime::initWithType(1);
    auto ticks = std::make_shared<Ticks>();
    clock->setDelegate(ticks);
    EXPECT_EQ(clock->labelTitle()->text(), "（单选题）");
    // Adds the time caption to the type in the title; the type itself stays in front.
    clock->setShowTime(true);
    EXPECT_EQ(clock->labelTitle()->text(), "（单选题）测验时间 | ");
    clock->startTimer();
    // The clock ticks once a second, but tells its delegate on every second tick only. At 1.5
    // seconds there has been one tick and no report, at 2.5 seconds two ticks and one report.
    pf::testing::runFor(1.5);
    EXPECT_EQ(ticks->n, 0);
    pf::testing::runFor(1);
    EXPECT_EQ(ticks->n, 1);
    // Brings the total to 3599.5 seconds. The half second puts the check midway between two ticks,
    // so it doesn't depend on which side of a tick it falls.
    pf::testing::runFor(59 * 60 + 59 - 2.5 + 0.5);
    EXPECT_EQ(clock->labelTime()->text(), "59:59");
    // At 3600 seconds the display starts over instead of showing 60 minutes.
    pf::testing::runFor(1);
    EXPECT_EQ(clock->labelTime()->text(), "00:00");

    // A type without a name gives an empty title, and the clock still measures time.
    auto answer = kvr::CourseExamOperationTime::initWithType(3);
    EXPECT_EQ(answer->labelTitle()->text(), "");
    answer->startTimer();
    // 2499.6 ms are rounded to 2500; cutting off the fraction would give 2499. The cost is read
    // after the stop, which also drops the timer.
    pf::testing::runFor(2.4996);
    answer->stopTimer();
    EXPECT_EQ(answer->costTime(), 2500);
    EXPECT_FALSE(answer->timer());
}

TEST_F(QuizViewsTest, TheResultLineShowsTheRightAnswerAndADifferentOwnOne) {
    struct Case {
        // The two answers are compared as texts, not as sets of keys: "CA" differs from "AC" and
        // brings up the second label. With an empty right answer, as for a survey, the line shows
        // the own answer alone under its own title.
        std::optional<std::string> right;
        std::string yours;
        std::string title;
        std::string first;
        bool secondShown;
    } cases[] = {
        {std::string("AC"), "AC", "·正确答案：", "AC", false},
        {std::string("AC"), "A", "·正确答案：", "AC", true},
        {std::string("AC"), "CA", "·正确答案：", "AC", true},
        {std::string(""), "是", "·你的答案：", "是", false},
    };
    for (const auto& c : cases) {
        auto line = kvr::CourseExamOperationResult::create();
        line->setDataAndYourResult(c.right, c.yours);
        EXPECT_EQ(line->labelResultRightTitle()->text(), c.title);
        EXPECT_EQ(line->labelResultRight()->text(), c.first);
        EXPECT_EQ(!line->labelResultWrong()->isHidden(), c.secondShown) << c.yours;
        // The second label's text counts only while it is visible, so it isn't checked otherwise.
        if (c.secondShown) {
            EXPECT_EQ(line->labelResultWrong()->text(), c.yours);
        }
    }
}

TEST_F(QuizViewsTest, TheSheetEnablesPublishingSubmitsAndPacesRefreshes) {
    signIn(1);
    auto owner = std::make_shared<QuizSheetOwner>();
    auto board = ui::View::create({0, 0, 800, 600});
    window_->addSubview(board);
    // Built by type, without an exam model, as for a quiz that is yet to be published; signed in
    // as teacher, so the buttons start in the publishing style.
    auto sheet = kvr::CourseExamOperationView::initWithCourseIdAndPageIdAndType("C1", 3, 2);
    sheet->setDelegate(owner);
    sheet->showInView(board);
    // References into the sheet's own parts, valid as long as the sheet is kept.
    auto& keys = *sheet->courseExamOperationSelectKey();
    auto& buttons = *sheet->courseExamOperationButtons();
    keys.keyClick(*keys.keyButtons()[0]);
    // A multiple-choice quiz needs two marked keys before it can be published. One is too few, two
    // enable the button, and taking both back disables it again.
    EXPECT_FALSE(buttons.buttonCreate()->isEnabled());
    keys.keyClick(*keys.keyButtons()[2]);
    EXPECT_TRUE(buttons.buttonCreate()->isEnabled());
    keys.keyClick(*keys.keyButtons()[2]);
    keys.keyClick(*keys.keyButtons()[0]);
    EXPECT_FALSE(buttons.buttonCreate()->isEnabled());
    // The strip grows into place over time, so its frame is checked only afterwards.
    pf::testing::runFor(0.3);
    // The strip grew to its share of the parent's width, its bottom 5 below the parent's.
    board->layoutIfNeeded();
    // 15% of the parent's width of 800 is 120. The parent is 600 high, which puts the strip's
    // bottom at 605.
    EXPECT_NEAR(sheet->frame().size.height, 800 * 0.15, 0.5);
    EXPECT_NEAR(sheet->frame().maxY(), 605, 0.5);
    EXPECT_TRUE(sheet->courseExamOperationTime()->showTime());
    // Ticks ask for refreshes only in styles 2 and 3.
    sheet->courseExamOperationTime()->startTimer();
    for (std::int64_t style : {0, 1, 4}) {
        buttons.setStyle(style);
        // Four seconds are enough for two reports from the clock, so a style that wrongly passed
        // them on would show up in the count.
        pf::testing::runFor(4);
    }
    EXPECT_EQ(owner->shots, 0);
    buttons.setStyle(2);
    pf::testing::runFor(4);
    // Four ticks with a report on every second one make two refreshes.
    EXPECT_EQ(owner->shots, 2);
    // Action 5 moves the sheet to style 1, asks for one more refresh at once, without waiting for
    // a tick, and then reaches the owner as a click.
    sheet->courseExamOperationAction(5);
    EXPECT_EQ(buttons.style(), 1);
    EXPECT_EQ(owner->shots, 3);
    EXPECT_EQ(owner->clicks, (std::vector<long>{5}));

    // A student: one key of a multiple-choice quiz may be submitted; submitting fills the
    // line and stops the clock before the owner hears of it.
    signIn(4);
    auto exam = kvr::PublishExamModel::initWithCourseIdAndPageIdAndAnswer(std::string("C1"), 3, "[0,2]");
    exam->setExamType(2);
    auto student = kvr::CourseExamOperationView::initWithPublishExamModel(exam);
    // Lets the owner look at this sheet's clock while it handles the click.
    owner->sheet = student;
    student->setDelegate(owner);
    student->showInView(board);
    EXPECT_TRUE(student->courseExamOperationTime()->timer());
    // Showing the sheet a second time must keep the same timer; a new one would restart the
    // measured time.
    auto firstTimer = student->courseExamOperationTime()->timer();
    student->showInView(board);
    EXPECT_EQ(student->courseExamOperationTime()->timer(), firstTimer);
    auto& studentKeys = *student->courseExamOperationSelectKey();
    studentKeys.keyClick(*studentKeys.keyButtons()[0]);
    // One key is enough to submit, although publishing the same type takes two.
    EXPECT_TRUE(student->courseExamOperationButtons()->buttonSumit()->isEnabled());
    pf::testing::runFor(3);
    student->courseExamOperationAction(2);
    EXPECT_FALSE(owner->clockRunningAtClick);
    EXPECT_EQ(owner->clicks.back(), 2);
    // The student chose only A where A and C are right, so both labels are filled: the right
    // answer first, the own one second.
    EXPECT_EQ(student->courseExamOperationResult()->labelResultRight()->text(), "AC");
    EXPECT_EQ(student->courseExamOperationResult()->labelResultWrong()->text(), "A");
    // The three seconds run since the sheet was shown, in milliseconds; the stopped clock keeps
    // them.
    EXPECT_EQ(student->courseExamOperationTime()->costTime(), 3000);
}

TEST_F(QuizViewsTest, AReopenedQuizShowsItsMarkedKeysLocked) {
    signIn(1);
    auto exam = kvr::PublishExamModel::initWithCourseIdAndPageIdAndAnswer(std::string("C1"), 3, "[1,3]");
    exam->setExamType(2);
    auto sheet = kvr::CourseExamOperationView::initWithPublishExamModel(exam);
    // This one call marks the keys of the stored answer, locks them, sets style 2 and starts the
    // clock. The sheet need not be shown in a view first.
    sheet->setExamNoComplete();
    EXPECT_EQ(sheet->courseExamOperationSelectKey()->result(), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_FALSE(sheet->courseExamOperationSelectKey()->canEdit());
    EXPECT_EQ(sheet->courseExamOperationButtons()->style(), 2);
    EXPECT_TRUE(sheet->courseExamOperationTime()->timer());
}

// On the narrowest phone the clock's title keeps its place left of the stage's visible
// buttons; where even that is too narrow the title's font shrinks, never below 10 pt.
TEST_F(QuizViewsTest, ANarrowPhoneSheetKeepsTheClocksTypeTitle) {
    usePad(false);
    window_->setFrame({0, 0, 568, 320});
    auto board = ui::View::create({0, 0, 568, 320});
    window_->addSubview(board);
    struct Case {
        int role;
        std::int64_t style;
        double smallest, largest;  // the title's drawn font size
    };
    // The student's single submit button leaves room for the title at its full 11 pt. The
    // teacher's two buttons, in style 0 as in style 1, take more width and push it down to 10.
    for (const Case& c : {Case{4, 4, 11, 11}, Case{1, 0, 10, 10}, Case{1, 1, 10, 10}}) {
        signIn(c.role);
        auto sheet = kvr::CourseExamOperationView::initWithCourseIdAndPageIdAndType("C1", 3, 2);
        sheet->showInView(board);
        sheet->courseExamOperationButtons()->setStyle(c.style);
        // The sheet must have its final size and the buttons their places for this style, or the
        // distances below would be measured on a passing layout.
        pf::testing::runFor(0.4);
        window_->layoutIfNeeded();
        const auto& clock = *sheet->courseExamOperationTime();
        const auto& title = *clock.labelTitle();
        const ui::Rect titleRect = title.convertRectToView(title.bounds(), sheet.get());
        // The label keeps its 11 pt font and is scaled only when drawn, so the size to check is 11
        // times the scale for the width it was given.
        const ui::Float size = 11 * title.fontScaleForWidth(titleRect.size.width);
        EXPECT_GE(size, c.smallest - 1e-6) << c.style;
        EXPECT_LE(size, c.largest + 1e-6) << c.style;
        // The type title fits whole at the drawn size.
        auto typeTitle = ui::Label::create();
        typeTitle->setFont(title.font());
        typeTitle->setText("（多选题）");
        EXPECT_LE(typeTitle->sizeThatFits({568, 80}).width * size / 11, titleRect.size.width + 0.5) << c.style;
        // Title and time stay left of every visible button.
        ui::Float buttonsLeft = 568;
        for (long code = 0; code < 7; ++code) {
            auto b = sheet->courseExamOperationButtons()->buttonForCode(code);
            if (!b->isHidden()) buttonsLeft = std::min(buttonsLeft, b->convertRectToView(b->bounds(), sheet.get()).minX());
        }
        const auto& time = *clock.labelTime();
        // The time follows directly after the title, so the line ends at the title's right edge
        // plus the time's own width, or at the title alone while the time is hidden.
        const ui::Float lineRight =
            time.isHidden() ? titleRect.maxX() : titleRect.maxX() + time.sizeThatFits({568, 80}).width;
        EXPECT_LE(lineRight, buttonsLeft + 0.5) << c.style;
        if (c.role == 1 && c.style == 0) {
            EXPECT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/quiz-sheet-2-phone-teacher.png", 1));
        }
        // Clears the board for the next role and style.
        sheet->removeFromSuperview();
    }
}

}  // namespace
}  // namespace quiztest
