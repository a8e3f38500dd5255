#pragma once
// The play information of one recorded lesson: its files and the audio and cover
// addresses derived from them.

#include <vector>

#include "BaseDatas/Model/AgoraPlayInfoItemModel.h"

namespace kvr {

class AgoraPlayInfoModel : public BaseModel {
public:
    static std::shared_ptr<AgoraPlayInfoModel> create() { return std::make_shared<AgoraPlayInfoModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, courseName, setCourseName);

public:
    const std::vector<std::shared_ptr<AgoraPlayInfoItemModel>>& courseDataUrlList() const { return courseDataUrlList_; }
    // Stores the list; a non-empty list also fixes the audio and cover addresses from it.
    void setCourseDataUrlList(std::vector<std::shared_ptr<AgoraPlayInfoItemModel>> list);

    // The first type-7 item's address (even an empty one); none without such an item.
    const OptText& getAudioWebUrl();
    // The first type-1 item's non-empty address.
    const OptText& getCoverUrl();
    std::int64_t playbackFilesTotalSize() const;

private:
    std::vector<std::shared_ptr<AgoraPlayInfoItemModel>> courseDataUrlList_;
    OptText audioWebUrl_;
    OptText coverUrl_;
};

}  // namespace kvr
