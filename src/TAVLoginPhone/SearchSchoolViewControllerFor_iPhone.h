#pragma once
// The school search. What routing sets; the screen's own views come later.

#include <memory>
#include <string>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

class SearchSchoolViewControllerFor_iPhone : public BaseViewController {
public:
    static std::shared_ptr<SearchSchoolViewControllerFor_iPhone> create() {
        return ui::make<SearchSchoolViewControllerFor_iPhone>();
    }

    KVR_CLASS_NAME(SearchSchoolViewControllerFor_iPhone)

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
    SearchSchoolViewControllerFor_iPhone() = default;

private:
    std::string currentGradeId_;
    bool isPerfectStudentInformationViewControllerFor_iPhone_ = false;
};

}  // namespace kvr
