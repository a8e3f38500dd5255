#pragma once
// The board tools on a key pad-sized window with the virtual clock, a signed-in user of
// a chosen role, and a board state of their own holding a real drawing view.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace boardtoolstest {

class BoardToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPad();
        ui::Screen::mainScreen().setBounds(ui::Rect(0, 0, 1024, 768));
        window_ = ui::Window::create();
        window_->setFrame(ui::Screen::mainScreen().bounds());
        window_->setBackgroundColor(ui::Color::rgb255(40, 44, 52));
        window_->makeKeyAndVisible();
        signInAs(1);
        board_ = kvr::DoodleMainManager::create();
        drawing_ = kvr::DoodleMainView::initWithRoleCourseId(true, "CR2001", board_, false);
        board_->setDoodleMainView(drawing_);
    }
    void TearDown() override {
        pf::testing::runFor(1);
        board_->setDoodleMainView(nullptr);
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(window_->subviews())) v->removeFromSuperview();
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        ui::Screen::mainScreen().configureAsPhone();
    }
    void signInAs(std::uint64_t role) {
        auto user = kvr::UserModel::create();
        user->setUid("7000" + std::to_string(role));
        user->setRole(role);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    }
    template <class T>
    std::vector<std::shared_ptr<T>> windowSubviewsOf() const {
        std::vector<std::shared_ptr<T>> found;
        for (auto& v : window_->subviews()) {
            if (auto t = std::dynamic_pointer_cast<T>(v)) found.push_back(t);
        }
        return found;
    }

    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<kvr::DoodleMainManager> board_;
    std::shared_ptr<kvr::DoodleMainView> drawing_;
};

}  // namespace boardtoolstest
