#pragma once
// Request of the topic listing: paging plus the topic and school filters.

#include "BaseDatas/Model/PullParams.h"

namespace kvr {

class TopicListParams : public PullParams {
public:
    static std::shared_ptr<TopicListParams> create() { return std::make_shared<TopicListParams>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, topicId, setTopicId);
    KVR_PROPERTY(std::int64_t, sectionId, setSectionId);
    KVR_PROPERTY(std::int64_t, gradeId, setGradeId);
    KVR_PROPERTY(std::int64_t, subjectId, setSubjectId);
    KVR_PROPERTY(std::int64_t, sortBy, setSortBy);
};

}  // namespace kvr
