#pragma once
// Draws views and layers with Cairo: to PNG files (so a test or a person can look at a
// screen), to images (snapshots) or into a graphics context.

#include <memory>
#include <string>

#include "Platform/UI/Geometry.h"

namespace ui {

class GraphicsContext;
class Image;
class Layer;
class View;

// Lays the view out, then draws it and its subtree at `scale` (0: the screen's) over its
// bounds. The root is drawn as if shown: its own hidden flag, position and transform are
// not applied; its alpha is. False when the file cannot be written or the view is empty.
bool render(View& view, const std::string& pngPath, Float scale = 0);
bool render(const std::shared_ptr<View>& view, const std::string& pngPath, Float scale = 0);
std::shared_ptr<Image> renderToImage(View& view, Float scale = 0, bool opaque = false);

// Draws a layer tree in the presentation state. With `applyGeometry` the layer's own
// position and transform place it in its superlayer's space; without, it draws in its own.
void renderLayer(GraphicsContext& ctx, const Layer& layer, bool applyGeometry);

// While part of a kept frame is drawn again, the frame renderer tells renderLayer which
// layers lie outside that part, so they are not drawn at all.
class RenderCull {
public:
    virtual ~RenderCull() = default;
    // Nothing of the layer or its sublayers reaches the part drawn.
    virtual bool skipsTree(const Layer& layer) const = 0;
    // The layer's own drawing (background, contents, drawRect, border) does not reach it.
    virtual bool skipsBody(const Layer& layer) const = 0;
};
// For the calling thread; nullptr (the default) draws everything.
void setRenderCull(const RenderCull* cull);

}  // namespace ui
