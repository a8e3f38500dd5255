#include "BaseDatas/Model/MessageParam.h"

namespace kvr {

const ModelSchema& MessageParam::schema() {
    static const ModelSchema s = ModelSchema::derived<MessageParam>("MessageParam", ListParam::schema(), {});
    return s;
}

}  // namespace kvr
