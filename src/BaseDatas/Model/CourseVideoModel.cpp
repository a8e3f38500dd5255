/*
 * Describes a downloaded lesson video to the model layer: which members are fields, which one is
 * the key, and which table the rows go to.
 */
#include "BaseDatas/Model/CourseVideoModel.h"

namespace kvr {

const ModelSchema& CourseVideoModel::schema() {
    using M = CourseVideoModel;
    // Built once and never deleted, so the reference stays valid even during shutdown. courseId
    // alone is the key and userId an ordinary column, so the key does not tell two users' rows for
    // one lesson apart.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseVideoModel", {
        {"courseId", &M::courseId_, kOptional | kPrimaryKey},
        {"userId", &M::userId_, kOptional},
        {"title", &M::title_, kOptional},
        {"coverUrl", &M::coverUrl_, kOptional},
        {"size", &M::size_, kOptional},
        {"subjectId", &M::subjectId_, kOptional},
        {"subjectName", &M::subjectName_, kOptional},
        {"videoURL", &M::videoURL_, kOptional},
        {"status", &M::status_, kOptional},
        {"speed", &M::speed_, kOptional},
        {"filePath", &M::filePath_, kOptional},
        {"downLoadSize", &M::downLoadSize_, kOptional},
        {"createDate", &M::createDate_, kOptional},
        {"complateDate", &M::complateDate_, kOptional},
        FieldDef("isRead", &M::isRead_, kOptional).withDefault("0"),
    }, TableHooks::named("CourseVideoTable", isInPublicDb())));
    return s;
}

}  // namespace kvr
