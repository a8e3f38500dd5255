/*
 * Stores, removes and looks up muted users by lesson and user id through the SQLite mapper. The
 * class holds no state, so each call goes to the table. Removals refuse a blank lesson id before
 * they build a condition, while the lookups pass the id on as given.
 */
#include "BaseDatas/Adapter/BlockUserDataAdapter.h"

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

// A skipped element does not stop the batch; the loop goes on with the next user.
void BlockUserDataAdapter::batchSaveBlockUsers(const std::vector<std::shared_ptr<BlockUserModel>>& list) {
    SQLiteMapper::inTransaction(BlockUserModel::schema(), [&] {
        for (auto& user : list) {
            // A row names a member of a lesson, or it is no row; a table written before
            // the table had its key is checked by hand.
            if (!user || isNullOrEmpty(user->courseId()) || isNullOrEmpty(user->userId())) continue;
            if (isExistWithUserIdCourseId(user->userId(), user->courseId())) continue;
            SQLiteMapper::insertWhenAbsent(*user);
        }
        return true;
    });
}

// Removes several users of one lesson in a single statement. For lesson 7 with users a and b the
// condition is "courseId = ? AND userId IN (?, ?)" with the values 7, a, b; the lesson id must
// therefore come first in the list. An empty list returns false early, as it would leave the
// brackets empty.
bool BlockUserDataAdapter::removeBlockUsersCourseId(const std::vector<std::shared_ptr<BlockUserModel>>& list,
                                                    const std::optional<std::string>& courseId) {
    if (list.empty() || isNullOrEmpty(courseId)) return false;
    std::string marks;
    std::vector<DbValue> args{*courseId};
    for (auto& user : list) {
        marks += marks.empty() ? "?" : ", ?";
        // A null element still adds a value, which keeps marks and values equal in number. In SQL
        // a null inside IN matches no row, so it removes nothing.
        args.push_back(user ? DbValue(user->userId()) : DbValue());
    }
    return SQLiteMapper::deleteWhere(BlockUserModel::schema(), DbCondition("courseId = ? AND userId IN (" + marks + ")", args));
}

bool BlockUserDataAdapter::removeBlockUserWithUidCourseId(const std::optional<std::string>& userId,
                                                          const std::optional<std::string>& courseId) {
    if (isNullOrEmpty(courseId)) return false;
    return SQLiteMapper::deleteWhere(BlockUserModel::schema(), DbCondition::columnsEqual({{"courseId", *courseId}, {"userId", userId}}));
}

// Clears the whole lesson, so the blank check matters most here.
bool BlockUserDataAdapter::removeAllUsersWithCourseId(const std::optional<std::string>& courseId) {
    if (isNullOrEmpty(courseId)) return false;
    return SQLiteMapper::deleteWhere(BlockUserModel::schema(), DbCondition::columnsEqual({{"courseId", *courseId}}));
}

std::vector<std::shared_ptr<BlockUserModel>> BlockUserDataAdapter::getBlockUsersWithCourseId(
    const std::optional<std::string>& courseId) {
    return SQLiteMapper::searchAs<BlockUserModel>(DbCondition::columnsEqual({{"courseId", courseId}}));
}

bool BlockUserDataAdapter::isExistWithUserIdCourseId(const std::optional<std::string>& userId,
                                                     const std::optional<std::string>& courseId) {
    return SQLiteMapper::count(BlockUserModel::schema(), DbCondition::columnsEqual({{"courseId", courseId}, {"userId", userId}})) > 0;
}

// True as soon as the lesson has at least one muted user, whoever it is.
bool BlockUserDataAdapter::isExistWithCourseId(const std::optional<std::string>& courseId) {
    return SQLiteMapper::count(BlockUserModel::schema(), DbCondition::columnsEqual({{"courseId", courseId}})) > 0;
}

}  // namespace kvr
