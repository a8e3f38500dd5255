#pragma once
// One submitted answer as the homework detail returns it. `checked` is the teacher's
// mark: 0 not marked, 1 correct, 2 wrong, 3 half correct.

#include "TAVDatas/Model/AnswerImageModel.h"

namespace kvr {

class AnswerItemModel : public AnswerImageModel {
public:
    static std::shared_ptr<AnswerItemModel> create() { return std::make_shared<AnswerItemModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, answerId, setAnswerId);
    KVR_PROPERTY(OptText, remarkPicUrl, setRemarkPicUrl);
    KVR_PROPERTY(std::int64_t, checked, setChecked);

public:
    // The teacher's annotated copy when there is one, else the answer picture; worked
    // out on every read, so a stored value never shows.
    OptText showPicUrl() const;
    void setShowPicUrl(OptText value) { showPicUrl_ = std::move(value); }

private:
    OptText showPicUrl_;
};

}  // namespace kvr
