#pragma once
// The strokes of one page in drawing order, with the line cap and join of all of them.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/DrawPointModelList.h"

namespace kvr {

class DrawModelList : public BaseModel {
public:
    using StrokeList = std::vector<std::shared_ptr<DrawPointModelList>>;

    // Round cap and join (1).
    static std::shared_ptr<DrawModelList> create() { return std::make_shared<DrawModelList>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // A new page with a list of its own holding the same stroke objects.
    std::shared_ptr<DrawModelList> copy() const { return std::make_shared<DrawModelList>(*this); }

    StrokeList& startPoints() { return startPoints_; }
    const StrokeList& startPoints() const { return startPoints_; }
    void setStartPoints(StrokeList strokes) { startPoints_ = std::move(strokes); }

    KVR_PROPERTY(std::int32_t, lineCap, setLineCap);
    KVR_PROPERTY(std::int32_t, lineJoin, setLineJoin);

private:
    StrokeList startPoints_;

public:
    DrawModelList() : lineCap_(1), lineJoin_(1) {}
};

}  // namespace kvr
