#include "BaseDatas/Model/CourseImageModel.h"

namespace kvr {

const ModelSchema& CourseImageModel::schema() {
    using M = CourseImageModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("CourseImageModel", ImageModel::schema(), {
        {"imgType", &M::imgType_, kOptional},
        {"imgOrder", &M::imgOrder_, kOptional},
        {"width", &M::width_, kOptional},
        {"height", &M::height_, kOptional},
    }));
    return s;
}

std::shared_ptr<CourseImageModel> CourseImageModel::initWithImageModel(const std::shared_ptr<ImageModel>& image) {
    auto model = create();
    if (image) {
        model->setOriginal(image->original());
        model->setThumb(image->thumb());
    }
    return model;
}

}  // namespace kvr
