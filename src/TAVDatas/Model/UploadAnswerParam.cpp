/*
 * Maps an answer for sending: the table reads "items" through itemsToSend() and writes it straight
 * into items_.
 */
#include "TAVDatas/Model/UploadAnswerParam.h"

namespace kvr {

const ModelSchema& UploadAnswerParam::schema() {
    using M = UploadAnswerParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("UploadAnswerParam", {
        {"homeworkId", &M::homeworkId_, kOptional},
        {"items", &M::itemsToSend, &M::setItemsFromJson, kOptional},
    }));
    return s;
}

// Copies afresh on each call, so addresses set before that call are included and the stored
// elements stay unchanged.
std::vector<std::shared_ptr<AnswerImageModel>> UploadAnswerParam::itemsToSend() const {
    std::vector<std::shared_ptr<AnswerImageModel>> out;
    out.reserve(items_.size());
    for (const auto& item : items_) {
        // Null elements are skipped, so the result can be shorter than items_.
        if (!item) continue;
        auto plain = AnswerImageModel::create();
        plain->setPicUrl(item->picUrl());
        plain->setPicDesc(item->picDesc());
        out.push_back(plain);
    }
    return out;
}

}  // namespace kvr
