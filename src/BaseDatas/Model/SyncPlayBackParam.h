#pragma once
// The report of a recording's uploaded files.

#include <vector>

#include "BaseDatas/Model/AgoraPlayInfoItemModel.h"

namespace kvr {

class SyncPlayBackParam : public BaseModel {
public:
    static std::shared_ptr<SyncPlayBackParam> create() { return std::make_shared<SyncPlayBackParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(std::vector<std::shared_ptr<AgoraPlayInfoItemModel>>, courseDataUrl, setCourseDataUrl);
};

}  // namespace kvr
