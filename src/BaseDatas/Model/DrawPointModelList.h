#pragma once
// One drawn stroke: where it began, its further points, pen, kind bits, bounding box,
// eraser flag and the canvas it was drawn on.

#include <optional>
#include <vector>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/LocalDrawModel.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace kvr {

class DrawPointModelList : public BaseModel {
public:
    using PointList = std::vector<std::shared_ptr<LocalDrawModel>>;

    // Width 5, black.
    static std::shared_ptr<DrawPointModelList> create() { return std::make_shared<DrawPointModelList>(); }
    static std::shared_ptr<DrawPointModelList> createDrawPointModelListWithStartPoint(ui::Point startPoint);
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // A new stroke with the same values whose point list is the source's own list:
    // points added through either stroke show in both.
    std::shared_ptr<DrawPointModelList> copy() const { return std::make_shared<DrawPointModelList>(*this); }

    // Every bit of the mask is set (a mask of 0 always holds).
    bool drawTypeIs(std::uint64_t mask) const { return (drawType_ & mask) == mask; }

    PointList& points() { return *points_; }
    const PointList& points() const { return *points_; }
    // Gives this stroke a list of its own.
    void setPoints(PointList points) { points_ = std::make_shared<PointList>(std::move(points)); }

    KVR_PROPERTY(std::uint64_t, pageId, setPageId);
    KVR_PROPERTY(bool, screenIsHorizontal, setScreenIsHorizontal);
    KVR_PROPERTY(ui::Point, startPoint, setStartPoint);
    KVR_PROPERTY(double, lineWidth, setLineWidth);
    KVR_PROPERTY(std::optional<ui::Color>, lineColor, setLineColor);
    // Pen, shape, role and colour bits as the whiteboard defines them.
    KVR_PROPERTY(std::uint64_t, drawType, setDrawType);
    // Bounding box of the points, kept by the drawing surface.
    KVR_PROPERTY(ui::Point, minDrawPoint, setMinDrawPoint);
    KVR_PROPERTY(ui::Point, maxDrawPoint, setMaxDrawPoint);
    KVR_PROPERTY(bool, isErasureStatus, setIsErasureStatus);
    KVR_PROPERTY(ui::Size, canveViewSize, setCanveViewSize);

private:
    std::shared_ptr<PointList> points_ = std::make_shared<PointList>();

public:
    DrawPointModelList() : lineWidth_(5), lineColor_(ui::Color::black()) {}
};

}  // namespace kvr
