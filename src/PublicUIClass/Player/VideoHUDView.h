#pragma once
// The player's loading overlay: a spinner in a rectangle of the topmost normal-level
// window, one at a time (the view tagged 2020201).

#include <memory>

#include "Platform/UI/Window.h"

namespace kvr {

class VideoHUDView {
public:
    static constexpr long kVideoHUDViewTag = 2020201;
    static std::shared_ptr<ui::Window> progressShowToWindow();
    static void showInRect(const ui::Rect& rect);
    static void hidden();
};

}  // namespace kvr
