/*
 * Describes the statistics of a quiz, including the nested option tallies and ranking rows.
 */
#include "BaseDatas/Model/ExamResultModel.h"

#include "BaseDatas/Model/ExamRankUser.h"
#include "BaseDatas/Model/ExamResultItem.h"

namespace kvr {

// answer is held as text but marked kJson because its content is itself a JSON list, unlike
// answerDetails and listUsers, which are lists of models.
const ModelSchema& ExamResultModel::schema() {
    using M = ExamResultModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ExamResultModel", {
        {"courseId", &M::courseId_, kOptional},
        {"examOrder", &M::examOrder_, kOptional, "id"},
        {"pageId", &M::pageId_, kOptional},
        {"courseImageUrl", &M::courseImageUrl_, kOptional},
        {"examType", &M::examType_, kOptional, "type"},
        {"attendCount", &M::attendCount_, kOptional},
        {"total", &M::total_, kOptional},
        {"answer", &M::answer_, kOptional | kJson},
        {"answerDetails", &M::answerDetails_, kOptional},
        {"listUsers", &M::listUsers_, kOptional},
        {"rightCount", &M::rightCount_, kOptional},
    }));
    return s;
}

}  // namespace kvr
