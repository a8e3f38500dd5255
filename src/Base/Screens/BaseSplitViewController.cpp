#include "Base/Screens/BaseSplitViewController.h"

#include <cstdio>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/View.h"

namespace kvr {

void BaseSplitViewController::init() {
    ui::SplitViewController::init();
    view()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    setMaximumPrimaryColumnWidth(kPrimaryColumnWidth);
    setPreferredDisplayMode(ui::SplitViewControllerDisplayMode::AllVisible);
}

void BaseSplitViewController::dealloc() {
    std::fprintf(stderr, "%s[行号:%d] BaseSplitViewController dealloc : %s\n", __func__, __LINE__,
                 className().c_str());
}

}  // namespace kvr
