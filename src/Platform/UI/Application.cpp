/*
 * Keeps the app-wide state in one object made on first use. Windows are held only by weak
 * pointers, so their owners decide how long they live, and a window that is gone drops out of
 * every listing.
 */
#include "Platform/UI/Application.h"

#include <algorithm>

#include "Platform/UI/Window.h"

namespace ui {

Application& Application::shared() {
    static std::shared_ptr<Application> app = make<Application>();
    return *app;
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::shared_ptr<Window>> out;
    for (auto& w : windows_)
        if (auto s = w.lock()) out.push_back(std::move(s));
    // Only a stable sort keeps windows of equal level in the order they registered, which decides
    // the frontmost among them.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
    return out;
}

std::shared_ptr<Window> Application::topVisibleWindow(bool normalLevelFirst) const {
    auto all = windows();
    std::erase_if(all, [](const auto& w) { return w->isHidden(); });
    if (normalLevelFirst)
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->windowLevel() == WindowLevelNormal) return *it;
    return all.empty() ? nullptr : all.back();
}

void Application::addWindow(const std::shared_ptr<Window>& window) {
    // Dead entries are dropped here because windows() is const and can only skip them; the list
    // would otherwise grow with each window made.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](auto& w) { return w.expired(); }),
                   windows_.end());
    windows_.push_back(window);
}

bool Application::openURL(const std::string& url) {
    if (url.empty()) return false;
    openedURLs_.push_back(url);
    return true;
}

void Application::reset() {
    keyWindow_.reset();
    delegate_.reset();
    badge_ = 0;
    idleTimerDisabled_ = false;
    openedURLs_.clear();
    statusBarHidden_ = false;
    statusBarStyle_ = StatusBarStyle::Default;
    orientation_ = InterfaceOrientation::Portrait;
    state_ = ApplicationState::Active;
}

}  // namespace ui
