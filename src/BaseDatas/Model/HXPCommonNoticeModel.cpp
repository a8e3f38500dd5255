#include "BaseDatas/Model/HXPCommonNoticeModel.h"

namespace kvr {

const ModelSchema& HXPCommonNoticeModel::schema() {
    using M = HXPCommonNoticeModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("HXPCommonNoticeModel", {
        {"noticeId", &M::noticeId_, kOptional},
        {"noticeType", &M::noticeType_, kOptional},
        {"eventType", &M::eventType_, kOptional},
    }));
    return s;
}

}  // namespace kvr
