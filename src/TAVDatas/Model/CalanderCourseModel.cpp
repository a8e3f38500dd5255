/*
 * Maps a day to its lessons: the date is required, while the lesson list may be missing.
 */
#include "TAVDatas/Model/CalanderCourseModel.h"

namespace kvr {

const ModelSchema& CalanderCourseModel::schema() {
    using M = CalanderCourseModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CalanderCourseModel", {
        {"date", &M::date_, kRequired},
        {"courses", &M::courses_, kOptional},
    }));
    return s;
}

}  // namespace kvr
