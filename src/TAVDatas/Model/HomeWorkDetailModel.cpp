/*
 * Extends the homework field table with answers and pictures, after loosening the inherited
 * fields.
 */
#include "TAVDatas/Model/HomeWorkDetailModel.h"

namespace kvr {

const ModelSchema& HomeWorkDetailModel::schema() {
    using M = HomeWorkDetailModel;
    static const ModelSchema& s = *new ModelSchema([] {
        // Taken as a copy, so setting kOptional here leaves the list model's own table unchanged.
        ModelSchema parent = HomeWorkModel::schema();
        for (auto& field : parent.fields) field.flags |= kOptional;
        return ModelSchema::derived<M>("HomeWorkDetailModel", parent, {
            {"answers", &M::answers_, kOptional},
            {"homeworks", &M::homeworks_, kOptional},
        });
    }());
    return s;
}

}  // namespace kvr
