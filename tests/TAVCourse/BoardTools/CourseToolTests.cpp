// The whiteboard tool bar: rows by role, the pause after a tap, the pen and shape pickers
// applying choices to the drawing view, the photo menu and the page position.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "BoardToolsFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Board/CourseTool.h"
#include "TAVCourse/Board/PaintingBrushView.h"

namespace boardtoolstest {
namespace {

struct CourseToolRecorder : kvr::CourseToolDelegate {
    std::vector<std::pair<long, bool>> reports;
    void clickWithToolTypeAndIsSelected(long type, bool selected) override { reports.emplace_back(type, selected); }
};

class CourseToolTest : public BoardToolsTest {
protected:
    std::shared_ptr<kvr::CourseTool> makeBar() {
        auto bar = kvr::CourseTool::create(board_);
        bar->setDelegate(recorder_);
        bar->setFrame({(1024 - bar->rowWidth()) / 2, 700, bar->rowWidth(), 50});
        window_->addSubview(bar);
        bar->layoutIfNeeded();
        return bar;
    }
    std::shared_ptr<kvr::PaintingBrushView> openPicker() {
        auto overlays = windowSubviewsOf<kvr::BackgroundView>();
        if (overlays.size() != 1) return nullptr;
        for (auto& v : overlays[0]->subviews()) {
            if (auto picker = std::dynamic_pointer_cast<kvr::PaintingBrushView>(v)) return picker;
        }
        return nullptr;
    }
    std::shared_ptr<CourseToolRecorder> recorder_ = std::make_shared<CourseToolRecorder>();
};

TEST_F(CourseToolTest, RowsByRole) {
    auto teacher = makeBar();
    EXPECT_EQ(teacher->frame().size, ui::Size(893, 50));
    EXPECT_EQ(teacher->container()->subviews().size(), 10u);
    EXPECT_TRUE(teacher->drawButton()->isSelected());
    EXPECT_EQ(teacher->pageView()->frame(), ui::Rect(7 * 89, -5, 150, 60));
    EXPECT_FALSE(teacher->shortButton()->superview());

    signInAs(4);
    auto student = makeBar();
    EXPECT_EQ(student->frame().size, ui::Size(355, 50));
    EXPECT_EQ(student->container()->subviews().size(), 4u);
    EXPECT_FALSE(student->drawButton()->isSelected());
    EXPECT_EQ(student->pageButton()->frame().origin.x, 3 * 89);
    EXPECT_FALSE(student->shortButton()->superview());
    EXPECT_FALSE(student->penButton()->superview());
    // Given a wider bar than its row, the row keeps to the bar's middle.
    student->setFrame({0, 0, 862, 50});
    student->layoutIfNeeded();
    EXPECT_EQ(student->drawButton()->frame().origin.x, (862 - 355) / 2.0);
    EXPECT_EQ(student->pageButton()->frame().origin.x, (862 - 355) / 2.0 + 3 * 89);
}

TEST_F(CourseToolTest, ATapPausesTheRowForHalfASecond) {
    auto bar = makeBar();
    pf::testing::tap(*bar->eraserButton());
    pf::testing::tap(*bar->clearButton());
    ASSERT_EQ(recorder_->reports.size(), 1u);
    // The eraser reports its selection before the tap; the owner turns it on.
    EXPECT_EQ(recorder_->reports[0], std::make_pair(long(kvr::CourseToolTypeEraser), false));
    EXPECT_FALSE(bar->drawButton()->isSelected());
    pf::testing::runFor(0.5);
    pf::testing::tap(*bar->clearButton());
    ASSERT_EQ(recorder_->reports.size(), 2u);
    EXPECT_EQ(recorder_->reports[1].first, kvr::CourseToolTypeClear);
}

TEST_F(CourseToolTest, PenPickerAppliesColourAndWidthWithoutReporting) {
    auto bar = makeBar();
    pf::testing::tap(*bar->penButton());
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    const ui::Rect pen = bar->penButton()->convertRectToView(bar->penButton()->bounds(), window_.get());
    EXPECT_EQ(picker->frame(), ui::Rect(pen.origin.x - pen.size.width + 10, pen.origin.y - 125, 240, 128));
    // A teacher starts black at 4 points.
    EXPECT_TRUE(picker->buttons()[1]->isSelected());
    EXPECT_TRUE(picker->buttons()[5]->isSelected());

    pf::testing::tap(*picker->buttons()[2]);
    EXPECT_EQ(drawing_->colorNumber(), kvr::DoodleMainView::kColorBlue);
    EXPECT_TRUE(windowSubviewsOf<kvr::BackgroundView>().empty());
    auto blue = kvr::BaseHelper::themeImageWithImageName("penBtn_blue");
    ASSERT_TRUE(blue);
    for (auto state : {ui::ControlStateNormal, ui::ControlStateHighlighted, ui::ControlStateSelected}) {
        EXPECT_EQ(bar->penButton()->imageForState(state), blue);
    }

    pf::testing::runFor(0.5);
    pf::testing::tap(*bar->penButton());
    picker = openPicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->buttons()[2]->isSelected());
    pf::testing::tap(*picker->buttons()[6]);
    EXPECT_EQ(drawing_->brushWidth(), 8);
    EXPECT_EQ(bar->penButton()->imageForState(ui::ControlStateNormal), blue);
    EXPECT_TRUE(recorder_->reports.empty());
}

TEST_F(CourseToolTest, ShapePickerReportsTypeThreeAndSetsTheShape) {
    auto bar = makeBar();
    pf::testing::tap(*bar->graphButton());
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->frame().size, ui::Size(240, 68));
    // Freehand marks no shape.
    for (auto& b : picker->buttons()) EXPECT_FALSE(b->isSelected());
    pf::testing::tap(*picker->buttons()[1]);
    EXPECT_EQ(drawing_->drawTypeNumber(), 16u);
    ASSERT_EQ(recorder_->reports.size(), 1u);
    EXPECT_EQ(recorder_->reports[0], std::make_pair(long(kvr::CourseToolTypeShape), true));
    EXPECT_TRUE(bar->graphButton()->isSelected());
    EXPECT_FALSE(bar->drawButton()->isSelected());
    EXPECT_EQ(bar->graphButton()->imageForState(ui::ControlStateSelected),
              kvr::BaseHelper::themeImageWithImageName("graphBtn_rectangle_selected"));
    EXPECT_TRUE(windowSubviewsOf<kvr::BackgroundView>().empty());

    // The pencil greys the shape's current picture for a teacher.
    pf::testing::runFor(0.5);
    auto before = bar->graphButton()->imageForState(bar->graphButton()->state());
    pf::testing::tap(*bar->drawButton());
    EXPECT_NE(bar->graphButton()->imageForState(ui::ControlStateSelected), before);
    EXPECT_EQ(recorder_->reports.back(), std::make_pair(long(kvr::CourseToolTypeDraw), true));
}

TEST_F(CourseToolTest, ATouchOutsideAnOpenPickerClosesItAndReachesNothingBelow) {
    auto bar = makeBar();
    auto below = ui::Button::create({10, 10, 100, 100});
    bool reached = false;
    below->addTargetActionForControlEvents([&reached](ui::Control&) { reached = true; }, ui::ControlEventTouchUpInside);
    window_->insertSubviewAtIndex(below, 0);
    pf::testing::tap(*bar->penButton());
    ASSERT_TRUE(openPicker());
    pf::testing::tap(*window_, ui::Point(50, 50));
    EXPECT_TRUE(windowSubviewsOf<kvr::BackgroundView>().empty());
    EXPECT_FALSE(reached);

    // The opening button closes its own picker and opens nothing.
    pf::testing::runFor(0.5);
    pf::testing::tap(*bar->penButton());
    ASSERT_TRUE(openPicker());
    const ui::Rect pen = bar->penButton()->convertRectToView(bar->penButton()->bounds(), window_.get());
    pf::testing::tap(*window_, ui::Point(pen.midX(), pen.midY()));
    EXPECT_TRUE(windowSubviewsOf<kvr::BackgroundView>().empty());
}

TEST_F(CourseToolTest, PhotoMenuByRole) {
    struct Case {
        std::uint64_t role;
        std::size_t items;
        ui::Float height;
    };
    for (const Case& c : {Case{1, 3, 200}, Case{4, 2, 136}}) {
        signInAs(c.role);
        recorder_->reports.clear();
        auto bar = makeBar();
        bar->paperButton()->setSelected(true);
        pf::testing::tap(*bar->cameraButton());
        auto menus = windowSubviewsOf<kvr::CourseToolPopMenuView>();
        ASSERT_EQ(menus.size(), 1u) << c.role;
        EXPECT_EQ(menus[0]->itemButtons().size(), c.items);
        EXPECT_EQ(menus[0]->frame().size, ui::Size(170, c.height));
        const ui::Rect camera = bar->cameraButton()->convertRectToView(bar->cameraButton()->bounds(), window_.get());
        EXPECT_EQ(menus[0]->frame().maxY(), camera.minY() - 2);
        pf::testing::tap(*menus[0]->itemButtons().back());
        ASSERT_EQ(recorder_->reports.size(), 1u);
        EXPECT_EQ(recorder_->reports[0].first, long(kvr::CourseToolTypeTakePhoto + c.items - 1));
        EXPECT_FALSE(bar->paperButton()->isSelected());
        EXPECT_TRUE(windowSubviewsOf<kvr::CourseToolPopMenuView>().empty());
        bar->clickMenuWithIndex(3);
        EXPECT_EQ(recorder_->reports.size(), 1u);
        bar->removeFromSuperview();
    }
}

TEST_F(CourseToolTest, PagePositionAndToggles) {
    auto bar = makeBar();
    bar->setPageWithNowPageAndAllPage(0, 12);
    EXPECT_EQ(bar->pageButton()->titleForState(ui::ControlStateNormal), "1 / 12");
    EXPECT_EQ(bar->pageView()->nowPage()->text(), "1");
    EXPECT_EQ(bar->pageView()->allPage()->text(), "12");
    bar->setPageWithNowPageAndAllPage(0, 0);
    EXPECT_EQ(bar->pageButton()->titleForState(ui::ControlStateNormal), "1 / 0");

    pf::testing::tap(*bar->pageView()->nextButton());
    EXPECT_EQ(recorder_->reports.back(), std::make_pair(long(kvr::CourseToolTypeNext), false));
    pf::testing::runFor(0.5);
    bar->cameraButton()->setSelected(true);
    pf::testing::tap(*bar->paperButton());
    EXPECT_EQ(recorder_->reports.back(), std::make_pair(long(kvr::CourseToolTypePaper), true));
    EXPECT_FALSE(bar->cameraButton()->isSelected());

    // Without an owner the paper and thumbnail buttons do not toggle.
    bar->setDelegate({});
    pf::testing::runFor(0.5);
    pf::testing::tap(*bar->pickerButton());
    EXPECT_FALSE(bar->pickerButton()->isSelected());
}

TEST(PaintingBrushViewMarks, CurrentChoiceByCode) {
    struct Case {
        std::uint64_t style, type;
        std::int64_t width;
        std::vector<long> marked;
    };
    const std::vector<Case> cases = {
        {0, 64, 4, {1, 5}},   {0, 2048, 2, {0, 4}}, {0, 0, 40, {0}},  {0, 1024, 16, {3, 7}},
        {1, 16, 0, {1}},      {1, 4, 0, {}},        {1, 10, 0, {}},   {1, 512, 0, {3}},
    };
    for (const Case& c : cases) {
        auto picker = kvr::PaintingBrushView::
            initWithFrameWithShapeStringsWithOutShapeStringWithSelectedForTypeWithLineWidthWithStyle(
                {0, 0, 240, 128}, {}, "", c.type, c.width, c.style);
        std::vector<long> marked;
        for (std::size_t i = 0; i < picker->buttons().size(); ++i) {
            if (picker->buttons()[i]->isSelected()) marked.push_back(static_cast<long>(i));
            EXPECT_EQ(picker->buttons()[i]->tag(), 10001 + static_cast<long>(i));
        }
        EXPECT_EQ(marked, c.marked) << "style " << c.style << " type " << c.type << " width " << c.width;
    }
    auto empty = kvr::PaintingBrushView::
        initWithFrameWithShapeStringsWithOutShapeStringWithSelectedForTypeWithLineWidthWithStyle({0, 0, 240, 68}, {},
                                                                                                 "", 8, 0, 2);
    EXPECT_TRUE(empty->buttons().empty());
    // No handler: a tap does nothing.
    auto pen = kvr::PaintingBrushView::
        initWithFrameWithShapeStringsWithOutShapeStringWithSelectedForTypeWithLineWidthWithStyle({0, 0, 240, 128}, {},
                                                                                                 "", 64, 4, 0);
    pen->btnClick(pen->buttons()[0]);
    EXPECT_TRUE(pen->buttons()[1]->isSelected());
}

}  // namespace
}  // namespace boardtoolstest
