#include "PublicUIClass/Player/VideoHUDView.h"

#include "Base/Overlays/ProgressHUD.h"
#include "Platform/UI/Application.h"

namespace kvr {

std::shared_ptr<ui::Window> VideoHUDView::progressShowToWindow() {
    const auto windows = ui::Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->windowLevel() == ui::WindowLevelNormal) return *it;
    return windows.empty() ? nullptr : windows.back();
}

void VideoHUDView::showInRect(const ui::Rect& rect) {
    hidden();
    auto window = progressShowToWindow();
    if (!window) return;
    auto host = ui::View::create(rect);
    host->setTag(kVideoHUDViewTag);
    window->addSubview(host);
    ProgressHUD::showHUDAddedToAnimated(host, true);
}

void VideoHUDView::hidden() {
    auto window = progressShowToWindow();
    if (!window) return;
    auto view = window->viewWithTag(kVideoHUDViewTag);
    if (!view) return;
    view->removeFromSuperview();
    ProgressHUD::hideHUDForViewAnimated(view, true);
}

}  // namespace kvr
