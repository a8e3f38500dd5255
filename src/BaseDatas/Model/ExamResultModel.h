#pragma once
// The statistics of one quiz: answers per option, right answers and the fastest
// right answers. "id" and "type" in JSON are the quiz number and type.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ExamRankUser;
class ExamResultItem;

class ExamResultModel : public BaseModel {
public:
    static std::shared_ptr<ExamResultModel> create() { return std::make_shared<ExamResultModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(std::uint64_t, examOrder, setExamOrder);
    KVR_PROPERTY(std::uint64_t, pageId, setPageId);
    KVR_PROPERTY(OptText, courseImageUrl, setCourseImageUrl);
    KVR_PROPERTY(std::uint64_t, examType, setExamType);
    // Answers received.
    KVR_PROPERTY(std::uint64_t, attendCount, setAttendCount);
    // Members online when the statistics were made.
    KVR_PROPERTY(std::uint64_t, total, setTotal);
    // The right answer as a JSON list of option indexes.
    KVR_PROPERTY(OptText, answer, setAnswer);
    // One entry per option, in option order.
    KVR_PROPERTY(std::vector<std::shared_ptr<ExamResultItem>>, answerDetails, setAnswerDetails);
    // The fastest right answers, fastest first.
    KVR_PROPERTY(std::vector<std::shared_ptr<ExamRankUser>>, listUsers, setListUsers);
    KVR_PROPERTY(std::uint64_t, rightCount, setRightCount);
};

}  // namespace kvr
