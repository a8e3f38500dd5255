#include "BaseDatas/Model/ReportTestResultParam.h"

#include "BaseDatas/Model/ExamRankUser.h"
#include "BaseDatas/Model/ExamResultItem.h"
#include "BaseDatas/Model/ExamResultModel.h"

namespace kvr {

const ModelSchema& ReportTestResultParam::schema() {
    using M = ReportTestResultParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ReportTestResultParam", {
        {"courseId", &M::courseId_, kOptional},
        {"testOrder", &M::testOrder_, kOptional},
        {"testType", &M::testType_, kOptional},
        {"answerTotalCount", &M::answerTotalCount_, kOptional},
        {"answerCount", &M::answerCount_, kOptional},
        {"rightCount", &M::rightCount_, kOptional},
        {"courseImage", &M::courseImage_, kOptional},
        {"answerDetails", &M::answerDetails_, kOptional},
        {"answerMemberRank", &M::answerMemberRank_, kOptional},
    }));
    return s;
}

std::shared_ptr<ReportTestResultParam> ReportTestResultParam::createWithPublishExamModel(
    const std::shared_ptr<ExamResultModel>& result) {
    auto param = create();
    if (!result) return param;
    param->courseId_ = result->courseId();
    param->testOrder_ = static_cast<std::int64_t>(result->examOrder());
    param->testType_ = result->examType();
    param->answerTotalCount_ = static_cast<std::int64_t>(result->total());
    param->answerCount_ = static_cast<std::int64_t>(result->attendCount());
    param->rightCount_ = static_cast<std::int64_t>(result->rightCount());
    param->courseImage_ = result->courseImageUrl();
    param->answerDetails_ = result->answerDetails();
    param->answerMemberRank_ = result->listUsers();
    return param;
}

}  // namespace kvr
