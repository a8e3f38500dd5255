#pragma once
// One chosen label set of an appraisal sub-item, as the teacher sends it.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ExpItem : public BaseModel {
public:
    static std::shared_ptr<ExpItem> create() { return std::make_shared<ExpItem>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    static std::shared_ptr<ExpItem> initWithExpIdDetailIdLabelId(OptText expId, OptText detailId, OptText labelId);

    KVR_PROPERTY(OptText, expId, setExpId);
    KVR_PROPERTY(OptText, detailId, setDetailId);

public:
    // Label ids joined with ","; a blank value reads (and is stored) as "0".
    const OptText& labelId() const;
    void setLabelId(OptText value) { labelId_ = std::move(value); }

private:
    mutable OptText labelId_;
};

}  // namespace kvr
