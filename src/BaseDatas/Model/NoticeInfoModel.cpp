/*
 * Maps a notice to JSON and to its own table, keyed by noticeId. Without kNoJson or kNoColumn on
 * isRead, the read flag takes part in both forms.
 */
#include "BaseDatas/Model/NoticeInfoModel.h"

namespace kvr {

const ModelSchema& NoticeInfoModel::schema() {
    using M = NoticeInfoModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("NoticeInfoModel", {
        {"noticeId", &M::noticeId_, kOptional | kPrimaryKey},
        {"content", &M::content_, kOptional},
        {"type", &M::type_, kOptional},
        {"htmlUrl", &M::htmlUrl_, kOptional},
        {"isRead", &M::isRead_, kOptional},
    }, TableHooks::named("NoticeInfoModelTable")));
    return s;
}

}  // namespace kvr
