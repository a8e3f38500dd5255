#pragma once
// A picture reference: the full-size address and the thumbnail ("thumbnail" in JSON).
// Reading either gives "" while unset.

#include <optional>
#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ImageModel : public BaseModel {
public:
    static std::shared_ptr<ImageModel> create() { return std::make_shared<ImageModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // One model per part of the text split at the separator ("," when absent or
    // empty), each part both original and thumbnail. No text gives no model.
    static std::vector<std::shared_ptr<ImageModel>> createImageModelsWithImgUrlsSeparatorChar(
        const std::optional<std::string>& urls, const std::optional<std::string>& separator);

    std::string original() const { return original_.value_or(""); }
    void setOriginal(OptText value) { original_ = std::move(value); }
    std::string thumb() const { return thumb_.value_or(""); }
    void setThumb(OptText value) { thumb_ = std::move(value); }

private:
    OptText original_;
    OptText thumb_;
};

}  // namespace kvr
