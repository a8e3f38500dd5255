#pragma once
// Feedback to send. The photos are uploaded first and travel as their addresses, so
// they are kept out of the field table.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace ui {
class Image;
}

namespace kvr {

class SuggestParam : public BaseModel {
public:
    static std::shared_ptr<SuggestParam> create() { return std::make_shared<SuggestParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    const std::vector<std::shared_ptr<ui::Image>>& images() const { return images_; }
    void setImages(std::vector<std::shared_ptr<ui::Image>> images) { images_ = std::move(images); }

    KVR_PROPERTY(OptText, content, setContent);
    KVR_PROPERTY(OptText, contact, setContact);

private:
    std::vector<std::shared_ptr<ui::Image>> images_;
};

}  // namespace kvr
