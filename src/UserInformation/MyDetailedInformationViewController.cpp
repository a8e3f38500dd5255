#include "UserInformation/MyDetailedInformationViewController.h"

namespace kvr {

void MyDetailedInformationViewController::fillSchoolsInformationWithSchoolModel(std::shared_ptr<SchoolModel> school) {
    schoolModel_ = std::move(school);
}

}  // namespace kvr
