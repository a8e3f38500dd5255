#pragma once
// One page of a school search; built by the client, never mapped.

#include <vector>

#include "BaseDatas/Model/SchoolModel.h"

namespace kvr {

class SchoolResultModel : public BaseModel {
public:
    static std::shared_ptr<SchoolResultModel> create() { return std::make_shared<SchoolResultModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // No further page follows.
    KVR_PROPERTY(bool, isLast, setIsLast);
    KVR_PROPERTY(std::vector<std::shared_ptr<SchoolModel>>, schoolList, setSchoolList);
};

}  // namespace kvr
