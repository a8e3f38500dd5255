// The appraisal option cells and the comment editor, without a server.

#include <gtest/gtest.h>

#include "AppraisalFixture.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Appraisal/AppraiseItemCollectionCell.h"
#include "TAVCourse/Appraisal/AppraiseItemCollectionContentCell.h"
#include "TAVCourse/Appraisal/AppraiseItemSelectCell.h"
#include "TAVCourse/Appraisal/EditCommentViewForPad.h"
#include "TAVCourse/Chat/ZNTextView.h"
#include "TAVDatas/Model/ExpDetailListItemModel.h"

namespace kvr::appraisaltest {
namespace {

// Ids start at 1 while grid positions start at 0, so the chip at item 1 reports "2". Each call
// makes new label objects, even for equal ids.
AppraiseLabelList cellLabels(int n) {
    AppraiseLabelList labels;
    for (int i = 1; i <= n; ++i) {
        auto label = ExpDetailListItemModel::create();
        label->setLabelId(std::to_string(i));
        label->setTitle("标签" + std::to_string(i));
        labels.push_back(label);
    }
    return labels;
}

// Keeps one list of ids for each report, in the order the cell passes them, so a test can check
// both how often the cell reported and in which order the labels were chosen.
struct CellReports : AppraiseItemCollectionCellDelegate {
    std::vector<std::vector<std::string>> reports;
    void itemCollectionCellChangedSelectedDataSource(AppraiseItemCollectionCell&, const AppraiseLabelList& s) override {
        std::vector<std::string> ids;
        for (auto& l : s) ids.push_back(l->labelId());
        reports.push_back(ids);
    }
};

// Builds a row 540 wide and lays it out twice: the cell first, which places the grid, then the
// grid itself, so that its chips can be looked up. `most` is the number of labels that may be
// chosen; 0 makes the row display-only.
std::shared_ptr<AppraiseItemCollectionCell> labelCell(int labels, std::int64_t most,
                                                      const std::shared_ptr<CellReports>& reports) {
    auto cell = AppraiseItemCollectionCell::create(ui::TableViewCellStyle::Default, "selectCollectionCell");
    cell->setFrame({0, 0, 540, 44});
    cell->setMultiSelectCount(most);
    cell->setDelegate(reports);
    cell->setItemTitle("互动");
    cell->setDataSource(cellLabels(labels));
    cell->layoutIfNeeded();
    cell->mainCollectionView()->layoutIfNeeded();
    return cell;
}

// Calls the cell's selection handler directly, with no touch involved, so the cell's own rules
// alone decide what a tap does.
void tapChip(AppraiseItemCollectionCell& cell, long item) {
    cell.collectionViewDidSelectItemAtIndexPath(*cell.mainCollectionView(), ui::IndexPath{0, item});
}

// Needs both the selected flag and the orange background. A chip that the grid does not return
// also gives false, so a false result alone does not prove that a grey chip is on show.
bool chipOrange(AppraiseItemCollectionCell& cell, long item) {
    auto chip = std::dynamic_pointer_cast<AppraiseItemCollectionContentCell>(
        cell.mainCollectionView()->cellForItemAtIndexPath(ui::IndexPath{0, item}));
    return chip && chip->itemSelected() && chip->textLbl()->backgroundColor() == ui::Color::fromHex("e47e11");
}

TEST(AppraiseItemCollectionCellTest, TheGridGrowsByLinesOfFiveChips) {
    const struct {
        // A line of chips is 26 high with 10 between lines. Six labels need two lines, 26 + 10 +
        // 26 = 62; eleven need three, 3 * 26 + 2 * 10 = 98. No labels give a grid of height 0, not
        // one empty line.
        int labels;
        ui::Float height;
    } cases[] = {{0, 0}, {1, 26}, {5, 26}, {6, 62}, {10, 62}, {11, 98}, {15, 98}};
    auto reports = std::make_shared<CellReports>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels);
        auto cell = labelCell(c.labels, 1, reports);
        EXPECT_EQ(cell->mainCollectionView()->frame().size.height, c.height);
        // The grid starts after the title: 42 to its left, 70 for its width and a gap of 10, so x
        // is 122. With 30 kept free on the right, 388 remain for the chips.
        EXPECT_EQ(cell->mainCollectionView()->frame().origin, ui::Point(42 + 70 + 10, 10));
        EXPECT_EQ(cell->mainCollectionView()->frame().size.width, 540 - 122 - 30);
        // The row is the grid and the 10 above it, never lower than its title needs.
        EXPECT_EQ(cell->frame().size.height, std::max<ui::Float>(36, 10 + c.height));
        EXPECT_EQ(cell->mainCollectionView()->numberOfItemsInSection(0), c.labels);
    }
    auto cell = labelCell(7, 1, reports);
    // Item 5 is the first that doesn't fit on the first line, so it goes back to x 0 and down by
    // 26 + 10 = 36.
    auto sixth = cell->mainCollectionView()->layoutAttributesForItemAtIndexPath({0, 5});
    ASSERT_TRUE(sixth);
    EXPECT_EQ(sixth->frame, ui::Rect(0, 36, 70, 26));
    EXPECT_EQ(cell->itemTitleLbl()->frame(), ui::Rect(42, 15.5, 70, 20));
}

TEST(AppraiseItemCollectionCellTest, SingleChoiceMovesAndCannotBeTakenBack) {
    auto reports = std::make_shared<CellReports>();
    auto cell = labelCell(3, 1, reports);
    tapChip(*cell, 1);
    // The second tap on the chosen chip neither clears it nor reports, so a single {"2"} is
    // expected.
    tapChip(*cell, 1);
    EXPECT_EQ(reports->reports, (std::vector<std::vector<std::string>>{{"2"}}));
    tapChip(*cell, 2);
    cell->mainCollectionView()->layoutIfNeeded();
    EXPECT_EQ(reports->reports.back(), std::vector<std::string>{"3"});
    EXPECT_FALSE(chipOrange(*cell, 1));
    EXPECT_TRUE(chipOrange(*cell, 2));
    ui::render(*cell, appraisalPicture("appraisal_label_row_single_pad.png"));
}

TEST(AppraiseItemCollectionCellTest, AMaximumOfTwoKeepsTheOrderChosenAndIgnoresAThird) {
    auto reports = std::make_shared<CellReports>();
    auto cell = labelCell(4, 2, reports);
    tapChip(*cell, 3);
    tapChip(*cell, 0);
    tapChip(*cell, 1);  // the limit: nothing happens
    // Items 3 and 0 were tapped in that order, so the list reads "4", "1" and not the grid's
    // order. The ignored third tap adds no report.
    EXPECT_EQ(reports->reports, (std::vector<std::vector<std::string>>{{"4"}, {"4", "1"}}));
    EXPECT_FALSE(chipOrange(*cell, 1));
    tapChip(*cell, 3);  // taken back
    tapChip(*cell, 1);
    // Taking back "4" leaves {"1"}, which frees a place, and "2" is added at the end.
    EXPECT_EQ(reports->reports.back(), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(chipOrange(*cell, 0));
    EXPECT_TRUE(chipOrange(*cell, 1));
    EXPECT_FALSE(chipOrange(*cell, 3));
    // With a maximum above one, even the last choice can be taken back. The cell then reports an
    // empty list; it does not stay silent.
    tapChip(*cell, 0);
    tapChip(*cell, 1);
    EXPECT_TRUE(reports->reports.back().empty());
}

TEST(AppraiseItemCollectionCellTest, DisplayOnlyRowsAndReusedRowsShowWhatTheyAreGiven) {
    auto reports = std::make_shared<CellReports>();
    auto cell = labelCell(3, 0, reports);
    tapChip(*cell, 0);
    EXPECT_TRUE(reports->reports.empty());
    EXPECT_FALSE(chipOrange(*cell, 0));

    // Reused for another sub-item: its own selection, or none.
    auto labels = cellLabels(2);
    // The selection shares its label object with the data source, and is set before it.
    cell->setSelectedDataSource({labels[1]});
    cell->setDataSource(labels);
    cell->mainCollectionView()->layoutIfNeeded();
    EXPECT_FALSE(chipOrange(*cell, 0));
    EXPECT_TRUE(chipOrange(*cell, 1));
    // The second chip was orange just before, and the new labels have the same ids. An empty
    // selection must still clear it, or a reused row would show another sub-item's choice.
    cell->setSelectedDataSource({});
    cell->setDataSource(cellLabels(2));
    cell->mainCollectionView()->layoutIfNeeded();
    EXPECT_FALSE(chipOrange(*cell, 1));
    EXPECT_TRUE(reports->reports.empty());  // setting never reports
}

TEST(AppraiseItemSelectCellTest, TheCheckFollowsTheChoiceInARowOf32) {
    auto cell = AppraiseItemSelectCell::create(ui::TableViewCellStyle::Default, "selectItemCell");
    // Only the width is given; the height is the one the cell took when created, which is what the
    // check for 32 reads.
    cell->setFrame({0, 0, 540, cell->frame().size.height});
    cell->setItemText("积极完成课后练习");
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->frame().size.height, 32);
    EXPECT_EQ(cell->iconView()->frame(), ui::Rect(36, 12, 20, 20));
    // The text begins 12 after the icon, 36 + 20 + 12 = 68, and ends 15 before the right edge.
    EXPECT_EQ(cell->textLbl()->frame(), ui::Rect(68, 14, 540 - 68 - 15, 15));
    EXPECT_EQ(cell->textLbl()->text(), "积极完成课后练习");
    EXPECT_EQ(cell->iconView()->image(), cell->unSelectedImage());
    cell->setItemSelected(true);
    EXPECT_EQ(cell->iconView()->image(), cell->selectedImage());
}

// ---- The comment editor ----

struct EditorReports : EditCommentViewForPadDelegate {
    std::vector<std::string> texts;
    void editCommentViewForPadTextViewDidChange(EditCommentViewForPad&, ui::TextView& t) override {
        texts.push_back(t.text());
    }
};

// Puts the editor into a tablet window, because the typing helpers need a text view that can
// become first responder.
class EditCommentViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<AppraisalWindow>(true);
        editor_ = EditCommentViewForPad::create();
        editor_->setFrame({0, 0, 540, 240});
        window_->root->view()->addSubview(editor_);
        editor_->layoutIfNeeded();
    }
    void TearDown() override {
        editor_->removeFromSuperview();
        window_.reset();
    }
    // Reads the colour of the first character only, which belongs to the count and not to the
    // limit. An empty label counts as not red.
    bool countRed() const {
        const auto& text = editor_->limitLbl()->attributedText();
        if (!text || text->length() == 0) return false;
        auto color = text->attributesAtIndexEffectiveRange(0).foregroundColor;
        return color && *color == ui::Color::red();
    }
    // Repeats a whole character, so n counts characters and not bytes: 201 of the default take 603
    // bytes in UTF-8.
    std::string typed(int n, const char* unit = "好") {
        std::string s;
        for (int i = 0; i < n; ++i) s += unit;
        return s;
    }
    // Declared first so that it is destroyed last: taking the window down runs the clock for
    // another half second.
    pf::testing::VirtualClockScope clock_;
    std::unique_ptr<AppraisalWindow> window_;
    std::shared_ptr<EditCommentViewForPad> editor_;
};

TEST_F(EditCommentViewTest, TheCounterCountsRedPastTheLimitAndNeverCuts) {
    EXPECT_EQ(editor_->limitLbl()->text(), "0/200");
    EXPECT_FALSE(countRed());
    EXPECT_EQ(editor_->borderView()->frame(), ui::Rect(20, 20, 500, 200));
    auto reports = std::make_shared<EditorReports>();
    editor_->setDelegate(reports);
    editor_->setCommentTextContentLength(500);
    EXPECT_EQ(editor_->limitLbl()->text(), "0/500");
    // Changing the limit refreshes the counter and reports once, although the text is still empty.
    EXPECT_EQ(reports->texts.size(), 1u);
    editor_->setCommentTextContentLength(200);

    pf::testing::setInputModeLanguages({"en-US"});
    ASSERT_TRUE(editor_->textView()->becomeFirstResponder());
    pf::testing::typeText(typed(201));
    EXPECT_EQ(editor_->limitLbl()->text(), "201/200");
    EXPECT_TRUE(countRed());
    // Only the count is red: "/200" stays grey.
    auto rest = editor_->limitLbl()->attributedText()->attributesAtIndexEffectiveRange(4).foregroundColor;
    // In "201/200" the three digits and the slash take indexes 0 to 3, so index 4 is the first
    // digit of the limit.
    ASSERT_TRUE(rest);
    EXPECT_EQ(*rest, ui::Color::fromHex("bbbbbb"));
    EXPECT_EQ(pf::Text::length(editor_->content()), 201u);
    ui::render(*editor_, appraisalPicture("appraisal_comment_over_pad.png"));
    // Goes back to exactly 200 to test the edge: the limit itself is still allowed, and only 201
    // turns red.
    pf::testing::deleteBackward();
    EXPECT_EQ(editor_->limitLbl()->text(), "200/200");
    EXPECT_FALSE(countRed());
    EXPECT_EQ(reports->texts.back(), typed(200));

    // A character outside the basic plane counts two.
    editor_->setContent("");
    pf::testing::typeText("😀");
    EXPECT_EQ(editor_->limitLbl()->text(), "2/200");
}

TEST_F(EditCommentViewTest, ComposingChineseStaysGreyUntilCommitted) {
    pf::testing::setInputModeLanguages({"zh-Hans", "en-US"});
    ASSERT_TRUE(editor_->textView()->becomeFirstResponder());
    pf::testing::typeText(typed(199));
    // The three marked letters count at once, 199 + 3 = 202, but don't turn the count red while
    // they are being composed. Committing two characters replaces them, giving 199 + 2 = 201, and
    // now the limit applies.
    pf::testing::setMarkedText("hao");
    EXPECT_EQ(editor_->limitLbl()->text(), "202/200");
    EXPECT_FALSE(countRed());
    pf::testing::typeText("好好");
    EXPECT_EQ(editor_->limitLbl()->text(), "201/200");
    EXPECT_TRUE(countRed());
}

TEST_F(EditCommentViewTest, SetContentIsSilentAndAReadOnlyEditorKeepsItsText) {
    auto reports = std::make_shared<EditorReports>();
    editor_->setDelegate(reports);
    editor_->setContent(typed(50));
    // The counter still reads 0 with 50 characters set, because setContent updates neither the
    // counter nor the delegate. Don't take the label as a measure of text set this way.
    EXPECT_EQ(editor_->limitLbl()->text(), "0/200");
    EXPECT_TRUE(reports->texts.empty());
    editor_->setEditable(false);
    editor_->textView()->becomeFirstResponder();
    // Typing is attempted in spite of the editor being read-only; the text must come out
    // unchanged.
    pf::testing::typeText("再写");
    EXPECT_EQ(editor_->content(), typed(50));
    EXPECT_FALSE(editor_->textView()->placeHolderLabel()->alpha() > 0);
}

}  // namespace
}  // namespace kvr::appraisaltest
