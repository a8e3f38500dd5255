/*
 * Describes a dictionary entry, with both the id and the title marked as required.
 */
#include "BaseDatas/Model/DictionaryModel.h"

namespace kvr {

const ModelSchema& DictionaryModel::schema() {
    using M = DictionaryModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("DictionaryModel", {
        {"dictionaryId", &M::dictionaryId_, kRequired},
        {"title", &M::title_, kRequired},
    }));
    return s;
}

}  // namespace kvr
