#include <gtest/gtest.h>

#include <vector>

#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Menus/KVRPopViewController.h"

namespace {

using kvr::KVRPopViewController;

class KVRPopViewControllerChooser : public kvr::MyDetailedInformationPopVCDelegate {
public:
    std::vector<long> rows;
    void didSelectRowAtIndexPopViewController(long index, KVRPopViewController&) override { rows.push_back(index); }
};

class PopListTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create(ui::Rect(0, 0, 220, 200));
        window->makeKeyAndVisible();
        controller = KVRPopViewController::create();
        controller->view()->setFrame(window->bounds());
        window->addSubview(controller->view());
    }
    void TearDown() override { ui::Application::shared().reset(); }
    void settle() {
        controller->view()->setNeedsLayout();
        controller->view()->layoutIfNeeded();
        controller->viewDidLayoutSubviews();
        controller->tableView()->layoutIfNeeded();
    }
    std::shared_ptr<ui::Label> rowLabel(long row) {
        auto cell = controller->tableView()->cellForRowAtIndexPath({0, row});
        return cell ? std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(222)) : nullptr;
    }
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<KVRPopViewController> controller;
};

TEST_F(PopListTest, TitlePushesTheRowsDown) {
    controller->setDataSource(std::vector<std::string>{"男", "女", "保密"});
    settle();
    auto table = controller->tableView();
    EXPECT_EQ(table->frame(), ui::Rect(0, 0, 220, 200));
    EXPECT_NEAR(table->rectForRowAtIndexPath({0, 0}).origin.y, 0, 0.001);
    controller->setTitleStr(std::string("性别修改"));
    settle();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).origin.y, 50);
    // Three rows with a title fill 200 points exactly.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}).maxY(), 200);
    auto label = rowLabel(1);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "女");
    EXPECT_EQ(label->textColor(), ui::Color::fromHex("e47f11"));
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
}

TEST_F(PopListTest, TapsAreReportedAndTheListIsForgottenWhenLeaving) {
    auto chooser = std::make_shared<KVRPopViewControllerChooser>();
    controller->setTitleStr(std::string("性别修改"));
    controller->setDataSource(std::vector<std::string>{"男", "女"});
    settle();
    // No observer: the row is only deselected.
    pf::testing::tap(controller->tableView()->cellForRowAtIndexPath({0, 1}));
    EXPECT_FALSE(controller->tableView()->indexPathForSelectedRow());
    controller->setDelegate(chooser);
    pf::testing::tap(controller->tableView()->cellForRowAtIndexPath({0, 1}));
    EXPECT_EQ(chooser->rows, (std::vector<long>{1}));
    EXPECT_FALSE(controller->tableView()->indexPathForSelectedRow());

    controller->viewWillDisappear(false);
    EXPECT_FALSE(controller->titleStr());
    EXPECT_FALSE(controller->dataSource());
    settle();
    EXPECT_EQ(controller->tableView()->numberOfRowsInSection(0), 0);
}

}  // namespace
