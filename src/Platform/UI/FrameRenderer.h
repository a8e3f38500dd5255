#pragma once
// The frames of the screen: one kept surface, redrawn only where a layer changed since the
// last frame (moved, resized, restyled, new contents, animated, asked to display again,
// shown, hidden, added or removed). A frame allocates nothing proportional to the screen;
// the caller copies only the rectangles it returns.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/Layer.h"

namespace ui {

class GraphicsContext;

// Maps a layer's coordinates into its superlayer's, for the state drawn (what renderLayer
// applies to a placed layer).
AffineTransform layerPlacement(const Layer::State& s);

// A rectangle of device pixels, [x0, x1) × [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool operator==(const PixelBox&) const = default;
};

class FrameRenderer {
public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Draws the root layers (windows' layers, each placed by its own geometry) over `area`
    // of points at `scale`, over black. Gives the pixel rectangles redrawn (none when
    // nothing changed); the first frame, and one after a change of size or scale, is whole.
    const std::vector<PixelBox>& drawFrame(const std::vector<const Layer*>& roots, const Rect& area, Float scale);
    // The next frame draws everything again.
    void invalidate();

    // The kept pixels (Cairo's ARGB32); null before the first frame.
    const std::uint8_t* pixels() const;
    int stride() const;
    int pixelWidth() const;
    int pixelHeight() const;
    GraphicsContext* context() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui
