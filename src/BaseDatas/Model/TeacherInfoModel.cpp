/*
 * Extends the TeacherModel table with follow state, counts and introduction, then relaxes the
 * whole result.
 */
#include "BaseDatas/Model/TeacherInfoModel.h"

namespace kvr {

const ModelSchema& TeacherInfoModel::schema() {
    using M = TeacherInfoModel;
    // The lambda runs once, so the table is fully adjusted before s is bound and callers can see
    // it.
    static const ModelSchema& s = *new ModelSchema([] {
        ModelSchema table = ModelSchema::derived<M>("TeacherInfoModel", TeacherModel::schema(), {
            {"isFollowing", &M::isFollowing_, kOptional},
            {"fans", &M::fans_, kOptional},
            {"students", &M::students_, kOptional},
            {"des", &M::des_, kOptional, "description"},
            {"teaTime", &M::teaTime_, kOptional},
            {"onceLessonCount", &M::onceLessonCount_, kOptional},
            {"multiLessonCount", &M::multiLessonCount_, kOptional},
        });
        // TeacherModel marks teaId, teaName and teaHeadImg required; this pass covers those
        // inherited rows too. Or-ing adds the flag and keeps bits already set.
        for (auto& field : table.fields) field.flags |= kOptional;
        return table;
    }());
    return s;
}

}  // namespace kvr
