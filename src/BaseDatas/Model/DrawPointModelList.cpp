/*
 * Creates strokes and gives them an empty field table.
 */
#include "BaseDatas/Model/DrawPointModelList.h"

namespace kvr {

const ModelSchema& DrawPointModelList::schema() {
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<DrawPointModelList>("DrawPointModelList", {}));
    return s;
}

// Keeps the default width and black pen; the start point is not added to points().
std::shared_ptr<DrawPointModelList> DrawPointModelList::createDrawPointModelListWithStartPoint(ui::Point startPoint) {
    auto stroke = create();
    stroke->startPoint_ = startPoint;
    return stroke;
}

}  // namespace kvr
