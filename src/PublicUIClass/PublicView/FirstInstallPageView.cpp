/*
 * Runs the finish callback, if given, synchronously before returning to the caller.
 */
#include "PublicUIClass/PublicView/FirstInstallPageView.h"

namespace kvr {

void FirstInstallPageView::showFirstPageViewWithFrameShowFinish(const ui::Rect&, ShowFinish finish) {
    if (finish) finish();
}

}  // namespace kvr
