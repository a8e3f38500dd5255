#include "BaseDatas/Module/ScheduleMoreModuleData.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Adapter/NoticeInfoModelDataAdapter.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Json.h"

namespace kvr {

using nlohmann::json;

namespace {

constexpr const char* kArchiveEntryKey = "json";

}  // namespace

// ---- Notice read marks ------------------------------------------------------------------

std::vector<std::shared_ptr<NoticeInfoModel>> ScheduleMoreModuleData::getUnReadNoticeModels() const {
    return NoticeInfoModelDataAdapter::getUnReadNoticeModels();
}

void ScheduleMoreModuleData::remarkNoticeModelsHadReaded() const { NoticeInfoModelDataAdapter::updateAllIsRead(); }

// ---- Listing caches ---------------------------------------------------------------------

std::optional<std::string> ScheduleMoreModuleData::cacheNameOfStyle(std::int64_t style) {
    switch (style) {
        case 1: return "TopicInfo.txt";
        case 2: return "NoticeInfo.txt";
        case 3: return "AllCourseList_more.txt";
        case 4: return "AllCourseList_subject.txt";
        case 5: return "AllCourseList_topic.txt";
        case 6: return "SeriesCourseList_more.txt";
        case 7: return "Home_VideoReplay.txt";
        default: return std::nullopt;
    }
}

std::string ScheduleMoreModuleData::documentsPath() const { return pf::AppFolders::caches(); }

std::optional<std::string> ScheduleMoreModuleData::documentsPath(const std::string& name) const {
    const std::string fileName = pf::Device::appVersion() + "_" + name;
    if (!pf::FileManager::isSafeFileName(fileName)) return std::nullopt;
    return pf::FileManager::appendingPathComponent(documentsPath(), fileName);
}

void ScheduleMoreModuleData::saveCache(const std::string& name, const std::optional<CacheList>& data) const {
    if (!data) return;
    auto path = documentsPath(name);
    if (!path) return;
    json archive = json::array();
    for (const auto& model : *data)
        if (model) archive.push_back(json{{kArchiveEntryKey, model->toJSONString()}});
    const std::string text = archive.dump();
    pf::FileManager::createDirectoryAtPath(documentsPath(), true);
    pf::FileManager::writeAtomically(*path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::optional<ScheduleMoreModuleData::CacheList> ScheduleMoreModuleData::readCache(const std::string& name,
                                                                                   const ModelSchema& schema) const {
    auto path = documentsPath(name);
    if (!path) return std::nullopt;
    auto bytes = pf::FileManager::contentsAtPath(*path);
    if (!bytes) return std::nullopt;
    json archive = pf::Json::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())).value_or(json(json::value_t::discarded));
    if (!archive.is_array()) return std::nullopt;
    CacheList list;
    for (const auto& entry : archive) {
        if (!entry.is_object() || !entry.contains(kArchiveEntryKey) || !entry[kArchiveEntryKey].is_string())
            return std::nullopt;
        ModelPtr model = schema.make();
        if (!model->fillWithJsonText(entry[kArchiveEntryKey].get<std::string>())) return std::nullopt;
        list.push_back(model);
    }
    return list;
}

void ScheduleMoreModuleData::saveRecommendCourseToDisk(const std::optional<CacheList>& data) const {
    saveCache("RecommendCourse.txt", data);
}
void ScheduleMoreModuleData::saveAllSearchCourseToDisk(const std::optional<CacheList>& data) const {
    saveCache("AllCourseList.txt", data);
}
void ScheduleMoreModuleData::saveAdvisementToDisk(const std::optional<CacheList>& data) const {
    saveCache("Advisement.txt", data);
}
std::optional<ScheduleMoreModuleData::CacheList> ScheduleMoreModuleData::getRecommendCourseFromDisk(
    const ModelSchema& schema) const {
    return readCache("RecommendCourse.txt", schema);
}
std::optional<ScheduleMoreModuleData::CacheList> ScheduleMoreModuleData::getAllSearchCourseFromDisk(
    const ModelSchema& schema) const {
    return readCache("AllCourseList.txt", schema);
}
std::optional<ScheduleMoreModuleData::CacheList> ScheduleMoreModuleData::getAdvisementFromDisk(
    const ModelSchema& schema) const {
    return readCache("Advisement.txt", schema);
}

void ScheduleMoreModuleData::saveDataToDiskWithStyleData(std::int64_t style,
                                                         const std::optional<CacheList>& data) const {
    if (!data) return;
    if (auto name = cacheNameOfStyle(style)) saveCache(*name, data);
}

std::optional<ScheduleMoreModuleData::CacheList> ScheduleMoreModuleData::getDataFromDiskWithStyle(
    std::int64_t style, const ModelSchema& schema) const {
    auto name = cacheNameOfStyle(style);
    if (!name) return std::nullopt;
    return readCache(*name, schema);
}

}  // namespace kvr
