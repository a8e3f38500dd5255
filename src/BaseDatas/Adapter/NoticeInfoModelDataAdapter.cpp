/*
 * Keeps lesson notices and their read flags. A notice arrives in one of three ways:
 * insertNoticeModel stores it as unread, batchSave adds just the unknown ones, and replaceAll
 * swaps the whole table. The last two work in a transaction. Lookups go by noticeId or by the
 * unread flag.
 */
#include "BaseDatas/Adapter/NoticeInfoModelDataAdapter.h"

#include <set>

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

void NoticeInfoModelDataAdapter::cleanTableData() { SQLiteMapper::clearTable(NoticeInfoModel::schema()); }

bool NoticeInfoModelDataAdapter::insertNoticeModel(const std::shared_ptr<NoticeInfoModel>& notice) {
    if (!notice) return false;
    // This changes the caller's own object too, not just the stored row.
    notice->setIsRead(false);
    return SQLiteMapper::save(*notice);
}

std::shared_ptr<NoticeInfoModel> NoticeInfoModelDataAdapter::getNoticeModelByNoticeId(const std::string& noticeId) {
    return SQLiteMapper::searchOneAs<NoticeInfoModel>(DbCondition::columnsEqual({{"noticeId", noticeId}}));
}

void NoticeInfoModelDataAdapter::batchSave(const std::vector<std::shared_ptr<NoticeInfoModel>>& list) {
    SQLiteMapper::inTransaction(NoticeInfoModel::schema(), [&] {
        for (auto& notice : list)
            if (notice) SQLiteMapper::insertWhenAbsent(*notice);
        return true;
    });
}

bool NoticeInfoModelDataAdapter::replaceAll(const std::vector<std::shared_ptr<NoticeInfoModel>>& list) {
    return SQLiteMapper::inTransaction(NoticeInfoModel::schema(), [&] {
        // Clearing must come first: an id still in the table would make insertWhenAbsent refuse
        // the new row.
        if (!SQLiteMapper::clearTable(NoticeInfoModel::schema())) return false;
        std::set<std::string> stored;
        for (auto& notice : list) {
            if (!notice) continue;
            // A repeated id keeps its first row, as a plain insert of the list would.
            if (notice->noticeId() && !stored.insert(*notice->noticeId()).second) continue;
            // With the table cleared and repeated ids skipped, a refusal counts as a failure of
            // the whole replacement, and returning false undoes the clearing as well.
            if (!SQLiteMapper::insertWhenAbsent(*notice)) return false;
        }
        return true;
    });
}

void NoticeInfoModelDataAdapter::updateAllIsRead() {
    SQLiteMapper::updateColumns(NoticeInfoModel::schema(), {{"isRead", 1}}, DbCondition::none());
}

std::optional<std::vector<std::shared_ptr<NoticeInfoModel>>> NoticeInfoModelDataAdapter::getNoticeModelsByIds(
    const std::vector<std::string>& ids) {
    // None means that nothing was asked for; an empty list means that no id was found.
    if (ids.empty()) return std::nullopt;
    std::string marks;
    std::vector<DbValue> args;
    // One placeholder per id: three ids give "?, ?, ?", with the ids bound in the same order.
    for (auto& id : ids) {
        marks += marks.empty() ? "?" : ", ?";
        args.emplace_back(id);
    }
    return SQLiteMapper::searchAs<NoticeInfoModel>(DbCondition("noticeId IN (" + marks + ")", args));
}

std::vector<std::string> NoticeInfoModelDataAdapter::getAllNoticeIds() {
    std::vector<std::string> ids;
    SQLiteMapper::rawQuery(NoticeInfoModel::schema(), "SELECT noticeId FROM " + NoticeInfoModel::schema().tableName(), {},
                           [&](const std::vector<DbRow>& rows) {
                               for (auto& row : rows)
                                   if (!row.isNull("noticeId")) ids.push_back(row.textValue("noticeId"));
                           });
    return ids;
}

std::vector<std::shared_ptr<NoticeInfoModel>> NoticeInfoModelDataAdapter::getUnReadNoticeModels() {
    return SQLiteMapper::searchAs<NoticeInfoModel>(DbCondition::columnsEqual({{"isRead", 0}}));
}

}  // namespace kvr
