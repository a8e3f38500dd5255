/*
 * Describes the tally of one quiz option and builds it from an answer and its count.
 */
#include "BaseDatas/Model/ExamResultItem.h"

namespace kvr {

const ModelSchema& ExamResultItem::schema() {
    using M = ExamResultItem;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ExamResultItem", {
        {"answer", &M::answer_, kOptional},
        {"count", &M::count_, kOptional},
    }));
    return s;
}

// The count is stored as given; adding up the answers is the caller's work.
std::shared_ptr<ExamResultItem> ExamResultItem::createWithAnswerCount(std::uint64_t answer, std::uint64_t count) {
    auto item = create();
    item->answer_ = answer;
    item->count_ = count;
    return item;
}

}  // namespace kvr
