#pragma once
// Table access of lesson notices ("NoticeInfoModelTable", user database).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/NoticeInfoModel.h"

namespace kvr {

class NoticeInfoModelDataAdapter : public DataAdapter {
public:
    static void cleanTableData();
    // Stores the notice as unread, replacing one with the same id.
    static bool insertNoticeModel(const std::shared_ptr<NoticeInfoModel>& notice);
    static std::shared_ptr<NoticeInfoModel> getNoticeModelByNoticeId(const std::string& noticeId);
    // Inserts notices not yet stored, in one transaction, read flags as given.
    static void batchSave(const std::vector<std::shared_ptr<NoticeInfoModel>>& list);
    // The table becomes the list (read flags as given), in one transaction: on any
    // failure the stored notices stay as they were.
    static bool replaceAll(const std::vector<std::shared_ptr<NoticeInfoModel>>& list);
    static void updateAllIsRead();
    // None for an empty list.
    static std::optional<std::vector<std::shared_ptr<NoticeInfoModel>>> getNoticeModelsByIds(
        const std::vector<std::string>& ids);
    static std::vector<std::string> getAllNoticeIds();
    static std::vector<std::shared_ptr<NoticeInfoModel>> getUnReadNoticeModels();
};

}  // namespace kvr
