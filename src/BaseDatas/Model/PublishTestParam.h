#pragma once
// Announces a published quiz to the app server.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class PublishExamModel;

class PublishTestParam : public BaseModel {
public:
    static std::shared_ptr<PublishTestParam> create() { return std::make_shared<PublishTestParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    static std::shared_ptr<PublishTestParam> createWithPublishExamModel(const std::shared_ptr<PublishExamModel>& exam);

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, courseImage, setCourseImage);
    KVR_PROPERTY(std::uint64_t, pageId, setPageId);
    KVR_PROPERTY(std::uint64_t, testOrder, setTestOrder);
    KVR_PROPERTY(std::uint64_t, testType, setTestType);
    // JSON list of option indexes.
    KVR_PROPERTY(OptText, answer, setAnswer);
};

}  // namespace kvr
