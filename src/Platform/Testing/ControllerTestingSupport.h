#pragma once
// Test helpers for controllers: tap a bar button, a tab or an alert action as a finger
// would (through the window, so hit testing and controls take part), and turn the device.
// Nothing here advances the clock: run it (pf::testing::runFor) for animated transitions.

#include <memory>
#include <string>

#include "Platform/UI/Orientation.h"

namespace ui {
class BarButtonItem;
class TabBar;
}  // namespace ui

namespace pf::testing {

// Taps the view showing the item in a bar (its custom view or the button the bar made).
// False when the item is shown in no window.
bool tapBarButton(const std::shared_ptr<ui::BarButtonItem>& item);
// Taps the back button of the key window's visible navigation bar; false when none shows.
bool tapBackButton();
// Taps tab `index` of the first tab bar shown in the key window (or of `bar`).
bool tapTab(long index);
bool tapTab(ui::TabBar& bar, long index);
// Sets the device orientation; true when the interface turned (see rotateInterfaceToOrientation).
bool rotateDevice(ui::DeviceOrientation orientation);
// Taps the action with the title in the alert the key window shows on top.
bool tapAlertAction(const std::string& title);

}  // namespace pf::testing
