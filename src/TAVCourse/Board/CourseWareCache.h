#pragma once
// The board state of one lesson kept in the user defaults across visits: the global page
// id of the last page turn sent, the page's scroll offset and the photo list text. The
// key carries the signed-in user's identity, so accounts of one device keep their own
// records; records not written for `keepDays` days are pruned at the next write.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Geometry.h"

namespace kvr {

class CourseWareCache {
public:
    static constexpr const char* kKeyPrefix = "kvr.courseWare5.cache";
    static constexpr std::int64_t kDefaultKeepDays = 30;

    static std::shared_ptr<CourseWareCache> create() { return std::make_shared<CourseWareCache>(); }
    // A record of the lesson: page -1 (nothing stored), then what is stored, if anything.
    static std::shared_ptr<CourseWareCache> initWithCourseId(const std::string& courseId,
                                                             const std::string& identity = currentIdentity());

    // "kvr.courseWare5.cache_<user identity>_<lesson id>".
    static std::string getKey(const std::string& courseId, const std::string& identity = currentIdentity());
    // The signed-in user's identity ("0" while signed out).
    static std::string currentIdentity();
    static std::optional<CourseWareCache> getCache(const std::string& courseId,
                                                   const std::string& identity = currentIdentity());
    static void setCacheForKey(const CourseWareCache& cache, const std::string& courseId,
                               const std::string& identity = currentIdentity());
    static void setCacheCourseIdAndPage(const std::string& courseId, std::int32_t page,
                  const std::string& identity = currentIdentity());
    static void setCacheCourseIdAndUrls(const std::string& courseId, const std::string& urls,
                  const std::string& identity = currentIdentity());
    static void setCacheCourseIdAndOffsetPoint(const std::string& courseId, ui::Point offset,
                  const std::string& identity = currentIdentity());

    // How many days an unwritten record is kept (a setting; 30 unless changed).
    static std::int64_t keepDays();
    static void setKeepDays(std::int64_t days);

    std::int32_t page() const { return page_; }
    void setPage(std::int32_t page) { page_ = page; }
    float offsetX() const { return offsetX_; }
    float offsetY() const { return offsetY_; }
    void setOffset(float x, float y) { offsetX_ = x, offsetY_ = y; }
    const std::optional<std::string>& urls() const { return urls_; }
    void setUrls(std::optional<std::string> urls) { urls_ = std::move(urls); }
    double savedAt() const { return savedAt_; }

private:
    template <typename Change>
    static void update(const std::string& courseId, const std::string& identity, Change change);
    static void pruneOldRecords(double now);

    std::int32_t page_ = -1;
    float offsetX_ = 0, offsetY_ = 0;
    std::optional<std::string> urls_;
    double savedAt_ = 0;
};

}  // namespace kvr
