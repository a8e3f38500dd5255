#include <gtest/gtest.h>

#include <vector>

#include "Base/Images/UIImageCategory.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Menus/PopMenuView.h"
#include "PublicUIClass/Menus/RVNavigationDropDownView.h"

namespace {

using kvr::PopMenuItem;
using kvr::PopMenuView;
using kvr::RVNavigationDropDownView;

std::shared_ptr<ui::Image> menuIcon(const ui::Color& color) {
    return kvr::UIImageCategory::imageWithColorFrame(color, ui::Rect(0, 0, 20, 20));
}

class MenuObserver : public kvr::PopMenuViewDelegate {
public:
    std::vector<std::string> log;
    void popMenuViewDidSelectedIndex(PopMenuView&, long index) override { log.push_back("pick " + std::to_string(index)); }
    void didInitialButtonState() override { log.push_back("overlay"); }
};

class PopMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create(ui::Screen::mainScreen().bounds());
        window->makeKeyAndVisible();
        root = ui::View::create(window->bounds());
        window->addSubview(root);
        menu = PopMenuView::initWithFrame(ui::Rect(0, 64, 375, 603));
    }
    void TearDown() override {
        pf::testing::runFor(1);
        ui::Application::shared().reset();
    }
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> root;
    std::shared_ptr<PopMenuView> menu;
};

TEST_F(PopMenuTest, ButtonsAreCentredInTheWhiteBar) {
    menu->popMenuWithButtonDictionaryArray(std::vector<PopMenuItem>{
        {menuIcon(ui::Color::red()), std::string("相册")},
        {nullptr, std::string("拍照")},
        {menuIcon(ui::Color::blue()), {}}});
    ASSERT_TRUE(menu->bgView());
    EXPECT_EQ(menu->bgView()->superview(), menu->overlayView());
    // At the top of the menu, not offset a second time by the menu's own origin.
    EXPECT_EQ(menu->bgView()->frame(), ui::Rect(0, 0, 375, 83));
    EXPECT_EQ(menu->overlayView()->frame(), ui::Rect(0, 0, 375, 603));
    EXPECT_EQ(menu->overlayView()->backgroundColor(), ui::Color::white(0, 0.23));
    for (long i = 0; i < 3; ++i) {
        auto b = menu->buttonAtIndex(i);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->tag(), 100 + i);
        EXPECT_EQ(b->frame(), ui::Rect(67.5 + 80 * i, 5, 80, 80));
    }
    auto both = menu->buttonAtIndex(0);
    EXPECT_EQ(both->imageEdgeInsets(), (ui::EdgeInsets{15, 25, 35, 25}));
    auto title = std::dynamic_pointer_cast<ui::Label>(both->subviews().back());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "相册");
    EXPECT_EQ(title->frame(), ui::Rect(0, 50, 76, 20));
    EXPECT_EQ(menu->buttonAtIndex(1)->titleForState(ui::ControlStateNormal), "拍照");
    EXPECT_TRUE(menu->buttonAtIndex(2)->imageForState(ui::ControlStateNormal));
    // An index without an item changes nothing.
    menu->setMenuButtonIamgeWithIndexImageName(5, "anything");
}

TEST_F(PopMenuTest, FadesInAndOutAndReports) {
    auto observer = std::make_shared<MenuObserver>();
    menu->setDelegate(observer);
    menu->popMenuWithButtonDictionaryArray(std::vector<PopMenuItem>{{nullptr, std::string("a")}, {nullptr, std::string("b")}});
    menu->showInView(root);
    EXPECT_EQ(menu->superview(), root);
    pf::testing::runFor(0.4);
    EXPECT_EQ(menu->alpha(), 1);
    EXPECT_EQ(menu->transform(), ui::AffineTransform::identity());
    pf::testing::tap(menu->buttonAtIndex(1));
    EXPECT_EQ(observer->log, (std::vector<std::string>{"pick 1"}));
    pf::testing::runFor(0.4);
    EXPECT_EQ(menu->alpha(), 0);
    EXPECT_EQ(menu->transform(), ui::AffineTransform::makeScale(0, 0));
    EXPECT_EQ(menu->superview(), root);

    // Shown again it starts from 1.3 and clear; a tap on the overlay closes it and says so.
    menu->showInView(root);
    pf::testing::runFor(0.4);
    pf::testing::tap(menu->overlayView(), ui::Point{200, 400});
    pf::testing::runFor(0.2);
    EXPECT_EQ(observer->log, (std::vector<std::string>{"pick 1", "overlay"}));
    pf::testing::runFor(0.2);
    EXPECT_EQ(menu->alpha(), 0);

    // Without an observer a button tap changes nothing.
    menu->setDelegate(std::weak_ptr<kvr::PopMenuViewDelegate>());
    menu->showInView(root);
    pf::testing::runFor(0.4);
    pf::testing::tap(menu->buttonAtIndex(0));
    pf::testing::runFor(0.4);
    EXPECT_EQ(menu->alpha(), 1);
}

TEST_F(PopMenuTest, ImageFormPutsButtonsOnTheMenu) {
    menu->popMenuWithImageArray({});
    EXPECT_EQ(menu->dataCount(), 0u);
    menu->popMenuWithImageArray({menuIcon(ui::Color::red()), menuIcon(ui::Color::green())});
    EXPECT_EQ(menu->buttonAtIndex(0)->superview(), menu);
    EXPECT_EQ(menu->buttonAtIndex(1)->frame(), ui::Rect(187.5, 0, 80, 80));
    EXPECT_FALSE(menu->bgView());
    menu->setMenuButtonIamgeWithIndexImageName(0, "none");
}

class DropDownObserver : public kvr::RVNavigationDropDownViewDelegate {
public:
    std::vector<bool> states;
    void RVNavigationDropDownViewClickedIsUp(RVNavigationDropDownView&, bool isUp) override { states.push_back(isUp); }
};

TEST_F(PopMenuTest, DropDownTitleCentresAndToggles) {
    auto up = menuIcon(ui::Color::red()), down = menuIcon(ui::Color::blue());
    auto view = RVNavigationDropDownView::initWithFrameTitleUpIconDownIcon(ui::Rect(0, 0, 200, 44), "我的课程", up, down);
    ui::Rect label = view->titleLabel()->frame();
    EXPECT_NEAR(label.origin.x + (label.size.width + 20) / 2, 100, 1e-9);
    EXPECT_EQ(view->iconView()->frame(), ui::Rect(label.maxX(), 0, 20, 44));
    EXPECT_EQ(view->iconView()->currentImage(), down);
    EXPECT_EQ(view->titleLabel()->textColor(), ui::Color::whiteColor());

    auto observer = std::make_shared<DropDownObserver>();
    view->setDelegate(observer);
    window->addSubview(view);
    pf::testing::tap(view);
    EXPECT_EQ(view->iconView()->currentImage(), up);
    pf::testing::tap(view);
    EXPECT_EQ(observer->states, (std::vector<bool>{false, true}));
    view->setIconUp(false);
    EXPECT_FALSE(view->isIconUp());
    EXPECT_EQ(observer->states.size(), 2u);

    // A title wider than the screen less 110 is cut at that width, truncated in the middle.
    auto wide = RVNavigationDropDownView::initWithFrameTitleUpIconDownIcon(
        ui::Rect(0, 0, 375, 44), std::string(60, 'W'), up, down);
    EXPECT_EQ(wide->titleLabel()->frame().size.width, 375 - 110);
    EXPECT_EQ(wide->titleLabel()->lineBreakMode(), ui::LineBreakMode::TruncateMiddle);
}

}  // namespace
