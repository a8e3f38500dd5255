/*
 * Puts a five-row list in a navigation controller, puts that in a tab bar, and draws the window to
 * a bitmap whose pixels are compared with the colours that were set. The window is drawn once to a
 * file, whose path is added to most failure messages, and once to an in-memory image for the
 * checks. Views are found through their own geometry, converted to window coordinates. Both
 * drawings use scale 1, so a point in the window is also a pixel index.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Base/BaseScreenTestSupport.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseTabBarViewController.h"
#include "Base/Lists/BaseTableViewController.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarItem.h"

namespace {

// The list screen: five rows of text, 44 points each.
class LessonListScreen : public kvr::BaseTableViewController {
public:
    static std::shared_ptr<LessonListScreen> create() { return ui::make<LessonListScreen>(); }
    KVR_CLASS_NAME(LessonListScreen)
    void loadData() override {
        for (const char* name : {"语文 第一课", "数学 第二课", "英语 第三课", "物理 第四课", "化学 第五课"})
            dataSources().push_back(std::string(name));
    }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        auto cell = table.dequeueReusableCellWithIdentifier("lesson");
        if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "lesson");
        // The base table screen takes a row's height from its cell's frame, so this 44 is what
        // makes the rows 44 points high.
        cell->setFrame({{0, 0}, {table.bounds().size.width, 44}});
        cell->textLabel()->setText(std::any_cast<std::string>(dataSources()[path.row]));
        return cell;
    }
};

std::shared_ptr<ui::Image> squareIcon() {
    auto ctx = ui::GraphicsContext::createBitmap({24, 24}, 2);
    ctx->setFillColor(ui::Color{0, 0, 0, 1});
    ctx->fillRect({{0, 0}, {24, 24}});
    // As a template the image supplies just its shape; the black fill gives way to the tab bar's
    // colours.
    return ctx->makeImage()->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate);
}

// Compares red, green and blue one by one and ignores alpha.
bool near(const ui::Color& a, const ui::Color& b, double tolerance = 0.06) {
    return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}

class TabbedTablePicture : public basetest::ScreenTest {};

TEST_F(TabbedTablePicture, BarCellSeparatorAndSelectedTabShowTheirColours) {
    const ui::Color barColour{0.10, 0.55, 0.85, 1};
    // Differs from the bar colour by at least 0.15 in each channel, beyond the 0.06 tolerance, so
    // bar pixels cannot count as tinted.
    const ui::Color tint{0.95, 0.40, 0.10, 1};
    auto list = LessonListScreen::create();
    list->setTitle("课程");
    auto nav = kvr::BaseNavigationController::initWithRootViewController(list);
    nav->navigationBar()->setBarTintColor(barColour);
    nav->setTabBarItem(ui::TabBarItem::initWithTitleImageTag("课程", squareIcon(), 0));
    auto other = kvr::BaseViewController::create();
    other->setTabBarItem(ui::TabBarItem::initWithTitleImageTag("我的", squareIcon(), 1));
    auto tabs = kvr::BaseTabBarViewController::create();
    tabs->setViewControllers({nav, other});
    tabs->tabBar()->setTintColor(tint);
    show(tabs);
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 5);

    std::string path = pf::testing::outputDirectory() + "/tabbed_table.png";
    ASSERT_TRUE(ui::render(window, path, 1));
    auto image = ui::renderToImage(*window, 1, true);
    ASSERT_TRUE(image);

    // The navigation bar's background, right of its title.
    EXPECT_TRUE(near(image->colorAtPixel(280, 44), barColour)) << path;
    // The separator under the first row, away from its left inset.
    auto table = list->tableView();
    ui::Rect row = table->rectForRowAtIndexPath({0, 0});
    // Half a point above the row's end: 43.5 in a row from 0 to 44, which truncates to pixel 43,
    // the row's last.
    ui::Point line = table->convertPointToView({200, row.maxY() - 0.5}, window.get());
    ui::Color separator = image->colorAtPixel(static_cast<int>(line.x), static_cast<int>(line.y));
    ui::Color inside = image->colorAtPixel(static_cast<int>(line.x), static_cast<int>(line.y) - 10);
    EXPECT_TRUE(near(separator, table->separatorColor(), 0.15)) << path;
    // The tight tolerance makes sure the line can be told from the cell 10 pixels higher.
    EXPECT_FALSE(near(separator, inside, 0.02));
    // The selected tab's icon takes the tint; the other tab's does not.
    auto countTinted = [&](long index) {
        auto button = tabs->tabBar()->buttonAtIndex(index);
        ui::Rect r = button->convertRectToView(button->bounds(), window.get());
        int n = 0;
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x)
                n += near(image->colorAtPixel(x, y), tint) ? 1 : 0;
        return n;
    };
    // A solid 24 by 24 icon covers 576 pixels, so 100 leaves ample room for soft edges.
    EXPECT_GT(countTinted(0), 100) << path;
    EXPECT_EQ(countTinted(1), 0) << path;
}

}  // namespace
