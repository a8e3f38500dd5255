#pragma once
// Table access of downloaded lesson videos ("CourseVideoTable", user database).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/CourseVideoModel.h"

namespace kvr {

class CourseVideoDataAdapter : public DataAdapter {
public:
    // The all-subjects entry of the subject list.
    static constexpr const char* kAllSubjects = "全部";

    static void cleanTableData();
    static bool insertVideo(const std::shared_ptr<CourseVideoModel>& video);
    static bool updateVideo(const std::shared_ptr<CourseVideoModel>& video);
    static bool removeVideoWithId(const std::optional<std::string>& courseId);
    // True at once for an absent or blank id.
    static bool isExistVideoWithCourseId(const std::optional<std::string>& courseId);
    static std::shared_ptr<CourseVideoModel> getCourseVideoModelByCourseId(const std::optional<std::string>& courseId);
    static std::vector<std::string> getCourseNameList();
    // Rows of one subject (or all) created before `date`, newest first, at most 1000.
    static std::vector<std::shared_ptr<CourseVideoModel>> getListWithCourseNameAndDate(
        const std::optional<std::string>& subjectName, const std::optional<pf::Date>& date);
    static std::vector<std::shared_ptr<CourseVideoModel>> getListByStatusSubjectName(
        std::int64_t status, const std::optional<std::string>& subjectName);
    static bool isExistUnReadCourseVideo();
    static bool markAllCourseVideoIsRead();
};

}  // namespace kvr
