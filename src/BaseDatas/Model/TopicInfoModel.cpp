/*
 * Maps one entry of the topic listing and answers whether it is free.
 */
#include "BaseDatas/Model/TopicInfoModel.h"

#include "BaseDatas/Model/CourseOTMModel.h"
#include "BaseDatas/Model/CourseTagModel.h"

namespace kvr {

const ModelSchema& TopicInfoModel::schema() {
    using M = TopicInfoModel;
    // topicId carries no flag and so is required; the remaining rows must say kOptional. In the
    // desc row the JSON key follows the flag, since member and key differ.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("TopicInfoModel", {
        {"topicId", &M::topicId_},
        {"title", &M::title_, kOptional},
        {"titleTags", &M::titleTags_, kOptional},
        {"desc", &M::desc_, kOptional, "description"},
        {"startTime", &M::startTime_, kOptional},
        {"endTime", &M::endTime_, kOptional},
        {"price", &M::price_, kOptional},
        {"originPrice", &M::originPrice_, kOptional},
        {"payCount", &M::payCount_, kOptional},
        {"applyCount", &M::applyCount_, kOptional},
        {"courseCount", &M::courseCount_, kOptional},
        {"coverUrl", &M::coverUrl_, kOptional},
        {"matchGrade", &M::matchGrade_, kOptional},
        {"tags", &M::tags_, kOptional},
    }));
    return s;
}

// Depends on price alone, through the rule that TopicDetailModel shares; originPrice and the dates
// play no part.
bool TopicInfoModel::isFree() const { return CourseOTMModel::isFreePrice(price_); }

}  // namespace kvr
