/*
 * Maps a lesson's play information and derives the audio and cover addresses from its file list.
 * The getters keep an address once found and search again only while it is missing or empty.
 */
#include "BaseDatas/Model/AgoraPlayInfoModel.h"

namespace kvr {

const ModelSchema& AgoraPlayInfoModel::schema() {
    using M = AgoraPlayInfoModel;
    // The file list is registered with its setter, so filling through the schema also derives the
    // addresses.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("AgoraPlayInfoModel", {
        {"courseId", &M::courseId_, kOptional},
        {"courseName", &M::courseName_, kOptional},
        {"courseDataUrlList", &M::courseDataUrlList, &M::setCourseDataUrlList, kOptional, "courseDataUrl"},
    }));
    return s;
}

void AgoraPlayInfoModel::setCourseDataUrlList(std::vector<std::shared_ptr<AgoraPlayInfoItemModel>> list) {
    courseDataUrlList_ = std::move(list);
    if (courseDataUrlList_.empty()) return;
    getAudioWebUrl();
    getCoverUrl();
}

const OptText& AgoraPlayInfoModel::getAudioWebUrl() {
    if (!audioWebUrl_ || audioWebUrl_->empty()) {
        for (auto& item : courseDataUrlList_) {
            if (item && item->type() == 7) {
                // A type-7 item without an address still ends the search, leaving an empty text.
                audioWebUrl_ = item->url() ? *item->url() : std::string();
                break;
            }
        }
    }
    return audioWebUrl_;
}

const OptText& AgoraPlayInfoModel::getCoverUrl() {
    if (!coverUrl_ || coverUrl_->empty()) {
        for (auto& item : courseDataUrlList_) {
            // Unlike the audio search, this one passes over items without an address.
            if (item && item->type() == 1 && item->url() && !item->url()->empty()) {
                coverUrl_ = item->url();
                break;
            }
        }
    }
    return coverUrl_;
}

// Null entries are skipped; an empty list gives 0.
std::int64_t AgoraPlayInfoModel::playbackFilesTotalSize() const {
    std::int64_t total = 0;
    for (auto& item : courseDataUrlList_)
        if (item) total += item->size();
    return total;
}

}  // namespace kvr
