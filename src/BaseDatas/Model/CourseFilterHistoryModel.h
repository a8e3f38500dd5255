#pragma once
// The last filter of the course list, kept in memory for the life of the process.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kvr {

class CourseFilterHistoryModel {
public:
    static std::shared_ptr<CourseFilterHistoryModel> sharedCourseFilterHistoryModel();

    std::int64_t sectionId() const;
    void setSectionId(std::int64_t value);
    std::int64_t gradeId() const;
    void setGradeId(std::int64_t value);
    std::optional<std::string> gradeName() const;
    void setGradeName(std::optional<std::string> value);
    std::int64_t subjectId() const;
    void setSubjectId(std::int64_t value);
    std::optional<std::string> subjectName() const;
    void setSubjectName(std::optional<std::string> value);

    CourseFilterHistoryModel(const CourseFilterHistoryModel&) = delete;
    CourseFilterHistoryModel& operator=(const CourseFilterHistoryModel&) = delete;

private:
    CourseFilterHistoryModel() = default;

    mutable std::mutex mutex_;
    std::int64_t sectionId_ = 0;
    std::int64_t gradeId_ = 0;
    std::optional<std::string> gradeName_;
    std::int64_t subjectId_ = 0;
    std::optional<std::string> subjectName_;
};

}  // namespace kvr
