/*
 * Declares asynchronous calls to the course service, together with a few static helpers that need
 * no instance. A request method takes its parameters first and its blocks last: start, then a
 * success block typed for that reply, then failure. The parse functions turn reply JSON into a
 * ResultList, the form from which typed values reach a success block. Local table loads stand
 * apart from this path: they return their lists directly, with no blocks. The model types are
 * declared by name here, so the code that reads a reply includes the header of the model it
 * receives.
 */
#pragma once
// The one-to-one edition's client of the course module ("course/"): lessons, the
// lesson calendar, course packages and booking, classroom entry and dynamic keys,
// recorded-lesson play information and appraisals. Keeps no request state; every
// call is independent. Start runs at once on the caller's thread, success and
// failure on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "BaseDatas/Module/BaseModuleData.h"
#include "Platform/Foundation/Date.h"

namespace kvr {

// Forward declarations are enough because these types appear here just as shared_ptr arguments and
// in block signatures. A caller that builds a parameter object or reads a model's members must
// include that type's header. The same goes for nlohmann::json, which comes from json_fwd.hpp: a
// block that inspects a ValueBlock value needs the full json.hpp.
class PullParams;
class CourseTAVModel;
class SketchTAVModel;
class AdminQueryCourseParam;
class AppointmentParam;
class AppointmentSucModel;
class DynamicKeyParam;
class DynamicKeyModel;
class AgoraPlayInfoModel;
class SyncPlayBackParam;
class EvaluateParam;
class TeacherCourseEvaModel;
class StudentEvaluateModel;
class ExpListModel;

// The request methods return void, so a caller gets no task object to hold, unlike the calls of
// TAVUserModuleData, which return a RequestTaskPtr. When two calls overlap, the interface says
// nothing about which answers first; a screen that reloads quickly should capture in its blocks
// whatever it needs to recognise the reply it still wants.
class TAVScheduleModuleData : public BaseModuleData {
public:
    using CourseList = std::vector<std::shared_ptr<CourseTAVModel>>;
    using SketchList = std::vector<std::shared_ptr<SketchTAVModel>>;
    using CoursesBlock = std::function<void(const CourseList& courses)>;
    using CourseBlock = std::function<void(const std::shared_ptr<CourseTAVModel>& course)>;
    using DatesBlock = std::function<void(const std::vector<pf::Date>& dates)>;
    using SketchesBlock = std::function<void(const SketchList& sketches)>;
    using SketchBlock = std::function<void(const std::shared_ptr<SketchTAVModel>& sketch)>;
    using TextBlock = std::function<void(const std::string& text)>;
    // A reply value passed on as the server gave it (a JSON null included).
    using ValueBlock = std::function<void(const nlohmann::json& value)>;
    using AppointmentBlock = std::function<void(const std::shared_ptr<AppointmentSucModel>& reply)>;
    using RoomBlock = std::function<void(const nlohmann::json& classroomId, std::int64_t status)>;
    using DynamicKeyBlock = std::function<void(const std::shared_ptr<DynamicKeyModel>& keys)>;
    using PlayInfoBlock = std::function<void(const std::shared_ptr<AgoraPlayInfoModel>& info)>;
    using BoolBlock = std::function<void(bool value)>;
    using PageBlock = std::function<void(std::uint64_t pageId)>;
    using TeacherEvaluateBlock = std::function<void(const std::shared_ptr<TeacherCourseEvaModel>& evaluate)>;
    using StudentEvaluateBlock = std::function<void(const std::shared_ptr<StudentEvaluateModel>& evaluate)>;
    using ExpListBlock = std::function<void(const std::vector<std::shared_ptr<ExpListModel>>& items)>;

    // The usual way to reach the client. It does not have the null result that create() gives once
    // the instance exists, so callers of create() must check what they get and callers here use
    // the shared object.
    static std::shared_ptr<TAVScheduleModuleData> sharedTAVScheduleModuleData() {
        return sharedInstance<TAVScheduleModuleData>();
    }
    // Direct creation; nullptr once the instance exists.
    static std::shared_ptr<TAVScheduleModuleData> create() { return allocInstance<TAVScheduleModuleData>(); }
    // Lends the shared course client this client's play-information call (its offline
    // preparation needs it); the process entry calls this once at start-up.
    static void installSharedCourseHooks();
    // Overrides the base's virtual so that the shared request code can ask each client for its own
    // service path.
    std::string modulePath() const override;

    // Lessons.
    void requestRecentCourseListParamsStartSuccessFailure(const std::shared_ptr<PullParams>& params, StartBlock start,
                                                          CoursesBlock success, FailureBlock failure);
    // Both filters are optional: a caller may pass a sketch id, a date, both or neither. An absent
    // value is std::nullopt, which is not the same as an empty string, so don't use "" to mean "no
    // sketch".
    void requestCourseListWithSketchIdDateTimeStartSuccessFailure(const std::optional<std::string>& sketchId,
                                                                  const std::optional<pf::Date>& dateTime,
                                                                  StartBlock start, CoursesBlock success,
                                                                  FailureBlock failure);
    void requestCourseDetailWithCourseIdStartSuccessFailure(const std::optional<std::string>& courseId,
                                                            StartBlock start, CourseBlock success,
                                                            FailureBlock failure);
    // The month is passed as a full pf::Date, since there is no separate month type here. Success
    // receives dates rather than lessons; to get lessons, a caller can follow up with the course
    // list call, giving one of these dates as dateTime.
    void requestCalanderWithMonthStartSuccessFailure(const std::optional<pf::Date>& month, StartBlock start,
                                                     DatesBlock success, FailureBlock failure);

    // Local tables.
    static SketchList loadSketchListFromDb();
    // Like the sketch loader above, this returns its list by value on the calling thread, so a
    // large table delays the caller. There is no failure block and no status; a caller has just
    // the list to go by and must handle an empty one.
    static CourseList loadCourseListFromDb();

    // Packages and booking.
    void requestAllSketchListWithParamStartSuccessFailure(const std::shared_ptr<PullParams>& params, StartBlock start,
                                                          SketchesBlock success, FailureBlock failure);
    // Takes a different query object from the call above but reports through the same
    // SketchesBlock, so one success handler can serve both lists.
    void requestAdminAllSketchListWithParamStartSuccessFailure(const std::shared_ptr<AdminQueryCourseParam>& params,
                                                               StartBlock start, SketchesBlock success,
                                                               FailureBlock failure);
    void requestSketchDetailWithSketchIdStartSuccessFailure(const std::optional<std::string>& sketchId,
                                                            StartBlock start, SketchBlock success,
                                                            FailureBlock failure);
    // The reply arrives as raw JSON and may be null. Check its type before converting it:
    // nlohmann's get<T>() throws a type error when, say, a string is asked for and the value is
    // null.
    void requestChangeSketchStatusWithSketchIdStartSuccessFailure(const std::optional<std::string>& sketchId,
                                                                  StartBlock start, ValueBlock success,
                                                                  FailureBlock failure);
    void requestRemindAssSchedulingWithSketchIdStartSuccessFailure(const std::optional<std::string>& sketchId,
                                                                   StartBlock start, ValueBlock success,
                                                                   FailureBlock failure);
    void requestAppointmentCourseWithParamStartSuccessFailure(const std::shared_ptr<AppointmentParam>& param,
                                                              StartBlock start, AppointmentBlock success,
                                                              FailureBlock failure);
    // Only for a signed-in student; otherwise nothing happens at all.
    void requestUserIsAppointmentStartSuccessFailure(StartBlock start, ValueBlock success, FailureBlock failure);

    // Classroom entry.
    void requestTAVRoomIDWithWithCourseIdStartSuccessFailure(const std::optional<std::string>& courseId,
                                                             StartBlock start, RoomBlock success,
                                                             FailureBlock failure);
    // Getting the room id and getting the keys are two separate requests with their own parameters
    // and blocks. The room call above passes its classroom id as JSON, so it has to be checked and
    // converted before it is used as a string or number.
    void requestAgoraDynamicKeyStartSuccessFailure(const std::shared_ptr<DynamicKeyParam>& param, StartBlock start,
                                                   DynamicKeyBlock success, FailureBlock failure);
    // Cancelled (3) and finished (4) lessons cannot be entered.
    static bool isCanComeCourseWithTAVCourseStatus(std::int64_t status);

    // Recorded lessons.
    void requestAgoraPlayinfoWithCourseIdStartSuccessFailure(const std::optional<std::string>& courseId,
                                                             StartBlock start, PlayInfoBlock success,
                                                             FailureBlock failure);
    // There is no start block, so a caller that shows progress must begin it before calling. Keep
    // the two endings apart: success(false) is an answer to the question, while failure means no
    // answer was obtained.
    void isUploadedPlaybackFilesWithCourseIdSuccessFailure(const std::optional<std::string>& courseId,
                                                           BoolBlock success, FailureBlock failure);
    void syncAgoraPlayBackUrlWithParamStartSuccessFailure(const std::shared_ptr<SyncPlayBackParam>& param,
                                                          StartBlock start, TextBlock success, FailureBlock failure);
    // The courseware count and the page id in the reply are unsigned 64-bit values. Take care when
    // turning one into a zero-based index: 0 - 1 wraps to 18446744073709551615 instead of giving
    // -1.
    void requestSyncPicToServerPicUrlCourseWareCountStartSuccessFailure(const std::optional<std::string>& courseId,
                                                                        const std::optional<std::string>& picUrl,
                                                                        std::uint64_t courseWareCount,
                                                                        StartBlock start, PageBlock success,
                                                                        FailureBlock failure);

    // Appraisals.
    void commitEvaluateWithContentStartSuccessFailure(const std::shared_ptr<EvaluateParam>& content, StartBlock start,
                                                      ValueBlock success, FailureBlock failure);
    // This and the student call below take the same kind of course id but deliver different
    // models, so their success blocks are not interchangeable.
    void requestTeacherEvaluateWithCourseIdStartSuccessFailure(const std::optional<std::string>& courseId,
                                                               StartBlock start, TeacherEvaluateBlock success,
                                                               FailureBlock failure);
    void requestStudentEvaluateWithCourseIdStartSuccessFailure(const std::optional<std::string>& courseId,
                                                               StartBlock start, StudentEvaluateBlock success,
                                                               FailureBlock failure);
    // Takes no course id, unlike the two calls above, and delivers a list instead of one model.
    // The list type allows zero items, so don't read the first element without a check.
    void requestGetEvaluateInfoByTeacherStartSuccessFailure(StartBlock start, ExpListBlock success,
                                                            FailureBlock failure);

    // Parse steps of the replies, on the engine's background queue (exposed for the
    // benchmark and tests).
    static ResultList parseCourseList(const nlohmann::json& bizData);
    // The parse functions are static and take just the JSON, so they can run off the main queue
    // without touching the client. Keep them that way: session and screen state belong to the main
    // queue and must not be read here.
    static ResultList parseCalander(const nlohmann::json& bizData);
    static ResultList parseSketchList(const nlohmann::json& bizData);

protected:
    // Protected so that outside code goes through the two factory functions and the
    // single-instance rule holds.
    TAVScheduleModuleData() = default;
    // The base's templates construct the object, and being a base class gives them no access to a
    // protected constructor of a derived one. Without this friendship the factories would not
    // compile. std::make_shared would not work either, as the library is not a friend.
    friend class BaseModuleData;
};

}  // namespace kvr
