/*
 * Holds four texts that stay absent until set. Code that has only a BaseModel reaches the field
 * table through the virtual modelSchema(), which returns the same shared schema each time.
 */
#pragma once
// The account balance reply.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class MyBalanceModel : public BaseModel {
public:
    static std::shared_ptr<MyBalanceModel> create() { return std::make_shared<MyBalanceModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, balance, setBalance);
    KVR_PROPERTY(OptText, coins, setCoins);
    KVR_PROPERTY(OptText, coinExchange, setCoinExchange);
    KVR_PROPERTY(OptText, desc, setDesc);
};

}  // namespace kvr
