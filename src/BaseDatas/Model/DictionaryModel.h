/*
 * Holds the id and title of a dictionary entry. Both are optional texts in memory, so an entry can
 * exist without them even though the table marks them required.
 */
#pragma once
// One entry of a server dictionary.

#include "BaseDatas/Model/RootModel.h"

namespace kvr {

class DictionaryModel : public RootModel {
public:
    static std::shared_ptr<DictionaryModel> create() { return std::make_shared<DictionaryModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, dictionaryId, setDictionaryId);
    KVR_PROPERTY(OptText, title, setTitle);
};

}  // namespace kvr
