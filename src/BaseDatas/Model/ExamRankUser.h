#pragma once
// One row of a quiz ranking. The avatar is kept as a path on the picture hosts (either
// host's base address is removed when stored) and made absolute again by fullImage().

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ReplyExamModel;

class ExamRankUser : public BaseModel {
public:
    static std::shared_ptr<ExamRankUser> create() { return std::make_shared<ExamRankUser>(); }
    // The answer's member identity and answer time.
    static std::shared_ptr<ExamRankUser> createExamRankUserWithReplyExamModel(
        const std::shared_ptr<ReplyExamModel>& reply);
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    const OptText& image() const { return image_; }
    void setImage(OptText image);
    // The avatar as an absolute address on the picture CDN.
    std::string fullImage() const;

    // The answering member's identity: user id and role joined by "_".
    KVR_PROPERTY(OptText, userId, setUserId);
    KVR_PROPERTY(OptText, displayName, setDisplayName);
    // Answer time in milliseconds.
    KVR_PROPERTY(std::uint64_t, time, setTime);
    // Not in JSON: the row is the signed-in user's, and that row is among the ranked.
    KVR_PROPERTY(bool, isSelf, setIsSelf);
    KVR_PROPERTY(bool, isInRank, setIsInRank);

private:
    OptText image_;
};

}  // namespace kvr
