// The tablet's appraisals against the sandbox: the student's of the teacher (checks, what
// is sent, a stored one read-only) and the teacher's of the student with the service's
// form (groups, labels, options, the text, the close confirmation).

#include "AppraisalFixture.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "TAVCourse/Appraisal/AppraisalFormSheet.h"
#include "TAVCourse/Appraisal/AppraiseItemCollectionCell.h"
#include "TAVCourse/Appraisal/AppraiseItemSelectCell.h"
#include "TAVCourse/Appraisal/AppraiseStudentViewControllerForPad.h"
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPad.h"
#include "TAVCourse/Appraisal/CommentRateTypeSelectedView.h"
#include "TAVCourse/Appraisal/CourseIntroductionHeaderViewForPad.h"
#include "TAVCourse/Chat/ZNTextView.h"
#include "TAVDatas/Model/ExpListModel.h"

namespace kvr::appraisaltest {
namespace {

// Base for the pad tests. Each test gets its own window, and screens are presented as a sheet over
// window_->root, so dismissed() learns that a form has closed by asking the root whether it still
// presents anything. The phone tests pass false to AppraisalWindow and push onto a navigation
// stack instead.
class AppraisalPad : public AppraisalSandboxTest {
protected:
    // Runs the loop for 0.6 s so the sheet is up before a test touches it. The ASSERT leaves only
    // this helper, not the calling test, which goes on to its next line after a failure.
    template <class Screen>
    void present(const std::shared_ptr<Screen>& screen) {
        AppraisalFormSheet::presentFromViewController(window_->root, screen);
        pf::testing::runFor(0.6);
        ASSERT_TRUE(screen->isViewLoaded());
    }
    bool dismissed() const { return window_->root->presentedViewController() == nullptr; }
    // Focus comes first because typeText() is given no target. The old text is emptied directly,
    // then the new text goes in through the typing path, so the counter and limits see it as a
    // user's input.
    void type(const std::shared_ptr<EditCommentViewForPad>& editor, const std::string& text) {
        editor->textView()->becomeFirstResponder();
        editor->textView()->setText("");
        pf::testing::typeText(text);
    }
    // Repeats a character that takes three bytes in UTF-8, so chars(200) is 600 bytes long. The
    // limits tested with it therefore hold only if the screens count characters and not bytes.
    static std::string chars(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "好";
        return s;
    }
    std::unique_ptr<AppraisalWindow> window_ = std::make_unique<AppraisalWindow>(true);
};

// A one-hour lesson that began two days ago, whichever day the tests run. The title and teacher's
// name come back in the header checks, and the teacher's id 10001 is the targetUid expected in the
// request.
std::shared_ptr<MyCourseModel> padLesson(const std::string& courseId) {
    auto lesson = MyCourseModel::create();
    lesson->setCourseId(courseId);
    lesson->setTitle(std::string("一元一次方程（二）"));
    lesson->setTeaId(std::string("10001"));
    lesson->setTeaName(std::string("王建国"));
    lesson->setStartTime(pf::Date::dateWithTimeIntervalSinceNow(-2 * 86400));
    lesson->setEndTime(pf::Date::dateWithTimeIntervalSinceNow(-2 * 86400 + 3600));
    return lesson;
}

// The refused texts go first on the same open screen, so the empty request list after them covers
// all three. The accepted text then has to produce exactly one request, one notice and one
// completion call.
TEST_F(AppraisalPad, TheStudentsAppraisalChecksTrimmedTextAndSendsItAsTyped) {
    ASSERT_TRUE(signIn(kAppraisalStudent));
    pf::testing::setInputModeLanguages({"en-US"});
    AppraisalNoticeCounter notices;
    int closed = 0;
    auto screen = AppraiseTeacherViewControllerForPad::create();
    screen->setCourseModel(padLesson("CR1002"));
    screen->setPopCompletionBlock([&] { ++closed; });
    present(screen);
    ASSERT_TRUE(screen->rightItemBtn());
    // Nothing has been tapped yet. The bare row starts at 0 in AppraisalRowsTests.cpp, so a new
    // appraisal must have 1 chosen for it by the screen.
    EXPECT_EQ(screen->rateTypeSelectedView()->selectedIndex(), 1);
    EXPECT_EQ(screen->headerView()->courseNameLbl()->text(), "一元一次方程（二）");
    EXPECT_EQ(screen->headerView()->teacherNameLbl()->text(), "王建国");
    // Two days ago: the date and weekday, then the two times.
    const std::string when = screen->headerView()->timeLbl()->text();
    EXPECT_NE(when.find("月"), std::string::npos) << when;
    EXPECT_NE(when.find("周"), std::string::npos) << when;
    EXPECT_NE(when.find("-"), std::string::npos) << when;
    EXPECT_EQ(screen->commentView()->limitLbl()->text(), "0/200");
    ui::render(*window_->window, appraisalPicture("appraisal_teacher_pad_new.png"));

    // Spaces and a line break alone count as empty, and 201 characters is one over the limit. The
    // third text is 199 + 2 = 201 characters, also too long, yet the toast names the word: the
    // word check has to run before the length check.
    const struct {
        std::string text;
        const char* toast;
    } refused[] = {
        {" \n  ", "评价不可以为空哟~"},
        {chars(201), "输入内容在200字以内"},
        {chars(199) + "赌博", "赌博为敏感词，请修改后提交"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.toast);
        type(screen->commentView(), c.text);
        // Cleared after typing and just before the tap, so the toast read next can only come from
        // this submit and not from the case before.
        appraisalClearToast();
        screen->rightItemBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        EXPECT_EQ(appraisalSeenToast(), c.toast);
    }
    EXPECT_TRUE(sent("postEvaluate").empty());

    screen->rateTypeSelectedView()->notBadButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The counter shows the raw length, 2 + 200 + 2 = 204, while the length check looks at the
    // trimmed 200 and lets it through. The request below still carries the outer spaces.
    type(screen->commentView(), "  " + chars(200) + "  ");
    EXPECT_EQ(screen->commentView()->limitLbl()->text(), "204/200");
    screen->rightItemBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // Keeps the loop running until the sheet is gone, for 10 s at most. The counts and the request
    // are read only afterwards, when the answer has been handled.
    ASSERT_TRUE(pf::testing::runUntil([&] { return dismissed(); }, 10));
    EXPECT_EQ(notices.count, 1);
    EXPECT_EQ(closed, 1);
    auto posts = sent("postEvaluate");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["evaluate"], "  " + chars(200) + "  ");
    EXPECT_EQ(posts[0]["targetUid"], "10001");
    // dump() tells types apart: the number 2 prints as 2, a string would print with its quotes,
    // and an absent key prints null. The check thus fixes both the value and its being a number.
    EXPECT_EQ(posts[0].value("exp", nlohmann::json()).dump(), "2");
}

// With hasComment set before presenting, the screen offers neither a submit button nor rate
// choices. The rate, its age and the text are filled in once the stored appraisal has been loaded.
TEST_F(AppraisalPad, TheStudentsStoredAppraisalIsShownReadOnly) {
    ASSERT_TRUE(signIn(kAppraisalStudent));
    auto screen = AppraiseTeacherViewControllerForPad::create();
    screen->setCourseModel(padLesson("CR1001"));
    screen->setHasComment(true);
    present(screen);
    EXPECT_FALSE(screen->rightItemBtn());
    EXPECT_FALSE(screen->rateTypeSelectedView());
    // The result views are found by tag, 201 for the rate and 202 for the age. The cast gives null
    // if the tag is absent or belongs to another kind of view.
    auto result = std::dynamic_pointer_cast<ui::Button>(screen->rateTypeView()->viewWithTag(201));
    ASSERT_TRUE(result);
    // The button has no title until the stored appraisal arrives, so a title marks the end of
    // loading. It also makes the dereference on the following line valid.
    ASSERT_TRUE(pf::testing::runUntil([&] { return result->titleForState(ui::ControlStateNormal).has_value(); }, 10));
    EXPECT_EQ(*result->titleForState(ui::ControlStateNormal), "好评");
    EXPECT_EQ(result->titleColorForState(ui::ControlStateNormal), ui::Color::rgb255(228, 126, 17));
    auto age = std::dynamic_pointer_cast<ui::Label>(screen->rateTypeView()->viewWithTag(202));
    EXPECT_EQ(age->text(), "2天前");
    EXPECT_EQ(screen->commentView()->content(), "老师讲得很清楚，例题很有帮助");
    // Seven characters, a full-width comma and six more make 14, so punctuation counts like any
    // other character.
    EXPECT_EQ(screen->commentView()->limitLbl()->text(), "14/200");
    EXPECT_FALSE(screen->commentView()->textView()->isEditable());
    ui::render(*window_->window, appraisalPicture("appraisal_teacher_pad_stored.png"));
}

// ---- The teacher's appraisal of the student ----

class AppraisalStudentForm : public AppraisalPad {
protected:
    // Returns only after the three item groups have loaded, since the table's rows depend on them.
    // The wait uses EXPECT because ASSERT cannot be used in a function that returns a value. The
    // counter behind closed must outlive the screen's completion block.
    std::shared_ptr<AppraiseStudentViewControllerForPad> open(int* closed) {
        auto screen = AppraiseStudentViewControllerForPad::create();
        screen->setCourseId("CR1002");
        screen->setTargetUid("40001");
        screen->setPopCompletionBlock([closed] { ++*closed; });
        present(screen);
        EXPECT_TRUE(pf::testing::runUntil([&] { return screen->itemDataSource().size() == 3; }, 10));
        screen->mainTableView()->layoutIfNeeded();
        return screen;
    }
    // Scrolls without animation and lays out before asking for the cell, as a table need not hold
    // cells for rows that are off screen. Null means there is no cell there or it is not of type
    // Cell, so asking for the wrong kind fails too.
    template <class Cell>
    std::shared_ptr<Cell> row(const std::shared_ptr<AppraiseStudentViewControllerForPad>& screen, long s, long r) {
        auto table = screen->mainTableView();
        table->scrollToRowAtIndexPathAtScrollPositionAnimated({s, r}, ui::TableViewScrollPosition::Middle, false);
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath({s, r}));
    }
    // Picks a label by calling the cell's selection handler directly, with no touch involved. Here
    // s and r find the row in the form, and item is the label's position inside that row's own
    // grid.
    void chip(const std::shared_ptr<AppraiseStudentViewControllerForPad>& screen, long s, long r, long item) {
        auto cell = row<AppraiseItemCollectionCell>(screen, s, r);
        ASSERT_TRUE(cell);
        cell->collectionViewDidSelectItemAtIndexPath(*cell->mainCollectionView(), {0, item});
    }
    void submit(const std::shared_ptr<AppraiseStudentViewControllerForPad>& screen) {
        appraisalClearToast();
        screen->rightItemBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    }
};

// Walks one form from empty to sent. Each refusal leaves the earlier answers in place, so the
// final request holds choices made across several failed submits.
TEST_F(AppraisalStudentForm, TheFormsGroupsAreAnsweredBeforeTheTextAndAllTravelInOneRequest) {
    ASSERT_TRUE(signIn(kAppraisalTeacher));
    pf::testing::setInputModeLanguages({"en-US"});
    AppraisalNoticeCounter notices;
    int closed = 0;
    auto screen = open(&closed);
    auto& table = *screen->mainTableView();
    ASSERT_EQ(table.numberOfSections(), 4);
    // Label groups, an option group, then the text.
    EXPECT_EQ(table.rectForHeaderInSection(0).size.height, 46);
    EXPECT_EQ(table.rectForHeaderInSection(2).size.height, 36);
    EXPECT_EQ(table.rectForFooterInSection(2).size.height, 20);
    EXPECT_EQ(table.numberOfRowsInSection(2), 3);
    // These limits explain the taps below: row 1 accepts two labels and ignores a third, while row
    // 0 accepts one.
    EXPECT_EQ(row<AppraiseItemCollectionCell>(screen, 0, 1)->multiSelectCount(), 2);
    EXPECT_EQ(row<AppraiseItemCollectionCell>(screen, 0, 0)->multiSelectCount(), 1);
    EXPECT_EQ(screen->commentView()->limitLbl()->text(), "0/500");
    EXPECT_EQ(screen->commentView()->tag(), AppraiseStudentViewControllerForPad::kCommentViewTag);

    // Two characters are also under the 15 minimum, yet the toast speaks of unanswered items: the
    // groups are checked before the text.
    type(screen->commentView(), "很好");
    submit(screen);
    EXPECT_EQ(appraisalSeenToast(), "您还有未填项");

    chip(screen, 0, 0, 0);  // 非常专注
    chip(screen, 0, 1, 2);  // 需要引导, then 积极提问: sent in that order
    chip(screen, 0, 1, 0);
    chip(screen, 0, 1, 1);  // a third: ignored
    chip(screen, 1, 0, 1);  // 基本掌握
    submit(screen);
    EXPECT_EQ(appraisalSeenToast(), "您还有未填项");  // the option group is unanswered
    table.scrollToRowAtIndexPathAtScrollPositionAnimated({2, 0}, ui::TableViewScrollPosition::Middle, false);
    // Options in this group exclude each other. Choosing row 1 clears row 0, and choosing row 1
    // again does not clear it, so an answered group cannot become unanswered.
    screen->tableViewDidSelectRowAtIndexPath(table, {2, 0});
    screen->tableViewDidSelectRowAtIndexPath(table, {2, 1});  // replaces the first
    table.layoutIfNeeded();
    EXPECT_FALSE(row<AppraiseItemSelectCell>(screen, 2, 0)->itemSelected());
    EXPECT_TRUE(row<AppraiseItemSelectCell>(screen, 2, 1)->itemSelected());
    screen->tableViewDidSelectRowAtIndexPath(table, {2, 1});  // stays chosen
    EXPECT_TRUE(row<AppraiseItemSelectCell>(screen, 2, 1)->itemSelected());

    // The first text is 18 characters as typed but 14 once trimmed, one short of 15, so the
    // minimum applies to the trimmed text. The second is one over the maximum of 500.
    const struct {
        std::string text;
        const char* toast;
    } lengths[] = {{"  " + chars(14) + "\n ", "输入字数不满15字，请修改!"}, {chars(501), "输入字数超过500字，请修改!"}};
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.toast);
        type(screen->commentView(), c.text);
        submit(screen);
        EXPECT_EQ(appraisalSeenToast(), c.toast);
    }
    EXPECT_TRUE(sent("postEvaluate").empty());
    ui::render(*window_->window, appraisalPicture("appraisal_student_pad_filled.png"));
    {
        auto focus = row<AppraiseItemCollectionCell>(screen, 0, 0);
        auto& grid = *focus->mainCollectionView();
        auto chosen = grid.cellForItemAtIndexPath({0, 0});
        auto other = grid.cellForItemAtIndexPath({0, 1});
        ASSERT_TRUE(chosen && other);
        // Samples the drawn window, not the cell's state. The chosen label shows 0xe4, 0x7e, 0x11,
        // which is the same 228, 126, 17 orange used for a chosen rate, and the other label stays
        // grey.
        EXPECT_EQ(appraisalPixel(*window_->window, *chosen, {5, 13}), (std::array<int, 3>{0xe4, 0x7e, 0x11}));
        EXPECT_EQ(appraisalPixel(*window_->window, *other, {5, 13}), (std::array<int, 3>{0xee, 0xee, 0xee}));
    }

    // Exactly 15 characters after trimming, the shortest text that passes. The two outer spaces do
    // not count towards the minimum but are still sent.
    type(screen->commentView(), " " + chars(15) + " ");
    submit(screen);
    // Read before the loop runs again, so the button has to be disabled within the tap itself and
    // not when the answer comes.
    EXPECT_FALSE(screen->rightItemBtn()->isEnabled());
    pf::testing::runFor(0.1);
    // A second tap while the first is out sends nothing more.
    screen->rightItemBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(pf::testing::runUntil([&] { return dismissed(); }, 10));
    EXPECT_EQ(notices.count, 1);
    EXPECT_EQ(closed, 1);
    auto posts = sent("postEvaluate");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["courseId"], "CR1002");
    EXPECT_EQ(posts[0]["targetUid"], "40001");
    EXPECT_EQ(posts[0]["evaluate"], " " + chars(15) + " ");
    // The items may be recorded as an array or as a string holding JSON. Parsing with exceptions
    // off turns bad text into a discarded value, which then fails the is_array() check and prints
    // the whole request.
    nlohmann::json items = posts[0]["expItems"];
    if (items.is_string()) items = nlohmann::json::parse(items.get<std::string>(), nullptr, false);
    ASSERT_TRUE(items.is_array()) << posts[0].dump();
    std::vector<std::string> entries;
    for (auto& e : items)
        entries.push_back(e.value("expId", "") + "/" + e.value("detailId", "") + "/" + e.value("labelId", ""));
    // One entry per answered row, in form order. Labels keep the order of the taps, so item 2 and
    // then item 0 give L123,L121. The option group has no labels and sends 0 in that place.
    EXPECT_EQ(entries, (std::vector<std::string>{"E1/D11/L111", "E1/D12/L123,L121", "E2/D21/L212", "E3/D32/0"}));
}

// The keyboard lifts the form to its editor; once it goes, the form may not stay scrolled
// past its end with blank space below.
TEST_F(AppraisalStudentForm, TheFormComesBackWithinItsContentWhenTheKeyboardGoes) {
    ASSERT_TRUE(signIn(kAppraisalTeacher));
    int closed = 0;
    auto screen = open(&closed);
    auto& table = *screen->mainTableView();
    type(screen->commentView(), "很好");
    pf::testing::runFor(0.6);
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    // Proves the keyboard really moved the form. Without it the checks after the keyboard has gone
    // would also pass on a form that never scrolled.
    EXPECT_GT(table.contentOffset().y, 0);
    screen->view()->endEditing(true);
    pf::testing::runFor(0.6);
    ASSERT_FALSE(ui::Keyboard::shared().isVisible());
    // The furthest the form may be scrolled. Content of 900 in a table 700 high allows 200, and
    // content shorter than the table allows 0. The extra 0.5 below absorbs rounding.
    const ui::Float most = std::max<ui::Float>(0, table.contentSize().height - table.bounds().size.height);
    EXPECT_LE(table.contentOffset().y, most + 0.5);
    EXPECT_EQ(table.contentInset().bottom, 0);
    ui::render(*window_->window, appraisalPicture("appraisal_student_pad_keyboard_gone.png"));
}

// Runs both answers of the confirmation on one open form: refusing must leave it up with the
// completion uncalled, and accepting must close it once without a request.
TEST_F(AppraisalStudentForm, ClosingAsksFirstAndSendsNothing) {
    ASSERT_TRUE(signIn(kAppraisalTeacher));
    int closed = 0;
    auto screen = open(&closed);
    screen->leftItemBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(screen->closeAlert());
    ASSERT_EQ(screen->closeAlert()->dataItems().size(), 2u);
    EXPECT_EQ(screen->closeAlert()->dataItems()[0]->text(), "否");
    EXPECT_EQ(screen->closeAlert()->dataItems()[1]->text(), "是");
    // The refusing item may have no block, so it is called only if set. The accepting item must
    // have one, since it is what closes the form.
    if (auto no = screen->closeAlert()->dataItems()[0]->itemBlock()) no();
    EXPECT_FALSE(dismissed());
    EXPECT_EQ(closed, 0);
    screen->closeAlert()->dataItems()[1]->itemBlock()();
    ASSERT_TRUE(pf::testing::runUntil([&] { return dismissed(); }, 5));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(sent("postEvaluate").empty());
    // The test ran the items' blocks itself instead of tapping them in the alert, so it also takes
    // the alert down.
    screen->closeAlert()->dismiss();
}

}  // namespace
}  // namespace kvr::appraisaltest
