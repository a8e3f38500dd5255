#pragma once
// The local camera's pictures: a participant's test card (a coloured field with their
// name and a running clock, drawn with the UI layer) or a still picture scaled to the
// frame. Main thread (text layout).

#include <memory>
#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Image.h"

namespace ui {
class GraphicsContext;
}

namespace pf {

// The card's field colour for a name: the same name always gets the same colour.
ui::Color mediaTestCardColor(const std::string& name);
// One line of bold white text centred in `box` (truncated when it does not fit).
void mediaDrawCentredText(ui::GraphicsContext& ctx, const std::string& text, ui::Float size, ui::Rect box);
// `seconds` is the clock shown (seconds since the camera started).
ui::Bitmap mediaTestCard(int width, int height, const std::string& name, double seconds);
// The picture scaled to fill the frame.
ui::Bitmap mediaStillFrame(int width, int height, const ui::Image& picture);

}  // namespace pf
