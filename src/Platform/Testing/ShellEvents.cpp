/*
 * Feeds a desktop shell through SDL's event queue and samples its output. Events are only queued
 * here, so a test must let the shell process them before checking their effect.
 */
#include "Platform/Testing/ShellEvents.h"

#include <SDL.h>

#include <cstdio>

#include "Platform/Shell/DesktopShell.h"

namespace pf::testing {

void pushClick(const ui::DesktopShell& shell, ui::Point at) {
    // SDL gets window coordinates: at scale 2 the point (10, 5) is sent as (20, 10).
    const ui::Float s = shell.windowScale();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = shell.windowID();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(at.x * s);
        e.button.y = static_cast<int>(at.y * s);
        SDL_PushEvent(&e);
    }
}

void pushText(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array; snprintf keeps within it and ends it with a zero.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text.c_str());
    SDL_PushEvent(&e);
}

std::uint32_t windowPixel(const ui::DesktopShell& shell, ui::Point at) {
    int w = 0, h = 0;
    auto pixels = shell.readPixels(&w, &h);
    const int x = static_cast<int>(at.x * shell.windowScale()), y = static_cast<int>(at.y * shell.windowScale());
    if (pixels.empty() || x < 0 || y < 0 || x >= w || y >= h) return 0;
    // Pixels lie row by row. Forcing the top byte to ff makes a black pixel 0xff000000, distinct
    // from the 0 that means no pixel.
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] | 0xff000000u;
}

}  // namespace pf::testing
