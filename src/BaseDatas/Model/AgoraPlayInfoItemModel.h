#pragma once
// One file of a lesson's recording: kind, address, page and size.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class AgoraPlayInfoItemModel : public BaseModel {
public:
    static std::shared_ptr<AgoraPlayInfoItemModel> create() { return std::make_shared<AgoraPlayInfoItemModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // 1 teacher page, 2 photo page, 3 page board commands, 4 board index, 5 chat,
    // 6 chat index, 7 audio, 8 version file, 9 assistant page.
    KVR_PROPERTY(std::uint64_t, type, setType);
    KVR_PROPERTY(OptText, url, setUrl);
    KVR_PROPERTY(std::int64_t, pageId, setPageId);
    KVR_PROPERTY(std::int64_t, size, setSize);
};

}  // namespace kvr
