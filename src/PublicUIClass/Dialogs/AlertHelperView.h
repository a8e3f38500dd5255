#pragma once
// Whether the user allows notifications; the first time they do not, a flag in the
// defaults records that the app was opened without that permission.

#include "Platform/UI/View.h"

namespace kvr {

class AlertHelperView : public ui::View {
public:
    static constexpr const char* kNotFirstOpenKey = "isNotFirstOpenAppForNotity";
    // True when notifications are allowed; shows nothing.
    static bool showNotNotifyAlerView();

protected:
    explicit AlertHelperView(const ui::Rect& frame) : View(frame) {}
};

}  // namespace kvr
