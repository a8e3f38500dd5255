/*
 * Offers the muted list of a lesson as static calls, keyed by the pair of lesson and user id.
 * Saving skips entries that lack either id and pairs already stored, so the same list can be saved
 * again.
 */
#pragma once
// Table access of the muted participants per lesson ("BlockUserTable", user database).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/BlockUserModel.h"

namespace kvr {

class BlockUserDataAdapter : public DataAdapter {
public:
    // Every element becomes a new row, in one transaction.
    static void batchSaveBlockUsers(const std::vector<std::shared_ptr<BlockUserModel>>& list);
    // Returns false without touching the table when the list is empty or the lesson id is blank.
    static bool removeBlockUsersCourseId(const std::vector<std::shared_ptr<BlockUserModel>>& list,
                                         const std::optional<std::string>& courseId);
    static bool removeBlockUserWithUidCourseId(const std::optional<std::string>& userId,
                                               const std::optional<std::string>& courseId);
    static bool removeAllUsersWithCourseId(const std::optional<std::string>& courseId);
    static std::vector<std::shared_ptr<BlockUserModel>> getBlockUsersWithCourseId(
        const std::optional<std::string>& courseId);
    // Also used by the batch save to decide whether a pair still needs a row.
    static bool isExistWithUserIdCourseId(const std::optional<std::string>& userId,
                                          const std::optional<std::string>& courseId);
    static bool isExistWithCourseId(const std::optional<std::string>& courseId);
};

}  // namespace kvr
