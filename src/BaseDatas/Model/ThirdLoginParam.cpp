/*
 * Describes the social account's fields and restores such an object from an archive.
 */
#include "BaseDatas/Model/ThirdLoginParam.h"

namespace kvr {

const ModelSchema& ThirdLoginParam::schema() {
    using M = ThirdLoginParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ThirdLoginParam", {
        {"openId", &M::openId_, kOptional},
        {"nickname", &M::nickname_, kOptional},
        {"headImg", &M::headImg_, kOptional},
        {"type", &M::type_, kOptional},
    }));
    return s;
}

// Passes this class's table to the base decoder; the cast yields null when the base returns null
// or an object of another type.
std::shared_ptr<ThirdLoginParam> ThirdLoginParam::initWithCoder(const nlohmann::json& coder) {
    return std::dynamic_pointer_cast<ThirdLoginParam>(BaseModel::initWithCoder(schema(), coder));
}

}  // namespace kvr
