/*
 * Sends the course, teacher, topic, notice and classroom requests of the schedule module and turns
 * the JSON replies into typed values. A method gathers its fields, looks up a path with
 * getRequstPath and gives request a handle, which converts the reply into a ResultList, together
 * with the start, success and failure blocks. Success blocks read that list by position and type,
 * so a handle and its success block must change together. Several lists first pass both outcome
 * blocks through keepLatest, which replaces them in place. Course lists and topic details can
 * trigger a second request for live sale data, whose result arrives through secondSuc.
 */
#include "BaseDatas/Module/ScheduleMoreModuleData.h"

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Adapter/NoticeInfoModelDataAdapter.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/UserLevelHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/ClassTimeParam.h"
#include "BaseDatas/Model/Comment4CourseParam.h"
#include "BaseDatas/Model/CommentListParam.h"
#include "BaseDatas/Model/CourseCommentModel.h"
#include "BaseDatas/Model/CourseImageModel.h"
#include "BaseDatas/Model/CourseImageObj.h"
#include "BaseDatas/Model/CourseMngParam.h"
#include "BaseDatas/Model/CourseOTMDetailModel.h"
#include "BaseDatas/Model/CourseOTMParams.h"
#include "BaseDatas/Model/CourseOTMSyncInfoModel.h"
#include "BaseDatas/Model/CourseStatusModel.h"
#include "BaseDatas/Model/CreateOTMCourseParams.h"
#include "BaseDatas/Model/HotCourseOTMParams.h"
#include "BaseDatas/Model/ImageModel.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/MyOTMCourseParam.h"
#include "BaseDatas/Model/NoticeInfoModel.h"
#include "BaseDatas/Model/SeriesCourseDirModel.h"
#include "BaseDatas/Model/SubjectInfoModel.h"
#include "BaseDatas/Model/TeacherCommentModel.h"
#include "BaseDatas/Model/TeacherCommentParam.h"
#include "BaseDatas/Model/TeacherInfoModel.h"
#include "BaseDatas/Model/TeacherModel.h"
#include "BaseDatas/Model/TopicDetailModel.h"
#include "BaseDatas/Model/TopicInfoModel.h"
#include "BaseDatas/Model/TopicListParams.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Model/VideoReplayModel.h"
#include "BaseDatas/Model/VideoReplayStaticParam.h"
#include "BaseDatas/Module/ModuleReply.h"
#include "BaseDatas/Module/ScheduleMoreModuleDataInternal.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/NSCategory/NSMutableDictionaryCategory.h"

namespace kvr {

using nlohmann::json;

namespace schedulemore {

// A ResultList starts with a flag: false is followed by the failure text, true by the values. The
// flag is not counted when a success block reads with resultAt, so index 0 is the first value
// after it.
ResultList readDataError() { return {false, std::string(NetworkText::kReadDataError)}; }

// Takes an optional so that callers can hand over a value that may be absent without testing it
// first. Numbers that are always present are assigned to the JSON object directly instead.
void setField(json& fields, const std::string& key, const std::optional<json>& value) {
    NSMutableDictionaryCategory::setKeyValue(fields, key, value);
}

// The text is copied into a string here, so the pointer must be non-null but need not outlive the
// call.
HandleBlock valueHandle(std::string key, const char* missingText) {
    return ModuleReply::valueHandle(std::move(key), std::string(missingText));
}

}  // namespace schedulemore

namespace {

constexpr std::uint64_t kReplayReportId = 5001011;
// The text means "user taps replay" and goes out verbatim as the keyword of the replay report, so
// it is data and not a label to translate.
constexpr const char* kReplayReportKeyword = "用户点击回放";

// Keeps "no text" apart from "empty text": a missing string stays nullopt, while an empty one
// becomes a JSON string of length zero.
std::optional<json> textValue(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return json(*text);
}

HandleBlock alertHandle() { return ModuleReply::alertHandle(std::string(NetworkText::kReadDataError)); }

template <class T>
using List = std::vector<std::shared_ptr<T>>;

// Folds a missing string into an empty one, for callers that treat both alike, such as the check
// for a blank teacher id.
std::string textOf(const std::optional<std::string>& text) { return text.value_or(""); }

// Strips blanks at both ends only. For "  7 \n" the first non-blank is at index 2 and so is the
// last, which gives a length of 2 - 2 + 1 = 1 and the result "7".
std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    auto first = text.find_first_not_of(space);
    // Text made up of blanks only has to leave here, because the length computed below relies on
    // at least one non-blank character.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The objects of a sale-data request: teacher ids joined by "," and the package id.
template <class Course>
json saleDataItems(const List<Course>& courses) {
    json items = json::array();
    for (const auto& course : courses) {
        // Null courses are skipped, so the result can hold fewer items than the list has courses
        // and must not be matched to it by index.
        if (!course) continue;
        json item = json::object();
        std::string teaIds;
        // The flag, and not a test for empty teaIds, decides about the comma, so the separator
        // depends on the teacher's position and not on what was appended before. Teachers 12 and
        // 15 give "12,15".
        bool first = true;
        for (const auto& teacher : course->teachers()) {
            if (!first) teaIds += ",";
            first = false;
            if (teacher) teaIds += textOf(teacher->teaId());
        }
        // The trimmed copy serves only for the test; the string that is sent keeps its original
        // form. A course without teachers leaves teaId out altogether.
        if (!trimmed(teaIds).empty()) item["teaId"] = teaIds;
        if (course->sketchId()) item["sketchId"] = *course->sketchId();
        // A course with neither teacher ids nor a sketchId would add an empty object that
        // identifies nothing, so it is dropped.
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

// Level filter: without the feature only free courses stay.
template <class Course>
void filterByLevel(List<Course>& list) {
    // With the feature granted the list is left untouched. The check runs anew for each list, so a
    // change of the user's level takes effect with the next reply.
    if (UserLevelHelper::isCanDoWithFunctionName(ScheduleMoreModuleData::kHiddenFuncForSubmitAppstore)) return;
    // The free courses are collected in a new vector and swapped in, which keeps their order and
    // avoids erasing while iterating. Prices 0, 20, 0 would leave the first and third course,
    // provided isFreePrice accepts 0.
    List<Course> kept;
    for (auto& course : list)
        if (CourseOTMModel::isFreePrice(course->price())) kept.push_back(course);
    list.swap(kept);
}

}  // namespace

std::string ScheduleMoreModuleData::modulePath() const { return DataConfig::GET_COURSE_MODUL_PATH(); }

// ---- One-to-many catalogue and management -------------------------------------------------

void ScheduleMoreModuleData::requestAdvertisementWith(std::int64_t type, const ModelSchema& adSchema,
                                                      StartBlock start, ListBlock<BaseModel> success,
                                                      FailureBlock failure) {
    json fields = json::object();
    fields["type"] = type;
    // The handle captures just this address and uses it when the reply is converted, so the
    // caller's schema has to stay alive until then. A temporary must not be passed.
    const ModelSchema* schema = &adSchema;
    request(getRequstPath("adlist"), fields,
            [schema](const json& bizData) -> ResultList {
                auto ads = ModuleReply::itemsOf(bizData, *schema);
                if (!ads) return {false, std::string(ModuleReply::kParseFailed)};
                // The ads are built from a schema chosen by the caller, so status is looked up by
                // name and not through a typed getter. If the schema has no such field, no ad
                // passes the test below and success receives an empty list.
                const FieldDef* status = schema->field("status");
                List<BaseModel> shown;
                // Only ads whose status is exactly 1 are shown. Three ads with status 1, 0 and 1
                // yield the first and the third, in their received order.
                for (auto& ad : *ads)
                    if (status && detail::toInt64(status->get(*ad)) == 1) shown.push_back(ad);
                return {true, shown};
            },
            start, ModuleReply::deliver<List<BaseModel>>(std::move(success)), std::move(failure));
}

// Common path of the student list and the hot list. The endpoint name serves both as the key of
// the request path and as the list name for keepLatest, so the two lists are tracked separately.
// The success block may run first and secondSuc later, after a further request, and the returned
// task belongs to the first request only.
RequestTaskPtr ScheduleMoreModuleData::requestCourseList(const std::string& endpoint, const json& fields,
                                                         bool stuList, std::int64_t isDync, std::int64_t page,
                                                         StartBlock start,
                                                         ListBlock<CourseOTMModel> success,
                                                         ListBlock<CourseOTMSyncInfoModel> secondSuc,
                                                         FailureBlock failure) {
    // Conversion, status reset and level filter all happen in the handle, before delivery. The
    // sale-data request is built from the delivered list, so it asks only about courses that
    // survived the filter.
    HandleBlock handle = [stuList](const json& bizData) -> ResultList {
        auto list = ModuleReply::itemsAs<CourseOTMModel>(bizData, true);
        // A reply without a readable list is a failure, whereas a list that is merely empty, or
        // emptied by the filter, still counts as success.
        if (!list) return {false, std::string(ModuleReply::kParseFailed)};
        if (stuList)
            for (auto& course : *list) {
                // For the student list both states are forced to 0, so the values sent in this
                // reply never reach the success block. The hot list passes stuList as false and
                // keeps them.
                course->setSaleStatus(0);
                course->setStatus(0);
            }
        filterByLevel(*list);
        return {true, *list};
    };
    // A weak reference keeps a pending reply from prolonging the life of the module object. If the
    // object has gone by then, the list is still delivered and only the sale-data request is
    // dropped.
    std::weak_ptr<ScheduleMoreModuleData> weakSelf = sharedScheduleMoreModuleData();
    SuccessBlock delivered = [success, secondSuc, isDync, weakSelf](const ResultList& results) {
        auto list = ModuleReply::resultAt<List<CourseOTMModel>>(results, 0);
        if (success) success(list);
        // The second request needs isDync to be exactly 2 and at least one course. With isDync 2
        // and an empty list, or with isDync 1 and ten courses, secondSuc is not called at all, so
        // a caller must not wait for it.
        if (isDync != 2 || list.empty()) return;
        // The live sale data follows; its failure is reported to nobody.
        if (auto self = weakSelf.lock())
            self->requestOTMCourseSyncInfoWith(saleDataItems(list), nullptr, secondSuc, nullptr);
    };
    // This has to come before the blocks are moved into request, since it swaps them for wrapped
    // versions. The wrapper encloses the whole delivered block, so the follow-up for sale data is
    // held back along with the list.
    keepLatest(endpoint, page, delivered, failure);
    return request(getRequstPath(endpoint), fields, std::move(handle), start, std::move(delivered), std::move(failure));
}

// Both blocks are in-out parameters: each is moved out, wrapped and stored back under the same
// variable. Callers must therefore invoke this after building their final success block and before
// handing either block on.
void ScheduleMoreModuleData::keepLatest(const std::string& list, std::int64_t page, SuccessBlock& success,
                                        FailureBlock& failure) const {
    // One ticket covers both outcomes, so success and failure of the same request are judged
    // alike. A separate ticket for each would make the second one look like a newer request than
    // the first.
    auto ticket = listGenerations()->begin(list, page);
    success = listGenerations()->latestOnly(ticket, std::move(success));
    failure = listGenerations()->latestOnly(ticket, std::move(failure));
}

// Shorthand for callers with no interest in sale data. With isDync 2 the second request is still
// sent, but its result has no receiver.
RequestTaskPtr ScheduleMoreModuleData::requestOTMCourseWith(const std::shared_ptr<CourseOTMParams>& param,
                                                            StartBlock start, ListBlock<CourseOTMModel> success,
                                                            FailureBlock failure) {
    return requestOTMCourseWith(param, std::move(start), std::move(success), nullptr, std::move(failure));
}

RequestTaskPtr ScheduleMoreModuleData::requestOTMCourseWith(const std::shared_ptr<CourseOTMParams>& param,
                                                            StartBlock start, ListBlock<CourseOTMModel> success,
                                                            ListBlock<CourseOTMSyncInfoModel> secondSuc,
                                                            FailureBlock failure) {
    // A null param is accepted: page and isDync fall back to 0, and an isDync of 0 rules out the
    // sale-data request.
    return requestCourseList("stuList", ModuleReply::fieldsOf(param), true, param ? param->isDync() : 0,
                             param ? param->pageNo() : 0, std::move(start),
                             std::move(success), std::move(secondSuc), std::move(failure));
}

void ScheduleMoreModuleData::requestOTMCourseSyncInfoWith(const json& items, StartBlock start,
                                                          ListBlock<CourseOTMSyncInfoModel> success,
                                                          FailureBlock failure) {
    json fields = json::object();
    // Anything other than an array leaves the items field out, yet the request is sent all the
    // same.
    if (items.is_array()) setField(fields, "items", items);
    request(getRequstPath("stuListDync"), fields, ModuleReply::listHandle<CourseOTMSyncInfoModel>(false), start,
            ModuleReply::deliver<List<CourseOTMSyncInfoModel>>(std::move(success)), std::move(failure));
}

RequestTaskPtr ScheduleMoreModuleData::requestHotOTMCourseWith(const std::shared_ptr<HotCourseOTMParams>& param,
                                                               StartBlock start, ListBlock<CourseOTMModel> success,
                                                               ListBlock<CourseOTMSyncInfoModel> secondSuc,
                                                               FailureBlock failure) {
    // Differs from the student list in the endpoint and in passing false for stuList, which
    // preserves the sale and course status from the reply.
    return requestCourseList("hot", ModuleReply::fieldsOf(param), false, param ? param->isDync() : 0,
                             param ? param->pageNo() : 0, std::move(start),
                             std::move(success), std::move(secondSuc), std::move(failure));
}

void ScheduleMoreModuleData::requestOTMCourseMngWith(const std::shared_ptr<CourseMngParam>& param, StartBlock start,
                                                     ListBlock<CourseOTMModel> success, FailureBlock failure) {
    // keepLatest works on a SuccessBlock, so the typed block is converted first. After this line
    // success has been moved from and must not be used again.
    SuccessBlock delivered = ModuleReply::deliver<List<CourseOTMModel>>(std::move(success));
    keepLatest("teaList", param ? param->pageNo() : 0, delivered, failure);
    request(getRequstPath("teaList"), ModuleReply::fieldsOf(param), ModuleReply::listHandle<CourseOTMModel>(true),
            start, std::move(delivered), std::move(failure));
}

void ScheduleMoreModuleData::requestTeacherInfoWithTeacherId(const std::string& teacherId, StartBlock start,
                                                             ModelBlock<TeacherInfoModel> success,
                                                             FailureBlock failure) {
    json fields = json::object();
    setField(fields, "teacherId", teacherId);
    request(getRequstPath("teacherInfo"), fields,
            [](const json& bizData) -> ResultList {
                auto model = BaseModel::modelWithJson<TeacherInfoModel>(bizData);
                // A reply can parse and still describe nobody, so a missing or empty teacher id is
                // reported as a read error. Receivers can thus count on a non-null model with an
                // id.
                if (!model || textOf(model->teaId()).empty()) return readDataError();
                return {true, model};
            },
            start, ModuleReply::deliver<std::shared_ptr<TeacherInfoModel>>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::requestFollowTeacherWithTeacherIdIsFollow(const std::string& teacherId, bool isFollow,
                                                                       StartBlock start, OptTextBlock success,
                                                                       FailureBlock failure) {
    json fields = json::object();
    setField(fields, "teacherId", teacherId);
    // The flag travels as a number: 1 follows the teacher, 0 ends the following.
    fields["follow"] = isFollow ? 1 : 0;
    request(getRequstPath("teacherFollow"), fields,
            [](const json& bizData) -> ResultList {
                if (!bizData.is_object()) return readDataError();
                // The alert is optional. An object without it is still a success and hands nullopt
                // to the block, while a reply that is no object at all is a failure.
                std::optional<std::string> alert;
                if (NSDictionaryCategory::ContainsKey(bizData, "alert"))
                    alert = NSDictionaryCategory::getNSStringValueWithKey(bizData, "alert");
                return {true, alert};
            },
            start, ModuleReply::deliver<std::optional<std::string>>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::getCourseDetailBySketchIdCourseType(const std::optional<std::string>& sketchId,
                                                                 std::uint64_t courseType, StartBlock start,
                                                                 ModelBlock<CourseOTMDetailModel> success,
                                                                 FailureBlock failure) {
    json fields = json::object();
    // textValue carries a missing sketchId through as an absent value, so it is not confused with
    // an id that is an empty string.
    setField(fields, "sketchId", textValue(sketchId));
    fields["courseType"] = courseType;
    request(getRequstPath("detail"), fields, ModuleReply::modelHandle<CourseOTMDetailModel>(ModuleReply::kParseFailed),
            start, ModuleReply::deliver<std::shared_ptr<CourseOTMDetailModel>>(std::move(success)), std::move(failure));
}

// Publishing, unpublishing and deleting share this pattern: the sketchId is the sole field, and
// success receives the text that alertHandle takes from the reply, not an updated course. A list
// shown to the user has to be refreshed separately.
void ScheduleMoreModuleData::publishCourseWithID(const std::string& sketchId, StartBlock start, TextBlock success,
                                                 FailureBlock failure) {
    json fields = json::object();
    setField(fields, "sketchId", sketchId);
    request(getRequstPath("publish"), fields, alertHandle(), start,
            ModuleReply::deliver<std::string>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::cancelPublishCourseWithID(const std::string& sketchId, StartBlock start,
                                                       TextBlock success, FailureBlock failure) {
    json fields = json::object();
    setField(fields, "sketchId", sketchId);
    request(getRequstPath("unpublish"), fields, alertHandle(), start,
            ModuleReply::deliver<std::string>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::deleteCourseWithID(const std::string& sketchId, StartBlock start, TextBlock success,
                                                FailureBlock failure) {
    json fields = json::object();
    setField(fields, "sketchId", sketchId);
    request(getRequstPath("delete"), fields, alertHandle(), start,
            ModuleReply::deliver<std::string>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::createCourseWithParams(const std::shared_ptr<CreateOTMCourseParams>& param,
                                                    StartBlock start, TextBlock success, FailureBlock failure) {
    // The start block runs at once on the calling thread, before the uploads begin. The later
    // request is given nullptr in its place, since otherwise start would run twice for one course.
    if (start) start();
    auto self = sharedScheduleMoreModuleData();
    // The uploads are synchronous and run one after the other, so they are moved to a background
    // queue to keep the caller from blocking. The captured shared pointers keep the module and
    // param alive meanwhile; param is read on that queue, so it should not be altered after the
    // call.
    pf::DispatchQueue::global()->async([self, param, success = std::move(success), failure = std::move(failure)] {
        json images = json::array();
        if (param) {
            for (const auto& obj : param->imageObjs()) {
                // A null image object is treated like a failed upload.
                auto uploaded = obj ? NetworkHelper::requestUploadImageToVivoSync(obj->image()) : nullptr;
                if (!uploaded) {
                    // The first failed upload ends the whole operation: with three images and a
                    // failure on the second, the third is not tried and no course is created. The
                    // failure block is sent to the main queue because this code runs in the
                    // background.
                    if (failure) pf::DispatchQueue::main()->async([failure] { failure(ModuleReply::kUploadImageFailed); });
                    return;
                }
                auto picture = CourseImageModel::initWithImageModel(uploaded);
                // The upload result knows nothing of the image's role, so type and order are
                // copied from the local object before the picture is turned into JSON.
                picture->setImgType(obj->type());
                picture->setImgOrder(obj->imgOrder());
                images.push_back(picture->toDictionary());
            }
        }
        json fields = ModuleReply::fieldsOf(param);
        // The images are set after the fields of param have been read, since their final form
        // exists only once the uploads are done.
        setField(fields, "images", images);
        request(self->getRequstPath("add"), fields,
                [](const json& bizData) -> ResultList {
                    // The new course's sketchId is the one result the caller gets, so a reply
                    // without that key counts as a failure even though the request itself went
                    // through.
                    if (!NSDictionaryCategory::ContainsKey(bizData, "sketchId")) return readDataError();
                    return {true, NSDictionaryCategory::getNSStringValueWithKey(bizData, "sketchId")};
                },
                nullptr, ModuleReply::deliver<std::string>(success), failure);
    });
}

void ScheduleMoreModuleData::requestMyCourseWithParams(const std::shared_ptr<MyOTMCourseParam>& param,
                                                       StartBlock start, ListBlock<MyCourseModel> success,
                                                       FailureBlock failure) {
    json fields = ModuleReply::fieldsOf(param);
    // A dt supplied by param wins; 0 is filled in only when the key is absent, so that the field
    // is part of every request.
    if (!fields.contains("dt")) fields["dt"] = 0;
    SuccessBlock delivered = ModuleReply::deliver<List<MyCourseModel>>(std::move(success));
    // The page is fixed at 0 here, so calls with different parameters all belong to the one list
    // named "my".
    keepLatest("my", 0, delivered, failure);
    request(getRequstPath("my"), fields,
            [](const json& bizData) -> ResultList {
                auto list = ModuleReply::itemsAs<MyCourseModel>(bizData, true);
                if (!list) return {false, std::string(ModuleReply::kParseFailed)};
                // The same level filter as for the catalogue applies to the user's own courses, so
                // the delivered list can be shorter than the one in the reply.
                filterByLevel(*list);
                return {true, *list};
            },
            start, std::move(delivered), std::move(failure));
}

void ScheduleMoreModuleData::requestCourseStatusWithCourseIDCourseType(const std::string& courseId,
                                                                       std::uint64_t courseType, StartBlock start,
                                                                       ListBlock<CourseStatusModel> success,
                                                                       FailureBlock failure) {
    json fields = json::object();
    setField(fields, "courseId", courseId);
    fields["courseType"] = courseType;
    request(getRequstPath("status"), fields, ModuleReply::listHandle<CourseStatusModel>(true), start,
            ModuleReply::deliver<List<CourseStatusModel>>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::saveClassRoomIdCourseId(const std::string& classroomId, const std::string& courseId,
                                                     StartBlock start, TextBlock success, FailureBlock failure) {
    json fields = json::object();
    setField(fields, "courseId", courseId);
    setField(fields, "classroomId", classroomId);
    request(getRequstPath("saveClassroom"), fields, alertHandle(), start,
            ModuleReply::deliver<std::string>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::requestRoomIDWithWithSketchIdCourseId(const std::string& sketchId,
                                                                   const std::string& courseId, StartBlock start,
                                                                   RoomBlock success, FailureBlock failure) {
    json fields = json::object();
    setField(fields, "sketchId", sketchId);
    setField(fields, "courseId", courseId);
    fields["sign"] = getSingKeyValue();
    // The block takes three separate arguments, which the one-value deliver helper cannot supply,
    // so it is unpacked by hand. Without a success block nothing is wrapped and delivered stays
    // null.
    SuccessBlock delivered = nullptr;
    if (success)
        delivered = [success](const ResultList& results) {
            success(ModuleReply::resultAt<std::string>(results, 0), ModuleReply::resultAt<std::int64_t>(results, 1),
                    ModuleReply::resultAt<std::int64_t>(results, 2));
        };
    request(getRequstPath("queryClassroom"), fields,
            [](const json& bizData) -> ResultList {
                // Only the classroomId is required. The order of the values below is fixed by the
                // success block: index 0 is the id, 1 the status and 2 the saleStatus. The last
                // two have the same type, so swapping them would go unnoticed by the compiler.
                if (!NSDictionaryCategory::ContainsKey(bizData, "classroomId")) return readDataError();
                return {true, NSDictionaryCategory::getNSStringValueWithKey(bizData, "classroomId"),
                        NSDictionaryCategory::getNSIntegerValueWithKey(bizData, "status"),
                        NSDictionaryCategory::getNSIntegerValueWithKey(bizData, "saleStatus")};
            },
            start, std::move(delivered), std::move(failure));
}

void ScheduleMoreModuleData::saveCommentForCourse(const std::shared_ptr<Comment4CourseParam>& param,
                                                  StartBlock start, TextBlock success, FailureBlock failure) {
    request(getRequstPath("comment"), ModuleReply::fieldsOf(param), alertHandle(), start,
            ModuleReply::deliver<std::string>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::requestCommentList(const std::shared_ptr<CommentListParam>& param, StartBlock start,
                                                ModelBlock<CourseCommentModel> success, FailureBlock failure) {
    json fields = ModuleReply::fieldsOf(param);
    // As in the request for the user's own courses, an absent dt is sent as 0 and a given one is
    // kept.
    if (!fields.contains("dt")) fields["dt"] = 0;
    SuccessBlock delivered = ModuleReply::deliver<std::shared_ptr<CourseCommentModel>>(std::move(success));
    keepLatest("commentList", 0, delivered, failure);
    request(getRequstPath("commentList"), fields,
            ModuleReply::modelHandle<CourseCommentModel>(NetworkText::kReadDataError), start, std::move(delivered),
            std::move(failure));
}

void ScheduleMoreModuleData::requestSaveClassTime(const std::shared_ptr<ClassTimeParam>& param, StartBlock start,
                                                  ValueBlock success, FailureBlock failure) {
    json fields = ModuleReply::fieldsOf(param);
    // A class time without an end is sent with endTime 0, so the field is present in either case.
    if (!fields.contains("endTime")) fields["endTime"] = 0;
    fields["sign"] = getSingKeyValue();
    request(getRequstPath("classStatistics"), fields, valueHandle("result"), start,
            ModuleReply::deliver<json>(std::move(success)), std::move(failure));
}

// ---- Listings, topics -------------------------------------------------------------------

void ScheduleMoreModuleData::requestPriceArrayStartSuccessFailure(StartBlock start, ValueBlock success,
                                                                  FailureBlock failure) {
    // The value under "prices" is passed on as raw JSON without conversion into a model, so the
    // receiver has to check its shape.
    request(getRequstPath("priceList"), json::object(), valueHandle("prices"), start,
            ModuleReply::deliver<json>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::requestSubjectInfoListWithSectionId(std::int64_t sectionId, StartBlock start,
                                                                 ListBlock<SubjectInfoModel> success,
                                                                 FailureBlock failure) {
    json fields = json::object();
    fields["sectionId"] = sectionId;
    request(getRequstPath("subjects"), fields, ModuleReply::listHandle<SubjectInfoModel>(false), start,
            ModuleReply::deliver<List<SubjectInfoModel>>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::requestNoticeInfoListStartSuccessFailure(StartBlock start,
                                                                      ListBlock<NoticeInfoModel> success,
                                                                      FailureBlock failure) {
    request(getRequstPath("notice"), json::object(),
            [](const json& bizData) -> ResultList {
                auto received = ModuleReply::itemsAs<NoticeInfoModel>(bizData, false);
                if (!received) return {false, std::string(ModuleReply::kParseFailed)};
                auto& list = *received;
                // This means "at least one notice is not yet read", not "at least one is unknown":
                // a notice that is stored but unread sets it as well, as does one without an id.
                bool foundNew = false;
                for (auto& notice : list) {
                    auto stored = notice->noticeId()
                                      ? NoticeInfoModelDataAdapter::getNoticeModelByNoticeId(*notice->noticeId())
                                      : nullptr;
                    // The read mark comes from the local store, so it must be copied onto the
                    // received notices before replaceAll overwrites that store. Otherwise every
                    // notice would lose it there.
                    if (stored && stored->isRead())
                        notice->setIsRead(true);  // a read notice stays read
                    else
                        foundNew = true;
                }
                // If all notices are read, or none were received, success gets an empty list and
                // the store stays as it was. With three notices of which two are read, the whole
                // list of three is stored and delivered, two of them marked as read.
                if (!foundNew) return {true, List<NoticeInfoModel>()};
                NoticeInfoModelDataAdapter::replaceAll(list);
                return {true, list};
            },
            start, ModuleReply::deliver<List<NoticeInfoModel>>(std::move(success)), std::move(failure));
}

RequestTaskPtr ScheduleMoreModuleData::requestTopicInfoList(const std::shared_ptr<TopicListParams>& param,
                                                            StartBlock start, ListBlock<TopicInfoModel> success,
                                                            FailureBlock failure) {
    std::weak_ptr<ScheduleMoreModuleData> weakSelf = sharedScheduleMoreModuleData();
    SuccessBlock delivered = [success, weakSelf](const ResultList& results) {
        auto list = ModuleReply::resultAt<List<TopicInfoModel>>(results, 0);
        if (success) success(list);
        // The list is handed to the receiver first and cached afterwards in the background, so
        // writing does not delay the display. The vector is copied, but its models are shared with
        // the receiver, and changes made there at once may end up in the cache.
        pf::DispatchQueue::global()->async([weakSelf, list] {
            if (auto self = weakSelf.lock()) self->saveDataToDiskWithStyleData(1, CacheList(list.begin(), list.end()));
        });
    };
    keepLatest("topics", param ? param->pageNo() : 0, delivered, failure);
    return request(getRequstPath("topics"), ModuleReply::fieldsOf(param),
                   ModuleReply::listHandle<TopicInfoModel>(false), start, std::move(delivered), std::move(failure));
}

void ScheduleMoreModuleData::requestTopicDetailInfoWithTopicId(const std::string& topicId, StartBlock start,
                                                               ModelBlock<TopicDetailModel> success,
                                                               ListBlock<CourseOTMSyncInfoModel> secondSuc,
                                                               FailureBlock failure) {
    json fields = json::object();
    setField(fields, "topicId", topicId);
    std::weak_ptr<ScheduleMoreModuleData> weakSelf = sharedScheduleMoreModuleData();
    SuccessBlock delivered = [success, secondSuc, weakSelf](const ResultList& results) {
        auto detail = ModuleReply::resultAt<std::shared_ptr<TopicDetailModel>>(results, 0);
        if (success) success(detail);
        // Unlike the course lists there is no isDync switch: each topic detail with at least one
        // course asks for sale data. Without courses secondSuc is not called.
        if (!detail || detail->courses().empty()) return;
        if (auto self = weakSelf.lock())
            self->requestOTMCourseSyncInfoWith(saleDataItems(detail->courses()), nullptr, secondSuc, nullptr);
    };
    request(getRequstPath("topicdetail"), fields, ModuleReply::modelHandle<TopicDetailModel>(ModuleReply::kParseFailed),
            start, std::move(delivered), std::move(failure));
}

void ScheduleMoreModuleData::requestSeriesCourseDirWithSketchId(const std::string& sketchId, StartBlock start,
                                                                ListBlock<SeriesCourseDirModel> success,
                                                                FailureBlock failure) {
    json fields = json::object();
    setField(fields, "sketchId", sketchId);
    request(getRequstPath("directory"), fields, ModuleReply::listHandle<SeriesCourseDirModel>(false), start,
            ModuleReply::deliver<List<SeriesCourseDirModel>>(std::move(success)), std::move(failure));
}

void ScheduleMoreModuleData::requestVideoPlayListWithStart(const std::optional<std::int64_t>& sectionId,
                                                           StartBlock start, ListBlock<VideoReplayModel> success,
                                                           FailureBlock failure) {
    // The section is taken from the argument, then from the current user, and is 0 if neither
    // exists. An explicit 0 counts as given and does not fall back to the user.
    std::int64_t section = 0;
    if (sectionId)
        section = *sectionId;
    else if (auto user = VNTGlobal::sharedVNTGlobal()->userModel())
        section = user->sectionId();
    json fields = json::object();
    fields["sectionId"] = section;
    // This is a strong reference, unlike in the topic list, so the module lives until the reply is
    // handled and the list is always handed over for caching.
    auto self = sharedScheduleMoreModuleData();
    SuccessBlock delivered = [success, self](const ResultList& results) {
        auto list = ModuleReply::resultAt<List<VideoReplayModel>>(results, 0);
        // Here the save call comes before the success block and on the same thread, so the
        // receiver runs only after it has returned. The style number 7 keeps this cache apart from
        // the topics, which use 1.
        self->saveDataToDiskWithStyleData(7, CacheList(list.begin(), list.end()));
        if (success) success(list);
    };
    request(getRequstPath("videoReplay"), fields, ModuleReply::listHandle<VideoReplayModel>(false), start,
            std::move(delivered), std::move(failure));
}

void ScheduleMoreModuleData::requestStaticVideoReplayCount(const std::shared_ptr<VideoReplayStaticParam>& param,
                                                           StartBlock start, ValueBlock success,
                                                           FailureBlock failure) {
    request(getRequstPath("videoReplayCount"), ModuleReply::fieldsOf(param),
            valueHandle("result", ModuleReply::kParseFailed), start, ModuleReply::deliver<json>(std::move(success)),
            std::move(failure));
    // The report goes out as soon as the request has been issued, whatever its result. param was
    // only read above and not moved, so it can still be serialised; a null param is reported as an
    // empty object.
    LogService::reportWithIdKeywordText(kReplayReportId, kReplayReportKeyword, param ? param->toJSONString() : "{}");
}

void ScheduleMoreModuleData::reqeustInClassCoursesStartSuccessFailure(StartBlock start, InClassBlock success,
                                                                      FailureBlock failure) {
    SuccessBlock delivered = nullptr;
    if (success)
        delivered = [success](const ResultList& results) {
            auto list = ModuleReply::resultAt<List<MyCourseModel>>(results, 1);
            // The list decides, not the size: with no course in it the receiver gets 0 and
            // nullopt, whatever number the reply named. Otherwise the size from the reply is
            // passed on unchanged and is not compared with the list.
            if (list.empty())
                success(json(0), std::nullopt);
            else
                success(ModuleReply::resultAt<json>(results, 0), list);
        };
    request(getRequstPath("lessoning"), json::object(),
            [](const json& bizData) -> ResultList {
                auto list = ModuleReply::itemsAs<MyCourseModel>(bizData, false);
                if (!list) return {false, std::string(ModuleReply::kParseFailed)};
                // A missing size becomes JSON null and does not fail the request, so a receiver
                // must be ready for a null next to a filled list. The size sits at index 0 and the
                // list at index 1, as the success block expects.
                json size = bizData.is_object() && bizData.contains("size") ? bizData["size"] : json();
                return {true, size, *list};
            },
            start, std::move(delivered), std::move(failure));
}

void ScheduleMoreModuleData::requestTeacherCommentList(const std::shared_ptr<TeacherCommentParam>& param,
                                                       StartBlock start, ModelBlock<TeacherCommentModel> success,
                                                       FailureBlock failure) {
    SuccessBlock delivered = ModuleReply::deliver<std::shared_ptr<TeacherCommentModel>>(std::move(success));
    // The comments arrive as one model and not as a list, but they are requested page by page, so
    // the page number goes into the ticket; a null param counts as page 0.
    keepLatest("teacherComments", param ? param->pageNo() : 0, delivered, failure);
    request(getRequstPath("teacherComments"), ModuleReply::fieldsOf(param),
            ModuleReply::modelHandle<TeacherCommentModel>(ModuleReply::kParseFailed), start, std::move(delivered),
            std::move(failure));
}

}  // namespace kvr
