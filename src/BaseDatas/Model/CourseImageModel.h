#pragma once
// A picture of a one-to-many course: the addresses of ImageModel plus its kind,
// position and pixel size.

#include "BaseDatas/Model/ImageModel.h"

namespace kvr {

class CourseImageModel : public ImageModel {
public:
    static std::shared_ptr<CourseImageModel> create() { return std::make_shared<CourseImageModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    // A picture with the two addresses of the model; the caller sets kind and position.
    static std::shared_ptr<CourseImageModel> initWithImageModel(const std::shared_ptr<ImageModel>& image);

    KVR_PROPERTY(std::int64_t, imgType, setImgType);
    KVR_PROPERTY(std::int64_t, imgOrder, setImgOrder);
    KVR_PROPERTY(std::int64_t, width, setWidth);
    KVR_PROPERTY(std::int64_t, height, setHeight);
};

}  // namespace kvr
