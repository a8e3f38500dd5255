/*
 * Extends the answer picture's fields with the id, the mark and the annotated copy's address. The
 * picture to show is derived, so it has no entry.
 */
#include "TAVDatas/Model/AnswerItemModel.h"

#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

const ModelSchema& AnswerItemModel::schema() {
    using M = AnswerItemModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("AnswerItemModel", AnswerImageModel::schema(), {
        {"answerId", &M::answerId_, kRequired, "id"},
        {"remarkPicUrl", &M::remarkPicUrl_, kOptional},
        {"checked", &M::checked_, kOptional},
    }));
    return s;
}

OptText AnswerItemModel::showPicUrl() const {
    // An empty remark address counts as none: "" with picUrl "a.png" gives "a.png".
    if (!NSStringCategory::isNullOrEmpty(remarkPicUrl_)) return remarkPicUrl_;
    return picUrl();
}

}  // namespace kvr
