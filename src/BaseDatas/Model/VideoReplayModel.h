/*
 * Plain record of one replay entry: its id, title, addresses and play count.
 */
#pragma once
// A recorded lesson video of the replay listing.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class VideoReplayModel : public BaseModel {
public:
    static std::shared_ptr<VideoReplayModel> create() { return std::make_shared<VideoReplayModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // OptText even though the key is required, so readers still have to unwrap the value.
    KVR_PROPERTY(OptText, videoId, setVideoId);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptText, videoUrl, setVideoUrl);
    KVR_PROPERTY(OptText, coverUrl, setCoverUrl);
    KVR_PROPERTY(std::int64_t, playCount, setPlayCount);
};

}  // namespace kvr
