/*
 * Maps a video's play statistics to JSON keys; with all rows optional, a report may carry just the
 * values that were set.
 */
#include "BaseDatas/Model/VideoReplayStaticParam.h"

namespace kvr {

const ModelSchema& VideoReplayStaticParam::schema() {
    using M = VideoReplayStaticParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("VideoReplayStaticParam", {
        {"videoId", &M::videoId_, kOptional},
        {"type", &M::type_, kOptional},
        {"playStart", &M::playStart_, kOptional},
        {"playEnd", &M::playEnd_, kOptional},
        {"playTime", &M::playTime_, kOptional},
    }));
    return s;
}

}  // namespace kvr
