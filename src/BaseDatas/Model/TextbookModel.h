/*
 * Plain record of a textbook edition whose fields sit on top of those of RootModel.
 */
#pragma once
// A textbook edition; every key required.

#include "BaseDatas/Model/RootModel.h"

namespace kvr {

class TextbookModel : public RootModel {
public:
    static std::shared_ptr<TextbookModel> create() { return std::make_shared<TextbookModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // std::string, unlike OptText, cannot tell a missing value from an empty one.
    KVR_PROPERTY(std::string, textbookId, setTextbookId);
    KVR_PROPERTY(std::string, name, setName);
    KVR_PROPERTY(std::string, version, setVersion);
};

}  // namespace kvr
