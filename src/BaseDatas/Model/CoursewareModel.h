#pragma once
// One page list of a lesson's board: its pages in display order.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CoursewareItemModel;

class CoursewareModel : public BaseModel {
public:
    static std::shared_ptr<CoursewareModel> create() { return std::make_shared<CoursewareModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, imageCount, setImageCount);
    KVR_PROPERTY(std::vector<std::shared_ptr<CoursewareItemModel>>, coursewares, setCoursewares);
};

}  // namespace kvr
