#include "BaseDatas/Model/CourseOTMModel.h"

#include "BaseDatas/Model/TeacherModel.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

const ModelSchema& CourseOTMModel::schema() {
    using M = CourseOTMModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseOTMModel", {
        {"courseId", &M::courseId_, kOptional},
        {"sketchId", &M::sketchId_, kOptional},
        {"subjectId", &M::subjectId_, kOptional},
        {"subjectName", &M::subjectName_, kOptional},
        {"sysRecommend", &M::sysRecommend_, kOptional},
        {"title", &M::title_, kOptional},
        {"startTime", &M::startTime_, kOptional},
        {"endTime", &M::endTime_, kOptional},
        {"saleTime", &M::saleTime_, kOptional},
        {"teachers", &M::teachers_, kOptional},
        {"price", &M::price_, kOptional},
        {"payCount", &M::payCount_, kOptional},
        {"applyCount", &M::applyCount_, kOptional},
        {"type", &M::type_, kOptional},
        {"status", &M::status_, kOptional},
        {"saleStatus", &M::saleStatus_, kOptional},
        {"orderStatus", &M::orderStatus_, kOptional},
        {"coverUrl", &M::coverUrl_, kOptional},
        {"sortGradeName", &M::sortGradeName_, kOptional},
        {"sortSubjectName", &M::sortSubjectName_, kOptional},
        {"titleTags", &M::titleTags_, kOptional},
        {"courseCount", &M::courseCount_, kOptional},
    }));
    return s;
}

bool CourseOTMModel::isFreePrice(const OptText& price) {
    return !price || NSDictionaryCategory::doubleFromText(*price) == 0.0;
}

bool CourseOTMModel::isClassBeging() const {
    const double now = pf::Date::now().timeIntervalSince1970;
    const double start = startTime_ ? startTime_->timeIntervalSince1970 : now;
    const double end = endTime_ ? endTime_->timeIntervalSince1970 : now;
    return start <= now && now <= end;
}

}  // namespace kvr
