/*
 * Holds a topic's details together with the courses it contains; isFree() works from the current
 * price at each call, so nothing needs refreshing after setPrice().
 */
#pragma once
// A topic with its courses. Every key is required; JSON "description" is `desc`.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

// Enough for the shared_ptr in the list type; code that uses a course's members must include
// CourseOTMModel.h itself.
class CourseOTMModel;

class TopicDetailModel : public BaseModel {
public:
    static std::shared_ptr<TopicDetailModel> create() { return std::make_shared<TopicDetailModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    bool isFree() const;

    using CourseList = std::vector<std::shared_ptr<CourseOTMModel>>;
    // Text here but an integer in TopicInfoModel, so passing an id between them needs a
    // conversion.
    KVR_PROPERTY(OptText, topicId, setTopicId);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptText, titleTags, setTitleTags);
    KVR_PROPERTY(OptText, desc, setDesc);
    KVR_PROPERTY(OptText, price, setPrice);
    KVR_PROPERTY(OptText, originPrice, setOriginPrice);
    KVR_PROPERTY(OptText, coverUrl, setCoverUrl);
    KVR_PROPERTY(std::int64_t, applyCount, setApplyCount);
    KVR_PROPERTY(std::int64_t, courseCount, setCourseCount);
    KVR_PROPERTY(std::int64_t, orderStatus, setOrderStatus);
    KVR_PROPERTY(OptText, matchGrade, setMatchGrade);
    // The entries are shared pointers, so copying the list does not copy the courses.
    KVR_PROPERTY(CourseList, courses, setCourses);
};

}  // namespace kvr
