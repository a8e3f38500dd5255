#pragma once
// The profile screen. What routing sets; the screen's own views come later.

#include <memory>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

class SchoolModel;

class MyDetailedInformationViewController : public BaseViewController {
public:
    static std::shared_ptr<MyDetailedInformationViewController> create() {
        return ui::make<MyDetailedInformationViewController>();
    }

    KVR_CLASS_NAME(MyDetailedInformationViewController)

    // The chosen school for the profile's school fields.
    void fillSchoolsInformationWithSchoolModel(std::shared_ptr<SchoolModel> school);
    const std::shared_ptr<SchoolModel>& schoolModel() const { return schoolModel_; }

protected:
    MyDetailedInformationViewController() = default;

private:
    std::shared_ptr<SchoolModel> schoolModel_;
};

}  // namespace kvr
