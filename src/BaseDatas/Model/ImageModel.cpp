#include "BaseDatas/Model/ImageModel.h"

namespace kvr {

const ModelSchema& ImageModel::schema() {
    using M = ImageModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ImageModel", {
        {"original", &M::original_, kOptional},
        {"thumb", &M::thumb_, kOptional, "thumbnail"},
    }));
    return s;
}

std::vector<std::shared_ptr<ImageModel>> ImageModel::createImageModelsWithImgUrlsSeparatorChar(
    const std::optional<std::string>& urls, const std::optional<std::string>& separator) {
    std::vector<std::shared_ptr<ImageModel>> models;
    if (!urls) return models;
    const std::string sep = separator && !separator->empty() ? *separator : ",";
    std::size_t start = 0;
    while (true) {
        auto end = urls->find(sep, start);
        auto model = create();
        std::string part = urls->substr(start, end == std::string::npos ? std::string::npos : end - start);
        model->setOriginal(part);
        model->setThumb(part);
        models.push_back(model);
        if (end == std::string::npos) break;
        start = end + sep.size();
    }
    return models;
}

}  // namespace kvr
