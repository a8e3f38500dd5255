#pragma once
// One profile change: `type` says which field (1 avatar, 2 nickname, 3 province and
// city, 4 sex, 5 phone, 6 QQ, 7 school, 8 grade). The avatar picture is uploaded
// first and never sent itself, so it is kept out of the field table.

#include "BaseDatas/Model/BaseModel.h"

namespace ui {
class Image;
}

namespace kvr {

class EditUserParams : public BaseModel {
public:
    static std::shared_ptr<EditUserParams> create() { return std::make_shared<EditUserParams>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    const std::shared_ptr<ui::Image>& headImg() const { return headImg_; }
    void setHeadImg(std::shared_ptr<ui::Image> image) { headImg_ = std::move(image); }

    KVR_PROPERTY(std::int64_t, type, setType);
    KVR_PROPERTY(OptText, nickname, setNickname);
    KVR_PROPERTY(OptText, provinceCode, setProvinceCode);
    KVR_PROPERTY(OptText, provinceName, setProvinceName);
    KVR_PROPERTY(OptText, cityCode, setCityCode);
    KVR_PROPERTY(OptText, cityName, setCityName);
    KVR_PROPERTY(OptText, phone, setPhone);
    KVR_PROPERTY(std::int64_t, sex, setSex);
    KVR_PROPERTY(OptText, qq, setQq);
    KVR_PROPERTY(OptText, schoolCode, setSchoolCode);
    KVR_PROPERTY(OptText, schoolName, setSchoolName);
    KVR_PROPERTY(OptText, gradeCode, setGradeCode);
    KVR_PROPERTY(OptText, gradeName, setGradeName);
    KVR_PROPERTY(std::int64_t, sectionId, setSectionId);

private:
    std::shared_ptr<ui::Image> headImg_;
};

}  // namespace kvr
