#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Menus/CustomIconAndTitleButton.h"
#include "PublicUIClass/Menus/DownMenuListCell.h"
#include "PublicUIClass/Menus/JPullDownListMenu.h"
#include "PublicUIClass/Menus/ListTableView.h"

namespace {

using kvr::JPullDownListMenu;
using kvr::JPullDownMenuOption;
using kvr::JPullDownMenuOptionList;

JPullDownMenuOptionList list(const std::vector<std::string>& names) {
    JPullDownMenuOptionList options;
    for (std::size_t i = 0; i < names.size(); ++i) options.push_back({names[i], static_cast<int>(i)});
    return options;
}

JPullDownMenuOptionList numbered(const std::string& first, int count) {
    std::vector<std::string> names{first};
    for (int i = 1; i < count; ++i) names.push_back("选项" + std::to_string(i));
    return list(names);
}

ui::Color hex(const char* text) { return ui::Color::fromHex(text); }

class PullDownMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        build();
    }
    void TearDown() override {
        menu->removeFromSuperview();
        pf::testing::runFor(1);
        ui::Screen::mainScreen().configureAsPhone();
        ui::Application::shared().reset();
    }
    void build(ui::Float width = 375) {
        window = ui::Window::create();
        window->setFrame(ui::Screen::mainScreen().bounds());
        window->makeKeyAndVisible();
        menu = JPullDownListMenu::initWithFrameMenuTitleArray(
            ui::Rect(0, 64, width, 44),
            {list({"科目"}), list({"年级"}), list({"类型"})});
        menu->setMenuDataArray({list({"全部科目", "语文", "数学"}), numbered("全部年级", 6), numbered("全部类型", 10)});
        menu->setHandleSelectDataBlock([this](const JPullDownMenuOption& o, std::int64_t index) {
            picks.push_back({o.name, index});
        });
        window->addSubview(menu);
        window->layoutIfNeeded();
    }
    std::shared_ptr<kvr::CustomIconAndTitleButton> header(std::size_t i) { return menu->buttonMenuArray().at(i); }
    void tapHeader(std::size_t i) {
        pf::testing::tap(header(i));
        pf::testing::runFor(0.6);
        window->layoutIfNeeded();
    }
    std::shared_ptr<kvr::DownMenuListCell> row(long r) {
        return std::dynamic_pointer_cast<kvr::DownMenuListCell>(menu->tableView()->cellForRowAtIndexPath({0, r}));
    }
    void pick(long r) {
        auto cell = row(r);
        ASSERT_TRUE(cell) << "row " << r;
        pf::testing::tap(cell);
        pf::testing::runFor(0.6);
        window->layoutIfNeeded();
    }
    double arrowAngle(std::size_t i) {
        auto t = header(i)->displayIconImageView()->transform();
        return std::atan2(t.b, t.a);
    }

    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<JPullDownListMenu> menu;
    std::vector<std::pair<std::string, std::int64_t>> picks;
};

TEST_F(PullDownMenuTest, HeadersShareThePhoneWidthWithSeparators) {
    ASSERT_EQ(menu->buttonMenuArray().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ui::Rect f = header(i)->frame();
        EXPECT_NEAR(f.origin.x, 125.0 * i, 0.01);
        EXPECT_NEAR(f.size.width, 125, 0.01);
        EXPECT_NEAR(f.size.height, 44.5, 0.01);
        EXPECT_EQ(header(i)->tag(), 321000 + static_cast<long>(i));
        EXPECT_EQ(header(i)->btnTitleLabel()->textColor(), hex("666666"));
        // Title and arrow stay together in the middle of the header.
        ui::Rect content = header(i)->customContentView()->frame();
        EXPECT_NEAR(content.midX(), f.size.width / 2, 0.5);
        ui::Rect title = header(i)->btnTitleLabel()->frame();
        ui::Rect arrow = header(i)->displayIconImageView()->frame();
        EXPECT_NEAR(title.origin.x, 2, 0.01);
        EXPECT_GE(arrow.origin.x - title.maxX(), 8 - 0.01);
        EXPECT_NEAR(content.size.width - arrow.maxX(), 2, 0.01);
    }
    // Titles come from the first option of the lists given at creation.
    EXPECT_EQ(header(0)->baseTitle(), "科目");
    // Header 0 has no separator; the others one at their left edge, half as high.
    EXPECT_TRUE(header(0)->subviews().size() == header(1)->subviews().size() - 1);
    auto separator = header(1)->subviews().back();
    EXPECT_NEAR(separator->frame().origin.x, 0, 0.01);
    EXPECT_NEAR(separator->frame().size.width, 1, 0.01);
    EXPECT_NEAR(separator->frame().size.height, 22.25, 0.01);
    EXPECT_NEAR(separator->frame().midY(), 22.25, 0.01);
    auto bottom = menu->headerRowView()->subviews().back();
    EXPECT_EQ(bottom->frame(), ui::Rect(0, 44, 375, 0.5));
    EXPECT_EQ(bottom->backgroundColor(), kvr::ThemeColorHelper::separatorColorForCell());
}

TEST_F(PullDownMenuTest, ListHeightIsCappedAtSixRows) {
    struct Case {
        std::size_t header;
        ui::Float height;
    };
    for (const Case& c : {Case{0, 120}, Case{1, 240}, Case{2, 240}}) {
        tapHeader(c.header);
        EXPECT_TRUE(menu->isShow());
        EXPECT_EQ(menu->currentSelectedIndex(), 321000 + static_cast<long>(c.header));
        EXPECT_EQ(menu->tableView()->frame(), ui::Rect(0, 44.5, 375, c.height)) << c.header;
        // The bar grows to the application frame minus 44 while a list is open.
        EXPECT_EQ(menu->frame().size.height, 667 - 20 - 44);
        EXPECT_NEAR(arrowAngle(c.header), M_PI, 1e-6);
    }
    EXPECT_NEAR(arrowAngle(0), 0, 1e-6);
    EXPECT_NEAR(arrowAngle(1), 0, 1e-6);
    tapHeader(2);
    EXPECT_FALSE(menu->isShow());
    EXPECT_EQ(menu->currentSelectedIndex(), 0);
    EXPECT_EQ(menu->frame().size.height, 44);
    EXPECT_NEAR(arrowAngle(2), 0, 1e-6);
    EXPECT_EQ(menu->tableView()->frame().size.height, 0);
    EXPECT_TRUE(menu->maskBackGroundView()->isHidden());
    EXPECT_EQ(menu->maskBackGroundView()->alpha(), 0);
    EXPECT_TRUE(picks.empty());
}

TEST_F(PullDownMenuTest, MaskFadesFromFullOpacityOnlyTheFirstTime) {
    EXPECT_EQ(menu->maskBackGroundView()->alpha(), 1);
    tapHeader(0);
    EXPECT_EQ(menu->maskBackGroundView()->alpha(), 0.5);
    EXPECT_FALSE(menu->maskBackGroundView()->isHidden());
    // A tap on the mask closes the list.
    pf::testing::tap(menu->maskBackGroundView(), ui::Point{200, 400});
    pf::testing::runFor(0.6);
    EXPECT_FALSE(menu->isShow());
    EXPECT_EQ(menu->maskBackGroundView()->alpha(), 0);
    EXPECT_TRUE(menu->maskBackGroundView()->isHidden());
}

TEST_F(PullDownMenuTest, PickWritesTheHeaderReportsOnceAndCloses) {
    struct Case {
        std::size_t header;
        long row;
        std::string title;
        const char* colour;
    };
    menu->setMenuDataArray({list({"全部科目", "语文", "全部"}), numbered("全部年级", 6), numbered("全部类型", 10)});
    std::vector<Case> cases{{1, 0, "年级", "666666"}, {0, 1, "语文", "f08300"}, {0, 2, "", "666666"},
                            {2, 3, "选项3", "f08300"}};
    for (const Case& c : cases) {
        picks.clear();
        tapHeader(c.header);
        pick(c.row);
        ASSERT_EQ(picks.size(), 1u) << c.title;
        EXPECT_EQ(picks[0].second, static_cast<std::int64_t>(c.header));
        EXPECT_EQ(picks[0].first, menu->menuDataArray()[c.header][static_cast<std::size_t>(c.row)].name);
        EXPECT_EQ(header(c.header)->baseTitle(), c.title);
        EXPECT_EQ(header(c.header)->btnTitleLabel()->textColor(), hex(c.colour));
        EXPECT_FALSE(menu->isShow());
        EXPECT_NEAR(arrowAngle(c.header), 0, 1e-6);
    }
    // Without a callback the header still changes.
    menu->setHandleSelectDataBlock(nullptr);
    tapHeader(0);
    pick(1);
    EXPECT_EQ(header(0)->baseTitle(), "语文");
}

TEST_F(PullDownMenuTest, RowsAreTickedAgainstTheHeaderTitle) {
    // The caption title ticks the all-entry.
    tapHeader(0);
    EXPECT_TRUE(row(0)->isSelected());
    EXPECT_FALSE(row(1)->isSelected());
    EXPECT_EQ(row(0)->textLabel()->textColor(), kvr::ThemeColorHelper::currentThemeColor());
    EXPECT_FALSE(row(0)->selectImageView()->isHidden());
    EXPECT_NEAR(row(0)->selectImageView()->center().x, 375 - 30, 0.01);
    EXPECT_EQ(row(1)->textLabel()->textColor(), hex("666666"));
    EXPECT_TRUE(row(1)->selectImageView()->isHidden());
    pick(2);
    tapHeader(0);
    EXPECT_FALSE(row(0)->isSelected());
    EXPECT_TRUE(row(2)->isSelected());
}

TEST_F(PullDownMenuTest, ReplacingTheLists) {
    tapHeader(0);
    pick(1);
    ASSERT_EQ(header(0)->baseTitle(), "语文");
    // Replacing the lists keeps the titles...
    menu->setMenuDataArray({list({"全部科目", "英语"}), list({"全部年级"}), list({"全部类型"})});
    EXPECT_EQ(header(0)->baseTitle(), "语文");
    EXPECT_EQ(header(1)->baseTitle(), "年级");
    // ...the default form resets them to the first option names and keeps the colours.
    menu->setDefauldSelectedCellWithMenuDataArray(menu->menuDataArray());
    EXPECT_EQ(menu->menuDataArray().size(), 3u);
    EXPECT_EQ(header(0)->baseTitle(), "全部科目");
    EXPECT_EQ(header(2)->baseTitle(), "全部类型");
    EXPECT_EQ(header(0)->btnTitleLabel()->textColor(), hex("f08300"));
    // Fewer lists than headers: the missing ones are empty.
    menu->setDefauldSelectedCellWithMenuDataArray({list({"全部科目", "英语"})});
    EXPECT_EQ(header(1)->baseTitle(), "");
    tapHeader(2);
    EXPECT_TRUE(menu->isShow());
    EXPECT_TRUE(menu->tableDataArray().empty());
    EXPECT_EQ(menu->tableView()->frame().size.height, 0);
    tapHeader(2);
    EXPECT_FALSE(menu->isShow());
}

TEST_F(PullDownMenuTest, AShortListAfterALongScrolledOneShowsItsRows) {
    tapHeader(2);
    auto table = menu->tableView();
    table->setContentOffset({0, table->maximumContentOffset().y});
    window->layoutIfNeeded();
    ASSERT_EQ(table->contentOffset().y, 160);
    tapHeader(2);
    tapHeader(0);
    ASSERT_TRUE(menu->isShow());
    EXPECT_EQ(table->contentOffset().y, 0);
    const std::string path = pf::testing::outputDirectory() + "/pull-down-short-after-long.png";
    ASSERT_TRUE(ui::render(window, path, 1));
    auto image = ui::Image::imageWithContentsOfFile(path);
    ASSERT_TRUE(image);
    // Each of the three rows shows its text: coloured pixels on the row's white.
    for (long r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(row(r));
        const ui::Rect f = row(r)->textLabel()->convertRectToView(row(r)->textLabel()->bounds(), window.get());
        int dark = 0;
        for (int y = static_cast<int>(f.minY()); y < static_cast<int>(f.maxY()); ++y)
            for (int x = static_cast<int>(f.minX()); x < static_cast<int>(f.minX()) + 80; ++x) {
                auto p = image->rgbaAtPixel(x, y);
                dark += std::min({p[0], p[1], p[2]}) < 160;
            }
        EXPECT_GT(dark, 10);
    }
}

TEST_F(PullDownMenuTest, DismissNotificationClosesOnlyAnOpenList) {
    auto& center = pf::NotificationCenter::defaultCenter();
    center.postNotificationName(kvr::kDisMissJPullDownListMenuView);
    EXPECT_FALSE(menu->isShow());
    EXPECT_EQ(menu->currentSelectedIndex(), -1);
    tapHeader(1);
    center.postNotificationName(kvr::kDisMissJPullDownListMenuView);
    pf::testing::runFor(0.6);
    EXPECT_FALSE(menu->isShow());
    EXPECT_NEAR(arrowAngle(1), 0, 1e-6);
    EXPECT_TRUE(picks.empty());
    // A bar that is gone no longer listens.
    std::weak_ptr<JPullDownListMenu> weak = menu;
    menu->removeFromSuperview();
    menu.reset();
    pf::testing::runFor(1);
    EXPECT_TRUE(weak.expired());
    center.postNotificationName(kvr::kDisMissJPullDownListMenuView);
    menu = JPullDownListMenu::initWithFrame(ui::Rect(0, 0, 375, 44));
}

TEST_F(PullDownMenuTest, TabletBubbleHangsUnderTheTappedHeader) {
    menu->removeFromSuperview();
    ui::Screen::mainScreen().configureAsPad();
    build(600);
    EXPECT_EQ(menu->headerRowView()->frame(), ui::Rect(0, 0, 600, 44.5));
    EXPECT_EQ(menu->headerRowView()->layer()->cornerRadius(), 6);
    ASSERT_TRUE(menu->tableViewContainerView());
    EXPECT_EQ(menu->tableView()->superview(), menu->tableViewContainerView());
    tapHeader(1);
    EXPECT_EQ(menu->tableViewContainerView()->frame(), ui::Rect(200, 49.5, 200, 248));
    EXPECT_EQ(menu->tableView()->frame(), ui::Rect(0, 10, 200, 240));
    EXPECT_EQ(menu->maskBackGroundView()->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(header(1)->subviews().back()->frame().size.height, header(1)->frame().size.height);
    // Rows are centred and tinted, with no tick.
    auto first = row(0);
    EXPECT_EQ(first->textLabel()->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(first->textLabel()->textColor(), hex("f08300"));
    EXPECT_TRUE(first->selectImageView()->isHidden());
    EXPECT_EQ(row(1)->textLabel()->textColor(), hex("888888"));
    tapHeader(1);
    // The bubble ends behind the header row.
    EXPECT_LE(menu->tableViewContainerView()->frame().maxY(), 44);
    EXPECT_EQ(menu->tableView()->frame().size.height, 0);
}

TEST(CustomIconAndTitleButton, ArrowTintFollowsTheTitleColour) {
    auto button = kvr::CustomIconAndTitleButton::create();
    button->setDisplayIconName("orangeArrow_down");
    auto plain = button->displayIconImageView()->image();
    ASSERT_TRUE(plain);
    button->setTitleBaseColor(hex("336699"));
    auto tinted = button->displayIconImageView()->image();
    ASSERT_TRUE(tinted);
    EXPECT_NE(tinted, plain);
    EXPECT_EQ(button->btnTitleLabel()->textColor(), hex("336699"));
    // Some opaque pixel of the tinted arrow carries the colour.
    bool found = false;
    for (int y = 0; y < tinted->pixelHeight() && !found; ++y)
        for (int x = 0; x < tinted->pixelWidth() && !found; ++x)
            if (tinted->rgbaAtPixel(x, y)[3] == 255) found = tinted->colorAtPixel(x, y) == hex("336699");
    EXPECT_TRUE(found);

    // The turn is absolute.
    pf::testing::VirtualClockScope clock;
    button->changeButtonStatusWithtransformAngle(M_PI);
    button->changeButtonStatusWithtransformAngle(M_PI);
    pf::testing::runFor(0.6);
    auto t = button->displayIconImageView()->transform();
    EXPECT_NEAR(std::atan2(t.b, t.a), M_PI, 1e-6);
    button->changeButtonStatusWithtransformAngle(0);
    pf::testing::runFor(0.6);
    EXPECT_EQ(button->displayIconImageView()->transform(), ui::AffineTransform::identity());
}

}  // namespace
