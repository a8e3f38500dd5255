/*
 * Saves a notice row and finds one again by its noticeId, going straight to the mapper with no
 * check but the null test on save.
 */
#include "BaseDatas/Adapter/CommonNoticeDataAdapter.h"

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

bool CommonNoticeDataAdapter::insertNoticeModel(const std::shared_ptr<CommonNoticeModel>& notice) {
    return notice && SQLiteMapper::save(*notice);
}

std::shared_ptr<CommonNoticeModel> CommonNoticeDataAdapter::getNoticeModelByNoticeId(const std::string& noticeId) {
    return SQLiteMapper::searchOneAs<CommonNoticeModel>(DbCondition::columnsEqual({{"noticeId", noticeId}}));
}

}  // namespace kvr
