/*
 * Extends the picture fields of ImageModel with the page number, so a page carries both sets in
 * one table.
 */
#include "BaseDatas/Model/CoursewareItemModel.h"

namespace kvr {

const ModelSchema& CoursewareItemModel::schema() {
    using M = CoursewareItemModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("CoursewareItemModel", ImageModel::schema(), {
        {"imgOrder", &M::imgOrder_, kOptional},
    }));
    return s;
}

}  // namespace kvr
