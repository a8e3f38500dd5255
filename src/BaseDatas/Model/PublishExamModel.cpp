/*
 * Maps a quiz to its JSON keys and its table, and creates one from lesson, page and answer.
 */
#include "BaseDatas/Model/PublishExamModel.h"

namespace kvr {

const ModelSchema& PublishExamModel::schema() {
    using M = PublishExamModel;
    // Lesson id and quiz number form the key together, so numbers may repeat across lessons. In
    // JSON examOrder is "id" and examType is "type"; the answer is flagged as JSON, since the
    // member holds JSON text.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("PublishExamModel", {
        {"courseId", &M::courseId_, kOptional | kPrimaryKey},
        {"examOrder", &M::examOrder_, kOptional | kPrimaryKey, "id"},
        {"pageId", &M::pageId_, kOptional},
        {"courseImageUrl", &M::courseImageUrl_, kOptional},
        {"examType", &M::examType_, kOptional, "type"},
        {"itemCount", &M::itemCount_, kOptional},
        {"answer", &M::answer_, kOptional | kJson},
        {"examStatus", &M::examStatus_, kOptional},
        {"userUri", &M::userUri_, kOptional},
        {"createTime", &M::createTime_, kOptional},
    }, TableHooks::named("PublishExamTable")));
    return s;
}

std::shared_ptr<PublishExamModel> PublishExamModel::initWithCourseIdAndPageIdAndAnswer(const OptText& courseId,
                                                                                      std::uint64_t pageId,
                                                                                      const OptText& answerJson) {
    auto exam = create();
    exam->courseId_ = courseId;
    exam->pageId_ = pageId;
    exam->answer_ = answerJson;
    // Only three fields are filled. The quiz number is part of the key, so set it before the quiz
    // is stored.
    return exam;
}

}  // namespace kvr
