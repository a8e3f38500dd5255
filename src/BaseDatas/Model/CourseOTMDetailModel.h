#pragma once
// A one-to-many course with the fields of its detail page. JSON "name" is `courseName`
// and "description" is `desc`, both ways.

#include "BaseDatas/Model/CourseOTMModel.h"

namespace kvr {

class CourseImageModel;

class CourseOTMDetailModel : public CourseOTMModel {
public:
    static std::shared_ptr<CourseOTMDetailModel> create() { return std::make_shared<CourseOTMDetailModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    using ImageList = std::vector<std::shared_ptr<CourseImageModel>>;
    KVR_PROPERTY(OptText, courseName, setCourseName);
    KVR_PROPERTY(OptText, section, setSection);
    KVR_PROPERTY(OptText, sectionId, setSectionId);
    KVR_PROPERTY(OptText, grade, setGrade);
    KVR_PROPERTY(OptText, gradeId, setGradeId);
    KVR_PROPERTY(OptText, province, setProvince);
    KVR_PROPERTY(OptText, provinceCode, setProvinceCode);
    KVR_PROPERTY(OptText, textbook, setTextbook);
    KVR_PROPERTY(OptText, textbookId, setTextbookId);
    KVR_PROPERTY(OptText, desc, setDesc);
    KVR_PROPERTY(ImageList, images, setImages);
    KVR_PROPERTY(OptText, originPrice, setOriginPrice);
    KVR_PROPERTY(OptText, promotion, setPromotion);
    // The promotion lines as the reply gives them (JSON text of the array).
    KVR_PROPERTY(OptText, promotionDesc, setPromotionDesc);
    KVR_PROPERTY(OptText, shareUrl, setShareUrl);

public:
    // Price in coins.
    float coins() const { return static_cast<float>(coins_); }
    void setCoins(float value) { coins_ = value; }

private:
    double coins_ = 0;
};

}  // namespace kvr
