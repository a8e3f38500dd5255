// After a lesson, through the sandbox: the student rates the teacher on a phone, the
// teacher appraises the student on a tablet, and the appraisals view shows both; a second
// appraisal is refused. Also the view's empty states for a counsellor, and the galleries.

#include "AppraisalFixture.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/TextInput/PlaceholderTextView.h"
#include "TAVCourse/Appraisal/AppraisalFormSheet.h"
#include "TAVCourse/Appraisal/AppraiseItemCollectionCell.h"
#include "TAVCourse/Appraisal/AppraiseItemCollectionContentCell.h"
#include "TAVCourse/Appraisal/AppraiseStudentViewControllerForPad.h"
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPad.h"
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPhone.h"
#include "TAVCourse/Appraisal/CommentFromTeacherViewControllerForPad.h"
#include "TAVCourse/Chat/ZNTextView.h"
#include "TAVDatas/Model/TeacherCourseEvaModel.h"

namespace kvr::appraisaltest {
namespace {

using kvr::testing::InEveryReplyForm;

// An hour-long lesson that began two days ago. The times are counted from now, so the lesson is
// over whenever the test runs. Its course, CR1002, starts without an appraisal; tests that need a
// stored one put CR1001 in its place.
std::shared_ptr<MyCourseModel> endLesson() {
    auto lesson = MyCourseModel::create();
    lesson->setCourseId(std::string("CR1002"));
    lesson->setTitle(std::string("一元一次方程（二）"));
    lesson->setTeaId(std::string("10001"));
    lesson->setTeaName(std::string("王建国"));
    lesson->setStartTime(pf::Date::dateWithTimeIntervalSinceNow(-2 * 86400));
    lesson->setEndTime(pf::Date::dateWithTimeIntervalSinceNow(-2 * 86400 + 3600));
    return lesson;
}

std::string endLabelText(ui::TableView& table, long section) {
    table.scrollToRowAtIndexPathAtScrollPositionAnimated({section, 0}, ui::TableViewScrollPosition::Middle, false);
    table.layoutIfNeeded();
    auto cell = table.cellForRowAtIndexPath({section, 0});
    auto label = cell ? std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(101)) : nullptr;
    return label ? label->text() : std::string("<none>");
}

// Lists a row's chips in grid order and puts "*" after the selected ones, so one comparison checks
// titles, order and selection together. A row with another kind of cell gives an empty list.
std::vector<std::string> endChips(ui::TableView& table, long section, long row) {
    table.scrollToRowAtIndexPathAtScrollPositionAnimated({section, row}, ui::TableViewScrollPosition::Middle, false);
    table.layoutIfNeeded();
    std::vector<std::string> out;
    auto cell = std::dynamic_pointer_cast<AppraiseItemCollectionCell>(table.cellForRowAtIndexPath({section, row}));
    if (!cell) return out;
    cell->mainCollectionView()->layoutIfNeeded();
    for (long i = 0; i < cell->mainCollectionView()->numberOfItemsInSection(0); ++i) {
        auto chip = std::dynamic_pointer_cast<AppraiseItemCollectionContentCell>(
            cell->mainCollectionView()->cellForItemAtIndexPath({0, i}));
        if (chip) out.push_back(chip->textLbl()->text() + (chip->itemSelected() ? "*" : ""));
    }
    return out;
}

// Runs its tests once for each form in which the sandbox can word its replies, so the screens must
// cope with all of them. GetParam() tells which form is in use.
class AppraisalEndToEnd : public InEveryReplyForm<AppraisalSandboxTest> {
protected:
    void typeInto(ui::TextView& view, const std::string& text) {
        view.becomeFirstResponder();
        pf::testing::typeText(text);
        // Ends the editing before the test goes on to the submit button.
        view.resignFirstResponder();
    }
};

// The two halves share one sandbox, and their order matters: the student's rating is stored first,
// so the teacher's view at the end has both sides to show.
TEST_P(AppraisalEndToEnd, BothSidesAppraiseOnceAndTheViewShowsBoth) {
    pf::testing::setInputModeLanguages({"en-US"});
    {
        // The student on a phone: 中评 and a text.
        ASSERT_TRUE(signIn(kAppraisalStudent));
        // The inner block limits the window's life. Its destructor sets the device back to a
        // phone, so it must be gone before the tablet window is made, or it would undo the
        // tablet's settings.
        AppraisalWindow phone(false);
        auto screen = AppraiseTeacherViewControllerForPhone::create();
        screen->setModel(endLesson());
        phone.nav->pushViewControllerAnimated(screen, false);
        pf::testing::runFor(0.3);
        // This button is the 中评 that the teacher reads at the end.
        screen->normalBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        typeInto(*screen->contentText(), "方程讲得清楚，作业有点多");
        screen->rightItemBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        // The screen leaves the stack once the rating has gone through, so this serves as the sign
        // of success. The same holds for the closing sheet in the teacher's half.
        ASSERT_TRUE(pf::testing::runUntil([&] { return phone.nav->topViewController() != screen; }, 10));
        appraisalClearToast();
    }
    {
        // The teacher on a tablet: the form and a text.
        ASSERT_TRUE(signIn(kAppraisalTeacher));
        AppraisalWindow pad(true);
        auto screen = AppraiseStudentViewControllerForPad::create();
        screen->setCourseId("CR1002");
        screen->setTargetUid("40001");
        AppraisalFormSheet::presentFromViewController(pad.root, screen);
        // The form comes from the server. The taps below go by section and row, so they must wait
        // until all three items are there.
        ASSERT_TRUE(pf::testing::runUntil([&] { return screen->itemDataSource().size() == 3; }, 10));
        auto& table = *screen->mainTableView();
        table.layoutIfNeeded();
        // Scrolls the row into view before asking for its cell, then calls the cell's selection
        // handler directly. ASSERT_TRUE leaves only the lambda, which is why it returns nothing;
        // the test itself carries on with the failure recorded.
        auto tapLabel = [&](long s, long r, long item) {
            table.scrollToRowAtIndexPathAtScrollPositionAnimated({s, r}, ui::TableViewScrollPosition::Middle, false);
            table.layoutIfNeeded();
            auto cell = std::dynamic_pointer_cast<AppraiseItemCollectionCell>(table.cellForRowAtIndexPath({s, r}));
            ASSERT_TRUE(cell);
            cell->collectionViewDidSelectItemAtIndexPath(*cell->mainCollectionView(), {0, item});
        };
        tapLabel(0, 0, 1);
        // Two taps in one row: this sub-item takes several labels, and both must come back later
        // as 积极提问 and 回答准确.
        tapLabel(0, 1, 0);
        tapLabel(0, 1, 1);
        tapLabel(1, 0, 2);
        // The third item is made of plain rows, not chips, so the choice goes through the table.
        // Row 2 is the 预习新课 read back below.
        screen->tableViewDidSelectRowAtIndexPath(table, {2, 2});
        typeInto(*screen->commentView()->textView(), "课堂专注，能主动提问，方程的移项还需要多练习");
        screen->rightItemBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        ASSERT_TRUE(pf::testing::runUntil([&] { return !pad.root->presentedViewController(); }, 10));
        // The wait for the refusal ends at the first toast with any text, so one left over from
        // this submit would end it too early.
        appraisalClearToast();

        // A second appraisal of the same lesson is refused with the service's words.
        auto again = AppraiseStudentViewControllerForPad::create();
        again->setCourseId("CR1002");
        again->setTargetUid("40001");
        // The screen is neither presented nor filled in. It needs only the course and the student
        // for the service to recognise the repeat.
        again->submitToServer();
        ASSERT_TRUE(pf::testing::runUntil([&] { return !appraisalToast().empty(); }, 10));
        EXPECT_EQ(appraisalToast(), "本节课已评价");
        appraisalClearToast();

        // The teacher reads both.
        auto view = CommentFromTeacherViewControllerForPad::create();
        view->setCourseId("CR1002");
        AppraisalFormSheet::presentFromViewController(pad.root, view);
        ASSERT_TRUE(pf::testing::runUntil([&] { return view->evaModel() != nullptr; }, 10));
        auto model = view->evaModel();
        ASSERT_TRUE(model->send());
        ASSERT_TRUE(model->receive());
        auto& shown = *view->mainTableView();
        shown.layoutIfNeeded();
        ASSERT_EQ(shown.numberOfSections(), 5);  // three items, the teacher's text, the student's
        EXPECT_EQ(shown.numberOfRowsInSection(0), 2);
        // The view lists only the labels that were chosen, each marked as selected. The form
        // offered more in this row: the tap was on its second chip.
        EXPECT_EQ(endChips(shown, 0, 0), (std::vector<std::string>{"偶尔走神*"}));
        EXPECT_EQ(endChips(shown, 0, 1), (std::vector<std::string>{"积极提问*", "回答准确*"}));
        EXPECT_EQ(endChips(shown, 1, 0), (std::vector<std::string>{"需要巩固*"}));
        EXPECT_EQ(endLabelText(shown, 2), "预习新课");
        EXPECT_EQ(endLabelText(shown, 3), "课堂专注，能主动提问，方程的移项还需要多练习");
        EXPECT_EQ(endLabelText(shown, 4), "方程讲得清楚，作业有点多");
        auto student = shown.headerViewForSection(4);
        ASSERT_TRUE(student);
        // Collects what the student's header shows, in subview order. The date depends on the day
        // of the run, so the word "date" stands for it; hidden and empty labels are left out.
        std::vector<std::string> texts;
        for (auto& v : student->subviews()) {
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v))
                texts.push_back(b->titleForState(ui::ControlStateNormal).value_or(""));
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && !l->isHidden() && !l->text().empty())
                texts.push_back("date");
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"来自学生的评价", "date", "中评"}));
        pf::testing::runFor(0.6);  // the spinner fades
        // The name depends on the reply form, so the picture for varied replies does not overwrite
        // the other.
        ui::render(*pad.window, appraisalPicture(std::string("appraisal_view_pad_") +
                                                 (GetParam() == kvr::sandbox::ReplyForm::Varied ? "varied" : "full") +
                                                 ".png"));
        view->dismissViewControllerAnimatedCompletion(false);
        // Lets the dismissal finish before the block ends and the window is destroyed.
        pf::testing::runFor(0.3);
    }
}

// Supplies the reply forms as parameters; a TEST_P does not run without them.
KVR_IN_EVERY_REPLY_FORM(AppraisalEndToEnd);

// On the virtual clock: the screens' pushes, fades and pauses take no real time, while a
// pause still waits for the sandbox's answers to reach the screen.
class AppraisalView : public AppraisalSandboxTest {
protected:
    // Members are built in this order and destroyed in reverse, so the sandbox scope begins and
    // ends while the virtual clock is in force.
    pf::testing::VirtualClockScope clock_;
    kvr::testing::SandboxWorkScope sandboxWork_{server_};
};

// Covers two lessons on two devices in two runs, not all four combinations: the tablet shows the
// lesson with a student's rating, the phone the one with none.
TEST_F(AppraisalView, ACounsellorSeesTheTeachersPartIndentedAndTheEmptyStates) {
    ASSERT_TRUE(signIn(kAppraisalAssistant));
    for (bool pad : {true, false}) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        AppraisalWindow window(pad);
        auto view = CommentFromTeacherViewControllerForPad::create();
        view->setCourseId(pad ? "CR1001" : "CR1002");
        AppraisalFormSheet::presentFromViewController(window.root, view);
        ASSERT_TRUE(pf::testing::runUntil([&] { return view->evaModel() != nullptr; }, 10));
        auto& table = *view->mainTableView();
        table.layoutIfNeeded();
        ASSERT_TRUE(table.tableHeaderView());
        EXPECT_EQ(table.tableHeaderView()->frame().size.height, 30);
        // Nobody has appraised CR1002; the student rated CR1001 only.
        ASSERT_EQ(table.numberOfSections(), 2);
        EXPECT_EQ(table.rectForHeaderInSection(0).size.height, 100);
        auto teacher = table.headerViewForSection(0);
        ASSERT_TRUE(teacher);
        // Looks for the waiting text among all the header's labels, so the check does not depend
        // on their order.
        bool waiting = false;
        for (auto& v : teacher->subviews())
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) waiting = waiting || l->text() == "老师尚未评价";
        EXPECT_TRUE(waiting);
        // The student's section keeps its row in both cases: on the tablet it holds the stored
        // text, on the phone the notice that the student has not rated.
        EXPECT_EQ(endLabelText(table, 1), pad ? "老师讲得很清楚，例题很有帮助" : "学生未评价");
        pf::testing::runFor(0.6);
        ui::render(*window.window, appraisalPicture(std::string("appraisal_view_counsellor_") + (pad ? "pad" : "phone") +
                                                    ".png"));
        view->dismissViewControllerAnimatedCompletion(false);
        pf::testing::runFor(0.3);
    }
}

// Every screen on both devices, for a person to look at.
TEST_F(AppraisalView, Gallery) {
    for (bool pad : {false, true}) {
        const std::string device = pad ? "pad" : "phone";
        ASSERT_TRUE(signIn(kAppraisalStudent));
        {
            AppraisalWindow window(pad);
            // The first pass shows an empty form for CR1002, the second the stored rating of
            // CR1001, which setHasComment tells the screen to show.
            for (bool stored : {false, true}) {
                auto screen = AppraiseTeacherViewControllerForPhone::create();
                auto lesson = endLesson();
                if (stored) lesson->setCourseId(std::string("CR1001"));
                screen->setModel(lesson);
                screen->setHasComment(stored);
                window.nav->pushViewControllerAnimated(screen, false);
                // A new form has no rating to wait for, so the condition holds at once; only the
                // stored one waits for its model.
                pf::testing::runUntil([&] { return !stored || screen->evaluateModel() != nullptr; }, 10);
                pf::testing::runFor(0.3);
                ui::render(*window.window, appraisalPicture("gallery_appraise_teacher_phone_screen_" +
                                                            std::string(stored ? "stored_" : "new_") + device + ".png"));
                // Both passes share the window, so the stack goes back to its root before the next
                // screen is pushed.
                window.nav->popToRootViewControllerAnimated(false);
                pf::testing::runFor(0.3);
            }
            for (bool stored : {false, true}) {
                auto screen = AppraiseTeacherViewControllerForPad::create();
                auto lesson = endLesson();
                if (stored) lesson->setCourseId(std::string("CR1001"));
                screen->setCourseModel(lesson);
                screen->setHasComment(stored);
                AppraisalFormSheet::presentFromViewController(window.root, screen);
                pf::testing::runFor(0.6);
                if (!stored) {
                    screen->commentView()->textView()->setText("老师讲得很清楚");
                    // The text is set by code, not typed, so the change is announced by hand for
                    // the editor to handle it like typing.
                    screen->commentView()->textViewDidChange(*screen->commentView()->textView());
                }
                // The stored screen gets a longer pause because nothing here waits for its model;
                // the new one only needs its text drawn.
                pf::testing::runFor(stored ? 1.0 : 0.1);
                ui::render(*window.window, appraisalPicture("gallery_appraise_teacher_pad_screen_" +
                                                            std::string(stored ? "stored_" : "new_") + device + ".png"));
                screen->dismissViewControllerAnimatedCompletion(false);
                pf::testing::runFor(0.3);
            }
        }
        // The student's window is closed by now, so no screen of the first account is still open
        // when the account changes.
        ASSERT_TRUE(signIn(kAppraisalTeacher));
        {
            AppraisalWindow window(pad);
            auto form = AppraiseStudentViewControllerForPad::create();
            form->setCourseId("CR1001");
            form->setTargetUid("40001");
            AppraisalFormSheet::presentFromViewController(window.root, form);
            // The form is only drawn, not submitted, so CR1001 still has no teacher's appraisal
            // when the view below is opened.
            pf::testing::runUntil([&] { return form->itemDataSource().size() == 3; }, 10);
            pf::testing::runFor(0.6);
            ui::render(*window.window, appraisalPicture("gallery_appraise_student_" + device + ".png"));
            form->dismissViewControllerAnimatedCompletion(false);
            // The next sheet is presented from the same root, so this one must have gone first.
            pf::testing::runFor(0.3);
            auto view = CommentFromTeacherViewControllerForPad::create();
            view->setCourseId("CR1001");
            AppraisalFormSheet::presentFromViewController(window.root, view);
            pf::testing::runUntil([&] { return view->evaModel() != nullptr; }, 10);
            pf::testing::runFor(0.6);
            ui::render(*window.window, appraisalPicture("gallery_comment_from_teacher_" + device + ".png"));
            view->dismissViewControllerAnimatedCompletion(false);
            pf::testing::runFor(0.3);
        }
    }
}

}  // namespace
}  // namespace kvr::appraisaltest
