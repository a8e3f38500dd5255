#include "BaseDatas/Model/CourseOTMDetailModel.h"

#include "BaseDatas/Model/CourseImageModel.h"

namespace kvr {

const ModelSchema& CourseOTMDetailModel::schema() {
    using M = CourseOTMDetailModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("CourseOTMDetailModel", CourseOTMModel::schema(), {
        {"courseName", &M::courseName_, kOptional, "name"},
        {"section", &M::section_, kOptional},
        {"sectionId", &M::sectionId_, kOptional},
        {"grade", &M::grade_, kOptional},
        {"gradeId", &M::gradeId_, kOptional},
        {"province", &M::province_, kOptional},
        {"provinceCode", &M::provinceCode_, kOptional},
        {"textbook", &M::textbook_, kOptional},
        {"textbookId", &M::textbookId_, kOptional},
        {"desc", &M::desc_, kOptional, "description"},
        {"images", &M::images_, kOptional},
        {"originPrice", &M::originPrice_, kOptional},
        {"promotion", &M::promotion_, kOptional},
        {"promotionDesc", &M::promotionDesc_, kOptional | kJson},
        {"coins", &M::coins_, kOptional},
        {"shareUrl", &M::shareUrl_, kOptional},
    }));
    return s;
}

}  // namespace kvr
