#pragma once
// One point of a drawn stroke, and the geometry the drawing surfaces use for shapes and
// for the rectangles to redraw. Strokes have no JSON form of their own.

#include "BaseDatas/Model/BaseModel.h"
#include "Platform/UI/Geometry.h"

namespace kvr {

class LocalDrawModel : public BaseModel {
public:
    static std::shared_ptr<LocalDrawModel> create() { return std::make_shared<LocalDrawModel>(); }
    static std::shared_ptr<LocalDrawModel> createLocalDrawModelWithPoint(ui::Point point);
    static std::shared_ptr<LocalDrawModel> createLocalDrawModelWithPointAndScreen(ui::Point point,
                                                                                 bool screenIsHorizontal);
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    std::shared_ptr<LocalDrawModel> copy() const { return std::make_shared<LocalDrawModel>(*this); }

    // Origin at the first point, size second − first (may be negative); the width is unused.
    static ui::Rect getDrawRectWithFirstPointSecondPointLineWidth(ui::Point first, ui::Point second,
                                                                  double lineWidth);
    // The area to redraw after a segment drawn with that width: a margin of ten widths
    // above and left, and the grown size scaled by 1.2.
    static ui::Rect brushRectForFirstPointSecondPointLineWidth(ui::Point first, ui::Point second, double lineWidth);
    static double distanceOfPointWithPoint(ui::Point a, ui::Point b);

    KVR_PROPERTY(ui::Point, point, setPoint);
    // Taken while the screen was in landscape.
    KVR_PROPERTY(bool, screenIsHorizontal, setScreenIsHorizontal);
};

}  // namespace kvr
