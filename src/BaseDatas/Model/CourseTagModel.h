#pragma once
// A tag shown on a listed course; both fields are required.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CourseTagModel : public BaseModel {
public:
    static std::shared_ptr<CourseTagModel> create() { return std::make_shared<CourseTagModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, name, setName);
    KVR_PROPERTY(std::int64_t, type, setType);
};

}  // namespace kvr
