#pragma once
// Reports the statistics of an ended quiz to the app server.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ExamRankUser;
class ExamResultModel;
class ExamResultItem;

class ReportTestResultParam : public BaseModel {
public:
    static std::shared_ptr<ReportTestResultParam> create() { return std::make_shared<ReportTestResultParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    static std::shared_ptr<ReportTestResultParam> createWithPublishExamModel(const std::shared_ptr<ExamResultModel>& result);

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(std::int64_t, testOrder, setTestOrder);
    KVR_PROPERTY(std::uint64_t, testType, setTestType);
    KVR_PROPERTY(std::int64_t, answerTotalCount, setAnswerTotalCount);
    KVR_PROPERTY(std::int64_t, answerCount, setAnswerCount);
    KVR_PROPERTY(std::int64_t, rightCount, setRightCount);
    KVR_PROPERTY(OptText, courseImage, setCourseImage);
    KVR_PROPERTY(std::vector<std::shared_ptr<ExamResultItem>>, answerDetails, setAnswerDetails);
    KVR_PROPERTY(std::vector<std::shared_ptr<ExamRankUser>>, answerMemberRank, setAnswerMemberRank);
};

}  // namespace kvr
