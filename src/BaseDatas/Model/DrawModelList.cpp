/*
 * Supplies an empty field table, so strokes, cap and join are not fields.
 */
#include "BaseDatas/Model/DrawModelList.h"

namespace kvr {

const ModelSchema& DrawModelList::schema() {
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<DrawModelList>("DrawModelList", {}));
    return s;
}

}  // namespace kvr
