/*
 * Lists the values a profile change can carry, together with the type that says which one is
 * meant.
 */
#include "BaseDatas/Model/EditUserParams.h"

namespace kvr {

// Nothing here ties type to the other fields, so the caller must set the pair that belongs
// together, such as type 2 with nickname.
const ModelSchema& EditUserParams::schema() {
    using M = EditUserParams;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("EditUserParams", {
        {"type", &M::type_, kOptional},
        {"nickname", &M::nickname_, kOptional},
        {"provinceCode", &M::provinceCode_, kOptional},
        {"provinceName", &M::provinceName_, kOptional},
        {"cityCode", &M::cityCode_, kOptional},
        {"cityName", &M::cityName_, kOptional},
        {"phone", &M::phone_, kOptional},
        {"sex", &M::sex_, kOptional},
        {"qq", &M::qq_, kOptional},
        {"schoolCode", &M::schoolCode_, kOptional},
        {"schoolName", &M::schoolName_, kOptional},
        {"gradeCode", &M::gradeCode_, kOptional},
        {"gradeName", &M::gradeName_, kOptional},
        {"sectionId", &M::sectionId_, kOptional},
    }));
    return s;
}

}  // namespace kvr
