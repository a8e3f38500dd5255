/*
 * Builds the field table that ties an annotated picture's address to its homework and answer ids,
 * all marked kOptional.
 */
#include "TAVDatas/Model/UploadPicRemarkParam.h"

namespace kvr {

const ModelSchema& UploadPicRemarkParam::schema() {
    using M = UploadPicRemarkParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("UploadPicRemarkParam", {
        {"homeworkId", &M::homeworkId_, kOptional},
        {"answerId", &M::answerId_, kOptional},
        {"remarkUrl", &M::remarkUrl_, kOptional},
    }));
    return s;
}

}  // namespace kvr
