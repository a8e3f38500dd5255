/*
 * Keeps the downloaded lesson videos of CourseVideoTable through SQLiteMapper and holds no state
 * of its own. Single rows are addressed by courseId, and blank ids are answered before the
 * database is asked. The two list queries share one rule for the subject: blank text or the
 * kAllSubjects entry means no filter. The read flag is checked and set for the whole table at
 * once.
 */
#include "BaseDatas/Adapter/CourseVideoDataAdapter.h"

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

namespace {


// The caller must pass blank as isNullOrEmpty of the same subjectName: it is tested first, so an
// absent subject is never dereferenced.
bool filtersSubject(const std::optional<std::string>& subjectName, bool blank) {
    return !blank && *subjectName != CourseVideoDataAdapter::kAllSubjects;
}

}  // namespace

void CourseVideoDataAdapter::cleanTableData() { SQLiteMapper::clearTable(CourseVideoModel::schema()); }

bool CourseVideoDataAdapter::insertVideo(const std::shared_ptr<CourseVideoModel>& video) {
    return video && SQLiteMapper::save(*video);
}

bool CourseVideoDataAdapter::updateVideo(const std::shared_ptr<CourseVideoModel>& video) {
    return video && SQLiteMapper::update(*video);
}

bool CourseVideoDataAdapter::removeVideoWithId(const std::optional<std::string>& courseId) {
    // A blank id stops here, so no delete runs for it.
    if (isNullOrEmpty(courseId)) return false;
    return SQLiteMapper::deleteWhere(CourseVideoModel::schema(), DbCondition::columnsEqual({{"courseId", *courseId}}));
}

bool CourseVideoDataAdapter::isExistVideoWithCourseId(const std::optional<std::string>& courseId) {
    if (isNullOrEmpty(courseId)) return true;
    return SQLiteMapper::count(CourseVideoModel::schema(), DbCondition::columnsEqual({{"courseId", *courseId}})) > 0;
}

std::shared_ptr<CourseVideoModel> CourseVideoDataAdapter::getCourseVideoModelByCourseId(
    const std::optional<std::string>& courseId) {
    if (isNullOrEmpty(courseId)) return nullptr;
    return SQLiteMapper::searchOneAs<CourseVideoModel>(DbCondition::columnsEqual({{"courseId", *courseId}}));
}

std::vector<std::string> CourseVideoDataAdapter::getCourseNameList() {
    std::vector<std::string> names;
    // GROUP BY folds the videos of a subject into one row, so three maths and two physics rows
    // give two names. Rows without a subject form a group of their own, which the null test drops.
    SQLiteMapper::rawQuery(CourseVideoModel::schema(), "SELECT subjectName FROM CourseVideoTable GROUP BY subjectName", {},
                           [&](const std::vector<DbRow>& rows) {
                               for (auto& row : rows)
                                   if (!row.cells().empty() && !row.cells()[0].second.isNull())
                                       names.push_back(row.cells()[0].second.textValue());
                           });
    return names;
}

std::vector<std::shared_ptr<CourseVideoModel>> CourseVideoDataAdapter::getListWithCourseNameAndDate(
    const std::optional<std::string>& subjectName, const std::optional<pf::Date>& date) {
    // Text and args grow together, since placeholders are bound by position. With both filters the
    // text is "subjectName = ? AND createDate < ?" and args hold the subject, then the date; with
    // neither, both stay empty.
    std::string where;
    std::vector<DbValue> args;
    if (filtersSubject(subjectName, isNullOrEmpty(subjectName))) {
        where = "subjectName = ?";
        args.emplace_back(*subjectName);
    }
    if (date) {
        where += where.empty() ? "createDate < ?" : " AND createDate < ?";
        args.emplace_back(*date);
    }
    return SQLiteMapper::searchAs<CourseVideoModel>(DbCondition(where, args), "createDate DESC", 0, 1000);
}

std::vector<std::shared_ptr<CourseVideoModel>> CourseVideoDataAdapter::getListByStatusSubjectName(
    std::int64_t status, const std::optional<std::string>& subjectName) {
    SQLiteMapper::Assignments equals{{"status", status}};
    if (filtersSubject(subjectName, isNullOrEmpty(subjectName))) equals.emplace_back("subjectName", *subjectName);
    return SQLiteMapper::searchAs<CourseVideoModel>(DbCondition::columnsEqual(equals));
}

bool CourseVideoDataAdapter::isExistUnReadCourseVideo() {
    return SQLiteMapper::count(CourseVideoModel::schema(), DbCondition::columnsEqual({{"isRead", 0}})) > 0;
}

bool CourseVideoDataAdapter::markAllCourseVideoIsRead() {
    // Only rows still at 0 are written.
    return SQLiteMapper::updateColumns(CourseVideoModel::schema(), {{"isRead", 1}}, DbCondition::columnsEqual({{"isRead", 0}}));
}

}  // namespace kvr
