#pragma once
// One answer picture as a student composes it: the photo in memory (never in JSON),
// the stored picture's address once uploaded, and the student's text.

#include "BaseDatas/Model/BaseModel.h"

namespace ui {
class Image;
}

namespace kvr {

class AnswerImageModel : public BaseModel {
public:
    static std::shared_ptr<AnswerImageModel> create() { return std::make_shared<AnswerImageModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::shared_ptr<ui::Image>, image, setImage);
    KVR_PROPERTY(OptText, picUrl, setPicUrl);
    KVR_PROPERTY(OptText, picDesc, setPicDesc);
};

}  // namespace kvr
