#pragma once
// The mute list of a lesson as it travels to the other participants: only "isAll"
// and each participant's "userId".

#include <vector>

#include "BaseDatas/Model/BlockUserModel.h"

namespace kvr {

class BlockUserModelList : public BaseModel {
public:
    static std::shared_ptr<BlockUserModelList> create() { return std::make_shared<BlockUserModelList>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // Pretty-printed JSON text; no "users" member when the list is empty.
    std::string toJSONString() const;

    KVR_PROPERTY(bool, isAll, setIsAll);
    KVR_PROPERTY(std::vector<std::shared_ptr<BlockUserModel>>, users, setUsers);
};

}  // namespace kvr
