#include "BaseDatas/Model/CommonNoticeModel.h"

namespace kvr {

const ModelSchema& CommonNoticeModel::schema() {
    using M = CommonNoticeModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CommonNoticeModel", {
        {"noticeId", &M::noticeId_, kOptional | kPrimaryKey},
        {"title", &M::title_, kOptional},
        {"image", &M::image_, kOptional},
        {"content", &M::content_, kOptional},
        {"link", &M::link_, kOptional},
        {"bgUrl", &M::bgUrl_, kOptional},
        {"dt", &M::dt_, kOptional},
        {"type", &M::type_, kOptional},
        {"topScale", &M::topScale_, kOptional},
        {"bottomScale", &M::bottomScale_, kOptional},
        {"canClose", &M::canClose_, kOptional},
        {"buttons", &M::buttons_, kOptional},
    }, TableHooks::named("CommonNoticeTable")));
    return s;
}

}  // namespace kvr
