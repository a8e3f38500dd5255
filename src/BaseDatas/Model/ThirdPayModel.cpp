/*
 * Maps the payment parameters to members under identical key names.
 */
#include "BaseDatas/Model/ThirdPayModel.h"

namespace kvr {

const ModelSchema& ThirdPayModel::schema() {
    using M = ThirdPayModel;
    // orderType, partnerid, noncestr, sign and orderId must arrive, while prepayid, packageValue
    // and timestamp may be absent.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ThirdPayModel", {
        {"orderType", &M::orderType_, kRequired},
        {"partnerid", &M::partnerid_, kRequired},
        {"noncestr", &M::noncestr_, kRequired},
        {"sign", &M::sign_, kRequired},
        {"orderId", &M::orderId_, kRequired},
        {"prepayid", &M::prepayid_, kOptional},
        {"packageValue", &M::packageValue_, kOptional},
        {"timestamp", &M::timestamp_, kOptional},
    }));
    return s;
}

}  // namespace kvr
