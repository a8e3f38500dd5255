/*
 * Lists the four texts of the balance reply; balance and coins carry no flag and so are required,
 * while the other two may be missing or null.
 */
#include "BaseDatas/Model/MyBalanceModel.h"

namespace kvr {

const ModelSchema& MyBalanceModel::schema() {
    using M = MyBalanceModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("MyBalanceModel", {
        {"balance", &M::balance_},
        {"coins", &M::coins_},
        {"coinExchange", &M::coinExchange_, kOptional},
        {"desc", &M::desc_, kOptional},
    }));
    return s;
}

}  // namespace kvr
