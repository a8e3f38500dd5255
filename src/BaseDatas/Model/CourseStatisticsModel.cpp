#include "BaseDatas/Model/CourseStatisticsModel.h"

namespace kvr {

const ModelSchema& CourseStatisticsModel::schema() {
    using M = CourseStatisticsModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseStatisticsModel", {
        {"progress", &M::progress_, kRequired},
        {"ended", &M::ended_, kRequired},
        {"canceled", &M::canceled_, kRequired},
        {"all", &M::all_, kRequired},
        {"completed", &M::completed_, kRequired},
        {"today", &M::today_, kRequired},
    }));
    return s;
}

}  // namespace kvr
