#include "BaseDatas/Model/CompleteUserInfoParam.h"

namespace kvr {

const ModelSchema& CompleteUserInfoParam::schema() {
    using M = CompleteUserInfoParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CompleteUserInfoParam", {
        {"openId", &M::openId_},
        {"type", &M::type_},
        {"province", &M::province_},
        {"provinceName", &M::provinceName_, kNoJson},
        {"city", &M::city_},
        {"cityName", &M::cityName_, kNoJson},
        {"schoolCode", &M::schoolCode_},
        {"schoolName", &M::schoolName_, kNoJson},
        {"gradeId", &M::gradeId_},
        {"gradeName", &M::gradeName_, kNoJson},
        {"realname", &M::realname_},
        {"completeType", &M::completeType_},
        {"sectionId", &M::sectionId_},
    }));
    return s;
}

}  // namespace kvr
