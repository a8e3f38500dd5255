#pragma once
// SDL's X11, D-Bus and sound-server sides keep blocks (their connections, the input
// method's, the renderer's shared images, the sound servers' client libraries) past the
// device's close and SDL_Quit: not ours to free, so the leak checker of sanitizer builds
// skips what is allocated inside the SDL calls that make them.

#include "Platform/Foundation/Sanitizers.h"
#if defined(KVR_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace ui {

struct [[maybe_unused]] ShellKeptBySDL {
#if defined(KVR_ASAN)
    __lsan::ScopedDisabler disabler;
#endif
};

}  // namespace ui
