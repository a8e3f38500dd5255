#include "BaseDatas/Model/HXPTopicModel.h"

namespace kvr {

const ModelSchema& HXPTopicModel::schema() {
    using M = HXPTopicModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("HXPTopicModel", {
        {"entryTime", &M::entryTime_, kOptional},
        {"time", &M::time_, kOptional},
        {"topicId", &M::topicId_, kOptional},
        {"topicName", &M::topicName_, kOptional},
    }));
    return s;
}

}  // namespace kvr
