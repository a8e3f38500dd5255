/*
 * Builds label choices and makes sure a blank label set is read as "0". The schema uses the same
 * getter, so an item written out through it carries "0" as well.
 */
#include "TAVDatas/Model/ExpItem.h"

#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

const ModelSchema& ExpItem::schema() {
    using M = ExpItem;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ExpItem", {
        {"expId", &M::expId_, kOptional},
        {"detailId", &M::detailId_, kOptional},
        {"labelId", &M::labelId, &M::setLabelId, kOptional},
    }));
    return s;
}

std::shared_ptr<ExpItem> ExpItem::initWithExpIdDetailIdLabelId(OptText expId, OptText detailId, OptText labelId) {
    auto item = create();
    item->setExpId(std::move(expId));
    item->setDetailId(std::move(detailId));
    // A blank argument is accepted and kept until labelId() first reads it.
    item->setLabelId(std::move(labelId));
    return item;
}

const OptText& ExpItem::labelId() const {
    if (!labelId_ || NSStringCategory::isNullOrEmpty(*labelId_)) labelId_ = "0";
    return labelId_;
}

}  // namespace kvr
