#pragma once
// A view's frame read and moved by its edges, size and centre, in points. Each setter
// writes back a whole new frame (or centre) and changes nothing else.

#include "Platform/UI/Geometry.h"

namespace ui {
class View;
}

namespace kvr {

struct KGViewExtend {
    static ui::Float left(const ui::View& view);
    static void setLeft(ui::View& view, ui::Float left);
    static ui::Float top(const ui::View& view);
    static void setTop(ui::View& view, ui::Float top);
    // The origin plus the width; setting keeps the width.
    static ui::Float right(const ui::View& view);
    static void setRight(ui::View& view, ui::Float right);
    static ui::Float bottom(const ui::View& view);
    static void setBottom(ui::View& view, ui::Float bottom);
    static ui::Float width(const ui::View& view);
    static void setWidth(ui::View& view, ui::Float width);
    static ui::Float height(const ui::View& view);
    static void setHeight(ui::View& view, ui::Float height);
    static ui::Float centerX(const ui::View& view);
    static void setCenterX(ui::View& view, ui::Float centerX);
    static ui::Float centerY(const ui::View& view);
    static void setCenterY(ui::View& view, ui::Float centerY);
};

}  // namespace kvr
