#include "BaseDatas/Model/KeyValueModel.h"

namespace kvr {

const ModelSchema& KeyValueModel::schema() {
    using M = KeyValueModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("KeyValueModel", {
        {"key", &M::key_, kPrimaryKey},
        {"val", &M::val_},
        {"remark", &M::remark_, kOptional},
        {"createDate", &M::createDate_},
    }, TableHooks::named("KeyValueTable")));
    return s;
}

std::shared_ptr<KeyValueModel> KeyValueModel::createWithKeyValRemark(const OptText& key, const OptText& val,
                                                                     const OptText& remark) {
    auto model = create();
    model->key_ = key;
    model->val_ = val;
    model->remark_ = remark;
    model->createDate_ = pf::Date::now();
    return model;
}

}  // namespace kvr
