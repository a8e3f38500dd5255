#include "BaseDatas/Model/CommonNoticeButtonModel.h"

namespace kvr {

const ModelSchema& CommonNoticeButtonModel::schema() {
    using M = CommonNoticeButtonModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CommonNoticeButtonModel", {
        {"action", &M::action_, kOptional},
        {"link", &M::link_, kOptional},
    }));
    return s;
}

}  // namespace kvr
