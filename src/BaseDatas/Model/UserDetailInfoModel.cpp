/*
 * Maps the user-detail reply to members; UserModel::setDetailInfoValue() then copies the values
 * into the user record.
 */
#include "BaseDatas/Model/UserDetailInfoModel.h"

namespace kvr {

const ModelSchema& UserDetailInfoModel::schema() {
    using M = UserDetailInfoModel;
    // With all rows optional, a partial reply is accepted. thirdModel is read from "bind3rdInfo",
    // whereas UserModel keeps the same property under "thirdModel", so the two tables cannot stand
    // in for each other.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("UserDetailInfoModel", {
        {"address", &M::address_, kOptional},
        {"qq", &M::qq_, kOptional},
        {"sex", &M::sex_, kOptional},
        {"nickname", &M::nickname_, kOptional},
        {"points", &M::points_, kOptional},
        {"provinceCode", &M::provinceCode_, kOptional},
        {"provinceName", &M::provinceName_, kOptional},
        {"areaCode", &M::areaCode_, kOptional},
        {"areaName", &M::areaName_, kOptional},
        {"schoolCode", &M::schoolCode_, kOptional},
        {"schoolName", &M::schoolName_, kOptional},
        {"gradeCode", &M::gradeCode_, kOptional},
        {"gradeName", &M::gradeName_, kOptional},
        {"sectionId", &M::sectionId_, kOptional},
        {"mobile", &M::mobile_, kOptional},
        {"teaGrades", &M::teaGrades_, kOptional},
        {"teaSubjects", &M::teaSubjects_, kOptional},
        {"teaTextbooks", &M::teaTextbooks_, kOptional},
        {"thirdModel", &M::thirdModel_, kOptional, "bind3rdInfo"},
        {"agoraUId", &M::agoraUId_, kOptional},
    }));
    return s;
}

}  // namespace kvr
