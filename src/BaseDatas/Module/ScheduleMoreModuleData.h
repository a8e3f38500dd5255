#pragma once
// The shared course client ("course/"): the calls both editions share. The catalogue,
// course management and comments of the one-to-many edition, the lesson attendance
// call, the classroom services (class state, courseware, class times, announcement,
// mute report, quizzes, lesson video), the listings with their notice read marks, and
// the small listing caches in the caches folder.
//
// Every request operation takes start, success and failure callbacks, each optional:
// start runs at once on the caller's thread, success and failure on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "BaseDatas/Module/BaseModuleData.h"

namespace kvr {

struct ModelSchema;
class BaseModel;
class CourseOTMParams;
class HotCourseOTMParams;
class CourseMngParam;
class CourseOTMModel;
class CourseOTMDetailModel;
class CourseOTMSyncInfoModel;
class TeacherInfoModel;
class CreateOTMCourseParams;
class MyCourseModel;
class MyOTMCourseParam;
class CourseStatusModel;
class Comment4CourseParam;
class CommentListParam;
class CourseCommentModel;
class ClassTimeParam;
class CoursewareParam;
class CoursewareModels;
class CourseTimeModel;
class CourseVideoModel;
class PlaybackFileModel;
class AgoraPlayInfoModel;
class SubjectInfoModel;
class NoticeInfoModel;
class TopicListParams;
class TopicInfoModel;
class TopicDetailModel;
class SeriesCourseDirModel;
class VideoReplayModel;
class VideoReplayStaticParam;
class TeacherCommentParam;
class TeacherCommentModel;

class ScheduleMoreModuleData : public BaseModuleData {
public:
    template <class T>
    using ListBlock = std::function<void(const std::vector<std::shared_ptr<T>>& list)>;
    template <class T>
    using ModelBlock = std::function<void(const std::shared_ptr<T>& model)>;
    using TextBlock = std::function<void(const std::string& text)>;
    using OptTextBlock = std::function<void(const std::optional<std::string>& text)>;
    // A reply value passed on as the server gave it (null when the reply had none).
    using ValueBlock = std::function<void(const nlohmann::json& value)>;
    // "status" read as an integer (0 when missing), then "result" (null when missing).
    using StatusResultBlock = std::function<void(std::int64_t status, const nlohmann::json& result)>;
    using RoomBlock = std::function<void(const std::string& classroomId, std::int64_t status, std::int64_t saleStatus)>;
    // "lessoning": the reply's "size" and the lessons; 0 and none when no lesson maps.
    using InClassBlock = std::function<void(const nlohmann::json& size,
                                            const std::optional<std::vector<std::shared_ptr<MyCourseModel>>>& list)>;

    // Feature key of the level filter of the course lists.
    static constexpr const char* kHiddenFuncForSubmitAppstore = "LevelFor_HiddenFuncForSubmitAppstore";

    static std::shared_ptr<ScheduleMoreModuleData> sharedScheduleMoreModuleData() {
        return sharedInstance<ScheduleMoreModuleData>();
    }
    // Direct creation; nullptr once the shared instance exists.
    static std::shared_ptr<ScheduleMoreModuleData> create() { return allocInstance<ScheduleMoreModuleData>(); }
    std::string modulePath() const override;

    // ---- One-to-many catalogue and management -----------------------------------------

    // The ad model belongs to the edition's library, above this one: the caller passes
    // its model table and gets the mapped ads whose "status" is 1.
    void requestAdvertisementWith(std::int64_t type, const ModelSchema& adSchema, StartBlock start,
                                  ListBlock<BaseModel> success, FailureBlock failure);
    RequestTaskPtr requestOTMCourseWith(const std::shared_ptr<CourseOTMParams>& param, StartBlock start,
                                        ListBlock<CourseOTMModel> success, FailureBlock failure);
    // With isDync 2 the live sale data of the delivered courses follows in `secondSuc`.
    RequestTaskPtr requestOTMCourseWith(const std::shared_ptr<CourseOTMParams>& param, StartBlock start,
                                        ListBlock<CourseOTMModel> success,
                                        ListBlock<CourseOTMSyncInfoModel> secondSuc, FailureBlock failure);
    // `items`: objects with "teaId" and "sketchId"; left out when empty.
    void requestOTMCourseSyncInfoWith(const nlohmann::json& items, StartBlock start,
                                      ListBlock<CourseOTMSyncInfoModel> success, FailureBlock failure);
    RequestTaskPtr requestHotOTMCourseWith(const std::shared_ptr<HotCourseOTMParams>& param, StartBlock start,
                                           ListBlock<CourseOTMModel> success,
                                           ListBlock<CourseOTMSyncInfoModel> secondSuc, FailureBlock failure);
    void requestOTMCourseMngWith(const std::shared_ptr<CourseMngParam>& param, StartBlock start,
                                 ListBlock<CourseOTMModel> success, FailureBlock failure);
    void requestTeacherInfoWithTeacherId(const std::string& teacherId, StartBlock start,
                                         ModelBlock<TeacherInfoModel> success, FailureBlock failure);
    void requestFollowTeacherWithTeacherIdIsFollow(const std::string& teacherId, bool isFollow, StartBlock start,
                                                   OptTextBlock success, FailureBlock failure);
    void getCourseDetailBySketchIdCourseType(const std::optional<std::string>& sketchId, std::uint64_t courseType,
                                             StartBlock start, ModelBlock<CourseOTMDetailModel> success,
                                             FailureBlock failure);
    void publishCourseWithID(const std::string& sketchId, StartBlock start, TextBlock success, FailureBlock failure);
    void cancelPublishCourseWithID(const std::string& sketchId, StartBlock start, TextBlock success,
                                   FailureBlock failure);
    void deleteCourseWithID(const std::string& sketchId, StartBlock start, TextBlock success, FailureBlock failure);
    // Uploads the pictures first, one after another on a background queue.
    void createCourseWithParams(const std::shared_ptr<CreateOTMCourseParams>& param, StartBlock start,
                                TextBlock success, FailureBlock failure);
    void requestMyCourseWithParams(const std::shared_ptr<MyOTMCourseParam>& param, StartBlock start,
                                   ListBlock<MyCourseModel> success, FailureBlock failure);
    void requestCourseStatusWithCourseIDCourseType(const std::string& courseId, std::uint64_t courseType,
                                                   StartBlock start, ListBlock<CourseStatusModel> success,
                                                   FailureBlock failure);
    void saveClassRoomIdCourseId(const std::string& classroomId, const std::string& courseId, StartBlock start,
                                 TextBlock success, FailureBlock failure);
    void requestRoomIDWithWithSketchIdCourseId(const std::string& sketchId, const std::string& courseId,
                                               StartBlock start, RoomBlock success, FailureBlock failure);
    void saveCommentForCourse(const std::shared_ptr<Comment4CourseParam>& param, StartBlock start,
                              TextBlock success, FailureBlock failure);
    void requestCommentList(const std::shared_ptr<CommentListParam>& param, StartBlock start,
                            ModelBlock<CourseCommentModel> success, FailureBlock failure);
    // Lesson attendance ("classStatistics"); "endTime" 0 when the parameter has none.
    void requestSaveClassTime(const std::shared_ptr<ClassTimeParam>& param, StartBlock start, ValueBlock success,
                              FailureBlock failure);

    // ---- Classroom services -------------------------------------------------------------

    void requestCommintClassStateStates(const std::string& courseId, std::int64_t states, StartBlock start,
                                        ValueBlock success, FailureBlock failure);
    void requestCourseWareWithParam(const std::shared_ptr<CoursewareParam>& param, StartBlock start,
                                    ModelBlock<CoursewareModels> success, FailureBlock failure);
    void requestCourseTimeWithCourseId(const std::string& courseId, StartBlock start,
                                       ModelBlock<CourseTimeModel> success, FailureBlock failure);
    // Success gets the reply's data object (callers read "content").
    void requestCourseNoticeWithCourseId(const std::string& courseId, StartBlock start, ValueBlock success,
                                         FailureBlock failure);
    void sendCourseNoticeWithCourseIdContent(const std::string& courseId, const std::string& content,
                                             StartBlock start, StatusResultBlock success, FailureBlock failure);
    // Type 1 mutes the whole class; type 2 only the listed user ids (nothing at all
    // happens, not even start, when the list is empty).
    void requestDisableSendMsgWithCourseIDTypeDisableUsers(const std::string& courseId, std::int64_t type,
                                                           const std::optional<std::string>& disableUsers,
                                                           StartBlock start, StatusResultBlock success,
                                                           FailureBlock failure);
    // The quiz parameters are sent as their dictionaries, unchanged.
    void requestPublishTestWithParam(const std::shared_ptr<BaseModel>& param, StartBlock start, ValueBlock success,
                                     FailureBlock failure);
    void requsetRoportTestResultWithParam(const std::shared_ptr<BaseModel>& param, StartBlock start,
                                          ValueBlock success, FailureBlock failure);
    // The video URL is not sent; it is written into the delivered record.
    void reqeustCourseVideoInfoWithCourseIdVideoUrl(const std::string& courseId, const std::string& videoUrl,
                                                    StartBlock start, ModelBlock<CourseVideoModel> success,
                                                    FailureBlock failure);
    // Play information, then the video record; stores the record and delivers the
    // lesson's replay files. Fails while no play-information call is installed.
    void requestOfflinePlaybackFilesWithCourseIdSuccessFailure(const std::string& courseId,
                                                               ListBlock<PlaybackFileModel> success,
                                                               FailureBlock failure);
    // True exactly for 2 and 4.
    bool canEnterTheClassRoom(std::int64_t value) const;

    // The edition's play-information call (it stores the lesson's replay-file records
    // before it succeeds). It lives in a library above this one, which installs it.
    using PlayInfoRequester =
        std::function<void(const std::string& courseId,
                           std::function<void(const std::shared_ptr<AgoraPlayInfoModel>& info)> success,
                           FailureBlock failure)>;
    static void setPlayInfoRequester(PlayInfoRequester requester);

    // ---- Listings, topics -----------------------------------------------------------------

    void requestPriceArrayStartSuccessFailure(StartBlock start, ValueBlock success, FailureBlock failure);
    void requestSubjectInfoListWithSectionId(std::int64_t sectionId, StartBlock start,
                                             ListBlock<SubjectInfoModel> success, FailureBlock failure);
    // The full list when some received notice is new or unread (it then replaces the
    // stored notices), otherwise an empty list.
    void requestNoticeInfoListStartSuccessFailure(StartBlock start, ListBlock<NoticeInfoModel> success,
                                                  FailureBlock failure);
    RequestTaskPtr requestTopicInfoList(const std::shared_ptr<TopicListParams>& param, StartBlock start,
                                        ListBlock<TopicInfoModel> success, FailureBlock failure);
    void requestTopicDetailInfoWithTopicId(const std::string& topicId, StartBlock start,
                                           ModelBlock<TopicDetailModel> success,
                                           ListBlock<CourseOTMSyncInfoModel> secondSuc, FailureBlock failure);
    void requestSeriesCourseDirWithSketchId(const std::string& sketchId, StartBlock start,
                                            ListBlock<SeriesCourseDirModel> success, FailureBlock failure);
    // Without a section id the signed-in user's is sent (0 when signed out).
    void requestVideoPlayListWithStart(const std::optional<std::int64_t>& sectionId, StartBlock start,
                                       ListBlock<VideoReplayModel> success, FailureBlock failure);
    void requestStaticVideoReplayCount(const std::shared_ptr<VideoReplayStaticParam>& param, StartBlock start,
                                       ValueBlock success, FailureBlock failure);
    void reqeustInClassCoursesStartSuccessFailure(StartBlock start, InClassBlock success, FailureBlock failure);
    void requestTeacherCommentList(const std::shared_ptr<TeacherCommentParam>& param, StartBlock start,
                                   ModelBlock<TeacherCommentModel> success, FailureBlock failure);

    // ---- Notice read marks ----------------------------------------------------------------

    std::vector<std::shared_ptr<NoticeInfoModel>> getUnReadNoticeModels() const;
    void remarkNoticeModelsHadReaded() const;

    // ---- Listing caches (caches folder, one file set per app version) ---------------------

    using CacheList = std::vector<std::shared_ptr<BaseModel>>;
    // Cache name of a style 1..7; none otherwise.
    static std::optional<std::string> cacheNameOfStyle(std::int64_t style);
    // The caches folder joined with "<app version>_<name>"; none for a name that is not
    // a plain file name.
    std::optional<std::string> documentsPath(const std::string& name) const;
    std::string documentsPath() const;

    void saveRecommendCourseToDisk(const std::optional<CacheList>& data) const;
    void saveAllSearchCourseToDisk(const std::optional<CacheList>& data) const;
    void saveAdvisementToDisk(const std::optional<CacheList>& data) const;
    // Reads decode each entry with the given model table.
    std::optional<CacheList> getRecommendCourseFromDisk(const ModelSchema& schema) const;
    std::optional<CacheList> getAllSearchCourseFromDisk(const ModelSchema& schema) const;
    std::optional<CacheList> getAdvisementFromDisk(const ModelSchema& schema) const;
    void saveDataToDiskWithStyleData(std::int64_t style, const std::optional<CacheList>& data) const;
    std::optional<CacheList> getDataFromDiskWithStyle(std::int64_t style, const ModelSchema& schema) const;

protected:
    ScheduleMoreModuleData() = default;
    friend class BaseModuleData;

private:
    // Only the newest request of a list delivers its reply.
    void keepLatest(const std::string& list, std::int64_t page, SuccessBlock& success, FailureBlock& failure) const;
    void saveCache(const std::string& name, const std::optional<CacheList>& data) const;
    std::optional<CacheList> readCache(const std::string& name, const ModelSchema& schema) const;
    RequestTaskPtr requestCourseList(const std::string& endpoint, const nlohmann::json& fields, bool stuList,
                                     std::int64_t isDync, std::int64_t page, StartBlock start,
                                     ListBlock<CourseOTMModel> success,
                                     ListBlock<CourseOTMSyncInfoModel> secondSuc, FailureBlock failure);
};

}  // namespace kvr
