#include "BaseDatas/Model/MessageParam.h"

namespace kvr {

const ModelSchema& MessageParam::schema() {
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<MessageParam>("MessageParam", ListParam::schema(), {}));
    return s;
}

}  // namespace kvr
