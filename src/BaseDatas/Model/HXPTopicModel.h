#pragma once
// A topic event of the main page.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class HXPTopicModel : public BaseModel {
public:
    static std::shared_ptr<HXPTopicModel> create() { return std::make_shared<HXPTopicModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, entryTime, setEntryTime);
    KVR_PROPERTY(OptText, time, setTime);
    KVR_PROPERTY(OptText, topicId, setTopicId);
    KVR_PROPERTY(OptText, topicName, setTopicName);
};

}  // namespace kvr
