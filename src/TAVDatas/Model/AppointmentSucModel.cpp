/*
 * Maps the three reply texts; the entries pass no flags, so the field definition's own default
 * applies to them.
 */
#include "TAVDatas/Model/AppointmentSucModel.h"

namespace kvr {

const ModelSchema& AppointmentSucModel::schema() {
    using M = AppointmentSucModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("AppointmentSucModel", {
        {"tips", &M::tips_},
        {"notice", &M::notice_},
        {"assistantWX", &M::assistantWX_},
    }));
    return s;
}

}  // namespace kvr
