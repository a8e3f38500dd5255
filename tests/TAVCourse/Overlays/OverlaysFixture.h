#pragma once
// A key window on the virtual clock with a signed-in user of a chosen role, for the
// classroom overlays, side columns and the entry overlay.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "CourseBase/InCourseLoadingView.h"

namespace overlaytest {

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_ = std::make_unique<pf::testing::VirtualClockScope>();
        ui::Screen::mainScreen().configureAsPad();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        signIn(1);
    }
    void TearDown() override {
        for (const auto& v : std::vector<std::shared_ptr<ui::View>>(window_->subviews())) v->removeFromSuperview();
        pf::testing::runFor(1);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        window_.reset();
        clock_.reset();
    }
    void signIn(std::uint64_t role) {
        auto user = kvr::UserModel::create();
        user->setUid("10001");
        user->setRole(role);
        user->setLevel(1);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    }
    // An overlay whose ticks follow the virtual clock.
    std::shared_ptr<kvr::InCourseLoadingView> overlay() {
        auto view = kvr::InCourseLoadingView::create();
        view->setTickQueue(pf::DispatchQueue::main());
        return view;
    }

    std::unique_ptr<pf::testing::VirtualClockScope> clock_;
    std::shared_ptr<ui::Window> window_;
};

}  // namespace overlaytest
