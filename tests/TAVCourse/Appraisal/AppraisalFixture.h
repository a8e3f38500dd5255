#pragma once
// The appraisal screens' tests: a window on a phone or a tablet screen, the window's toast,
// and the loopback sandbox with the sample student, teacher and counsellor.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr::appraisaltest {

inline constexpr const char* kAppraisalStudent = "13800000004";
inline constexpr const char* kAppraisalTeacher = "13800000001";
inline constexpr const char* kAppraisalAssistant = "13800000003";

inline void appraisalUseDevice(bool pad) {
    if (pad) {
        ui::Screen::mainScreen().configureAsPad();
        ui::Screen::mainScreen().setBounds({0, 0, 768, 1024});
        pf::Device::setIdiom(pf::DeviceIdiom::Pad);
    } else {
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
    }
}

// The window toast's text, "" when none shows.
inline std::string appraisalToast() {
    for (const auto& window : ui::Application::shared().windows())
        if (auto hud = ProgressHUD::HUDForView(window)) return hud->detailsLabelText();
    return "";
}

// The toast a person sees: on the key window, shown, and in front of everything in it.
inline std::string appraisalSeenToast() {
    auto window = ui::Application::shared().keyWindow();
    if (!window || window->isHidden()) return "";
    auto hud = ProgressHUD::HUDForView(window);
    if (!hud || window->subviews().back() != hud) return "";
    return hud->detailsLabelText();
}

// Takes the toast away at once, so the next check reads a new one.
inline void appraisalClearToast() {
    for (const auto& window : ui::Application::shared().windows())
        while (auto hud = ProgressHUD::HUDForView(window)) hud->removeFromSuperview();
}

inline std::string appraisalPicture(const std::string& name) { return pf::testing::outputDirectory() + "/" + name; }

// The colour drawn in the window at a point of `view` (one pixel a point), as RGB 0-255.
inline std::array<int, 3> appraisalPixel(ui::Window& window, ui::View& view, ui::Point point) {
    auto picture = ui::renderToImage(window, 1, true);
    const ui::Point at = view.convertPointToView(point, &window);
    auto rgba = picture->rgbaAtPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    return {rgba[0], rgba[1], rgba[2]};
}

// Counts the notice every stored appraisal posts.
class AppraisalNoticeCounter {
public:
    AppraisalNoticeCounter() {
        id_ = pf::NotificationCenter::defaultCenter().addObserver("cn.brelo.commentOver", [this](const pf::Notification& n) {
            ++count;
            objectless = objectless && !n.object.has_value();
        });
    }
    ~AppraisalNoticeCounter() { pf::NotificationCenter::defaultCenter().removeObserver(id_); }
    int count = 0;
    bool objectless = true;

private:
    pf::NotificationCenter::ObserverId id_{};
};

// A window with a navigation stack on the chosen device.
class AppraisalWindow {
public:
    explicit AppraisalWindow(bool pad) {
        appraisalUseDevice(pad);
        window = ui::Window::create();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
        root = BaseViewController::create();
        nav = BaseNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        pf::testing::runFor(0.2);
    }
    ~AppraisalWindow() {
        pf::testing::resetTextInput();
        if (root->presentedViewController()) root->dismissViewControllerAnimatedCompletion(false);
        nav->popToRootViewControllerAnimated(false);
        pf::testing::runFor(0.5);
        window->setRootViewController(nullptr);
        window->setHidden(true);
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<BaseNavigationController> nav;
};

class AppraisalSandboxTest : public kvr::testing::SandboxClientFixture {
protected:
    void TearDown() override {
        appraisalClearToast();
        SandboxClientFixture::TearDown();
    }
    // The fields of every request to "course/<endpoint>" so far.
    std::vector<nlohmann::json> sent(const std::string& endpoint) const {
        std::vector<nlohmann::json> out;
        for (const auto& r : server_->requestsTo("course/" + endpoint))
            out.push_back(nlohmann::json::parse(r.fieldsJson, nullptr, false));
        return out;
    }
};

}  // namespace kvr::appraisaltest
