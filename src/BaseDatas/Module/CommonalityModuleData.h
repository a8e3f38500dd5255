#pragma once
// The reference-data service client ("baseData/"): schools, regions, sections, grades,
// subjects, textbooks and QQ groups with the reference tables of the public database;
// the subject visibility settings and filter menus; the server time, update check and
// common notices; picture, file and recording-information uploads; and the recording
// upload rows of the signed-in user.
//
// Request operations: `start` runs at once on the caller's thread, then exactly one of
// success or failure runs on the main queue. Every callback may be empty.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "BaseDatas/Module/BaseModuleData.h"

namespace ui {
class Image;
}

namespace kvr {

class AppUploadModel;
class CommonNoticeModel;
class CourseImageParam;
class FileUploadModel;
class FileUploadParam;
class GradeModel;
class ImageModel;
class ProvinceModel;
class QQGroupModel;
class SchoolParameters;
class SchoolResultModel;
class SearchParams;
class SectionModel;
class SectionWithGradeNSubjectModel;
class SubjectModel;
class VideoUploadModel;
class VideoUploadParam;

class CommonalityModuleData : public BaseModuleData {
public:
    template <class T>
    using ListBlock = std::function<void(const std::vector<std::shared_ptr<T>>& list)>;
    using TimeBlock = std::function<void(std::int64_t serverTime)>;
    using SchoolBlock = std::function<void(const std::shared_ptr<SchoolResultModel>& result)>;
    using UpdateBlock = std::function<void(const std::shared_ptr<AppUploadModel>& info)>;
    // None: nothing to show.
    using NoticeBlock = std::function<void(const std::shared_ptr<CommonNoticeModel>& notice)>;
    using FileBlock = std::function<void(const std::shared_ptr<FileUploadModel>& file)>;
    // The reply's "alert" value.
    using AlertBlock = std::function<void(const nlohmann::json& alert)>;

    static std::shared_ptr<CommonalityModuleData> sharedCommonalityModuleData() {
        return sharedInstance<CommonalityModuleData>();
    }
    static std::shared_ptr<CommonalityModuleData> create() { return allocInstance<CommonalityModuleData>(); }
    std::string modulePath() const override;

    // --- Reference data ----------------------------------------------------------------

    void requestSchoolWithNameStartSuccessFailure(const std::shared_ptr<SearchParams>& params, StartBlock start,
                                                  SchoolBlock success, FailureBlock failure);
    void requestSchoolWithCityCodeStartSuccessFailure(const std::shared_ptr<SchoolParameters>& params,
                                                      StartBlock start, SchoolBlock success, FailureBlock failure);
    void requestProvinceWithAreaCodeSearchAllStartSuccessFailure(const std::string& areaCode, std::int64_t isAll,
                                                                 StartBlock start, ListBlock<ProvinceModel> success,
                                                                 FailureBlock failure);
    // From the area table when it holds a province (no request, no start); otherwise
    // asks for every province and stores them before success.
    void requestAllProvinceStartSuccessFailure(StartBlock start, ListBlock<ProvinceModel> success,
                                               FailureBlock failure);
    // Replaces the section's grades (all grades for section 0).
    void requestGradeWithSectionIdStartSuccessFailure(std::int64_t sectionId, StartBlock start,
                                                      ListBlock<GradeModel> success, FailureBlock failure);
    // Replaces the section table.
    void requestSectionStartSuccessFailure(StartBlock start, ListBlock<NameValueModel> success,
                                           FailureBlock failure);
    // Replaces the section's subjects (all subjects for section 0).
    void requestSubjectWithSectionStartSuccessFailure(std::int64_t sectionId, StartBlock start,
                                                      ListBlock<SubjectModel> success, FailureBlock failure);
    void requestTextBookSectionIdSubjectIdStartSuccessFailure(std::int64_t sectionId, std::int64_t subjectId,
                                                              StartBlock start, ListBlock<NameValueModel> success,
                                                              FailureBlock failure);
    // `sectionId` is sent as given (text or number); null leaves it out.
    void requestQQGroupInfoWithSectionIdStartSuccessFailure(const nlohmann::json& sectionId, StartBlock start,
                                                            ListBlock<QQGroupModel> success, FailureBlock failure);
    // Replaces the section, grade and subject tables. The daily start-up refresh calls
    // it without callbacks.
    void requestAllSectionNGradeNSubjectStartSuccessFailure(StartBlock start,
                                                            ListBlock<SectionWithGradeNSubjectModel> success,
                                                            FailureBlock failure);

    // --- Local reference tables (caller's thread) -----------------------------------------

    std::vector<std::shared_ptr<ProvinceModel>> LoadLocalAreaList() const;
    // Provinces (parent "0") each followed by its cities; stored codes are kept.
    void batchInserAreaList(const std::vector<std::shared_ptr<ProvinceModel>>& provinces) const;
    std::int64_t getAreaDataCount() const;
    std::vector<std::shared_ptr<SectionModel>> loadLocalSection() const;
    std::optional<std::string> loadSectionNameById(std::int64_t sectionId) const;
    std::vector<std::shared_ptr<GradeModel>> loadGradeBySectionId(std::int64_t sectionId) const;
    std::vector<std::shared_ptr<SubjectModel>> loadSubjectBySectionId(std::int64_t sectionId) const;
    std::vector<std::shared_ptr<SectionModel>> loadSectionByGradeId(std::int64_t gradeId) const;
    std::vector<std::shared_ptr<SectionWithGradeNSubjectModel>> localAllSectionNGradeNSubject() const;

    // --- Subject visibility and filter menus -----------------------------------------------

    // The signed-in user's hidden subjects of a section; none when nothing is stored.
    std::optional<std::vector<std::shared_ptr<SubjectModel>>> userDefaulSubjectHideSettingForSectionId(
        std::int64_t sectionId) const;
    // The section's local subjects minus the hidden ones (compared by name).
    std::vector<std::shared_ptr<SubjectModel>> userDefaulSubjectShowSettingForSectionId(std::int64_t sectionId) const;
    // None keeps the earlier setting.
    void saveUserDefaultSubjectHideSettingSectionId(
        const std::optional<std::vector<std::shared_ptr<SubjectModel>>>& hidden, std::int64_t sectionId) const;
    // "全部" (id 0) first, then the items.
    std::vector<std::shared_ptr<NameValueModel>> subjectDataConversionWithArray(
        const std::optional<std::vector<std::shared_ptr<NameValueModel>>>& items) const;
    std::vector<std::shared_ptr<NameValueModel>> getAssemblyMenuListAllParticipateType() const;
    std::vector<std::shared_ptr<NameValueModel>> getAssemblyMenuListAllCourseType() const;
    std::vector<std::shared_ptr<NameValueModel>> getAllBackPlayMenuListSketychType() const;

    // --- Server time, update check, notices ------------------------------------------------

    // "system/time": success receives "systemCurrTime" (1 or more; else "读取数据异常").
    RequestTaskPtr requestSystemTimeSuccessFailure(StartBlock start, TimeBlock success, FailureBlock failure);
    void requestAppHasUpdateInfoStartSuccessFailure(StartBlock start, UpdateBlock success, FailureBlock failure);
    // Success with the one notice to show, or none.
    void requestCommonNoticeStartOnlyCheckUpgradeSuccessFailure(StartBlock start, bool onlyCheckUpgrade,
                                                                NoticeBlock success, FailureBlock failure);
    // Records the notice as shown (signed-in user's database).
    bool saveNoticeIdToDb(const std::shared_ptr<CommonNoticeModel>& notice) const;
    std::shared_ptr<CommonNoticeModel> getCommonNoticeModelInDbByNoticeId(const std::string& noticeId) const;
    // The show-again rule on a stored copy: none yes; an upgrade unless stored today; else no.
    bool canBeAlertNoticeModel(const std::shared_ptr<CommonNoticeModel>& stored) const;
    bool isExistNoticeIdInDb(const std::optional<std::string>& noticeId) const;

    // --- Uploads -------------------------------------------------------------------------------

    // One picture after the other on a thread of the list's own; the first picture
    // without a result ends the list with "上传图片失败".
    void requestForUploadCourseImageCourseIdStartSuccessFailure(
        const std::vector<std::shared_ptr<CourseImageParam>>& images, const std::string& courseId, StartBlock start,
        ListBlock<ImageModel> success, FailureBlock failure);
    void requestForUploadImageToVivoServerStartSuccessFailure(const std::vector<std::shared_ptr<ui::Image>>& images,
                                                              StartBlock start, ListBlock<ImageModel> success,
                                                              FailureBlock failure);
    // None when the transfer was not started (network known unreachable).
    static RequestTaskPtr requestForUploadFileStartProgressSuccessFailure(const std::shared_ptr<FileUploadParam>& param,
                                                                          StartBlock start, ProgressBlock progress,
                                                                          FileBlock success, FailureBlock failure);
    // "upload/video".
    void requestCommitVideoInfoStartSuccessFailure(const std::shared_ptr<VideoUploadParam>& param, StartBlock start,
                                                   AlertBlock success, FailureBlock failure);

    // --- Recording upload rows (caller's thread) -------------------------------------------

    // [rows not yet finished, rows of status 3 or 5], each in stored order.
    std::vector<std::vector<std::shared_ptr<VideoUploadModel>>> loadVideoUploadList() const;
    std::vector<std::shared_ptr<VideoUploadModel>> loadVideoUploadListByStatus(std::int64_t status) const;
    std::vector<std::shared_ptr<VideoUploadModel>> loadVideoUploadListUnlessStatus(std::int64_t status) const;
    std::shared_ptr<VideoUploadModel> getModelByCourseId(const std::string& courseId) const;
    bool insertVideoModelToDb(const std::shared_ptr<VideoUploadModel>& video) const;
    bool updateVideoModelToDb(const std::shared_ptr<VideoUploadModel>& video) const;
    // Deletes the row and the lesson's replay files; false, touching nothing, for a
    // lesson id that cannot name a folder.
    bool deleteVideoModelFromDb(const std::string& courseId) const;
    bool updateVideoWithUploadError() const;

protected:
    CommonalityModuleData() = default;
    friend class BaseModuleData;
};

}  // namespace kvr
