/*
 * Puts the process into the state a package-detail test needs and reads back what the screens did.
 * The role and the device kind are set in process-wide objects, so they last until they are
 * replaced; a test sets them before the screen asks for them and clears them at its end. Routes
 * are caught by registering recording factories under the target names, and toasts are read from
 * the application's windows. The lesson and package builders give fixed ids that the tests compare
 * against.
 */
#pragma once
// Shared pieces of the package-detail tests: the signed-in role, the device kind, a
// recorder of the routes the screens open, the screen's current toast and a package
// built in code.

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base/Routing/BaseRoute.h"
#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr::pkgtest {

// Unscoped with the user model's number type, so a value goes to setRole and into the case tables
// without a cast.
enum PkgRole : std::uint64_t { PkgTeacher = 1, PkgParent = 2, PkgAssistant = 3, PkgStudent = 4 };

inline const char* pkgRoleName(std::uint64_t role) {
    switch (role) {
        case PkgTeacher: return "teacher";
        case PkgParent: return "parent";
        case PkgAssistant: return "assistant";
        // Also takes in any number that is not a role, so the name is good for trace texts and not
        // for checking a role.
        default: return "student";
    }
}

// A signed-in user of the role, without a server.
inline void pkgSignInAs(std::uint64_t role) {
    auto user = UserModel::create();
    user->setUid(std::string("u") + std::to_string(role));
    user->setRole(role);
    VNTGlobal::sharedVNTGlobal()->setUserModel(user);
}

inline void pkgUseDevice(bool pad) {
    if (pad) {
        // The screen and the device idiom are separate settings and have to agree; a tablet test
        // needs both.
        ui::Screen::mainScreen().configureAsPad();
        ui::Screen::mainScreen().setBounds({0, 0, 768, 1024});
        pf::Device::setIdiom(pf::DeviceIdiom::Pad);
    } else {
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
    }
}

inline void pkgResetDevice() {
    ui::Screen::mainScreen().configureAsPhone();
    pf::Device::resetOverrides();
}

// Records every route opened to the given targets (their screens are other parts').
class PkgRouteRecorder {
public:
    struct Opened {
        std::string target;
        RouteParameters parameters;
    };

    // The registered factories hold this, so the recorder has to stay in place and alive while
    // routes can open; its destructor takes the names out again. Targets that are not listed are
    // not recorded.
    explicit PkgRouteRecorder(std::vector<std::string> targets) : targets_(std::move(targets)) {
        BaseRoute::load();
        for (const auto& name : targets_)
            BaseRoute::registerRouteClass(name, [this, name](const RouteParameters& p) -> std::unique_ptr<BaseRoute> {
                opened_.push_back({name, p});
                return std::make_unique<Silent>(p);
            });
    }
    ~PkgRouteRecorder() {
        for (const auto& name : targets_) BaseRoute::unregisterRouteClass(name);
    }

    const std::vector<Opened>& opened() const { return opened_; }
    void clear() { opened_.clear(); }

private:
    // Satisfies the router with a route whose navigation does nothing, so a recorded target never
    // puts up a screen.
    class Silent : public BaseRoute {
    public:
        explicit Silent(const RouteParameters& p) : BaseRoute(p) {}
        void navigationToViewControllerAction() override {}
    };
    std::vector<std::string> targets_;
    std::vector<Opened> opened_;
};

// The window toast's text, "" when none shows.
inline std::string pkgToastText() {
    // The first window with a HUD decides; HUDs on a screen's own view are not asked for here.
    for (const auto& window : ui::Application::shared().windows())
        if (auto hud = ProgressHUD::HUDForView(window)) return hud->detailsLabelText();
    return "";
}

// The id also goes into the title: "C1" gives "第C1课". Evaluate 0 means not yet appraised.
inline std::shared_ptr<CourseTAVModel> pkgLesson(const std::string& id, std::int64_t status,
                                                 std::int64_t evaluate = 0) {
    auto lesson = CourseTAVModel::create();
    lesson->setCourseId(id);
    lesson->setTitle("第" + id + "课");
    lesson->setStatus(status);
    lesson->setEvaluateStatus(evaluate);
    lesson->setStuId(std::string("40001"));
    return lesson;
}

// The default status 2 is one in which the scheduling footer can show; 3 and 4 rule it out.
inline std::shared_ptr<SketchTAVModel> pkgPackage(std::int64_t type, std::int64_t count, std::int64_t past,
                                                  std::int64_t status = 2) {
    auto sketch = SketchTAVModel::create();
    sketch->setSketchId(std::string("SK9"));
    sketch->setTitle(std::string("测试课程包"));
    sketch->setSketchType(type);
    sketch->setCourseCount(count);
    sketch->setPastCourseCount(past);
    sketch->setStatus(status);
    return sketch;
}

}  // namespace kvr::pkgtest
