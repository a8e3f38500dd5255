/*
 * Checks a page selector that shares its width between title labels and moves an indicator under
 * the selected one. Selection can come from a tap or from code, and the two differ in when the
 * delegate hears of it. Selection and count marks number the tabs from 1, but the dots number them
 * from 0, so an index can't be carried from one call to the other. Titles have to be set before
 * marks, dots or taps, since setting them is what builds the labels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Tabs/BasePageSelectorTitleLabel.h"
#include "PublicUIClass/Tabs/VUMPageSelectView.h"

namespace {

using kvr::VUMPageSelectView;

class SelectObserver : public kvr::VUMPageSelectViewDelegate {
public:
    std::vector<long> indexes;
    void pageSelectViewDidChangeSelectIndex(VUMPageSelectView&, long index) override { indexes.push_back(index); }
};

// Expected colour of the selected title. It is never passed to the view, so it has to match the
// one the view picks by itself.
const ui::Color kGreen = ui::Color::rgb255(0, 181, 141);

class PageSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create(ui::Rect(0, 0, 400, 200));
        window->makeKeyAndVisible();
        view = VUMPageSelectView::initWithFrame(ui::Rect(0, 0, 320, 44));
        view->setIndicatorColor(ui::Color::red());
        // Set before the titles, so a report sent while the tabs are built would be recorded as
        // well.
        view->setDelegate(observer);
        window->addSubview(view);
    }
    // Runs the clock on before the reset, so that an indicator still moving comes to rest first.
    void TearDown() override {
        pf::testing::runFor(1);
        ui::Application::shared().reset();
    }
    // Counts from 0, unlike the view's own selection index; at() throws on a missing tab instead
    // of reading past the end.
    std::shared_ptr<kvr::BasePageSelectorTitleLabel> title(std::size_t i) { return view->lablesArray().at(i); }

    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<VUMPageSelectView> view;
    std::shared_ptr<SelectObserver> observer = std::make_shared<SelectObserver>();
};

TEST_F(PageSelectTest, FourTitlesShareTheWidth) {
    view->setNeedMarginLine(true);
    view->setTitlesArray({"全部", "待批改", "已批改", "已退回"});
    // 320 / 4 = 80. With margin lines the labels start 81 points apart and are 79.25 wide, so the
    // third begins at 162.
    EXPECT_EQ(view->tabWidth(), 80);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(title(i)->frame(), ui::Rect(81.0 * i, 7, 79.25, 30));
        EXPECT_EQ(title(i)->tag(), static_cast<long>(i) + 1);
    }
    EXPECT_EQ(title(0)->textColor(), kGreen);
    EXPECT_EQ(title(0)->font()->pointSize(), 16);
    // The indicator keeps the full tab width and lies on the bottom edge: 44 - 1 = 43.
    EXPECT_EQ(view->indicateLabel()->frame(), ui::Rect(0, 43, 80, 1));
    EXPECT_FALSE(view->bottomLineImageView()->isHidden());
    EXPECT_TRUE(view->topSeparateLineView()->isHidden());
    EXPECT_EQ(view->selectIndex(), 1);
}

TEST_F(PageSelectTest, TapsAndCodeSelection) {
    view->setTitlesArray({"全部", "待批改", "已批改", "已退回"});
    pf::testing::tap(title(0));
    // Neither the first selection made by the build nor a tap on the selected tab is reported.
    EXPECT_TRUE(observer->indexes.empty());
    pf::testing::tap(title(2));
    pf::testing::runFor(0.4);
    EXPECT_EQ(observer->indexes, (std::vector<long>{3}));
    EXPECT_EQ(view->selectIndex(), 3);
    // The third tab starts at (3 - 1) * 80 = 160.
    EXPECT_EQ(view->indicateLabel()->frame(), ui::Rect(160, 43, 80, 1));
    EXPECT_EQ(title(2)->textColor(), kGreen);
    EXPECT_EQ(title(0)->textColor(), ui::Color::black());

    // With false the selection and the indicator move, but the delegate hears nothing.
    view->setPageSelectedWithIndexNeedDelegate(2, false);
    pf::testing::runFor(0.4);
    EXPECT_EQ(observer->indexes.size(), 1u);
    EXPECT_EQ(view->indicateLabel()->frame().origin.x, 80);
    // Tab 2 is already selected, yet a call from code with true reports it again, which a tap
    // would not do.
    view->setPageSelectedWithIndexNeedDelegate(2, true);
    EXPECT_EQ(observer->indexes, (std::vector<long>{3, 2}));
    // Indexes without a tab are ignored.
    for (long bad : {0L, 5L, -1L}) view->setPageSelectedWithIndexNeedDelegate(bad, true);
    EXPECT_EQ(view->selectIndex(), 2);
    EXPECT_EQ(observer->indexes.size(), 2u);
}

TEST_F(PageSelectTest, CountMarks) {
    view->setTitlesArray({"全部", "待批改"});
    view->setMarkColor(ui::Color::blue());
    // A count that is zero, negative, empty or not a number leaves the bare title.
    for (const char* plain : {"0", "-2", "", "abc"}) {
        view->changePageSelectedTitleWithIndexTargetStr(2, plain);
        EXPECT_EQ(title(1)->text(), "待批改") << plain;
    }
    view->changePageSelectedTitleWithIndexTargetStr(2, "12");
    EXPECT_EQ(title(1)->text(), "待批改 (12)");
    ASSERT_TRUE(title(1)->attributedText());
    const auto& text = *title(1)->attributedText();
    EXPECT_EQ(text.attributesAtIndexEffectiveRange(0).foregroundColor, title(1)->textColor());
    // The title has three characters, then a space and a bracket, so index 5 is the 1 of 12 and
    // wears the mark colour. Index 0 keeps the title's own colour.
    EXPECT_EQ(text.attributesAtIndexEffectiveRange(5).foregroundColor, ui::Color::blue());
    // Indexes above the titles (or below 1) are ignored; a short count list touches only its titles.
    view->changePageSelectedTitleWithIndexTargetStr(3, "4");
    view->changePageSelectedTitleWithIndexTargetStr(0, "4");
    view->changePageSelectedTitleWithTargetTitleArrays({"3"});
    EXPECT_EQ(title(0)->text(), "全部 (3)");
    EXPECT_EQ(title(1)->text(), "待批改 (12)");
    // An empty list touches no title, so the earlier count of 3 stays.
    view->changePageSelectedTitleWithTargetTitleArrays({});
    EXPECT_EQ(title(0)->text(), "全部 (3)");
    // Retitling keeps the tabs; a longer list only fills those that exist.
    view->setTitlesArray({"一", "二", "三"});
    EXPECT_EQ(view->lablesArray().size(), 2u);
    // The new title replaces the whole text, and the count 12 goes with it.
    EXPECT_EQ(title(1)->text(), "二");
}

TEST_F(PageSelectTest, DotsCountFromZero) {
    view->setTitlesArray({"全部", "待批改"});
    // The dot is the label's first subview; another view added ahead of it would break this
    // lookup.
    auto dot = title(0)->subviews().at(0);
    EXPECT_TRUE(dot->isHidden());
    // Starting 20 points before the label's right edge, the 10-point dot leaves a gap of 10.
    EXPECT_EQ(dot->frame(), ui::Rect(title(0)->frame().size.width - 20, 5, 10, 10));
    view->setSelectFlagIndexShow(0, true);
    EXPECT_FALSE(dot->isHidden());
    EXPECT_EQ(dot->backgroundColor(), ui::Color::red());
    // No tab has index 7, so this call has nothing to show and must simply return.
    view->setSelectFlagIndexShow(7, true);
    view->setSelectFlagIndexShow(0, false);
    EXPECT_TRUE(dot->isHidden());
}

TEST_F(PageSelectTest, TextModeFitsTheIndicatorToTheTitle) {
    auto narrow = VUMPageSelectView::initWithFrame(ui::Rect(0, 0, 200, 44));
    narrow->setIsIndicatorAndTextWidth(true);  // before the titles: measured at the build
    narrow->setTitlesArray({"全部", "待批改"});
    auto font = ui::Font::systemFontOfSize(16);
    // Measured with the same size 16 font as the titles, in the 100 points each of the two tabs
    // gets, plus 15. A title 32 points wide would give an indicator of 47, starting at (100 - 47)
    // / 2 = 26.5.
    ui::Float w = kvr::BaseHelper::getSizeWithStringFontContentWidthContentHight("全部", font, 100, 30).width + 15;
    EXPECT_NEAR(narrow->indicateLabel()->frame().size.width, w, 1e-9);
    EXPECT_NEAR(narrow->indicateLabel()->frame().origin.x, (100 - w) / 2, 1e-9);
    narrow->setIndicatorHeight(3);
    // A taller indicator grows upwards from the bottom edge: 44 - 3 = 41.
    EXPECT_EQ(narrow->indicateLabel()->frame().origin.y, 41);
    narrow->setBottomLineOffsetX(10);
    EXPECT_EQ(narrow->bottomLineImageView()->frame().origin.x, 10);
    // The offset is taken off both ends: 200 - 2 * 10 = 180.
    EXPECT_EQ(narrow->bottomLineImageView()->frame().size.width, 180);
    narrow->setIsNeedBottomLine(false);
    narrow->setHasTopSeparateLine(true);
    EXPECT_TRUE(narrow->bottomLineImageView()->isHidden());
    EXPECT_FALSE(narrow->topSeparateLineView()->isHidden());
    // No titles: nothing is built.
    auto empty = VUMPageSelectView::initWithFrame(ui::Rect(0, 0, 200, 44));
    empty->setTitlesArray({});
    EXPECT_TRUE(empty->lablesArray().empty());
    // With no labels built, marks and dots have nothing to change and both calls must return
    // quietly.
    empty->changePageSelectedTitleWithIndexTargetStr(1, "3");
    empty->setSelectFlagIndexShow(0, true);
}

}  // namespace
