/*
 * Adds the topic filters to the paging table of PullParams, giving one request object that carries
 * both.
 */
#include "BaseDatas/Model/TopicListParams.h"

namespace kvr {

const ModelSchema& TopicListParams::schema() {
    using M = TopicListParams;
    // With these rows optional, a request may leave any of the filters out.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("TopicListParams", PullParams::schema(), {
        {"topicId", &M::topicId_, kOptional},
        {"sectionId", &M::sectionId_, kOptional},
        {"gradeId", &M::gradeId_, kOptional},
        {"subjectId", &M::subjectId_, kOptional},
        {"sortBy", &M::sortBy_, kOptional},
    }));
    return s;
}

}  // namespace kvr
