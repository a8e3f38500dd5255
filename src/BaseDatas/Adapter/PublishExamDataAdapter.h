#pragma once
// Table access of published quizzes ("PublishExamTable", user database), keyed by
// lesson and quiz number.

#include <cstdint>
#include <memory>
#include <string>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/PublishExamModel.h"

namespace kvr {

class PublishExamDataAdapter : public DataAdapter {
public:
    // Highest quiz number of the lesson; 0 when it has none (or the query fails).
    static std::uint64_t getMaxExamOrderWithCourseId(const std::string& courseId);
    static bool insertWithPublishExamModel(const std::shared_ptr<PublishExamModel>& exam);
    // Writes only the status, on the row of the same lesson and number.
    static bool updateResultComplete(const std::shared_ptr<PublishExamModel>& exam);
    static std::shared_ptr<PublishExamModel> getPublishExamWithCourseIdExamOrder(const std::string& courseId,
                                                                               std::uint64_t examOrder);
    static std::shared_ptr<PublishExamModel> getLastPublishExamWithCourseId(const std::string& courseId);
};

}  // namespace kvr
