#pragma once
// A picture to attach to a course, with its position. The picture itself never
// travels as JSON.

#include "BaseDatas/Model/BaseModel.h"

namespace ui {
class Image;
}

namespace kvr {

class CourseImageParam : public BaseModel {
public:
    static std::shared_ptr<CourseImageParam> create() { return std::make_shared<CourseImageParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::shared_ptr<ui::Image>, image, setImage);
    KVR_PROPERTY(std::int64_t, orderId, setOrderId);
};

}  // namespace kvr
