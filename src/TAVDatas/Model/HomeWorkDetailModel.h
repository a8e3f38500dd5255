#pragma once
// One homework with the pictures that set it and the submitted answers. Unlike the
// list's model, every field is optional here, the id included.

#include <vector>

#include "TAVDatas/Model/AnswerItemModel.h"
#include "TAVDatas/Model/HomeWorkModel.h"
#include "TAVDatas/Model/HomeWorkPicItemModel.h"

namespace kvr {

class HomeWorkDetailModel : public HomeWorkModel {
public:
    static std::shared_ptr<HomeWorkDetailModel> create() { return std::make_shared<HomeWorkDetailModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::vector<std::shared_ptr<AnswerItemModel>>, answers, setAnswers);
    KVR_PROPERTY(std::vector<std::shared_ptr<HomeWorkPicItemModel>>, homeworks, setHomeworks);
};

}  // namespace kvr
