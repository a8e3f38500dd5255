#pragma once
// Driving a real desktop window in tests: clicks and typing as SDL events, and reading
// back what the window shows. Points are the app's; the window's scale is applied.

#include <cstdint>
#include <string>

#include "Platform/UI/Geometry.h"

namespace ui {
class DesktopShell;
}

namespace pf::testing {

// A left-button press and release at `at`, queued for the shell's next turn.
void pushClick(const ui::DesktopShell& shell, ui::Point at);
// Text as the keyboard's text-input event.
void pushText(const std::string& text);
// The window's pixel at `at` as 0xffRRGGBB; 0 outside the window or when nothing is drawn.
std::uint32_t windowPixel(const ui::DesktopShell& shell, ui::Point at);

}  // namespace pf::testing
