#pragma once
// A school section (a stage of schooling grouping grades), cached in the public database.

#include "BaseDatas/Model/NameValueModel.h"

namespace kvr {

class SectionModel : public NameValueModel {
public:
    static std::shared_ptr<SectionModel> create() { return std::make_shared<SectionModel>(); }
    static std::shared_ptr<SectionModel> initWithIdName(std::int64_t modelId, std::string name);
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    static bool isInPublicDb() { return true; }
};

}  // namespace kvr
