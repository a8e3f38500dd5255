/*
 * Builds ranking rows from quiz answers and keeps avatars free of their host address.
 */
#include "BaseDatas/Model/ExamRankUser.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Model/ReplyExamModel.h"

namespace kvr {

namespace {

// An empty part is found at every position and erases nothing, so without the early return the
// loop would never end.
void removeAll(std::string& text, const std::string& part) {
    if (part.empty()) return;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

}  // namespace

const ModelSchema& ExamRankUser::schema() {
    using M = ExamRankUser;
    // image goes through its accessors, so an address read through the table is shortened by
    // setImage() too.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ExamRankUser", {
        {"userId", &M::userId_, kOptional},
        {"image", &M::image, &M::setImage, kOptional},
        {"displayName", &M::displayName_, kOptional},
        {"time", &M::time_, kOptional},
    }));
    return s;
}

// A null answer gives an empty row, not null; name and avatar are left for the caller.
std::shared_ptr<ExamRankUser> ExamRankUser::createExamRankUserWithReplyExamModel(
    const std::shared_ptr<ReplyExamModel>& reply) {
    auto row = create();
    if (!reply) return row;
    row->userId_ = reply->userId();
    row->time_ = reply->consumeTime();
    return row;
}

// Addresses on other hosts are stored whole.
void ExamRankUser::setImage(OptText image) {
    if (image && BaseHelper::containsKsYunPicUrlHeaderWithUrl(*image)) {
        removeAll(*image, BaseHelper::storageBucketHost());
        removeAll(*image, BaseHelper::pictureCdnBase());
    }
    image_ = std::move(image);
}

std::string ExamRankUser::fullImage() const { return BaseHelper::comboHeadImage(image_.value_or("")); }

}  // namespace kvr
