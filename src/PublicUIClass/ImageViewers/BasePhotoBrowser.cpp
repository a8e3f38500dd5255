/*
 * Wraps the base controller's appear and disappear steps, running the base first and then changing
 * the status bar style, which is shared by the whole application and so outlives this screen
 * unless reset.
 */
#include "PublicUIClass/ImageViewers/BasePhotoBrowser.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"

namespace kvr {

void BasePhotoBrowser::viewWillAppear(bool animated) {
    WTPhotoPreviewController::viewWillAppear(animated);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
    // Outside a navigation controller there is no bar to style.
    if (auto nav = navigationController()) nav->navigationBar()->setBarStyle(ui::BarStyle::Black);
}

void BasePhotoBrowser::viewWillDisappear(bool animated) {
    WTPhotoPreviewController::viewWillDisappear(animated);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
}

}  // namespace kvr
