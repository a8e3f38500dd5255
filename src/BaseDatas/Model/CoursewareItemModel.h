#pragma once
// One courseware page picture; "imgOrder" is the server's page number, absent for some
// pages such as class photos (pages keep the reply's order, nothing sorts by it).

#include "BaseDatas/Model/ImageModel.h"

namespace kvr {

class CoursewareItemModel : public ImageModel {
public:
    static std::shared_ptr<CoursewareItemModel> create() { return std::make_shared<CoursewareItemModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, imgOrder, setImgOrder);
};

}  // namespace kvr
