#pragma once
// What the text-entry widgets share: their console lines and the keyboard's end frame.

#include <any>
#include <cstdio>
#include <string>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Keyboard.h"

namespace kvr {

// "<function>[行号:<line>] <message>" on the console.
inline void textEntryConsoleLine(const char* function, int line, const std::string& message) {
    std::fprintf(stderr, "%s[行号:%d] %s\n", function, line, message.c_str());
}

// The keyboard's frame at the end of a will-show or will-hide notice (zero when absent).
inline ui::Rect keyboardEndFrame(const pf::Notification& notification) {
    if (auto it = notification.userInfo.find(ui::KeyboardFrameEndUserInfoKey); it != notification.userInfo.end())
        if (const auto* r = std::any_cast<ui::Rect>(&it->second)) return *r;
    return {};
}

}  // namespace kvr
