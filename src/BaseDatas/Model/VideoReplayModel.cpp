/*
 * Maps the keys of one replay video to members; no row carries a flag, so each key is required by
 * default.
 */
#include "BaseDatas/Model/VideoReplayModel.h"

namespace kvr {

const ModelSchema& VideoReplayModel::schema() {
    using M = VideoReplayModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("VideoReplayModel", {
        {"videoId", &M::videoId_},
        {"title", &M::title_},
        {"videoUrl", &M::videoUrl_},
        {"coverUrl", &M::coverUrl_},
        {"playCount", &M::playCount_},
    }));
    return s;
}

}  // namespace kvr
