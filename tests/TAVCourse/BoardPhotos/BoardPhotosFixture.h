#pragma once
// Classrooms with their board tools reachable: the tablet gets the tool bar and the
// photo-offer panel, and each board reports to its screen, as the layouts connect them.
// Each side also receives lesson commands on a board state of its own (one process holds
// several devices here), and uploaded photos get https addresses on a host the command
// sessions fetch from, as the service's file store gives them.

#include <memory>
#include <string>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImagePickerControllerCategory.h"
#include "Base/Overlays/ProgressHUD.h"
#include "Base/Overlays/SystemAlertView.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"
#include "TAVCourse/Classroom/CourseViewControllerTipsLine.h"

namespace boardphotostest {

inline constexpr const char* kBoardPhotosHost = "files.kivora.test";

// Reaches the members the layouts fill in, until they do.
struct BoardPhotosWiring : kvr::CourseViewController {
    static void wire(kvr::CourseViewControllerCore& core) {
        auto commands = core.*(&BoardPhotosWiring::commands_);
        auto board = core.courseWareView();
        if (board) board->setDelegate(std::dynamic_pointer_cast<kvr::CourseWareViewDelegate>(core.sharedController()));
        if (commands && board) {
            commands->setImageHosts({kBoardPhotosHost});
            auto own = kvr::DoodleMainManager::create();
            own->setDoodleMainView(board->drawMainView());
            commands->setBoard(own);
        }
        auto* pad = dynamic_cast<kvr::CourseViewController*>(&core);
        if (!pad) return;
        auto self = std::static_pointer_cast<kvr::CourseViewController>(core.sharedController());
        auto& tool = (*pad).*(&BoardPhotosWiring::toolView_);
        if (!tool) {
            tool = kvr::CourseTool::create(board ? board->board() : nullptr);
            tool->setDelegate(std::static_pointer_cast<kvr::CourseToolDelegate>(self));
            core.view()->addSubview(tool);
        }
        auto& panel = (*pad).*(&BoardPhotosWiring::commonAlertView_);
        if (!panel) {
            panel = kvr::CourseCommonAlertView::create();
            panel->setDelegate(std::static_pointer_cast<kvr::CourseCommonAlertViewDelegate>(self));
            panel->showIn(core.view());
        }
    }
};

inline std::shared_ptr<ui::Image> boardPhotosPicture(ui::Float width, ui::Float height) {
    auto ctx = ui::GraphicsContext::createBitmap({width, height}, 1);
    ctx->setFillColor(ui::Color{0.2, 0.5, 0.8, 1});
    ctx->fillRect({0, 0, width, height});
    return ctx->makeImage();
}

// The text of the toast on `host` ("" when none).
inline std::string boardPhotosToast(const std::shared_ptr<ui::View>& host) {
    auto hud = kvr::ProgressHUD::HUDForView(host);
    if (!hud) return "";
    return hud->labelText().empty() ? hud->detailsLabelText() : hud->labelText();
}
inline std::string boardPhotosWindowToast() { return boardPhotosToast(kvr::BaseHelper::progressShowToWindow()); }

inline std::string boardPhotosTips(kvr::CourseViewController& screen) {
    auto label = screen.tipsLine() ? screen.tipsLine()->tipsLabel() : nullptr;
    return label && screen.tipsLine()->isShowing() ? label->text() : "";
}

class BoardPhotosTest : public classroomtest::ClassroomSandboxTest {
protected:
    void SetUp() override {
        ClassroomSandboxTest::SetUp();
        // Alerts an earlier test took off screen without dismissing still count as shown.
        for (auto& alert : kvr::SystemAlertView::visibleAlertViews()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        if (server_) server_->setFilesPublicBase(std::string("https://") + kBoardPhotosHost);
        for (auto kind : {pf::PermissionKind::Camera, pf::PermissionKind::PhotoAlbum})
            pf::Permissions::setStatus(kind, pf::PermissionStatus::Authorized);
        ui::ImagePickerController::setLibraryPicture(boardPhotosPicture(1000, 900));
    }
    void TearDown() override {
        ui::ImagePickerController::resetDevice();
        kvr::UIImagePickerControllerCategory::resetDevice();
        for (auto kind : {pf::PermissionKind::Camera, pf::PermissionKind::PhotoAlbum})
            pf::Permissions::setStatus(kind, pf::PermissionStatus::NotDetermined);
        ClassroomSandboxTest::TearDown();
    }

    // Opens and enters the lesson, with the board tools wired.
    classroomtest::ClassroomSide& enter(const std::string& account, bool pad) {
        auto& side = open(account, "CR1004", pad);
        EXPECT_TRUE(reaches(side, kvr::CourseViewControllerCore::Stage::Entered));
        BoardPhotosWiring::wire(*side.screen);
        side.window->layoutIfNeeded();
        return side;
    }
    // Requests go out as the process's user: the side a person is holding is that user's.
    static void hold(classroomtest::ClassroomSide& side) { kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(side.user); }
    static std::shared_ptr<kvr::CourseViewController> pad(classroomtest::ClassroomSide& side) {
        return std::dynamic_pointer_cast<kvr::CourseViewController>(side.screen);
    }
    static std::shared_ptr<kvr::CourseViewController_iPhone> phone(classroomtest::ClassroomSide& side) {
        return std::dynamic_pointer_cast<kvr::CourseViewController_iPhone>(side.screen);
    }
    static std::shared_ptr<ui::ImagePickerController> shownPicker(classroomtest::ClassroomSide& side) {
        return std::dynamic_pointer_cast<ui::ImagePickerController>(side.screen->presentedViewController());
    }
};

}  // namespace boardphotostest
