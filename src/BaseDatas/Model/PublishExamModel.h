/*
 * Holds one quiz with its answer and progress, and answers two questions about its status.
 * PublishTestParam copies its fields into a request.
 */
#pragma once
// One published quiz of a lesson, numbered within the lesson.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class PublishExamModel : public BaseModel {
public:
    static std::shared_ptr<PublishExamModel> create() { return std::make_shared<PublishExamModel>(); }
    static std::shared_ptr<PublishExamModel> initWithCourseIdAndPageIdAndAnswer(const OptText& courseId,
                                                                                std::uint64_t pageId,
                                                                                const OptText& answerJson);
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // Both checks read only examStatus, so they change as soon as setExamStatus is called.
    bool isPublished() const { return examStatus_ == 2; }
    // A published quiz counts as completed too: status 2 passes both checks, 4 and 6 pass only
    // this one, and 3 passes neither.
    bool isCompleted() const { return examStatus_ == 2 || examStatus_ == 4 || examStatus_ == 6; }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    // Unique only within a lesson; together with courseId it identifies the quiz.
    KVR_PROPERTY(std::uint64_t, examOrder, setExamOrder);
    KVR_PROPERTY(std::uint64_t, pageId, setPageId);
    KVR_PROPERTY(OptText, courseImageUrl, setCourseImageUrl);
    KVR_PROPERTY(std::uint64_t, examType, setExamType);
    KVR_PROPERTY(std::uint64_t, itemCount, setItemCount);
    // The answer list as JSON text.
    KVR_PROPERTY(OptText, answer, setAnswer);
    KVR_PROPERTY(std::uint64_t, examStatus, setExamStatus);
    KVR_PROPERTY(OptText, userUri, setUserUri);
    KVR_PROPERTY(OptDate, createTime, setCreateTime);
};

}  // namespace kvr
