#pragma once
// What the dialogs of the widget set share: device kind, the windows they take, dim
// layers, and the zoom-and-fade that opens and closes them.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Control;
class Label;
class View;
class Window;
}  // namespace ui

namespace kvr {

// One button of the coloured-button and content alerts: "keyTitle" and "keyColor".
struct ButtonTitleColor {
    std::optional<std::string> keyTitle;
    std::optional<ui::Color> keyColor;
};

struct DialogAnimator {
    // Pad for the tablet idiom; every other idiom is a phone.
    static bool isPad();
    static ui::Rect screenBounds();
    // The key window, else the last window; nullptr when there is none.
    static std::shared_ptr<ui::Window> keyWindow();
    // The last window that is not hidden (else the last one).
    static std::shared_ptr<ui::Window> lastWindow();
    // Last to first, the first shown window of normal level; else lastWindow.
    static std::shared_ptr<ui::Window> topNormalWindow();

    // A control over `frame` in `color`; a tap runs `onTap` when given.
    static std::shared_ptr<ui::Control> makeOverlay(const ui::Rect& frame, const ui::Color& color,
                                                    std::function<void()> onTap = {});
    // The dimming backdrop of the content alert and the slide-up sheet: the main screen's
    // bounds, white 0.423 at alpha 0.7.
    static std::shared_ptr<ui::Control> makeDimBackdrop(std::function<void()> onTap);

    // Sets the view to (fromScale, fromAlpha) and animates it to (toScale, toAlpha);
    // `alongside` runs inside the animation block.
    static void zoom(const std::shared_ptr<ui::View>& view, ui::Float fromScale, ui::Float fromAlpha,
                     ui::Float toScale, ui::Float toAlpha, ui::Float duration, std::function<void()> alongside = {},
                     std::function<void(bool finished)> completion = {});
    // Animates from the current state only.
    static void zoomTo(const std::shared_ptr<ui::View>& view, ui::Float toScale, ui::Float toAlpha,
                       ui::Float duration, std::function<void()> alongside = {},
                       std::function<void(bool finished)> completion = {});

    // The height a label's text needs at `width`, rounded up to a whole point.
    static ui::Float fitHeight(const ui::Label& label, ui::Float width);
    // A plain view filled with `color`.
    static std::shared_ptr<ui::View> line(const ui::Rect& frame, const ui::Color& color);

    static ui::Float endX(const ui::View& view, ui::Float gap = 0);
    static ui::Float endY(const ui::View& view, ui::Float gap = 0);
};

}  // namespace kvr
