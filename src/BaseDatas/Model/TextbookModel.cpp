/*
 * Adds the textbook's own keys to the table inherited from RootModel.
 */
#include "BaseDatas/Model/TextbookModel.h"

namespace kvr {

const ModelSchema& TextbookModel::schema() {
    using M = TextbookModel;
    // Rows without a flag take the default, which makes the key required.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("TextbookModel", RootModel::schema(), {
        {"textbookId", &M::textbookId_},
        {"name", &M::name_},
        {"version", &M::version_},
    }));
    return s;
}

}  // namespace kvr
