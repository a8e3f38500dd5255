#pragma once
// What the notes tests share: a key window of a phone or a tablet, page models, and
// finding the preview, the toast and the loading overlay in the windows.

#include <memory>
#include <string>
#include <vector>

#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/CoursewareItemModel.h"
#include "BaseDatas/Model/CoursewareModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "BaseDatas/Model/UserModel.h"
#include "CourseCalendar/Notes/CoursewarePreviewView.h"
#include "CourseCalendar/Notes/MenuView.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/ScreenFixtureSupport.h"

namespace notestest {

using kvr::testing::showWhiteKeyWindow;
using kvr::testing::usePad;
using kvr::testing::usePhone;

inline void resetScreens() {
    kvr::MenuView::clearMenu();
    ui::Application::shared().reset();
    ui::Screen::mainScreen().configureAsPhone();
    ui::Device::currentDevice().reset();
    pf::Device::resetOverrides();
}

// `count` pages of a list, at `base` + "/<prefix><n>.png".
inline std::shared_ptr<kvr::CoursewareModel> pageList(const std::string& base, const std::string& prefix, int count) {
    auto list = kvr::CoursewareModel::create();
    std::vector<std::shared_ptr<kvr::CoursewareItemModel>> pages;
    for (int i = 0; i < count; ++i) {
        auto page = kvr::CoursewareItemModel::create();
        page->setOriginal(base + "/" + prefix + std::to_string(i) + ".png");
        pages.push_back(page);
    }
    list->setCoursewares(pages);
    list->setImageCount(count);
    return list;
}

// The preview on the key window, or none.
inline std::shared_ptr<kvr::CoursewarePreviewView> shownPreview() {
    for (const auto& w : ui::Application::shared().windows())
        for (const auto& sub : w->subviews())
            if (auto p = std::dynamic_pointer_cast<kvr::CoursewarePreviewView>(sub)) return p;
    return nullptr;
}

// The text of the topmost overlay (loading or toast), "" when none is up.
inline std::string overlayText() {
    const auto windows = ui::Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        std::vector<std::shared_ptr<ui::View>> stack = {*it};
        while (!stack.empty()) {
            auto v = stack.back();
            stack.pop_back();
            if (auto hud = kvr::ProgressHUD::HUDForView(v)) {
                if (!hud->detailsLabelText().empty()) return hud->detailsLabelText();
                if (!hud->labelText().empty()) return hud->labelText();
            }
            for (const auto& sub : v->subviews()) stack.push_back(sub);
        }
    }
    return "";
}

inline void clearOverlays() {
    for (const auto& w : ui::Application::shared().windows())
        while (auto hud = kvr::ProgressHUD::HUDForView(w)) hud->removeFromSuperview();
}

// A signed-in user of `role` for the role checks (nothing is asked of a server).
inline void actAs(int role) {
    auto user = kvr::UserModel::create();
    user->setUid("90001");
    user->setRole(role);
    kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
}

}  // namespace notestest
