/*
 * Describes one page list; imageCount is a field of its own, and nothing here ties it to the
 * length of coursewares.
 */
#include "BaseDatas/Model/CoursewareModel.h"

#include "BaseDatas/Model/CoursewareItemModel.h"

namespace kvr {

const ModelSchema& CoursewareModel::schema() {
    using M = CoursewareModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CoursewareModel", {
        {"imageCount", &M::imageCount_, kOptional},
        {"coursewares", &M::coursewares_, kOptional},
    }));
    return s;
}

}  // namespace kvr
