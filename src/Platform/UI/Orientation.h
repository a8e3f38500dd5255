#pragma once
// Device orientation as a setting tests (and the classroom) can force, the interface
// orientation masks, and the rotation of the key window's interface that follows.

#include "Platform/UI/Application.h"
#include "Platform/UI/Geometry.h"

namespace ui {

enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,  // home button on the right: the interface turns LandscapeRight
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// Bits of the supported-orientations masks (1 << interface orientation).
enum InterfaceOrientationMask : unsigned long {
    InterfaceOrientationMaskPortrait = 1ul << 1,
    InterfaceOrientationMaskPortraitUpsideDown = 1ul << 2,
    InterfaceOrientationMaskLandscapeRight = 1ul << 3,
    InterfaceOrientationMaskLandscapeLeft = 1ul << 4,
    InterfaceOrientationMaskLandscape = (1ul << 3) | (1ul << 4),
    InterfaceOrientationMaskAllButUpsideDown = (1ul << 1) | (1ul << 3) | (1ul << 4),
    InterfaceOrientationMaskAll = (1ul << 1) | (1ul << 2) | (1ul << 3) | (1ul << 4),
};

inline unsigned long maskForInterfaceOrientation(InterfaceOrientation o) { return 1ul << static_cast<int>(o); }
inline bool isLandscape(InterfaceOrientation o) {
    return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}
// Unknown for the orientations that do not turn the interface (face up or down, unknown).
InterfaceOrientation interfaceOrientationForDevice(DeviceOrientation o);

class Device {
public:
    static Device& currentDevice();

    DeviceOrientation orientation() const;
    // The raw "orientation" value; -1 (or any value out of range) reads as Unknown and turns
    // nothing, which is how callers force a later write of the same value to count.
    long orientationValue() const { return orientation_; }
    // Stores the value and, when it names an orientation the interface can take, rotates
    // the key window's interface (see rotateInterfaceToOrientation).
    void setOrientationValue(long value);
    void setOrientation(DeviceOrientation o) { setOrientationValue(static_cast<long>(o)); }

    // Portrait again, without rotating anything (tests).
    void reset() { orientation_ = 1; }

private:
    Device() = default;
    long orientation_ = 1;
};

// How long a rotation's animation lasts; didRotate callbacks and coordinator completions
// run this long after the rotation starts.
constexpr double kInterfaceRotationDuration = 0.3;

// Turns the interface of the key window to `o` when the application delegate's mask for the
// window and the deciding controller (the top full-screen presented one, else the root) allow
// it and that controller's shouldAutorotate answers true. Rotating: willRotate... on every
// controller of the window (parents first), viewWillTransitionToSize... on the root and the
// presented controllers (the base forwards to children), the status bar orientation, screen
// bounds and full-screen windows change at once and the windows lay out; after the duration
// the coordinator completions and didRotateFromInterfaceOrientation follow. False when
// nothing turned (already there, not allowed, no key window).
bool rotateInterfaceToOrientation(InterfaceOrientation o);

}  // namespace ui
