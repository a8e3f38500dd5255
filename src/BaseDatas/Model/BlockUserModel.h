#pragma once
// One muted participant of a lesson. Rows have no key of their own.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class BlockUserModel : public BaseModel {
public:
    static std::shared_ptr<BlockUserModel> create() { return std::make_shared<BlockUserModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // "uid_role_schoolCode"; a three-part identity also sets uid, role and schoolCode.
    const OptText& userId() const { return userId_; }
    void setUserId(OptText userId);

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, uid, setUid);
    KVR_PROPERTY(std::uint64_t, role, setRole);
    KVR_PROPERTY(OptText, schoolCode, setSchoolCode);
    KVR_PROPERTY(OptDate, createTime, setCreateTime);

private:
    OptText userId_;
};

}  // namespace kvr
