#pragma once
// Homework screens against the loopback sandbox on the virtual clock: a window of the
// chosen device kind with a navigation stack, sign-in, waiting for the sandbox, pictures
// stored on its file server, and reading a stored picture back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "BaseDatas/Awaiting.h"
#include "BaseDatas/Model/ImageModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/ScreenFixtureSupport.h"

namespace kvr::testing {

class HwbWindowDelegate : public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::Window> window() const override { return window_; }
};

class HwbScreenFixture : public SandboxClientFixture, protected ScreenFixtureSupport {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        if (HasFatalFailure()) return;
        useDevice(true);
    }
    void TearDown() override {
        if (window) window->setRootViewController(nullptr);
        pf::testing::runFor(10);
        SandboxClientFixture::TearDown();
        ui::Application::shared().setDelegate(nullptr);
        ui::Application::shared().reset();
        pf::Device::resetOverrides();
    }
    void useDevice(bool pad) {
        if (window) window->setRootViewController(nullptr);
        ui::Application::shared().reset();
        if (pad) {
            ui::Screen::mainScreen().configureAsPad();
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
            pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        }
        window = ui::Window::create();
        window->makeKeyAndVisible();
        delegate = std::make_shared<HwbWindowDelegate>();
        delegate->window_ = window;
        ui::Application::shared().setDelegate(delegate);
        home = BaseViewController::create();
        nav = BaseNavigationController::initWithRootViewController(home);
        window->setRootViewController(nav);
        pf::testing::runFor(1);
    }
    // Until the sandbox has answered everything asked and the answers were handled.
    void settle(double atLeast = 0.5) {
        pf::testing::runUntil([this] { return server_->requestsInFlight() == 0; }, 20);
        pf::testing::runUntil([] { return false; }, 0.3);
        pf::testing::runFor(atLeast);
    }
    // A flat picture of the colour with a darker band across its middle.
    static std::shared_ptr<ui::Image> testPicture(ui::Size size, ui::Color colour) {
        auto ctx = ui::GraphicsContext::createBitmap(size, 1, true);
        ctx->setFillColor(colour);
        ctx->fillRect({0, 0, size.width, size.height});
        ctx->setFillColor(ui::Color::rgb255(40, 60, 160));
        ctx->fillRect({0, size.height * 0.45, size.width, size.height * 0.1});
        return ctx->makeImage();
    }
    // The picture stored on the file server as the signed-in user; its address.
    std::string storePicture(const std::shared_ptr<ui::Image>& picture) {
        std::vector<std::shared_ptr<ImageModel>> stored;
        EXPECT_FALSE(awaitValue(stored, [&](auto deliver, auto fail) {
            CommonalityModuleData::sharedCommonalityModuleData()->requestForUploadImageToVivoServerStartSuccessFailure(
                {picture}, nullptr, deliver, fail);
        }));
        return stored.empty() ? std::string() : stored.front()->original();
    }
    // The picture at the address, as the server serves it.
    static std::shared_ptr<ui::Image> fetchPicture(const std::string& url) {
        const auto response = pf::HttpClient::create()->sendSync(pf::HttpRequest::get(url));
        if (!response.isSuccessStatus()) return nullptr;
        return ui::Image::imageWithData(response.body);
    }
    static void tapButton(const std::shared_ptr<ui::Button>& button) {
        button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        pf::testing::runFor(0.5);
    }
    static std::string galleryFolder() {
        const std::string folder = pf::testing::outputDirectory() + "/gallery-homework";
        std::filesystem::create_directories(folder);
        return folder;
    }

    pf::testing::VirtualClockScope clock{1797386400.0};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HwbWindowDelegate> delegate;
    std::shared_ptr<BaseViewController> home;
    std::shared_ptr<BaseNavigationController> nav;
};

}  // namespace kvr::testing
