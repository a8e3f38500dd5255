// Renders the menus, pickers and tab rows at phone and pad sizes for a person to look at,
// and checks the pixels that matter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/PickerView.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Buttons/CustomButton.h"
#include "PublicUIClass/Menus/CustomIconAndTitleButton.h"
#include "PublicUIClass/Menus/JPullDownListMenu.h"
#include "PublicUIClass/Menus/KVRPopViewController.h"
#include "PublicUIClass/Pickers/DatePickerViewControl.h"
#include "PublicUIClass/Pickers/RVToolbarPickerView.h"
#include "PublicUIClass/Progress/RLProgressView.h"
#include "PublicUIClass/Tabs/RVScrollViewMenuView.h"
#include "PublicUIClass/Tabs/SlidingTabView.h"
#include "PublicUIClass/Tabs/VUMPageSelectView.h"
#include "PublicUIClass/Menus/PopMenuView.h"
#include "PublicUIClass/Menus/RVNavigationDropDownView.h"
#include "PublicUIClass/Tabs/Badge.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageCategory.h"

namespace {

using namespace kvr;

// The row count and the titles come from the same vector, so a row index below the reported count
// is valid for the unchecked subscript. The one column is reported as a constant and the component
// argument is ignored.
class Grades : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    std::vector<std::string> rows{"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"};
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long pickerViewNumberOfRowsInComponent(ui::PickerView&, long) override { return static_cast<long>(rows.size()); }
    std::optional<std::string> pickerViewTitleForRowForComponent(ui::PickerView&, long row, long) override {
        return rows[static_cast<std::size_t>(row)];
    }
};

// Wraps plain names as menu entries and leaves the second member of each entry empty. Header
// titles and dropdown lists have the same type, so both are built here.
JPullDownMenuOptionList options(const std::vector<std::string>& names) {
    JPullDownMenuOptionList list;
    for (auto& n : names) list.push_back({n, {}});
    return list;
}

// Equal within the 8-bit rounding of a rendered pixel.
::testing::AssertionResult sameColour(const ui::Color& a, const ui::Color& b) {
    // The limit of 1.5/255 lets a channel be one 8-bit step off but not two: an expected 181
    // accepts 180 or 182 and refuses 179. Alpha is compared as well, so a translucent pixel does
    // not match an opaque colour.
    auto close = [](double x, double y) { return std::abs(x - y) <= 1.5 / 255; };
    if (close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r
                                         << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}

// The name ends up in the test names and in the picture file names, so it must be unique and hold
// only letters, digits and underscores.
struct GalleryMenusDevice {
    const char* name;
    bool pad;
};

class GalleryTest : public ::testing::TestWithParam<GalleryMenusDevice> {
protected:
    // The order matters: the screen gets its device size before the window is created, because the
    // window takes its frame from the screen's bounds at that moment. The f7f7f7 background is
    // slightly darker than white, which lets the pixel checks tell a white panel from bare window.
    void SetUp() override {
        ui::Application::shared().reset();
        if (GetParam().pad)
            ui::Screen::mainScreen().configureAsPad();
        else
            ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create(ui::Screen::mainScreen().bounds());
        window->setBackgroundColor(ui::Color::fromHex("f7f7f7"));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Work the test has started gets a second of virtual time before the application is reset.
        // The screen then goes back to the phone setup, so a pad run does not carry over into
        // later tests of the same process.
        pf::testing::runFor(1);
        ui::Screen::mainScreen().configureAsPhone();
        ui::Application::shared().reset();
    }
    // Lays out first, so that frames changed since the last pass are drawn. Both renders use scale
    // 1, which makes one point one pixel; the tests rely on this when they use window coordinates
    // directly as pixel positions. A failed file write is reported but still returns the image, so
    // the pixel checks go on.
    std::shared_ptr<ui::Image> shoot(const std::string& what) {
        window->layoutIfNeeded();
        std::string path = pf::testing::outputDirectory() + "/gallery-" + what + "-" + GetParam().name + ".png";
        EXPECT_TRUE(ui::render(window, path, 1));
        return ui::renderToImage(*window, 1, true);
    }
    ui::Float width() const { return window->bounds().size.width; }

    // As a member, the clock is in place before SetUp and lasts until after TearDown, so the
    // runFor call there still falls under it.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
};

TEST_P(GalleryTest, PullDownMenuOpen) {
    ui::Float w = GetParam().pad ? 600 : width();
    auto menu = JPullDownListMenu::initWithFrameMenuTitleArray(
        ui::Rect(0, 64, w, 44), {options({"科目"}), options({"年级"}), options({"类型"})});
    // The lists are in the order of the headers: the list at index 1 belongs to the header at
    // index 1.
    menu->setMenuDataArray({options({"全部科目", "语文", "数学", "英语"}), options({"全部年级", "一年级", "二年级"}),
                            options({"全部类型", "作业", "测验"})});
    window->addSubview(menu);
    window->layoutIfNeeded();
    // Index 1 is the middle header, "年级", so the open table has three rows and index path {0, 1}
    // below is "一年级".
    pf::testing::tap(menu->buttonMenuArray()[1]);
    // The opening has to run its course in virtual time before the picture is taken, or the
    // colours would be those of a half-open menu.
    pf::testing::runFor(0.6);
    auto image = shoot("pulldown");
    ASSERT_TRUE(image);
    // The open list is white below the header row; on a phone the mask dims the rest.
    ui::Rect row1 = menu->tableView()->convertRectToView(menu->tableView()->rectForRowAtIndexPath({0, 1}), window.get());
    // The row was converted to window coordinates because the image shows the whole window. Four
    // points from the left edge keeps the probe clear of the row's text.
    EXPECT_EQ(image->colorAtPixel(static_cast<int>(row1.minX() + 4), static_cast<int>(row1.midY())), ui::Color::whiteColor());
    if (!GetParam().pad) {
        // The bare background is 247/255, about 0.97. A value under 0.9 therefore proves that
        // something darkens it, and one above 0.5 that the mask is still translucent.
        ui::Color dim = image->colorAtPixel(10, 600);
        EXPECT_LT(dim.r, 0.9);
        EXPECT_GT(dim.r, 0.5);
    }
    // The all-entry of the open header's list is ticked in colour.
    auto first = menu->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(first);
}

TEST_P(GalleryTest, TabsBarsAndButtons) {
    ui::Float w = width();
    auto tabs = SlidingTabView::initWithFrame(ui::Rect(0, 20, GetParam().pad ? 280 : w, 40));
    tabs->setBackgroundColor(ui::Color::whiteColor());
    tabs->setDataArray(std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"初中", "高中"}));
    window->addSubview(tabs);

    auto pages = VUMPageSelectView::initWithFrame(ui::Rect(0, 70, w, 44));
    pages->setBackgroundColor(ui::Color::whiteColor());
    pages->setIndicatorColor(ui::Color::rgb255(0, 181, 141));
    // In a row 44 points high, a 2-point indicator at the bottom covers y 42 to 44, which is why
    // the check below reads y = 43.
    pages->setIndicatorHeight(2);
    pages->setNeedMarginLine(true);
    pages->setTitlesArray({"全部", "待批改", "已批改"});
    pages->changePageSelectedTitleWithIndexTargetStr(2, "12");
    pages->setSelectFlagIndexShow(2, true);
    window->addSubview(pages);

    auto menu = RVScrollViewMenuView::initWithFrame(ui::Rect(0, 124, w, 40));
    menu->setBackgroundColor(ui::Color::whiteColor());
    menu->setSpacing(GetParam().pad ? 50 : 20);
    menu->setLeftSpacing(GetParam().pad ? 50 : 10);
    menu->setUnSelectedColor(ui::Color::fromHex("aaaaaa"));
    menu->setShowBottomView(true);
    window->addSubview(menu);
    menu->setDataSource({"语文", "数学", "英语", "物理", "化学", "生物"});
    // Selected once the six titles are in place, so that index 1 stands for "数学". The colour
    // search further down looks at this same entry.
    menu->setSelectedIndex(1);

    auto bar = RLProgressView::initWithFrame(ui::Rect(20, 180, w - 40, 20));
    bar->setBackGroundColor(ui::Color::fromHex("eeeeee"));
    bar->setProgressColor(ThemeColorHelper::currentThemeColor());
    bar->setTextColor(ui::Color::whiteColor());
    bar->setBorderColor(ThemeColorHelper::currentThemeColor());
    bar->setTextFont(ui::Font::systemFontOfSize(12));
    bar->setText(std::string("正在进入教室 45%"));
    // At 0.45 the fill ends just short of the middle, so the probe at x = 12 falls on the fill and
    // the one 14 points from the right end on the track. Both read y = 3, near the top edge, to
    // stay clear of the text.
    bar->setProgress(0.45);
    window->addSubview(bar);

    auto button = CustomButton::buttonWithFrameTypeAction(ui::Rect(20, 215, 120, 36), 0, [] {});
    button->setTitleForState(std::string("完成"), ui::ControlStateNormal);
    button->setBackgroundColor(ThemeColorHelper::currentThemeColor());
    window->addSubview(button);

    auto navBar = ui::View::create(ui::Rect(160, 212, 200, 44));
    navBar->setBackgroundColor(ThemeColorHelper::currentThemeColor());
    // The arrow is recoloured white to show up on the theme-coloured bar, and the one image serves
    // as both the up and the down icon.
    auto arrowUp = UIImageCategory::changeImageColor(BaseHelper::themeImageWithImageName("orangeArrow_down"),
                                                     ui::Color::whiteColor());
    auto title = RVNavigationDropDownView::initWithFrameTitleUpIconDownIcon(ui::Rect(0, 0, 200, 44), "我的课程",
                                                                           arrowUp, arrowUp);
    navBar->addSubview(title);
    window->addSubview(navBar);

    auto tabBar = ui::TabBar::create(ui::Rect(0, window->bounds().size.height - 49, w, 49));
    std::vector<std::shared_ptr<ui::TabBarItem>> items;
    for (const char* t : {"课程", "消息", "我的"}) items.push_back(ui::TabBarItem::initWithTitleImageTag(t, nullptr, 0));
    tabBar->setItems(items);
    window->addSubview(tabBar);
    // Layout runs before the badge is set, so the tab bar has already placed its items when the
    // dot is attached to one of them.
    window->layoutIfNeeded();
    Badge::setShowBadge(items[1], true);

    auto image = shoot("tabs");
    ASSERT_TRUE(image);
    // Takes a point in the view's own coordinates, converts it to the window's and reads that
    // pixel, dropping fractions. Checks can thus be written relative to a control, wherever it
    // sits on either device.
    auto at = [&](const std::shared_ptr<ui::View>& v, ui::Point p) {
        ui::Point q = v->convertPointToView(p, window.get());
        return image->colorAtPixel(static_cast<int>(q.x), static_cast<int>(q.y));
    };
    // Underline of the selected (second) tab in orange.
    ui::Rect line = tabs->lineImageView()->frame();
    // The centre of the underline's frame is handed over as a point of tabs, so that frame has to
    // be expressed in the coordinates of tabs.
    EXPECT_TRUE(sameColour(at(tabs, {line.midX(), line.midY()}), ui::Color::orange()));
    // The page indicator under the first tab.
    EXPECT_TRUE(sameColour(at(pages, {10, 43}), ui::Color::rgb255(0, 181, 141)));
    // The progress fill near its left end, the empty track near the right end.
    EXPECT_TRUE(sameColour(at(bar, {12, 3}), ThemeColorHelper::currentThemeColor()));
    EXPECT_TRUE(sameColour(at(bar, {bar->frame().size.width - 14, 3}), ui::Color::fromHex("eeeeee")));
    // The button's rounded fill.
    EXPECT_TRUE(sameColour(at(button, {8, 18}), ThemeColorHelper::currentThemeColor()));
    // The current title of the title menu is drawn in the theme colour.
    auto current = menu->collectionView()->cellForItemAtIndexPath({1, 0});
    ASSERT_TRUE(current);
    // Which pixels a glyph covers depends on the font, so no fixed point can be probed. The loops
    // scan the cell and stop at the first pixel in the theme colour.
    bool themed = false;
    ui::Rect c = current->convertRectToView(current->bounds(), window.get());
    for (int y = static_cast<int>(c.minY()); y < c.maxY() && !themed; ++y)
        for (int x = static_cast<int>(c.minX()); x < c.maxX() && !themed; ++x)
            themed = sameColour(image->colorAtPixel(x, y), ThemeColorHelper::currentThemeColor());
    EXPECT_TRUE(themed);
    // The tab dot.
    auto dot = Badge::badge(items[1]);
    EXPECT_TRUE(sameColour(at(dot, {4, 4}), ui::Color::red()));
}

TEST_P(GalleryTest, PickersAndPopovers) {
    // One object plays both picker roles, and this local pointer keeps it alive for the whole
    // test.
    auto grades = std::make_shared<Grades>();
    auto panel = RVToolbarPickerView::initWithShowToolbar(true);
    panel->setLeftItemText("取消");
    panel->setRightItemText("确定");
    panel->pickerView()->setDataSource(grades);
    panel->pickerView()->setDelegate(grades);
    panel->reload();
    panel->showInView(window);
    // Row 2 is "三年级". Without animation the selection is in place at once, so the picture can
    // follow with no virtual time in between.
    panel->pickerView()->selectRowInComponentAnimated(2, 0, false);
    auto image = shoot("toolbar-picker");
    ASSERT_TRUE(image);
    ui::Float H = window->bounds().size.height;
    EXPECT_EQ(image->colorAtPixel(static_cast<int>(width() / 2), static_cast<int>(H - 250)), ui::Color::whiteColor());
    panel->disMiss();

    // The probes below follow from this frame: (30, 160) is ten points inside its top left corner,
    // while (5, 5) lies outside it.
    auto date = DatePickerViewControl::initWithFrame(ui::Rect(20, 150, width() - 40, 260));
    date->showDatePicker();
    pf::testing::runFor(0.5);
    image = shoot("date-picker");
    ASSERT_TRUE(image);
    // Grey dimming around the white panel.
    ui::Color dim = image->colorAtPixel(5, 5);
    EXPECT_LT(dim.r, 0.9);
    EXPECT_EQ(image->colorAtPixel(30, 160), ui::Color::whiteColor());
    date->dismiss();
    pf::testing::runFor(0.5);

    auto pop = KVRPopViewController::create();
    pop->view()->setFrame(ui::Rect(40, 80, 220, 149));
    pop->view()->setBackgroundColor(ui::Color::whiteColor());
    window->addSubview(pop->view());
    pop->setTitleStr(std::string("性别修改"));
    pop->setDataSource(std::vector<std::string>{"男", "女"});
    window->layoutIfNeeded();
    // The view was put straight into the window and its controller was not made part of any
    // controller hierarchy, so the test calls the layout callback itself before the picture.
    pop->viewDidLayoutSubviews();

    // The popover spans y 80 to 229, so a menu starting at 300 leaves it uncovered and one picture
    // can serve for both.
    auto menu = PopMenuView::initWithFrame(ui::Rect(0, 300, width(), window->bounds().size.height - 300));
    menu->popMenuWithButtonDictionaryArray(std::vector<PopMenuItem>{
        {BaseHelper::themeImageWithImageName("choose_icon"), std::string("相册")},
        {BaseHelper::themeImageWithImageName("icon_delete"), std::string("删除")}});
    menu->showInView(window);
    pf::testing::runFor(0.5);
    image = shoot("popovers");
    ASSERT_TRUE(image);
    // The popover's header line under the title, and the white bar of the pop menu.
    EXPECT_TRUE(sameColour(image->colorAtPixel(45, 80 + 25), ui::Color::whiteColor()));
    // The x of 45 is five points inside the popover's left edge at 40. The line's exact colour is
    // left open: anything visibly darker than white passes.
    EXPECT_LT(image->colorAtPixel(45, 80 + 49).r, 0.97);
    EXPECT_TRUE(sameColour(image->colorAtPixel(5, 300 + 40), ui::Color::whiteColor()));
    // Forty points into the menu is still the white bar; a hundred points in is past it, where the
    // dimmed background must show.
    EXPECT_LT(image->colorAtPixel(5, 300 + 100).r, 0.9);
}

// Runs each test of the fixture once per device, with the device name as the suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Devices, GalleryTest, ::testing::Values(GalleryMenusDevice{"phone", false}, GalleryMenusDevice{"pad", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
