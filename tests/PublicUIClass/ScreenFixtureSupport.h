#pragma once
// What the screen fixtures share: the main screen set up as a phone or a landscape pad, a
// shown white key window, and what a screen puts over itself (the topmost toast, the alert
// up, a tap on one of the alert's buttons).

#include <memory>
#include <string>
#include <vector>

#include "Base/Overlays/ProgressHUD.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"

namespace kvr::testing {

inline void usePhone() {
    ui::Screen::mainScreen().configureAsPhone();
    pf::Device::setIdiom(pf::DeviceIdiom::Phone);
}
inline void usePad() {
    ui::Screen::mainScreen().configureAsPad();
    ui::Screen::mainScreen().setBounds({0, 0, 1024, 768});
    pf::Device::setIdiom(pf::DeviceIdiom::Pad);
}
inline std::shared_ptr<ui::Window> showWhiteKeyWindow() {
    auto window = ui::Window::create();
    window->setBackgroundColor(ui::Color::whiteColor());
    window->makeKeyAndVisible();
    return window;
}

class ScreenFixtureSupport {
protected:
    static void usePhone() { kvr::testing::usePhone(); }
    static void usePad() { kvr::testing::usePad(); }
    static std::shared_ptr<ui::Window> showWhiteKeyWindow() { return kvr::testing::showWhiteKeyWindow(); }

    // The text of the topmost toast or overlay, "" when none is up.
    static std::string toast() {
        const auto windows = ui::Application::shared().windows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            std::vector<std::shared_ptr<ui::View>> stack = {*it};
            while (!stack.empty()) {
                auto v = stack.back();
                stack.pop_back();
                if (auto hud = ProgressHUD::HUDForView(v)) {
                    if (!hud->detailsLabelText().empty()) return hud->detailsLabelText();
                    if (!hud->labelText().empty()) return hud->labelText();
                }
                for (const auto& sub : v->subviews()) stack.push_back(sub);
            }
        }
        return "";
    }
    // The alert up now, or nullptr.
    static std::shared_ptr<KVRAlertView> shownAlert() {
        for (const auto& w : ui::Application::shared().windows())
            for (const auto& sub : w->subviews())
                if (auto alert = std::dynamic_pointer_cast<KVRAlertView>(sub)) return alert;
        return nullptr;
    }
    // Taps the shown alert's button of that title; false when there is none.
    static bool tapAlertButton(const std::string& title) {
        auto alert = shownAlert();
        if (!alert) return false;
        std::vector<std::shared_ptr<ui::Button>> buttons = alert->otherButtons();
        if (alert->btnCancel()) buttons.push_back(alert->btnCancel());
        for (const auto& b : buttons)
            if (b && b->titleForState(ui::ControlStateNormal).value_or("") == title) {
                b->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
                pf::testing::runFor(1);
                return true;
            }
        return false;
    }
};

}  // namespace kvr::testing
