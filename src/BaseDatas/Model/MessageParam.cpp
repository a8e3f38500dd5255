/*
 * Appends an optional msgId to the fields copied from ListParam, so both travel in one flat JSON
 * object.
 */
#include "BaseDatas/Model/MessageParam.h"

namespace kvr {

const ModelSchema& MessageParam::schema() {
    using M = MessageParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("MessageParam", ListParam::schema(), {
        {"msgId", &M::msgId_, kOptional},
    }));
    return s;
}

}  // namespace kvr
