#pragma once
// The paged school list of one city. What routing sets; the screen's own views come later.

#include <memory>
#include <string>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

class CityModel;

class ChooseSchoolViewControllerFor_iPhone : public BaseViewController {
public:
    static std::shared_ptr<ChooseSchoolViewControllerFor_iPhone> create() {
        return ui::make<ChooseSchoolViewControllerFor_iPhone>();
    }

    KVR_CLASS_NAME(ChooseSchoolViewControllerFor_iPhone)

    const std::string& provinceCode() const { return provinceCode_; }
    void setProvinceCode(const std::string& code) { provinceCode_ = code; }
    const std::shared_ptr<CityModel>& cityModel() const { return cityModel_; }
    void setCityModel(std::shared_ptr<CityModel> city) { cityModel_ = std::move(city); }
    const std::string& currentGradeId() const { return currentGradeId_; }
    void setCurrentGradeId(const std::string& gradeId) { currentGradeId_ = gradeId; }
    // Opened from the complete-your-details flow.
    bool isPerfectStudentInformationViewControllerFor_iPhone() const {
        return isPerfectStudentInformationViewControllerFor_iPhone_;
    }
    void setIsPerfectStudentInformationViewControllerFor_iPhone(bool on) {
        isPerfectStudentInformationViewControllerFor_iPhone_ = on;
    }

protected:
    ChooseSchoolViewControllerFor_iPhone() = default;

private:
    std::string provinceCode_;
    std::shared_ptr<CityModel> cityModel_;
    std::string currentGradeId_;
    bool isPerfectStudentInformationViewControllerFor_iPhone_ = false;
};

}  // namespace kvr
