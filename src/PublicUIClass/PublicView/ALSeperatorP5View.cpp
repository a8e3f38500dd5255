#include "PublicUIClass/PublicView/ALSeperatorP5View.h"

#include "Platform/UI/Screen.h"

namespace kvr {

ui::Float ALSeperatorP5View::seperatorWidth() { return ui::Screen::mainScreen().scale() == 1 ? 1.0 : 0.5; }

}  // namespace kvr
