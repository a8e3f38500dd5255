#include "BaseDatas/Module/ScheduleMoreModuleData.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/AgoraPlayInfoModel.h"
#include "BaseDatas/Model/CourseTimeModel.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "BaseDatas/Model/CoursewareParam.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/ModuleReply.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/Module/ScheduleMoreModuleDataInternal.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

using nlohmann::json;

namespace {

constexpr const char* kOfflineSaveFailed = "保存离线课程数据失败";

// The data object itself, whenever there is one.
HandleBlock dataObjectHandle() {
    return [](const json& bizData) -> ResultList {
        if (!bizData.is_object()) return readDataError();
        return {true, bizData};
    };
}

std::mutex& requesterMutex() {
    static std::mutex mutex;
    return mutex;
}
ScheduleMoreModuleData::PlayInfoRequester& playInfoRequester() {
    static ScheduleMoreModuleData::PlayInfoRequester requester;
    return requester;
}

}  // namespace

// ---- Classroom services -----------------------------------------------------------------

void ScheduleMoreModuleData::requestCommintClassStateStates(const std::string& courseId, std::int64_t states,
                                                            StartBlock start, ValueBlock success,
                                                            FailureBlock failure) {
    json fields = json::object();
    setField(fields, "courseId", courseId);
    fields["status"] = states;
    request(getRequstPath("classStatus"), fields, valueHandle("result"), start,
            ModuleReply::deliver<json>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::requestCourseWareWithParam(const std::shared_ptr<CoursewareParam>& param,
                                                        StartBlock start, ModelBlock<CoursewareModels> success,
                                                        FailureBlock failure) {
    json fields = ModuleReply::fieldsOf(param);
    fields["sign"] = getSingKeyValue();
    request(getRequstPath("coursewares"), fields,
            ModuleReply::modelHandle<CoursewareModels>(NetworkText::kReadDataError), start,
            ModuleReply::deliver<std::shared_ptr<CoursewareModels>>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::requestCourseTimeWithCourseId(const std::string& courseId, StartBlock start,
                                                           ModelBlock<CourseTimeModel> success, FailureBlock failure) {
    json fields = json::object();
    setField(fields, "courseId", courseId);
    fields["sign"] = getSingKeyValue();
    request(getRequstPath("classtime"), fields, ModuleReply::modelHandle<CourseTimeModel>(NetworkText::kReadDataError),
            start, ModuleReply::deliver<std::shared_ptr<CourseTimeModel>>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::requestCourseNoticeWithCourseId(const std::string& courseId, StartBlock start,
                                                             ValueBlock success, FailureBlock failure) {
    json fields = json::object();
    setField(fields, "courseId", courseId);
    fields["sign"] = getSingKeyValue();
    request(getRequstPath("meetingNotice"), fields, dataObjectHandle(), start,
            ModuleReply::deliver<json>(std::move(success)), std::move(failure));
}

namespace {

SuccessBlock statusResult(ScheduleMoreModuleData::StatusResultBlock success) {
    if (!success) return nullptr;
    return [success](const ResultList& results) {
        json data = ModuleReply::resultAt<json>(results, 0);
        json result = data.is_object() && data.contains("result") ? data["result"] : json();
        success(NSDictionaryCategory::getNSIntegerValueWithKey(data, "status"), result);
    };
}

// Quiz replies: "result" is required; without "status" it is the failure text.
HandleBlock quizHandle() {
    return [](const json& bizData) -> ResultList {
        const bool hasStatus = NSDictionaryCategory::ContainsKey(bizData, "status");
        if (!NSDictionaryCategory::ContainsKey(bizData, "result")) return readDataError();
        if (hasStatus) return {true, bizData["result"]};
        return {false, NSDictionaryCategory::getNSStringValueWithKey(bizData, "result")};
    };
}

}  // namespace

void ScheduleMoreModuleData::sendCourseNoticeWithCourseIdContent(const std::string& courseId,
                                                                 const std::string& content, StartBlock start,
                                                                 StatusResultBlock success, FailureBlock failure) {
    json fields = json::object();
    setField(fields, "courseId", courseId);
    setField(fields, "content", content);
    request(getRequstPath("sendMeetingNotice"), fields, dataObjectHandle(), start, statusResult(std::move(success)),
            std::move(failure));
}

void ScheduleMoreModuleData::requestDisableSendMsgWithCourseIDTypeDisableUsers(
    const std::string& courseId, std::int64_t type, const std::optional<std::string>& disableUsers, StartBlock start,
    StatusResultBlock success, FailureBlock failure) {
    json fields = json::object();
    setField(fields, "courseId", courseId);
    fields["type"] = type;
    if (type == 2) {
        // Muting no listed member is no request at all.
        if (!disableUsers || disableUsers->empty()) return;
        fields["disableUsers"] = *disableUsers;
    }
    request(getRequstPath("disableSendMsg"), fields, dataObjectHandle(), start, statusResult(std::move(success)),
            std::move(failure));
}

void ScheduleMoreModuleData::requestPublishTestWithParam(const std::shared_ptr<BaseModel>& param, StartBlock start,
                                                         ValueBlock success, FailureBlock failure) {
    request(getRequstPath("postTest"), ModuleReply::fieldsOf(param), quizHandle(), start,
            ModuleReply::deliver<json>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::requsetRoportTestResultWithParam(const std::shared_ptr<BaseModel>& param,
                                                              StartBlock start, ValueBlock success,
                                                              FailureBlock failure) {
    request(getRequstPath("reportTest"), ModuleReply::fieldsOf(param), quizHandle(), start,
            ModuleReply::deliver<json>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::reqeustCourseVideoInfoWithCourseIdVideoUrl(const std::string& courseId,
                                                                        const std::string& videoUrl,
                                                                        StartBlock start,
                                                                        ModelBlock<CourseVideoModel> success,
                                                                        FailureBlock failure) {
    json fields = json::object();
    setField(fields, "courseId", courseId);
    request(getRequstPath("downloadVideo"), fields,
            [courseId, videoUrl](const json& bizData) -> ResultList {
                auto video = BaseModel::modelWithJson<CourseVideoModel>(bizData);
                if (!video) return {false, std::string(ModuleReply::kParseFailed)};
                video->setCreateDate(pf::Date::now());
                video->setCourseId(courseId);
                video->setVideoURL(videoUrl);
                if (auto user = VNTGlobal::sharedVNTGlobal()->userModel()) video->setUserId(user->getUserId());
                return {true, video};
            },
            start, ModuleReply::deliver<std::shared_ptr<CourseVideoModel>>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::setPlayInfoRequester(PlayInfoRequester requester) {
    std::lock_guard<std::mutex> lock(requesterMutex());
    playInfoRequester() = std::move(requester);
}

void ScheduleMoreModuleData::requestOfflinePlaybackFilesWithCourseIdSuccessFailure(
    const std::string& courseId, ListBlock<PlaybackFileModel> success, FailureBlock failure) {
    PlayInfoRequester requestPlayInfo;
    {
        std::lock_guard<std::mutex> lock(requesterMutex());
        requestPlayInfo = playInfoRequester();
    }
    auto fail = [failure](const std::string& message) {
        if (failure) failure(message);
    };
    if (!requestPlayInfo) {
        pf::DispatchQueue::main()->async([fail] { fail(NetworkText::kReadDataError); });
        return;
    }
    std::weak_ptr<ScheduleMoreModuleData> weakSelf = sharedScheduleMoreModuleData();
    requestPlayInfo(
        courseId,
        [weakSelf, courseId, success, fail](const std::shared_ptr<AgoraPlayInfoModel>& info) {
            auto self = weakSelf.lock();
            if (!self || !info) return;
            self->reqeustCourseVideoInfoWithCourseIdVideoUrl(
                courseId, "", nullptr,
                [courseId, info, success, fail](const std::shared_ptr<CourseVideoModel>& video) {
                    video->setVideoURL(info->getAudioWebUrl());
                    video->setSize(info->playbackFilesTotalSize());
                    video->setCoverUrl(BaseHelper::getThumImageUrlWithType(info->getCoverUrl(), 4));
                    if (!PlaybackFileModule::insertCourseVideoToDb(video)) {
                        fail(kOfflineSaveFailed);
                        return;
                    }
                    auto files = PlaybackFileModule::getOfflinePlaybackFilModelListWithCourseId(courseId);
                    if (success) success(files);
                },
                fail);
        },
        fail);
}

bool ScheduleMoreModuleData::canEnterTheClassRoom(std::int64_t value) const { return value == 2 || value == 4; }

}  // namespace kvr
