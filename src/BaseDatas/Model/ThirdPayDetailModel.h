/*
 * Pairs an order's name and price with the channel parameters held in a nested ThirdPayModel.
 */
#pragma once
// A payment order for display; every field is required.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/ThirdPayModel.h"

namespace kvr {

class ThirdPayDetailModel : public BaseModel {
public:
    static std::shared_ptr<ThirdPayDetailModel> create() { return std::make_shared<ThirdPayDetailModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // A shared pointer can be null, so test it before reading the nested parameters.
    KVR_PROPERTY(std::shared_ptr<ThirdPayModel>, payModel, setPayModel);
    KVR_PROPERTY(OptText, orderName, setOrderName);
    // An integer here, whereas the topic models hold their price as text.
    KVR_PROPERTY(std::int64_t, orderPrice, setOrderPrice);
};

}  // namespace kvr
