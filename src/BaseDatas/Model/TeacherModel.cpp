/*
 * Maps a teacher's JSON keys to members; TeacherInfoModel derives its table from this one, so a
 * row added here appears there too.
 */
#include "BaseDatas/Model/TeacherModel.h"

namespace kvr {

const ModelSchema& TeacherModel::schema() {
    using M = TeacherModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("TeacherModel", {
        {"teaId", &M::teaId_, kRequired},
        {"teaName", &M::teaName_, kRequired},
        {"teaHeadImg", &M::teaHeadImg_, kRequired},
        {"teaRate", &M::teaRate_, kOptional},
    }));
    return s;
}

}  // namespace kvr
