#pragma once
// The social account handed to the social sign-in (type 1 WeChat, 2 QQ, 3 Weibo).
// Archived as its JSON text under "ThirdLoginParam".

#include <nlohmann/json_fwd.hpp>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ThirdLoginParam : public BaseModel {
public:
    static std::shared_ptr<ThirdLoginParam> create() { return std::make_shared<ThirdLoginParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    // None when the archive holds no parsable text.
    static std::shared_ptr<ThirdLoginParam> initWithCoder(const nlohmann::json& coder);

    KVR_PROPERTY(OptText, openId, setOpenId);
    KVR_PROPERTY(OptText, nickname, setNickname);
    KVR_PROPERTY(OptText, headImg, setHeadImg);
    KVR_PROPERTY(std::int64_t, type, setType);
};

}  // namespace kvr
