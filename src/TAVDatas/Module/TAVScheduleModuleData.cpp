#include "TAVDatas/Module/TAVScheduleModuleData.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/AgoraPlayInfoModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Model/PullParams.h"
#include "BaseDatas/Model/SyncPlayBackParam.h"
#include "BaseDatas/Module/ModuleReply.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "Platform/Foundation/Json.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/NSCategory/NSMutableDictionaryCategory.h"
#include "RVUtils/NSCategory/NSStringRVUrl.h"
#include "TAVDatas/Dao/CourseModelDao.h"
#include "TAVDatas/Dao/SketchTAVModelDao.h"
#include "TAVDatas/Model/AdminQueryCourseParam.h"
#include "TAVDatas/Model/AppointmentParam.h"
#include "TAVDatas/Model/AppointmentSucModel.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/DynamicKeyModel.h"
#include "TAVDatas/Model/DynamicKeyParam.h"
#include "TAVDatas/Model/EvaluateParam.h"
#include "TAVDatas/Model/ExpListModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVDatas/Model/StudentEvaluateModel.h"
#include "TAVDatas/Model/TeacherCourseEvaModel.h"

namespace kvr {

using nlohmann::json;

namespace {

// One key of the data object, handed on as the reply gives it; a JSON null counts as present.
HandleBlock valueHandle(const char* key) { return ModuleReply::valueHandle(key, ModuleReply::kParseFailed, true); }

double millisecondsOf(const pf::Date& date) { return NSDateCategory::timeIntervalSince1970InMilliSecond(date); }

void setText(json& fields, const char* key, const std::optional<std::string>& value) {
    NSMutableDictionaryCategory::setKeyValue(fields, key, value ? std::optional<json>(*value) : std::nullopt);
}

}  // namespace

void TAVScheduleModuleData::installSharedCourseHooks() {
    ScheduleMoreModuleData::setPlayInfoRequester([](const std::string& courseId, auto success, auto failure) {
        sharedTAVScheduleModuleData()->requestAgoraPlayinfoWithCourseIdStartSuccessFailure(courseId, nullptr,
                                                                                         success, failure);
    });
}

std::string TAVScheduleModuleData::modulePath() const { return DataConfig::GET_COURSE_MODUL_PATH(); }

// --- Parse steps -----------------------------------------------------------------------

// A list reply whose "items" is not a list is broken: failing it keeps the stored rows.
ResultList TAVScheduleModuleData::parseCourseList(const json& bizData) {
    auto courses = ModuleReply::itemsAs<CourseTAVModel>(bizData, false);
    if (!courses) return {false, std::string(ModuleReply::kParseFailed)};
    return {true, *courses};
}

ResultList TAVScheduleModuleData::parseCalander(const json& bizData) {
    std::vector<pf::Date> dates;
    if (bizData.is_object())
        if (auto it = bizData.find("dates"); it != bizData.end() && it->is_array())
            for (const auto& element : *it) {
                if (element.is_number())
                    dates.push_back(NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(element.get<double>()));
                else if (element.is_string())
                    dates.push_back(NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(
                        NSDictionaryCategory::doubleFromText(element.get<std::string>())));
            }
    return {true, dates};
}

ResultList TAVScheduleModuleData::parseSketchList(const json& bizData) {
    auto sketches = ModuleReply::itemsAs<SketchTAVModel>(bizData, false);
    if (!sketches) return {false, std::string(ModuleReply::kParseFailed)};
    for (auto& sketch : *sketches) sketch->applyClosingRule();
    return {true, *sketches};
}

// --- Lessons ---------------------------------------------------------------------------

void TAVScheduleModuleData::requestRecentCourseListParamsStartSuccessFailure(const std::shared_ptr<PullParams>& params,
                                                                             StartBlock start, CoursesBlock success,
                                                                             FailureBlock failure) {
    auto ticket = listGenerations()->begin("stay", params ? params->pageNo() : 0);
    request(getRequstPath("stay"), ModuleReply::fieldsOf(params), parseCourseList, start,
            listGenerations()->latestOnly(ticket, ModuleReply::deliver<CourseList>(std::move(success))),
            listGenerations()->latestOnly(ticket, std::move(failure)));
}

void TAVScheduleModuleData::requestCourseListWithSketchIdDateTimeStartSuccessFailure(
    const std::optional<std::string>& sketchId, const std::optional<pf::Date>& dateTime, StartBlock start,
    CoursesBlock success, FailureBlock failure) {
    json fields = json::object();
    setText(fields, "sketchId", sketchId);
    if (dateTime) fields["date"] = millisecondsOf(*dateTime);
    // A package's lessons and a day's lessons are different lists: the filters sent
    // name the list, so only a newer request of the same one makes a reply stale.
    auto ticket = listGenerations()->begin("detailList" + fields.dump());
    request(getRequstPath("detailList"), fields, parseCourseList, start,
            listGenerations()->latestOnly(ticket, ModuleReply::deliver<CourseList>(std::move(success))),
            listGenerations()->latestOnly(ticket, std::move(failure)));
}

void TAVScheduleModuleData::requestCourseDetailWithCourseIdStartSuccessFailure(
    const std::optional<std::string>& courseId, StartBlock start, CourseBlock success, FailureBlock failure) {
    json fields = json::object();
    setText(fields, "courseId", courseId);
    fields["sign"] = getSingKeyValue();
    request(getRequstPath("courseDetail"), fields, ModuleReply::modelHandle<CourseTAVModel>(), start,
            ModuleReply::deliver<std::shared_ptr<CourseTAVModel>>(std::move(success)), std::move(failure));
}

void TAVScheduleModuleData::requestCalanderWithMonthStartSuccessFailure(const std::optional<pf::Date>& month,
                                                                        StartBlock start, DatesBlock success,
                                                                        FailureBlock failure) {
    json fields = json::object();
    if (month) fields["month"] = millisecondsOf(*month);
    auto ticket = listGenerations()->begin("calander");
    request(getRequstPath("calander"), fields, parseCalander, start,
            listGenerations()->latestOnly(ticket, ModuleReply::deliver<std::vector<pf::Date>>(std::move(success))),
            listGenerations()->latestOnly(ticket, std::move(failure)));
}

// --- Local tables ----------------------------------------------------------------------

TAVScheduleModuleData::SketchList TAVScheduleModuleData::loadSketchListFromDb() {
    return SketchTAVModelDao::getLocalData();
}

TAVScheduleModuleData::CourseList TAVScheduleModuleData::loadCourseListFromDb() {
    return CourseModelDao::getLocalData();
}

// --- Packages and booking --------------------------------------------------------------

void TAVScheduleModuleData::requestAllSketchListWithParamStartSuccessFailure(const std::shared_ptr<PullParams>& params,
                                                                             StartBlock start, SketchesBlock success,
                                                                             FailureBlock failure) {
    json fields = ModuleReply::fieldsOf(params);
    // The page that was sent decides, whatever the caller does to its parameter later.
    const std::int64_t sentPage = params ? params->pageNo() : 0;
    auto ticket = listGenerations()->begin("all", sentPage);
    SuccessBlock onSuccess = [sentPage, success = std::move(success)](const ResultList& results) {
        auto sketches = ModuleReply::resultAt<SketchList>(results, 0);
        if (sentPage == 1) BaseModelDao::cleanTableData<SketchTAVModel>();
        SketchTAVModelDao::saveSketchListToDb(sketches);
        if (success) success(sketches);
    };
    request(getRequstPath("all"), fields, parseSketchList, start,
            listGenerations()->latestOnly(ticket, std::move(onSuccess)),
            listGenerations()->latestOnly(ticket, std::move(failure)));
}

void TAVScheduleModuleData::requestAdminAllSketchListWithParamStartSuccessFailure(
    const std::shared_ptr<AdminQueryCourseParam>& params, StartBlock start, SketchesBlock success,
    FailureBlock failure) {
    // The filtered list and the keyword search are two lists of the same screen.
    const bool search = params && params->keyword().has_value();
    auto ticket = listGenerations()->begin(search ? "adminAll.search" : "adminAll", params ? params->pageNo() : 0);
    request(getRequstPath("adminAll"), ModuleReply::fieldsOf(params), parseSketchList, start,
            listGenerations()->latestOnly(ticket, ModuleReply::deliver<SketchList>(std::move(success))),
            listGenerations()->latestOnly(ticket, std::move(failure)));
}

void TAVScheduleModuleData::requestSketchDetailWithSketchIdStartSuccessFailure(
    const std::optional<std::string>& sketchId, StartBlock start, SketchBlock success, FailureBlock failure) {
    json fields = json::object();
    setText(fields, "sketchId", sketchId);
    auto handle = [sketchId](const json& bizData) -> ResultList {
        auto sketch = BaseModel::modelWithJson<SketchTAVModel>(bizData);
        if (!sketch) return {false, std::string(ModuleReply::kParseFailed)};
        sketch->setSketchId(sketchId);
        sketch->applyClosingRule();
        return {true, sketch};
    };
    request(getRequstPath("detail"), fields, handle, start,
            ModuleReply::deliver<std::shared_ptr<SketchTAVModel>>(std::move(success)), std::move(failure));
}

void TAVScheduleModuleData::requestChangeSketchStatusWithSketchIdStartSuccessFailure(
    const std::optional<std::string>& sketchId, StartBlock start, ValueBlock success, FailureBlock failure) {
    json fields = json::object();
    setText(fields, "sketchId", sketchId);
    request(getRequstPath("viewChangeStatus"), fields, valueHandle("changeStatusText"), start,
            ModuleReply::deliver<json>(std::move(success)), std::move(failure));
}

void TAVScheduleModuleData::requestRemindAssSchedulingWithSketchIdStartSuccessFailure(
    const std::optional<std::string>& sketchId, StartBlock start, ValueBlock success, FailureBlock failure) {
    json fields = json::object();
    setText(fields, "sketchId", sketchId);
    request(getRequstPath("remind"), fields, valueHandle("alert"), start,
            ModuleReply::deliver<json>(std::move(success)), std::move(failure));
}

void TAVScheduleModuleData::requestAppointmentCourseWithParamStartSuccessFailure(
    const std::shared_ptr<AppointmentParam>& param, StartBlock start, AppointmentBlock success, FailureBlock failure) {
    request(getRequstPath("appointment"), ModuleReply::fieldsOf(param), ModuleReply::modelHandle<AppointmentSucModel>(),
            start, ModuleReply::deliver<std::shared_ptr<AppointmentSucModel>>(std::move(success)), std::move(failure));
}

void TAVScheduleModuleData::requestUserIsAppointmentStartSuccessFailure(StartBlock start, ValueBlock success,
                                                                        FailureBlock failure) {
    if (!VNTGlobal::sharedVNTGlobal()->getIsStudent()) return;
    request(getRequstPath("isAppointment"), json::object(), valueHandle("isAppointment"), start,
            ModuleReply::deliver<json>(std::move(success)), std::move(failure));
}

// --- Classroom entry -------------------------------------------------------------------

void TAVScheduleModuleData::requestTAVRoomIDWithWithCourseIdStartSuccessFailure(
    const std::optional<std::string>& courseId, StartBlock start, RoomBlock success, FailureBlock failure) {
    json fields = json::object();
    setText(fields, "courseId", courseId);
    fields["sign"] = getSingKeyValue();
    auto handle = [](const json& bizData) -> ResultList {
        if (!pf::Json::hasKey(bizData, "classroomId")) return {false, std::string(ModuleReply::kParseFailed)};
        return {true, bizData.at("classroomId"), NSDictionaryCategory::getNSIntegerValueWithKey(bizData, "status")};
    };
    SuccessBlock onSuccess;
    if (success)
        onSuccess = [success = std::move(success)](const ResultList& results) {
            success(ModuleReply::resultAt<json>(results, 0), ModuleReply::resultAt<std::int64_t>(results, 1));
        };
    request(getRequstPath("queryClassroom"), fields, handle, start, std::move(onSuccess), std::move(failure));
}

void TAVScheduleModuleData::requestAgoraDynamicKeyStartSuccessFailure(const std::shared_ptr<DynamicKeyParam>& param,
                                                                      StartBlock start, DynamicKeyBlock success,
                                                                      FailureBlock failure) {
    json fields = ModuleReply::fieldsOf(param);
    fields["sign"] = getSingKeyValue();
    request(getRequstPath("getdynamickey"), fields, ModuleReply::modelHandle<DynamicKeyModel>(), start,
            ModuleReply::deliver<std::shared_ptr<DynamicKeyModel>>(std::move(success)), std::move(failure));
}

bool TAVScheduleModuleData::isCanComeCourseWithTAVCourseStatus(std::int64_t status) {
    return status != 3 && status != 4;
}

// --- Recorded lessons ------------------------------------------------------------------

void TAVScheduleModuleData::requestAgoraPlayinfoWithCourseIdStartSuccessFailure(
    const std::optional<std::string>& courseId, StartBlock start, PlayInfoBlock success, FailureBlock failure) {
    json fields = json::object();
    setText(fields, "courseId", courseId);
    auto handle = [courseId](const json& bizData) -> ResultList {
        auto info = BaseModel::modelWithJson<AgoraPlayInfoModel>(bizData);
        if (!info) return {false, std::string(ModuleReply::kParseFailed)};
        info->setCourseId(courseId);
        // Records are stored in reply order, before the items are sorted by page.
        PlaybackFileModule::savePlaybackFileDataWithAgoraPlayInfoModel(info);
        auto items = info->courseDataUrlList();
        if (!items.empty()) {
            std::stable_sort(items.begin(), items.end(),
                             [](const auto& a, const auto& b) { return a->pageId() < b->pageId(); });
            info->setCourseDataUrlList(std::move(items));
        }
        return {true, info};
    };
    request(getRequstPath("getPlayInfo"), fields, handle, start,
            ModuleReply::deliver<std::shared_ptr<AgoraPlayInfoModel>>(std::move(success)), std::move(failure));
}

void TAVScheduleModuleData::isUploadedPlaybackFilesWithCourseIdSuccessFailure(
    const std::optional<std::string>& courseId, BoolBlock success, FailureBlock failure) {
    json fields = json::object();
    setText(fields, "courseId", courseId);
    auto handle = [](const json& bizData) -> ResultList {
        auto info = BaseModel::modelWithJson<AgoraPlayInfoModel>(bizData);
        if (!info) return {true, false};
        for (auto& item : info->courseDataUrlList()) {
            auto type = item->type();
            if ((type >= 3 && type <= 6) || type == 8) return {true, true};
        }
        return {true, false};
    };
    request(getRequstPath("getPlayInfo"), fields, handle, nullptr, ModuleReply::deliver<bool>(std::move(success)),
            std::move(failure));
}

void TAVScheduleModuleData::syncAgoraPlayBackUrlWithParamStartSuccessFailure(
    const std::shared_ptr<SyncPlayBackParam>& param, StartBlock start, TextBlock success, FailureBlock failure) {
    auto handle = [](const json&) -> ResultList { return {true, std::string()}; };
    request(getRequstPath("syncPlaybackUrl"), ModuleReply::fieldsOf(param), handle, start,
            ModuleReply::deliver<std::string>(std::move(success)), std::move(failure));
}

void TAVScheduleModuleData::requestSyncPicToServerPicUrlCourseWareCountStartSuccessFailure(
    const std::optional<std::string>& courseId, const std::optional<std::string>& picUrl,
    std::uint64_t courseWareCount, StartBlock start, PageBlock success, FailureBlock failure) {
    json fields = json::object();
    setText(fields, "courseId", courseId);
    setText(fields, "picUrl", picUrl);
    auto handle = [courseId, picUrl, courseWareCount](const json& bizData) -> ResultList {
        if (!pf::Json::hasKey(bizData, "picCount")) return {false, std::string(ModuleReply::kParseFailed)};
        // The server's count plus the board's pages before the photos; a page past the
        // 64-bit limits is a broken reply, not a wrapped number.
        const std::int64_t picCount = NSDictionaryCategory::getNSIntegerValueWithKey(bizData, "picCount");
        std::int64_t page = 0;
        if (courseWareCount > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
            __builtin_add_overflow(picCount, static_cast<std::int64_t>(courseWareCount), &page) ||
            __builtin_sub_overflow(page, std::int64_t{1}, &page))
            return {false, std::string(ModuleReply::kParseFailed)};
        const std::uint64_t pageId = page < 0 ? 0 : static_cast<std::uint64_t>(page);
        auto record = PlaybackFileModel::create();
        record->setCourseId(courseId);
        record->setType(2);
        record->setUrl(picUrl);
        record->setPageId(pageId);
        record->setFileName(std::to_string(pageId) + NSStringRVUrl::getUrlExtension(picUrl.value_or("")));
        PlaybackFileModule::savePlaybackFileAndDownUrl(record);
        return {true, pageId};
    };
    request(getRequstPath("sync"), fields, handle, start, ModuleReply::deliver<std::uint64_t>(std::move(success)),
            std::move(failure));
}

// --- Appraisals ------------------------------------------------------------------------

void TAVScheduleModuleData::commitEvaluateWithContentStartSuccessFailure(const std::shared_ptr<EvaluateParam>& content,
                                                                         StartBlock start, ValueBlock success,
                                                                         FailureBlock failure) {
    request(getRequstPath("postEvaluate"), ModuleReply::fieldsOf(content), valueHandle("alert"), start,
            ModuleReply::deliver<json>(std::move(success)), std::move(failure));
}

void TAVScheduleModuleData::requestTeacherEvaluateWithCourseIdStartSuccessFailure(
    const std::optional<std::string>& courseId, StartBlock start, TeacherEvaluateBlock success, FailureBlock failure) {
    json fields = json::object();
    setText(fields, "courseId", courseId);
    request(getRequstPath("getEvaluateByTeacher"), fields, ModuleReply::modelHandle<TeacherCourseEvaModel>(), start,
            ModuleReply::deliver<std::shared_ptr<TeacherCourseEvaModel>>(std::move(success)), std::move(failure));
}

void TAVScheduleModuleData::requestStudentEvaluateWithCourseIdStartSuccessFailure(
    const std::optional<std::string>& courseId, StartBlock start, StudentEvaluateBlock success, FailureBlock failure) {
    json fields = json::object();
    setText(fields, "courseId", courseId);
    request(getRequstPath("getEvaluateByStudent"), fields, ModuleReply::modelHandle<StudentEvaluateModel>(), start,
            ModuleReply::deliver<std::shared_ptr<StudentEvaluateModel>>(std::move(success)), std::move(failure));
}

void TAVScheduleModuleData::requestGetEvaluateInfoByTeacherStartSuccessFailure(StartBlock start, ExpListBlock success,
                                                                               FailureBlock failure) {
    auto handle = ModuleReply::listHandle<ExpListModel>(false);
    request(getRequstPath("getEvaluateInfo"), json::object(), handle, start,
            ModuleReply::deliver<std::vector<std::shared_ptr<ExpListModel>>>(std::move(success)), std::move(failure));
}

}  // namespace kvr
