#pragma once
// Table access of handled pop-up notices ("CommonNoticeTable", user database).

#include <memory>
#include <string>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/CommonNoticeModel.h"

namespace kvr {

class CommonNoticeDataAdapter : public DataAdapter {
public:
    static bool insertNoticeModel(const std::shared_ptr<CommonNoticeModel>& notice);
    static std::shared_ptr<CommonNoticeModel> getNoticeModelByNoticeId(const std::string& noticeId);
};

}  // namespace kvr
