#pragma once
// The edition's extra user-service calls ("user/"): registering a student with an SMS
// code, the student's study progress, and joining a lesson by invitation code as a
// listening parent.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "BaseDatas/Module/BaseModuleData.h"

namespace kvr {

class TAVRegisterParams;
class StudyProgressModel;

class TAVUserModuleData : public BaseModuleData {
public:
    using AlertBlock = std::function<void(const std::string& alert)>;
    using ProgressBlock = std::function<void(const std::shared_ptr<StudyProgressModel>& progress)>;
    using JoinBlock = std::function<void(std::int64_t agoraUId, const std::string& courseId)>;

    // A join while someone is signed in: the session stays as it is.
    static constexpr const char* kJoinWhileSignedIn = "请先退出当前账号，再通过听课码进入课堂";

    static std::shared_ptr<TAVUserModuleData> sharedTAVUserModuleData() { return sharedInstance<TAVUserModuleData>(); }
    // Direct creation; nullptr once the shared instance exists.
    static std::shared_ptr<TAVUserModuleData> create() { return allocInstance<TAVUserModuleData>(); }
    std::string modulePath() const override;

    // "register": the "alert" confirmation; without it, the engine's "读取数据异常".
    RequestTaskPtr requestTAVRegisterWithParamsStartSuccessFailure(const std::shared_ptr<TAVRegisterParams>& params,
                                                                   StartBlock start, AlertBlock success,
                                                                   FailureBlock failure);
    // "studyInfo": all three keys or "数据解析失败".
    RequestTaskPtr requestStudyProgressStartSuccessFailure(StartBlock start, ProgressBlock success,
                                                           FailureBlock failure);
    // "joinClassroom": with a media user id and a lesson id, and only while nobody is
    // signed in, the session's current user becomes a parent record of that media id
    // (on the main queue, before success). Otherwise it fails and the session is left
    // alone.
    RequestTaskPtr requestClassRoomInfoByInviteCodeStartSuccessFailure(const std::optional<std::string>& inviteCode,
                                                                       StartBlock start, JoinBlock success,
                                                                       FailureBlock failure);

protected:
    TAVUserModuleData() = default;
    friend class BaseModuleData;
};

}  // namespace kvr
