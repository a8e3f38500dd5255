/*
 * Maps a topic's JSON, with its nested course list, and decides whether the topic is free.
 */
#include "BaseDatas/Model/TopicDetailModel.h"

#include "BaseDatas/Model/CourseOTMModel.h"

namespace kvr {

const ModelSchema& TopicDetailModel::schema() {
    using M = TopicDetailModel;
    // The desc row spells out kRequired because the differing key name comes after the flag; the
    // other rows rely on the default.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("TopicDetailModel", {
        {"topicId", &M::topicId_},
        {"title", &M::title_},
        {"titleTags", &M::titleTags_},
        {"desc", &M::desc_, kRequired, "description"},
        {"price", &M::price_},
        {"originPrice", &M::originPrice_},
        {"coverUrl", &M::coverUrl_},
        {"applyCount", &M::applyCount_},
        {"courseCount", &M::courseCount_},
        {"orderStatus", &M::orderStatus_},
        {"matchGrade", &M::matchGrade_},
        {"courses", &M::courses_},
    }));
    return s;
}

// Delegates to the course rule, so topics and courses agree on which price text counts as free.
bool TopicDetailModel::isFree() const { return CourseOTMModel::isFreePrice(price_); }

}  // namespace kvr
