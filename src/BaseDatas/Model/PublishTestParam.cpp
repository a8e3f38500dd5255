/*
 * Builds the request that publishes a quiz by copying the quiz's fields under the request's own
 * names.
 */
#include "BaseDatas/Model/PublishTestParam.h"

#include "BaseDatas/Model/PublishExamModel.h"

namespace kvr {

const ModelSchema& PublishTestParam::schema() {
    using M = PublishTestParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("PublishTestParam", {
        {"courseId", &M::courseId_, kOptional},
        {"courseImage", &M::courseImage_, kOptional},
        {"pageId", &M::pageId_, kOptional},
        {"testOrder", &M::testOrder_, kOptional},
        {"testType", &M::testType_, kOptional},
        {"answer", &M::answer_, kOptional | kJson},
    }));
    return s;
}

std::shared_ptr<PublishTestParam> PublishTestParam::createWithPublishExamModel(
    const std::shared_ptr<PublishExamModel>& exam) {
    auto param = create();
    // Without a quiz the result is an unfilled request, never nullptr.
    if (!exam) return param;
    param->courseId_ = exam->courseId();
    param->courseImage_ = exam->courseImageUrl();
    param->pageId_ = exam->pageId();
    // The names differ between the two classes: examOrder becomes testOrder, examType testType and
    // courseImageUrl courseImage.
    param->testOrder_ = exam->examOrder();
    param->testType_ = exam->examType();
    // Both schemas flag the answer as JSON, so its text is passed on unchanged.
    param->answer_ = exam->answer();
    return param;
}

}  // namespace kvr
