/*
 * Maps the address and the text, both optional; the photo has no entry, so schema-driven code
 * passes it by.
 */
#include "TAVDatas/Model/AnswerImageModel.h"

namespace kvr {

const ModelSchema& AnswerImageModel::schema() {
    using M = AnswerImageModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("AnswerImageModel", {
        {"picUrl", &M::picUrl_, kOptional},
        {"picDesc", &M::picDesc_, kOptional},
    }));
    return s;
}

}  // namespace kvr
