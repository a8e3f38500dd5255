#pragma once
// A pop-up notice the user has acted on (announcement or upgrade notice).

#include <vector>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/CommonNoticeButtonModel.h"

namespace kvr {

class CommonNoticeModel : public BaseModel {
public:
    static std::shared_ptr<CommonNoticeModel> create() { return std::make_shared<CommonNoticeModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    bool isUpgrade() const { return type_ == 1; }
    // A forced upgrade: the upgrade button is the only way out.
    bool isHardUpgrade() const { return isUpgrade() && buttons_.size() == 1; }

    KVR_PROPERTY(OptText, noticeId, setNoticeId);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptText, image, setImage);
    KVR_PROPERTY(OptText, content, setContent);
    KVR_PROPERTY(OptText, link, setLink);
    KVR_PROPERTY(OptText, bgUrl, setBgUrl);
    KVR_PROPERTY(OptDate, dt, setDt);
    KVR_PROPERTY(std::int64_t, type, setType);
    KVR_PROPERTY(double, topScale, setTopScale);
    KVR_PROPERTY(double, bottomScale, setBottomScale);
    KVR_PROPERTY(std::int64_t, canClose, setCanClose);
    KVR_PROPERTY(std::vector<std::shared_ptr<CommonNoticeButtonModel>>, buttons, setButtons);
};

}  // namespace kvr
