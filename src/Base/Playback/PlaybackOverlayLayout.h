#pragma once
// What the replay's overlays share: where a nil parent puts them, and edge pinning.

#include <memory>
#include <vector>

#include "Platform/UI/Application.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace kvr {

struct PlaybackOverlayLayout {
    static std::shared_ptr<ui::View> hostOrKeyWindow(const std::shared_ptr<ui::View>& view) {
        if (view) return view;
        return ui::Application::shared().keyWindow();
    }
    static std::vector<std::shared_ptr<ui::LayoutConstraint>> pinEdges(const std::shared_ptr<ui::View>& view,
                                                                       const std::shared_ptr<ui::View>& parent) {
        return {view->leadingAnchor().constraintEqualToAnchor(parent->leadingAnchor()),
                view->trailingAnchor().constraintEqualToAnchor(parent->trailingAnchor()),
                view->topAnchor().constraintEqualToAnchor(parent->topAnchor()),
                view->bottomAnchor().constraintEqualToAnchor(parent->bottomAnchor())};
    }
};

}  // namespace kvr
