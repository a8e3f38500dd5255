#pragma once
// The full-screen guide shown once per application version before the launch ad.

#include <functional>

#include "Platform/UI/Geometry.h"

namespace kvr {

class FirstInstallPageView {
public:
    using ShowFinish = std::function<void()>;

    // Creates the guide and makes it the root screen of the application window at once;
    // `finish` runs once when the user leaves the last page.
    static void showFirstPageViewWithFrameShowFinish(const ui::Rect& frame, ShowFinish finish);
};

}  // namespace kvr
