/*
 * Ties the three reply keys of a wallet payment to the members of WalletPayResultModel, each of
 * them marked kRequired.
 */
#include "BaseDatas/Model/WalletPayResultModel.h"

namespace kvr {

const ModelSchema& WalletPayResultModel::schema() {
    using M = WalletPayResultModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("WalletPayResultModel", {
        {"alert", &M::alert_, kRequired},
        {"type", &M::type_, kRequired},
        {"wxInfo", &M::wxInfo_, kRequired},
    }));
    return s;
}

}  // namespace kvr
