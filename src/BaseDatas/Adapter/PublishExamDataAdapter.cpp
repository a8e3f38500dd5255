/*
 * Stores published quizzes and looks them up by lesson and quiz number. A quiz is saved whole,
 * while updateResultComplete later touches just its status.
 */
#include "BaseDatas/Adapter/PublishExamDataAdapter.h"

#include <vector>

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

std::uint64_t PublishExamDataAdapter::getMaxExamOrderWithCourseId(const std::string& courseId) {
    // MAX without GROUP BY yields one row even when no quiz matches, with a null value in it.
    // Stored numbers 1, 2 and 4 give 4: the result is the highest number, not a count.
    auto list = SQLiteMapper::rawQueryWithConverter<std::vector<std::uint64_t>, PublishExamModel>(
        "SELECT MAX(examOrder) AS maxExamOrder FROM PublishExamTable WHERE courseId = ?", {courseId},
        [](const std::vector<DbRow>& rows) {
            std::vector<std::uint64_t> out;
            if (!rows.empty()) out.push_back(std::uint64_t(rows[0].intValue("maxExamOrder")));
            return out;
        });
    return list.empty() ? 0 : list.front();
}

bool PublishExamDataAdapter::insertWithPublishExamModel(const std::shared_ptr<PublishExamModel>& exam) {
    return exam && SQLiteMapper::save(*exam);
}

bool PublishExamDataAdapter::updateResultComplete(const std::shared_ptr<PublishExamModel>& exam) {
    if (!exam) return false;
    // Other fields of exam are not written; courseId and examOrder just select the row.
    return SQLiteMapper::updateColumns(PublishExamModel::schema(), {{"examStatus", exam->examStatus()}},
                                       DbCondition::columnsEqual({{"courseId", exam->courseId()},
                                                                  {"examOrder", exam->examOrder()}}));
}

std::shared_ptr<PublishExamModel> PublishExamDataAdapter::getPublishExamWithCourseIdExamOrder(
    const std::string& courseId, std::uint64_t examOrder) {
    return SQLiteMapper::searchOneAs<PublishExamModel>(
        DbCondition::columnsEqual({{"courseId", courseId}, {"examOrder", examOrder}}));
}

std::shared_ptr<PublishExamModel> PublishExamDataAdapter::getLastPublishExamWithCourseId(const std::string& courseId) {
    // Last means the latest createTime, not the highest examOrder.
    return SQLiteMapper::searchOneAs<PublishExamModel>(DbCondition::columnsEqual({{"courseId", courseId}}),
                                                       "createTime DESC");
}

}  // namespace kvr
