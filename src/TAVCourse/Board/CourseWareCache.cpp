/*
 * Remembers a page, an offset and a text of addresses for each pair of user and course, as JSON
 * records in the user defaults. The single-field setters go through update, which reads the stored
 * record, changes one part and writes the whole back through setCacheForKey. That write also
 * stamps the time and first removes records that have grown too old. Reading checks each value's
 * type and range, so a damaged record counts as absent.
 */
#include "TAVCourse/Board/CourseWareCache.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"

namespace kvr {

namespace {

// Atomic, so the limit can be changed while another thread reads it for pruning.
std::atomic<std::int64_t> courseWareCacheKeepDays{CourseWareCache::kDefaultKeepDays};

}  // namespace

// Without a user model the identity is "0", so all such use shares one set of records.
std::string CourseWareCache::currentIdentity() {
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    return user ? user->getUserId() : std::string("0");
}

namespace {

// The type check has to come first, because get<double> throws on a value that is not a number.
bool courseWareCacheIsFinite(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

}  // namespace

std::int64_t CourseWareCache::keepDays() { return courseWareCacheKeepDays.load(); }
// Values below one day are raised to 1, so 0 or -5 cannot make every record expire at once.
void CourseWareCache::setKeepDays(std::int64_t days) { courseWareCacheKeepDays.store(days < 1 ? 1 : days); }

// User "7" and course "42" give the prefix followed by "_7_42". pruneOldRecords finds records by
// the same prefix and underscore, so the two must change together.
std::string CourseWareCache::getKey(const std::string& courseId, const std::string& identity) {
    return std::string(kKeyPrefix) + "_" + identity + "_" + courseId;
}

std::optional<CourseWareCache> CourseWareCache::getCache(const std::string& courseId, const std::string& identity) {
    const nlohmann::json value = pf::UserDefaults::standardUserDefaults().objectForKey(getKey(courseId, identity));
    if (!value.is_object()) return std::nullopt;
    const auto page = value.find("page");
    const auto x = value.find("offsetX"), y = value.find("offsetY");
    // Page and both offsets are required, and one bad value rejects the whole record. The
    // addresses and the date are optional and are skipped when unusable.
    if (page == value.end() || x == value.end() || y == value.end()) return std::nullopt;
    if (!page->is_number_integer() || !courseWareCacheIsFinite(*x) || !courseWareCacheIsFinite(*y)) return std::nullopt;
    const auto id = page->get<std::int64_t>();
    // Checked at 64 bits before narrowing, which would otherwise turn 2147483648 into a different
    // page.
    if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    CourseWareCache cache;
    cache.page_ = static_cast<std::int32_t>(id);
    cache.offsetX_ = static_cast<float>(x->get<double>());
    cache.offsetY_ = static_cast<float>(y->get<double>());
    if (auto urls = value.find("urls"); urls != value.end() && urls->is_string()) cache.urls_ = urls->get<std::string>();
    if (auto at = value.find("savedAt"); at != value.end() && courseWareCacheIsFinite(*at)) cache.savedAt_ = at->get<double>();
    return cache;
}

std::shared_ptr<CourseWareCache> CourseWareCache::initWithCourseId(const std::string& courseId, const std::string& identity) {
    auto record = create();
    // Without a usable record the caller still gets an object, holding the default values.
    if (auto stored = getCache(courseId, identity)) *record = *stored;
    return record;
}

void CourseWareCache::setCacheForKey(const CourseWareCache& cache, const std::string& courseId,
                                     const std::string& identity) {
    const double now = pf::Clock::now();
    // Runs before the write, so the record being saved is stored afterwards even if its old copy
    // was just removed.
    pruneOldRecords(now);
    nlohmann::json value = {{"page", cache.page_}, {"offsetX", cache.offsetX_}, {"offsetY", cache.offsetY_},
                            {"savedAt", now}};
    // Left out when absent, so that reading gives "no addresses" again and not an empty text.
    if (cache.urls_) value["urls"] = *cache.urls_;
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObjectForKey(value, getKey(courseId, identity));
    defaults.synchronize();
}

void CourseWareCache::pruneOldRecords(double now) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // In seconds: 7 days are 604800. A record exactly that old is kept, as the test below is
    // strictly greater.
    const double limit = static_cast<double>(keepDays()) * 24 * 60 * 60;
    const std::string prefix = std::string(kKeyPrefix) + "_";
    for (const auto& key : defaults.allKeys()) {
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        const nlohmann::json value = defaults.objectForKey(key);
        double at = 0;  // records without a date are from before dates were kept: old
        // A value that is not an object, or whose date is not a finite number, also keeps 0 and is
        // treated as old.
        if (value.is_object())
            if (auto it = value.find("savedAt"); it != value.end() && courseWareCacheIsFinite(*it)) at = it->get<double>();
        if (now - at > limit) defaults.removeObjectForKey(key);
    }
}

// The change receives the stored record and edits its own part, so the other fields survive:
// saving a page keeps the offset and the addresses. A record that getCache rejects is replaced by
// a fresh one.
template <typename Change>
void CourseWareCache::update(const std::string& courseId, const std::string& identity, Change change) {
    // A record first made by this write names no page yet.
    CourseWareCache cache = getCache(courseId, identity).value_or(CourseWareCache());
    change(cache);
    setCacheForKey(cache, courseId, identity);
}

void CourseWareCache::setCacheCourseIdAndPage(const std::string& courseId, std::int32_t page, const std::string& identity) {
    update(courseId, identity, [page](CourseWareCache& c) { c.page_ = page; });
}

void CourseWareCache::setCacheCourseIdAndUrls(const std::string& courseId, const std::string& urls, const std::string& identity) {
    update(courseId, identity, [&urls](CourseWareCache& c) { c.urls_ = urls; });
}

void CourseWareCache::setCacheCourseIdAndOffsetPoint(const std::string& courseId, ui::Point offset, const std::string& identity) {
    update(courseId, identity, [offset](CourseWareCache& c) {
        // Offsets are stored as float, so a finer value is rounded here.
        c.offsetX_ = static_cast<float>(offset.x);
        c.offsetY_ = static_cast<float>(offset.y);
    });
}

}  // namespace kvr
