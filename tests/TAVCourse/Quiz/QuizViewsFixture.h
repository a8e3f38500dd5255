#pragma once
// The quiz views on a key window and the virtual clock, with a signed-in teacher or
// student and the phone or pad bundle name.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace quiztest {

class QuizViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = ui::Window::create();
        window_->setFrame({0, 0, 1024, 768});
        window_->makeKeyAndVisible();
        signIn(4);
    }
    void TearDown() override {
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(window_->subviews())) v->removeFromSuperview();
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        pf::Device::resetOverrides();
        ui::Screen::mainScreen().configureAsPhone();
    }
    // 1 teacher, 3 assistant, 4 student, 5 parent.
    void signIn(int role) {
        auto user = kvr::UserModel::create();
        user->setUid(std::string("20001"));
        user->setRole(role);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    }
    void usePad(bool pad) {
        pf::Device::setBundleName(pad ? "KVRHD" : "KVRTAVPhone");
        if (pad)
            ui::Screen::mainScreen().configureAsPad();
        else
            ui::Screen::mainScreen().configureAsPhone();
    }

    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
};

}  // namespace quiztest
