// The quiz result panel, its answer chart and ranking list, and a gallery of the quiz views.

#include <vector>

#include "BaseDatas/Model/ExamRankUser.h"
#include "BaseDatas/Model/ExamResultItem.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "QuizViewsFixture.h"
#include "TAVCourse/Quiz/CourseExamAnswerChartCell.h"
#include "TAVCourse/Quiz/CourseExamAnswerStudentCell.h"
#include "TAVCourse/Quiz/CourseExamAnswerChart.h"
#include "TAVCourse/Quiz/CourseExamAnswerPeopleListView.h"
#include "TAVCourse/Quiz/CourseExamChoice.h"
#include "TAVCourse/Quiz/CourseExamJudge.h"
#include "TAVCourse/Quiz/CourseExamMainView.h"
#include "TAVCourse/Quiz/CourseExamOperationView.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"

namespace quiztest {
namespace {

// Drives the quiz statistics views with hand-made results and reads their labels, frames and
// colours back. The helpers build tallies, ranked users and a result model, which the tests hand
// to the chart, the ranking list or the whole panel. The panel updates its header as soon as a
// result is set, but passes it on to its two panes only when a refresh is asked for. Bars and
// refresh callbacks settle over time, so the tests run the clock before they measure. The gallery
// renders both device sizes to picture files and checks single pixels.
std::vector<std::shared_ptr<kvr::ExamResultItem>> quizResultTallies(const std::vector<std::uint64_t>& counts) {
    std::vector<std::shared_ptr<kvr::ExamResultItem>> out;
    for (std::size_t i = 0; i < counts.size(); ++i) out.push_back(kvr::ExamResultItem::createWithAnswerCount(i, counts[i]));
    return out;
}

// The time is in milliseconds. The two flags are independent: a user marked as self but not in
// rank gets no row in the ranking and shows up only through the own-time view, while other users
// get a row with the second flag left false.
std::shared_ptr<kvr::ExamRankUser> quizResultRanked(const std::string& name, std::uint64_t ms, bool self = false,
                                                    bool inRank = false) {
    auto u = kvr::ExamRankUser::create();
    u->setDisplayName(name);
    u->setTime(ms);
    u->setIsSelf(self);
    u->setIsInRank(inRank);
    return u;
}

// The order number is fixed at 2. The counts become tallies by position, so {2, 0, 1} means two
// answers for option 0, none for option 1 and one for option 2. The answer is a JSON list of
// zero-based option indexes.
std::shared_ptr<kvr::ExamResultModel> quizResult(std::uint64_t type, std::uint64_t attend, std::uint64_t right,
                                                 const std::string& answer, const std::vector<std::uint64_t>& counts,
                                                 std::vector<std::shared_ptr<kvr::ExamRankUser>> ranked = {}) {
    auto r = kvr::ExamResultModel::create();
    r->setExamType(type);
    r->setExamOrder(2);
    r->setAttendCount(attend);
    r->setRightCount(right);
    r->setAnswer(answer);
    r->setAnswerDetails(quizResultTallies(counts));
    r->setListUsers(std::move(ranked));
    return r;
}

// Gives null when the table has no cell for the row or the cell is of another type, so a caller
// that isn't sure of the row asserts on the result first.
std::shared_ptr<kvr::CourseExamAnswerChartCell> quizChartRow(kvr::CourseExamAnswerChart& chart, long row) {
    return std::dynamic_pointer_cast<kvr::CourseExamAnswerChartCell>(
        chart.tableViewAnsweChart()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 0)));
}

class QuizResultTest : public QuizViewsTest {
protected:
    // The chart needs a frame, a window and its keys before the layout pass, because the rows are
    // looked up through the table right afterwards. It stays in the window until the caller
    // removes it.
    std::shared_ptr<kvr::CourseExamAnswerChart> chart(bool hide, const std::vector<std::string>& keys) {
        auto c = kvr::CourseExamAnswerChart::create();
        c->setFrame({0, 0, 300, 200});
        window_->addSubview(c);
        c->setHidePercent(hide);
        c->setDataSource(keys);
        c->layoutIfNeeded();
        return c;
    }
};

TEST_F(QuizResultTest, ChartRowsShowCountsPercentagesAndColouredBars) {
    struct Case {
        bool hide;
        std::vector<std::uint64_t> counts;
        // Without a right answer no option counts as right or wrong, and the bars take the neutral
        // orange.
        std::optional<std::string> right;
        std::vector<std::string> texts;
        // The bar follows the rounded percentage, not the exact share: 1 of 8 is 12.5%, shown as
        // 13% with a share of 0.13, and 7 of 8 is 87.5%, shown as 88%. The sum may therefore be
        // 101%. That case also has two tallies for four rows, and the rows without one read zero.
        std::vector<double> shares;
    } cases[] = {
        {false, {3, 1, 0, 1}, std::string("A"), {"3人(60%)", "1人(20%)", "0人(0%)", "1人(20%)"}, {0.6, 0.2, 0, 0.2}},
        {true, {3, 1, 0, 1}, std::string("A"), {"3人", "1人", "0人", "1人"}, {0.6, 0.2, 0, 0.2}},
        {false, {1, 7}, std::nullopt, {"1人(13%)", "7人(88%)", "0人(0%)", "0人(0%)"}, {0.13, 0.88, 0, 0}},
    };
    for (const auto& c : cases) {
        auto ch = chart(c.hide, {"A", "B", "C", "D"});
        ch->setAnswerDetailsAndRightAnswer(quizResultTallies(c.counts), c.right);
        // The bar widths are read only after this time has run, when they have reached their new
        // values.
        pf::testing::runFor(0.3);
        for (long r = 0; r < 4; ++r) {
            auto row = quizChartRow(*ch, r);
            ASSERT_TRUE(row);
            // The count may sit in the label as attributed or as plain text, so the check takes
            // the attributed one if there is one and the plain one otherwise.
            const std::string text =
                row->labelPer()->attributedText() ? row->labelPer()->attributedText()->string() : row->labelPer()->text();
            EXPECT_EQ(text, c.texts[std::size_t(r)]);
            EXPECT_NEAR(row->viewColor()->frame().size.width,
                        row->viewBg()->frame().size.width * c.shares[std::size_t(r)], 0.5);
        }
        // Row 1 is option B, which is wrong when A is right: its bar is red and row 0's is green.
        // With no right answer both are orange.
        const auto colour = *quizChartRow(*ch, 1)->viewColor()->backgroundColor();
        EXPECT_EQ(colour, c.right ? ui::Color::fromRGB(0xF3585E) : ui::Color::fromRGB(0xFE951A));
        EXPECT_EQ(*quizChartRow(*ch, 0)->viewColor()->backgroundColor(),
                  c.right ? ui::Color::fromRGB(0x62B15F) : ui::Color::fromRGB(0xFE951A));
        // Phone sizes: the narrower count label while percentages are hidden.
        EXPECT_NEAR(quizChartRow(*ch, 0)->countWidthShare(), c.hide ? 11.0 / 30 : 23.0 / 30, 1e-9);
        ch->removeFromSuperview();
    }
    // A tally for an option without a row only counts in the total.
    auto odd = chart(false, {"A", "B", "C", "D"});
    auto tallies = quizResultTallies({2});
    // Two answers for option 0 and two for option 5 make a total of four, so A reads 2 of 4, 50%.
    // Leaving the rowless tally out of the total would give 100%.
    tallies.push_back(kvr::ExamResultItem::createWithAnswerCount(5, 2));
    odd->setAnswerDetailsAndRightAnswer(tallies, std::string("A"));
    EXPECT_EQ(quizChartRow(*odd, 0)->labelPer()->attributedText()->string(), "2人(50%)");
}

// Works on one row directly, to show that a new percentage replaces the earlier one whether it
// grows or falls to zero.
TEST_F(QuizResultTest, AShareOfNothingEmptiesTheBarAndReusedRowsStartEmpty) {
    auto ch = chart(false, {"A", "B"});
    auto row = quizChartRow(*ch, 0);
    const ui::Float track = row->viewBg()->frame().size.width;
    // The argument is a whole percentage, 40 for 40%, not a fraction.
    row->percentChange(40);
    pf::testing::runFor(0.3);
    row->percentChange(70);
    pf::testing::runFor(0.3);
    // The width is measured from the full track: after 40 and then 70 the bar covers 70% of it,
    // not a sum of the two steps.
    EXPECT_NEAR(row->viewColor()->frame().size.width, track * 0.7, 0.5);
    // Zero has to be applied like any other value; if it were skipped, the bar would keep its 70%.
    row->percentChange(0);
    pf::testing::runFor(0.3);
    EXPECT_NEAR(row->viewColor()->frame().size.width, 0, 0.5);

    row->percentChange(70);
    pf::testing::runFor(0.3);
    // New keys reload the rows: the bar of the earlier option does not stay.
    ch->setDataSource(std::vector<std::string>{"是", "否"});
    ch->layoutIfNeeded();
    // No time is run here, and the width is compared exactly: a reloaded row must start at zero at
    // once instead of shrinking from the old bar.
    for (long r = 0; r < 2; ++r) EXPECT_EQ(quizChartRow(*ch, r)->viewColor()->frame().size.width, 0);
    // This chart was never given tallies, so the text comes from a total of zero and must still
    // read 0%.
    EXPECT_EQ(quizChartRow(*ch, 0)->labelPer()->attributedText()->string(), "0人(0%)");
}

TEST_F(QuizResultTest, TheRankingListsMedalsNumbersAndTheOwnTime) {
    auto list = kvr::CourseExamAnswerPeopleListView::create();
    list->setFrame({0, 0, 240, 300});
    window_->addSubview(list);
    list->layoutIfNeeded();
    // Before the first result only the placeholder image is shown; the table and the own time are
    // hidden.
    EXPECT_FALSE(list->imageAnswerNo()->isHidden());
    EXPECT_TRUE(list->tableViewUserList()->isHidden());
    EXPECT_TRUE(list->myAnswerTimeView()->isHidden());

    // Three users give two rows: the third is the signed-in user outside the ranking, whose time
    // goes to the separate view instead.
    list->setExamResultModel(quizResult(1, 3, 2, "[0]", {2, 1},
                                        {quizResultRanked("甲", 9999), quizResultRanked("乙", 75000),
                                         quizResultRanked("我", 3600000, true, false)}));
    EXPECT_EQ(list->rows().size(), 2u);
    EXPECT_FALSE(list->myAnswerTimeView()->isHidden());
    // 3600000 ms are 60 minutes, and the minutes wrap at 60, so a full hour reads 00:00.
    EXPECT_EQ(list->timeLabel()->text(), "00:00");
    EXPECT_TRUE(list->imageAnswerNo()->isHidden());
    list->layoutIfNeeded();
    // Looks the cell up anew on each call, since setting another result can change which cell
    // stands in a row.
    auto cell = [&](long r) {
        return std::dynamic_pointer_cast<kvr::CourseExamAnswerStudentCell>(
            list->tableViewUserList()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(r, 0)));
    };
    ASSERT_TRUE(cell(1));
    // Parts of a second are cut off, not rounded: 9999 ms reads 00:09. 75000 ms are 75 seconds,
    // one minute and fifteen.
    EXPECT_EQ(cell(0)->labelTime()->text(), "00:09");
    EXPECT_EQ(cell(1)->labelTime()->text(), "01:15");

    // An empty ranking replaces the two earlier rows and brings the placeholder back, but the
    // own-time view stays visible once it has been shown.
    list->setExamResultModel(quizResult(1, 3, 0, "[0]", {0, 3}, {}));
    EXPECT_TRUE(list->rows().empty());
    EXPECT_FALSE(list->imageAnswerNo()->isHidden());
    EXPECT_FALSE(list->myAnswerTimeView()->isHidden());

    std::vector<std::shared_ptr<kvr::ExamRankUser>> five;
    // The second user is both self and in rank, and so keeps a row among the five. The times run
    // from 1000 to 5000 ms.
    for (int i = 0; i < 5; ++i) five.push_back(quizResultRanked("学生" + std::to_string(i), 1000u * unsigned(i + 1), i == 1, i == 1));
    list->setExamResultModel(quizResult(1, 5, 5, "[0]", {5}, five));
    list->layoutIfNeeded();
    for (long r = 0; r < 5; ++r) {
        ASSERT_TRUE(cell(r));
        // Places 1 to 3 show a medal and hide the number; from place 4 on it is the other way
        // round. Rows count from zero, so row 3 reads "4.".
        EXPECT_EQ(cell(r)->imageViewLogo()->isHidden(), r >= 3);
        EXPECT_EQ(cell(r)->labelNumber()->isHidden(), r < 3);
    }
    EXPECT_EQ(cell(3)->labelNumber()->text(), "4.");
    // The user's own row is marked by the green name.
    EXPECT_EQ(cell(1)->labelName()->textColor(), ui::Color::fromRGB(0x62B15F));
    // Full: later results change nothing.
    list->setExamResultModel(quizResult(1, 6, 1, "[0]", {6}, {quizResultRanked("晚到", 1)}));
    EXPECT_EQ(list->rows().size(), 5u);
    EXPECT_EQ(list->rows()[0]->displayName(), "学生0");
    // A reused row shown at place 5 and then at place 1.
    cell(4)->setNumber(0);
    EXPECT_FALSE(cell(4)->imageViewLogo()->isHidden());
    EXPECT_TRUE(cell(4)->labelNumber()->isHidden());
}

// Keeps the reported counts in call order, so a test can check the latest value as well as that
// nothing further was reported.
struct QuizPanelOwner : kvr::CourseExamMainViewDelegate {
    std::vector<long> counts;
    void courseExamResultCount(long count) override { counts.push_back(count); }
};

TEST_F(QuizResultTest, ThePanelShowsTheNewestResultAndRefreshesThePanesOnRequest) {
    signIn(1);
    auto owner = std::make_shared<QuizPanelOwner>();
    auto panel = kvr::CourseExamMainView::create();
    panel->setDelegate(owner);
    EXPECT_EQ(panel->labelQuestionNum()->text(), "0");
    EXPECT_EQ(panel->labelAnswerNum()->text(), "答题人数：0");
    EXPECT_TRUE(panel->labelRightPercent()->isHidden());
    EXPECT_TRUE(panel->courseExamJudge()->isHidden());
    EXPECT_TRUE(panel->buttonClose()->isHidden());

    panel->setType(2);
    // One right of three gives 33.33% with two decimals. The header and the owner get the result
    // straight away, without a refresh.
    panel->setExamResultModel(quizResult(2, 3, 1, "[1,3]", {2, 0, 1}));
    EXPECT_EQ(panel->labelAnswerNum()->text(), "答题人数：3");
    EXPECT_EQ(panel->labelRightPercent()->text(), "正确率：33.33%");
    EXPECT_FALSE(panel->labelRightPercent()->isHidden());
    EXPECT_EQ(owner->counts, (std::vector<long>{3}));
    // The label still has no letters after its title: the pane has not been handed the result, as
    // no refresh has been requested yet.
    EXPECT_EQ(panel->leftContainer()->labelRightAnswer()->text(), "正确答案：");

    // Right answers with no answers counted is no division: 0.00%.
    panel->setExamResultModel(quizResult(2, 0, 2, "[1,3]", {0, 0, 0}));
    EXPECT_EQ(panel->labelRightPercent()->text(), "正确率：0.00%");
    EXPECT_EQ(owner->counts.back(), 0);
    // Kept in a variable so that the panes can be checked for holding this very model, not merely
    // an equal one.
    auto second = quizResult(2, 4, 2, "[1,3]", {1, 3, 0, 2});
    panel->setExamResultModel(second);
    int calls = 0;
    // The amounts tell the callbacks apart: 1 for the first with true, 100 for the first with
    // false, 1000 for the second. A final sum of 1 shows that the first ran once with true and the
    // second not at all.
    panel->refreshIfNeed([&](bool done) { calls += done ? 1 : 100; });
    EXPECT_EQ(panel->leftContainer()->examResultModel(), second);
    EXPECT_EQ(panel->rightContainer()->examResultModel(), second);
    EXPECT_EQ(panel->leftContainer()->labelRightAnswer()->text(), "正确答案：BD");
    // Asked for while the first refresh is still pending, so this request is dropped along with
    // its callback. The pending one reports between 0.4 and 0.6 seconds after the start.
    panel->refreshIfNeed([&](bool) { calls += 1000; });
    pf::testing::runFor(0.4);
    EXPECT_EQ(calls, 0);
    pf::testing::runFor(0.2);
    EXPECT_EQ(calls, 1);

    // A type 1 result without tallies, given to this type 2 panel, hides the percentage and is not
    // reported: the owner keeps its three counts 3, 0 and 4.
    panel->setExamResultModel(quizResult(1, 3, 1, "[0]", {}));
    EXPECT_TRUE(panel->labelRightPercent()->isHidden());
    EXPECT_EQ(owner->counts.size(), 3u);

    // No type is set on this panel; the result's type 4 alone makes the refresh show the yes/no
    // pane in place of the other two. A null callback is accepted.
    auto survey = kvr::CourseExamMainView::create();
    survey->setExamResultModel(quizResult(4, 4, 0, "[]", {4, 0}));
    survey->refreshIfNeed(nullptr);
    EXPECT_FALSE(survey->courseExamJudge()->isHidden());
    EXPECT_TRUE(survey->leftContainer()->isHidden());
    EXPECT_TRUE(survey->rightContainer()->isHidden());
    EXPECT_EQ(survey->courseExamJudge()->examResultModel()->attendCount(), 4u);

    // Shown once per view; closed, it stays out.
    auto board = ui::View::create({0, 0, 400, 300});
    panel->showInView(board);
    panel->showInView(board);
    EXPECT_EQ(board->subviews().size(), 1u);
    panel->close();
    panel->showInView(board);
    EXPECT_TRUE(board->subviews().empty());
}

TEST_F(QuizResultTest, PhoneFullScreenEnlargesThePanelsTexts) {
    usePad(false);
    auto panel = kvr::CourseExamMainView::create();
    // Order matters: full screen set before a type leaves the pane's font at 10. After the type is
    // set, the call has to be repeated for the larger fonts to apply, even though the value is the
    // same.
    panel->setFullScreen(true);
    EXPECT_EQ(panel->leftContainer()->fontFloat(), 10);  // no type applied yet
    panel->setType(1);
    panel->setFullScreen(true);
    EXPECT_EQ(panel->labelAnswerNum()->font()->pointSize(), 13);
    EXPECT_EQ(panel->leftContainer()->labelRightAnswer()->font()->pointSize(), 13);
    EXPECT_EQ(panel->rightContainer()->titleLabel()->font()->pointSize(), 12);
    EXPECT_EQ(panel->labelQuestionNum()->font()->pointSize(), 15);
    // The device kind has to be switched before the panel is created for the corner radius to be
    // that of the pad.
    usePad(true);
    auto pad = kvr::CourseExamMainView::create();
    EXPECT_EQ(pad->labelQuestionNum()->layer()->cornerRadius(), 10);
}

using Pixel = std::array<std::uint8_t, 4>;
// Compares red, green and blue separately and ignores alpha. With the default slack, a wanted red
// of 228 accepts 212 to 244, which leaves room for blending at edges.
bool quizGalleryNear(const Pixel& p, int r, int g, int b, int slack = 16) {
    return std::abs(p[0] - r) <= slack && std::abs(p[1] - g) <= slack && std::abs(p[2] - b) <= slack;
}

TEST_F(QuizResultTest, GalleryOfTheSheetsThePanelTheChartAndTheRanking) {
    for (bool pad : {true, false}) {
        usePad(pad);
        const std::string size = pad ? "pad" : "phone";
        const ui::Float w = pad ? 1024 : 568, h = pad ? 768 : 320;
        window_->setFrame({0, 0, w, h});
        auto board = ui::View::create({0, 0, w, h});
        board->setBackgroundColor(ui::Color::fromRGB(0x8899AA));
        window_->addSubview(board);
        for (std::uint64_t type : {1, 2, 4}) {
            // The role has to be set before the sheet is built, because its buttons take their
            // titles from the role at that moment. The later parts of the loop sign in anew for
            // the same reason.
            signIn(4);
            // A survey, type 4, has no right answer, hence the empty list.
            auto exam = kvr::PublishExamModel::initWithCourseIdAndPageIdAndAnswer(std::string("C1"), 3,
                                                                                 type == 4 ? "[]" : "[0,2]");
            exam->setExamType(type);
            auto sheet = kvr::CourseExamOperationView::initWithPublishExamModel(exam);
            sheet->showInView(board);
            sheet->courseExamOperationSelectKey()->keyClick(*sheet->courseExamOperationSelectKey()->keyButtons()[0]);
            // Lets the sheet finish growing; a picture taken earlier would show it at a passing
            // size, and the key would be sampled elsewhere.
            pf::testing::runFor(0.4);
            window_->layoutIfNeeded();
            const std::string name = "quiz-sheet-" + std::to_string(type) + "-" + size;
            EXPECT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/" + name + ".png", 1));
            // At scale 1 a point in the window is one pixel, so view coordinates can be used
            // directly as pixel positions below.
            auto image = ui::renderToImage(*window_, 1, true);
            ASSERT_TRUE(image);
            // The selected first key is orange on the dark strip.
            const ui::Rect key = sheet->courseExamOperationSelectKey()->keyButtons()[0]->convertRectToView(
                sheet->courseExamOperationSelectKey()->keyButtons()[0]->bounds(), window_.get());
            EXPECT_TRUE(quizGalleryNear(image->rgbaAtPixel(int(key.origin.x + 3), int(key.origin.y + 3)), 228, 126, 17))
                << name;
            sheet->removeFromSuperview();
        }
        // The teacher's statistics view of a multiple-choice quiz, and a survey's.
        signIn(1);
        auto panel = kvr::CourseExamMainView::create();
        panel->setType(2);
        panel->showInView(board);
        // Five people leave eight answers, since a multiple-choice quiz allows several options per
        // person. Option A has 4 of 8, a bar of 50%.
        panel->setExamResultModel(quizResult(2, 5, 2, "[0,2]", {4, 1, 3, 0},
                                             {quizResultRanked("王小明", 8200), quizResultRanked("李雷", 12500),
                                              quizResultRanked("韩梅梅", 15000), quizResultRanked("张三", 61000)}));
        panel->refreshIfNeed(nullptr);
        auto teacherSheet = kvr::CourseExamOperationView::initWithCourseIdAndPageIdAndType("C1", 3, 2);
        teacherSheet->showInView(board);
        // Marks A and C on the teacher's sheet and locks the keys; style 2 and the send flag then
        // bring up the buttons of the running quiz with sending enabled.
        teacherSheet->courseExamOperationSelectKey()->setResult({0, 2});
        teacherSheet->courseExamOperationButtons()->setStyle(2);
        teacherSheet->courseExamOperationButtons()->setCanSendResult(true);
        pf::testing::runFor(0.4);
        window_->layoutIfNeeded();
        EXPECT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/quiz-panel-choice-" + size + ".png", 1));
        auto image = ui::renderToImage(*window_, 1, true);
        ASSERT_TRUE(image);
        auto row = quizChartRow(*panel->leftContainer()->courseExamAnswerChart(), 0);
        ASSERT_TRUE(row);
        const ui::Rect bar = row->viewColor()->convertRectToView(row->viewColor()->bounds(), window_.get());
        // The pixel below is taken one point in from the bar's left edge, so a bar narrower than
        // this would make the colour check meaningless.
        EXPECT_GT(bar.size.width, 2);
        EXPECT_TRUE(quizGalleryNear(image->rgbaAtPixel(int(bar.origin.x + 1), int(bar.origin.y + bar.size.height / 2)),
                                    0x62, 0xB1, 0x5F));
        panel->removeFromSuperview();
        teacherSheet->removeFromSuperview();

        signIn(4);
        auto survey = kvr::CourseExamMainView::create();
        survey->setType(4);
        survey->showInView(board);
        survey->setExamResultModel(quizResult(4, 6, 0, "[]", {4, 2}));
        survey->refreshIfNeed(nullptr);
        pf::testing::runFor(0.4);
        window_->layoutIfNeeded();
        EXPECT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/quiz-panel-survey-" + size + ".png", 1));
        // Takes the survey panel out with it, so the next size starts without views from this one.
        board->removeFromSuperview();
    }
}

}  // namespace
}  // namespace quiztest
