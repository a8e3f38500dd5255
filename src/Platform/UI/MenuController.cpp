/*
 * Keeps the state of one shared menu and works out what it shows on demand. visible_ records only
 * that showing was requested and possible at that moment; isMenuVisible() checks the target view,
 * its window and the first responder's items again on each query, so the menu can stop showing
 * without a call to hide it.
 */
#include "Platform/UI/MenuController.h"

#include "Platform/UI/Responder.h"
#include "Platform/UI/View.h"

namespace ui {

MenuController& MenuController::sharedMenuController() {
    static MenuController controller;
    return controller;
}

void MenuController::setTargetRectInView(const Rect& rect, const std::shared_ptr<View>& view) {
    targetRect_ = rect;
    targetView_ = view;
}

std::vector<MenuItem> MenuController::visibleItems() const {
    std::vector<MenuItem> shown;
    auto responder = Responder::currentFirstResponder();
    if (!responder) return shown;
    for (const auto& item : menuItems_) {
        if (responder->canPerformActionWithSender(item.action, nullptr)) shown.push_back(item);
    }
    return shown;
}

bool MenuController::isMenuVisible() const {
    // The menu goes when its first responder or its view does.
    auto view = targetView_.lock();
    return visible_ && view && view->window() && !visibleItems().empty();
}

void MenuController::setMenuVisibleAnimated(bool visible, bool /*animated*/) {
    if (!visible) {
        visible_ = false;
        return;
    }
    auto view = targetView_.lock();
    visible_ = view && view->window() && !visibleItems().empty();
}

bool MenuController::performItemWithTitle(const std::string& title) {
    if (!isMenuVisible()) return false;
    for (const auto& item : visibleItems()) {
        if (item.title != title) continue;
        // Hidden before the action runs, so the action finds no menu showing and may show it
        // again. The loop walks a copy, so item stays valid even if the action replaces the menu's
        // items. Among equal titles the first is chosen.
        visible_ = false;
        auto responder = Responder::currentFirstResponder();
        return responder && responder->performActionWithSender(item.action, nullptr);
    }
    return false;
}

void MenuController::reset() {
    menuItems_.clear();
    targetRect_ = {};
    targetView_.reset();
    visible_ = false;
}

}  // namespace ui
