#pragma once
// The object of "cn.brelo.blockUserKey": a mute or unmute of the whole lesson or of the
// listed members (identities "uid_role").

#include <memory>
#include <string>
#include <vector>

namespace kvr {

class BlockUserNotificationModel {
public:
    static std::shared_ptr<BlockUserNotificationModel> create() {
        return std::make_shared<BlockUserNotificationModel>();
    }

    bool block() const { return block_; }
    void setBlock(bool value) { block_ = value; }
    bool forAll() const { return forAll_; }
    void setForAll(bool value) { forAll_ = value; }
    const std::vector<std::string>& uidArray() const { return uidArray_; }
    void setUidArray(std::vector<std::string> value) { uidArray_ = std::move(value); }

private:
    bool block_ = false;
    bool forAll_ = false;
    std::vector<std::string> uidArray_;
};

}  // namespace kvr
