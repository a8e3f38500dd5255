#pragma once
// Play statistics of a lesson video, sent when the viewer leaves it.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class VideoReplayStaticParam : public BaseModel {
public:
    static std::shared_ptr<VideoReplayStaticParam> create() { return std::make_shared<VideoReplayStaticParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, videoId, setVideoId);
    KVR_PROPERTY(std::int64_t, type, setType);
    KVR_PROPERTY(OptDate, playStart, setPlayStart);
    KVR_PROPERTY(OptDate, playEnd, setPlayEnd);
    KVR_PROPERTY(std::int64_t, playTime, setPlayTime);
};

}  // namespace kvr
