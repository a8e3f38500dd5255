/*
 * Caps the primary column at kPrimaryColumnWidth and works out the detail column's width from the
 * same constant, so the two agree.
 */
#include "Base/Screens/BaseSplitViewController.h"

#include <algorithm>
#include <cstdio>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace kvr {

void BaseSplitViewController::init() {
    ui::SplitViewController::init();
    view()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    setMaximumPrimaryColumnWidth(kPrimaryColumnWidth);
    setPreferredDisplayMode(ui::SplitViewControllerDisplayMode::AllVisible);
}

ui::Float BaseSplitViewController::detailColumnWidth() {
    const ui::Float screen = ui::Screen::mainScreen().bounds().size.width;
    // The inner min keeps the primary share within the screen: 1024 points leave 664 for the
    // detail column, 320 points leave 0.
    return std::max<ui::Float>(0, screen - std::min<ui::Float>(kPrimaryColumnWidth, screen));
}

void BaseSplitViewController::dealloc() {
    std::fprintf(stderr, "%s[行号:%d] BaseSplitViewController dealloc : %s\n", __func__, __LINE__,
                 className().c_str());
}

}  // namespace kvr
