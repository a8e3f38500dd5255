/*
 * Keeps grades and subjects as two independent lists of the same name-value type, so one kind of
 * menu code can serve both.
 */
#pragma once
// The grades and subjects that the filter menus offer.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/NameValueModel.h"

namespace kvr {

class CommonGradeAndSubject : public BaseModel {
public:
    static std::shared_ptr<CommonGradeAndSubject> create() { return std::make_shared<CommonGradeAndSubject>(); }
    static const ModelSchema& schema();
    // Lets generic model code find the two lists from a base-class reference.
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::vector<std::shared_ptr<NameValueModel>>, grades, setGrades);
    KVR_PROPERTY(std::vector<std::shared_ptr<NameValueModel>>, subjects, setSubjects);
};

}  // namespace kvr
