/*
 * Holds the one process-wide screen, whose presets also clear nativeScale_ so that nativeScale()
 * follows scale_ again.
 */
#include "Platform/UI/Screen.h"

namespace ui {

Screen& Screen::mainScreen() {
    static Screen screen;
    return screen;
}

void Screen::configureAsPhone() {
    bounds_ = Rect(0, 0, 375, 667);
    scale_ = 2;
    nativeScale_ = 0;
    idiom_ = UserInterfaceIdiom::Phone;
}

void Screen::configureAsPad() {
    bounds_ = Rect(0, 0, 1024, 768);
    scale_ = 2;
    nativeScale_ = 0;
    idiom_ = UserInterfaceIdiom::Pad;
}

}  // namespace ui
