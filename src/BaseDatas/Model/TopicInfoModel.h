/*
 * Holds what a listing shows of a topic: texts, prices, dates, counts and tags, but not the
 * courses, which TopicDetailModel carries.
 */
#pragma once
// A topic of the topic listing. Only "topicId" is required; JSON "description" is `desc`.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

// Declared, not included, to keep this header light; the .cpp includes the full type for its
// table.
class CourseTagModel;

class TopicInfoModel : public BaseModel {
public:
    static std::shared_ptr<TopicInfoModel> create() { return std::make_shared<TopicInfoModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    bool isFree() const;

    using TagList = std::vector<std::shared_ptr<CourseTagModel>>;
    // An integer here, while TopicDetailModel and TopicListParams hold the id as text.
    KVR_PROPERTY(std::int64_t, topicId, setTopicId);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptText, titleTags, setTitleTags);
    KVR_PROPERTY(OptText, desc, setDesc);
    // Either date may be absent, so test both before comparing them.
    KVR_PROPERTY(OptDate, startTime, setStartTime);
    KVR_PROPERTY(OptDate, endTime, setEndTime);
    KVR_PROPERTY(OptText, price, setPrice);
    KVR_PROPERTY(OptText, originPrice, setOriginPrice);
    KVR_PROPERTY(std::int64_t, payCount, setPayCount);
    KVR_PROPERTY(std::int64_t, applyCount, setApplyCount);
    KVR_PROPERTY(std::int64_t, courseCount, setCourseCount);
    KVR_PROPERTY(OptText, coverUrl, setCoverUrl);
    KVR_PROPERTY(OptText, matchGrade, setMatchGrade);
    // Defaults aside, the key is optional, so a reply without tags is still accepted.
    KVR_PROPERTY(TagList, tags, setTags);
};

}  // namespace kvr
