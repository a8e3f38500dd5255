#pragma once
// A student's answer to one homework: the answer pictures, changed in place by the
// upload (each uploaded photo's address lands in its element's picUrl).

#include <vector>

#include "TAVDatas/Model/AnswerImageModel.h"

namespace kvr {

class UploadAnswerParam : public BaseModel {
public:
    static std::shared_ptr<UploadAnswerParam> create() { return std::make_shared<UploadAnswerParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, homeworkId, setHomeworkId);
    KVR_PROPERTY(std::vector<std::shared_ptr<AnswerImageModel>>, items, setItems);

private:
    // What "items" sends: only the address and text of each element, whatever its class.
    std::vector<std::shared_ptr<AnswerImageModel>> itemsToSend() const;
    void setItemsFromJson(std::vector<std::shared_ptr<AnswerImageModel>> items) { items_ = std::move(items); }
};

}  // namespace kvr
