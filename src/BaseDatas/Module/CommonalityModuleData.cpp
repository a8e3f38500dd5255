/*
 * Fetches the app's shared data (schools, areas, grades, sections, subjects, notices, server
 * time), sends uploads, and keeps local copies of part of it. A request passes request() a handle
 * that checks the reply and returns a ResultList: true with a value, or false with an optional
 * text. ModuleReply::deliver then gives the value to the caller's success block. The grade,
 * section and subject handles write their tables before they return, so these rows are stored by
 * the time success runs. The load methods read the same tables without a request, and they return
 * whatever the last good reply left there.
 */
#include "BaseDatas/Module/CommonalityModuleData.h"

#include <algorithm>
#include <set>
#include <optional>

#include <nlohmann/json.hpp>

#include "Base/CloudStorage/KS3Client.h"
#include "BaseDatas/Adapter/AreaDataAdapter.h"
#include "BaseDatas/Adapter/CommonNoticeDataAdapter.h"
#include "BaseDatas/Adapter/GradeDataAdapter.h"
#include "BaseDatas/Adapter/SectionDataAdapter.h"
#include "BaseDatas/Adapter/SubjectDataAdapter.h"
#include "BaseDatas/Adapter/VideoUploadDataAdapter.h"
#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/DataDefault.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Module/ModuleReply.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/AppUploadModel.h"
#include "BaseDatas/Model/CommonNoticeModel.h"
#include "BaseDatas/Model/CourseImageParam.h"
#include "BaseDatas/Model/FileUploadModel.h"
#include "BaseDatas/Model/FileUploadParam.h"
#include "BaseDatas/Model/GradeModel.h"
#include "BaseDatas/Model/ImageModel.h"
#include "BaseDatas/Model/ProvinceModel.h"
#include "BaseDatas/Model/QQGroupModel.h"
#include "BaseDatas/Model/SchoolParameters.h"
#include "BaseDatas/Model/SchoolResultModel.h"
#include "BaseDatas/Model/SearchParams.h"
#include "BaseDatas/Model/SectionModel.h"
#include "BaseDatas/Model/SectionWithGradeNSubjectModel.h"
#include "BaseDatas/Model/SubjectModel.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Model/VideoUploadParam.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

using nlohmann::json;

namespace {

// This text and the notice prefix below are parts of stored keys. Changing one makes the values
// already saved under it unreachable.
constexpr const char* kSubjectSettingKey = "subjectSelectSetting";
constexpr const char* kNoticeKeyPrefix = "Pref_Notice_";
constexpr const char* kAllSubjectsName = "全部";

template <class T>
using List = std::vector<std::shared_ptr<T>>;

// A reply of the wrong shape: the request fails with the engine's read-data text.
ResultList brokenReply() { return {false}; }

// The reply's "items": absent gives none; none for a broken reply (anything but a list,
// or a list without a single object, which read as empty would wipe the stored rows).
std::optional<json> itemsOf(const json& bizData) {
    if (!bizData.is_object()) return std::nullopt;
    auto it = bizData.find("items");
    // An absent list is not an error at this point. The callers decide: strictNameValues turns an
    // empty list into a failure, while parseSchools accepts it as an empty page.
    if (it == bizData.end() || it->is_null()) return json::array();
    if (!it->is_array()) return std::nullopt;
    if (!ModuleReply::isRowList(*it)) return std::nullopt;
    return *it;
}

// Elements mapped in order; the first that does not map fails the whole reply.
ResultList strictNameValues(const json& bizData) {
    auto items = itemsOf(bizData);
    if (!items) return brokenReply();
    List<NameValueModel> list;
    for (const auto& element : *items) {
        // An element that is no object marks the reply as broken and fails without a text of its
        // own; an object that does not map fails with kParseFailed.
        if (!element.is_object()) return brokenReply();
        auto item = BaseModel::modelWithJson<NameValueModel>(element);
        if (!item) return {false, std::string(ModuleReply::kParseFailed)};
        list.push_back(item);
    }
    // An empty list is a failure too, so a success block never receives a list without items from
    // here.
    if (list.empty()) return {false};
    return {true, list};
}

// Serves both school searches. Their replies carry "isLast" in different forms, so the caller says
// whether to read it as a number, where anything but 0 means last, or as a boolean. Without the
// key the model keeps its initial value.
ResultList parseSchools(const json& bizData, bool isLastAsInteger) {
    auto result = SchoolResultModel::create();
    if (bizData.is_object() && bizData.contains("isLast"))
        result->setIsLast(isLastAsInteger ? NSDictionaryCategory::getNSIntegerValueWithKey(bizData, "isLast") != 0
                                          : NSDictionaryCategory::getBoolValueWithKey(bizData, "isLast"));
    // A page whose "items" is not a list is a broken reply, never an empty page.
    std::optional<json> items = bizData.is_object() ? itemsOf(bizData) : json::array();
    if (!items) return brokenReply();
    List<SchoolModel> schools;
    // Unlike strictNameValues, this skips a school that does not map and keeps the rest of the
    // page.
    for (const auto& element : *items)
        if (auto school = BaseModel::modelWithJson<SchoolModel>(element)) schools.push_back(school);
    result->setSchoolList(std::move(schools));
    // A page without schools is still a success, since a search may find nothing.
    return {true, result};
}

// Rows of "gradeList" / "subjectList" under each element of "items", as id/name items;
// none for a broken reply.
template <class Row, class MakeRow>
std::optional<List<Row>> rowsOfSections(const json& bizData, const char* listKey, MakeRow makeRow) {
    // Flattens the nested reply: a section with sectionId 2 and two entries in its list gives two
    // rows, both made with section 2. The section id is known only at the outer level, so makeRow
    // receives it along with each entry.
    auto items = itemsOf(bizData);
    if (!items) return std::nullopt;
    List<Row> rows;
    for (const auto& section : *items) {
        // One element that is no object discards the whole reply, because the callers replace
        // stored rows with the result.
        if (!section.is_object()) return std::nullopt;
        std::int64_t sectionId = NSDictionaryCategory::getLongLongValueWithKey(section, "sectionId");
        auto list = section.find(listKey);
        // A section without the list adds no rows and does not fail the reply; the other sections
        // still count.
        if (list == section.end() || !list->is_array()) continue;
        // Entries that do not map to an id and a name are left out.
        for (const auto& entry : *list)
            if (auto item = BaseModel::modelWithJson<NameValueModel>(entry))
                rows.push_back(makeRow(sectionId, *item));
    }
    return rows;
}

// Stored rows of one section (or all for 0) give way to the new ones, in one transaction.
template <class Row, class DeleteRows, class InsertRows>
void replaceRows(const List<Row>& rows, DeleteRows deleteRows, InsertRows insertRows) {
    SQLiteMapper::inTransaction(Row::schema(), [&] {
        // The delete must come first; after the insert it would remove the new rows of the same
        // section as well.
        deleteRows();
        insertRows(rows);
        return true;
    });
}

// Each section has its own setting: section 3 is stored under "subjectSelectSetting_3". The
// methods that read and save the hidden subjects both build the key here, so they cannot drift
// apart.
std::string subjectSettingKey(std::int64_t sectionId) {
    return std::string(kSubjectSettingKey) + "_" + std::to_string(sectionId);
}

List<NameValueModel> menuOf(std::initializer_list<std::pair<const char*, int>> entries) {
    json list = json::array();
    // Each entry becomes an object of its own, such as {"专题课": 1}. One object for the whole menu
    // would not do: the conversion reads only the first key of each object, and a json object
    // sorts its keys, which would lose the menu order.
    for (const auto& [name, id] : entries) list.push_back(json{{name, id}});
    return BaseModuleData::conversionMenuListDataWith(list);
}

void onMain(std::function<void()> task) { pf::DispatchQueue::main()->async(std::move(task)); }

// Uploads the pictures one after the other off the main queue (each upload blocks); the
// first without a result, or whose result names no address, ends the list.
void uploadPictures(std::size_t count, std::function<std::shared_ptr<ImageModel>(std::size_t)> uploadOne,
                    CommonalityModuleData::ListBlock<ImageModel> success, FailureBlock failure) {
    // The task owns its copies of the blocks and the upload function, because this call returns
    // before the first picture is sent.
    pf::DispatchQueue::global()->async([count, uploadOne = std::move(uploadOne), success = std::move(success),
                                        failure = std::move(failure)]() mutable {
        List<ImageModel> results;
        for (std::size_t i = 0; i < count; ++i) {
            auto model = uploadOne(i);
            // With three pictures of which the second fails, the third is never sent, the result
            // of the first is not reported, and failure runs once.
            if (!model || model->original().empty()) {
                // The caller's blocks run on the main queue, although the loop runs on a global
                // one.
                if (failure) onMain([failure] { failure(ModuleReply::kUploadImageFailed); });
                return;
            }
            results.push_back(model);
        }
        // Reached only when each upload gave an address, so results holds one model per picture in
        // the order given. With a count of 0 the loop is skipped and success gets an empty list.
        if (success) onMain([success, results] { success(results); });
    });
}

}  // namespace

// getRequstPath puts this in front of the endpoint names used below. The system time and video
// upload requests take complete paths from DataConfig instead.
std::string CommonalityModuleData::modulePath() const { return DataConfig::GET_COMMON_MODUL_PATH(); }

// --- Reference data --------------------------------------------------------------------------

void CommonalityModuleData::requestSchoolWithNameStartSuccessFailure(const std::shared_ptr<SearchParams>& params,
                                                                     StartBlock start, SchoolBlock success,
                                                                     FailureBlock failure) {
    json fields = params ? params->toDictionary() : json::object();
    // A late page of an older search never replaces the newest one.
    auto ticket = listGenerations()->begin("getSchoolByName", params ? params->pageNo() : 0);
    // Both callbacks are bound to the ticket, so a request that was overtaken reports neither
    // success nor failure. The start block is not bound and runs in any case.
    request(getRequstPath("getSchoolByName"), fields, [](const json& biz) { return parseSchools(biz, false); },
            start,
            listGenerations()->latestOnly(
                ticket, ModuleReply::deliver<std::shared_ptr<SchoolResultModel>>(std::move(success))),
            listGenerations()->latestOnly(ticket, std::move(failure)));
}

void CommonalityModuleData::requestSchoolWithCityCodeStartSuccessFailure(
    const std::shared_ptr<SchoolParameters>& params, StartBlock start, SchoolBlock success, FailureBlock failure) {
    json fields = params ? params->toDictionary() : json::object();
    // The key differs from that of the search by name, so the two searches do not drop each
    // other's replies.
    auto ticket = listGenerations()->begin("getSchoolByAreaCode", params ? params->pageNo() : 0);
    // Here "isLast" is read as a number; the search by name reads it as a boolean.
    request(getRequstPath("getSchoolByAreaCode"), fields, [](const json& biz) { return parseSchools(biz, true); },
            start,
            listGenerations()->latestOnly(
                ticket, ModuleReply::deliver<std::shared_ptr<SchoolResultModel>>(std::move(success))),
            listGenerations()->latestOnly(ticket, std::move(failure)));
}

// Asks for the areas below areaCode and only reports them. Storing them is left to
// requestAllProvinceStartSuccessFailure, which calls this with "0" and 1.
void CommonalityModuleData::requestProvinceWithAreaCodeSearchAllStartSuccessFailure(
    const std::string& areaCode, std::int64_t isAll, StartBlock start, ListBlock<ProvinceModel> success,
    FailureBlock failure) {
    json fields = {{"areaCode", areaCode}, {"isAll", isAll}};
    auto handle = [](const json& biz) -> ResultList {
        auto items = itemsOf(biz);
        if (!items) return brokenReply();
        List<ProvinceModel> provinces;
        for (const auto& element : *items) {
            // One bad element fails the whole list. That matters for the caller that stores it:
            // once provinces are stored they are used in place of a request, so a list with gaps
            // would stay.
            if (!element.is_object()) return brokenReply();
            auto province = BaseModel::modelWithJson<ProvinceModel>(element);
            if (!province) return {false, std::string(ModuleReply::kParseFailed)};
            provinces.push_back(province);
        }
        // No provinces counts as a failure, so an empty list is never handed on for storing.
        if (provinces.empty()) return {false};
        return {true, provinces};
    };
    request(getRequstPath("getAreaByCode"), fields, handle, start,
            ModuleReply::deliver<List<ProvinceModel>>(std::move(success)), std::move(failure));
}

// Answers from the area table when it holds provinces and asks the server only when it is empty.
// Stored areas are therefore not refreshed by this call. The first use fills the table, and later
// ones read it.
void CommonalityModuleData::requestAllProvinceStartSuccessFailure(StartBlock start, ListBlock<ProvinceModel> success,
                                                                  FailureBlock failure) {
    auto self = sharedCommonalityModuleData();
    // The table is read off the main queue, since LoadLocalAreaList runs one query per province on
    // top of the first.
    pf::DispatchQueue::global()->async([self, start = std::move(start), success = std::move(success),
                                        failure = std::move(failure)]() mutable {
        auto local = self->LoadLocalAreaList();
        // Back on the main queue before any block of the caller is touched or a request begins.
        onMain([self, local, start = std::move(start), success = std::move(success),
                failure = std::move(failure)]() mutable {
            // With stored rows no request is made, so neither the start block nor the failure
            // block runs, only success.
            if (!local.empty()) {
                if (success) success(local);
                return;
            }
            self->requestProvinceWithAreaCodeSearchAllStartSuccessFailure(
                "0", 1, std::move(start),
                [self, success = std::move(success)](const List<ProvinceModel>& provinces) {
                    // Stored before success runs, so the caller can already read the areas from
                    // the table in its block.
                    self->batchInserAreaList(provinces);
                    if (success) success(provinces);
                },
                std::move(failure));
        });
    });
}

// Fetches the grades of a section and replaces the stored ones. The table is written inside the
// handle, so loadGradeBySectionId gives the new rows once success runs.
void CommonalityModuleData::requestGradeWithSectionIdStartSuccessFailure(std::int64_t sectionId, StartBlock start,
                                                                         ListBlock<GradeModel> success,
                                                                         FailureBlock failure) {
    auto handle = [sectionId](const json& biz) -> ResultList {
        auto grades =
            rowsOfSections<GradeModel>(biz, "gradeList", [](std::int64_t section, const NameValueModel& item) {
                auto grade = GradeModel::create();
                grade->setSectionId(section);
                grade->setGradeId(item.modelId());
                grade->setName(item.name());
                return grade;
            });
        // An empty result is treated like a broken one. Going on would delete the stored grades
        // and put nothing in their place.
        if (!grades || grades->empty()) return brokenReply();
        // Despite its name, batchInserMessageList is the insert of the grade table.
        replaceRows(*grades, [sectionId] { GradeDataAdapter::deleteGradesBySectionId(sectionId); },
                    &GradeDataAdapter::batchInserMessageList);
        return {true, *grades};
    };
    request(getRequstPath("getGrade"), json{{"sectionId", sectionId}}, handle, start,
            ModuleReply::deliver<List<GradeModel>>(std::move(success)), std::move(failure));
}

// Fetches the sections and replaces the whole section table, while the grade and subject tables
// stay as they are. The caller receives the id and name items, not the table rows.
void CommonalityModuleData::requestSectionStartSuccessFailure(StartBlock start, ListBlock<NameValueModel> success,
                                                              FailureBlock failure) {
    auto handle = [](const json& biz) -> ResultList {
        ResultList result = strictNameValues(biz);
        // A success holds true and the list; a failure holds false alone or false with a text.
        // any_cast on a pointer gives null for a value of another type, so a failure text in the
        // second place is not taken for a list.
        const auto* items = result.size() >= 2 ? std::any_cast<List<NameValueModel>>(&result[1]) : nullptr;
        // Failures pass through unchanged and leave the stored sections alone.
        if (!items) return result;
        List<SectionModel> rows;
        for (const auto& item : *items)
            rows.push_back(SectionModel::initWithIdName(item->modelId(), item->name()));
        // Clearing and filling belong together: a reader between the two steps, or a stop there,
        // would otherwise be left with no sections.
        SQLiteMapper::inTransaction(SectionModel::schema(), [&] {
            SectionDataAdapter::cleanTableData();
            SectionDataAdapter::batchInserSectionList(rows);
            return true;
        });
        return result;
    };
    request(getRequstPath("getSection"), json::object(), handle, start,
            ModuleReply::deliver<List<NameValueModel>>(std::move(success)), std::move(failure));
}

// The counterpart of the grade request for subjects: the reply is flattened to rows, the section's
// stored subjects are replaced in the handle, and the same rows go to the success block.
void CommonalityModuleData::requestSubjectWithSectionStartSuccessFailure(std::int64_t sectionId, StartBlock start,
                                                                         ListBlock<SubjectModel> success,
                                                                         FailureBlock failure) {
    auto handle = [sectionId](const json& biz) -> ResultList {
        auto subjects =
            rowsOfSections<SubjectModel>(biz, "subjectList", [](std::int64_t section, const NameValueModel& item) {
                return SubjectModel::initWithSectionIdSubjectIdName(section, item.modelId(), item.name());
            });
        // Checked before replaceRows, so that a reply without subjects leaves the stored ones in
        // place.
        if (!subjects || subjects->empty()) return brokenReply();
        replaceRows(*subjects, [sectionId] { SubjectDataAdapter::deleteSubjectsBySectionId(sectionId); },
                    &SubjectDataAdapter::batchInserSubjectList);
        return {true, *subjects};
    };
    request(getRequstPath("getSubjectBySection"), json{{"sectionId", sectionId}}, handle, start,
            ModuleReply::deliver<List<SubjectModel>>(std::move(success)), std::move(failure));
}

// Nothing is stored here; the textbooks go to the caller only, under the strict rules of
// strictNameValues, where one bad element or an empty list fails the request.
void CommonalityModuleData::requestTextBookSectionIdSubjectIdStartSuccessFailure(
    std::int64_t sectionId, std::int64_t subjectId, StartBlock start, ListBlock<NameValueModel> success,
    FailureBlock failure) {
    request(getRequstPath("getTextbook"), json{{"sectionId", sectionId}, {"subjectId", subjectId}}, &strictNameValues,
            start, ModuleReply::deliver<List<NameValueModel>>(std::move(success)), std::move(failure));
}

void CommonalityModuleData::requestQQGroupInfoWithSectionIdStartSuccessFailure(const json& sectionId,
                                                                               StartBlock start,
                                                                               ListBlock<QQGroupModel> success,
                                                                               FailureBlock failure) {
    json fields = json::object();
    // A null section leaves the field out entirely and does not send a null. The parameter is a
    // json value, so the caller can pass either a number or a text.
    if (!sectionId.is_null()) fields["sectionId"] = sectionId;
    auto handle = [](const json& biz) -> ResultList {
        auto items = itemsOf(biz);
        if (!items) return brokenReply();
        List<QQGroupModel> groups;
        for (const auto& element : *items)
            if (auto group = BaseModel::modelWithJson<QQGroupModel>(element)) groups.push_back(group);
        // Groups that do not map were skipped above; the request fails only when none is left.
        if (groups.empty()) return {false};
        return {true, groups};
    };
    request(getRequstPath("getQqun"), fields, handle, start,
            ModuleReply::deliver<List<QQGroupModel>>(std::move(success)), std::move(failure));
}

// Fetches sections, grades and subjects in one reply, replaces all three tables and hands the
// caller the nested form. localAllSectionNGradeNSubject later builds the same form from the
// tables.
void CommonalityModuleData::requestAllSectionNGradeNSubjectStartSuccessFailure(
    StartBlock start, ListBlock<SectionWithGradeNSubjectModel> success, FailureBlock failure) {
    auto handle = [](const json& biz) -> ResultList {
        // Read the whole reply first, so that a broken element leaves the tables alone.
        List<SectionWithGradeNSubjectModel> sections;
        // The data is collected twice: nested in sections for the caller, and flat in these three
        // lists for the tables.
        List<SectionModel> sectionRows;
        List<SubjectModel> subjectRows;
        List<GradeModel> gradeRows;
        // A section may lack subjects or grades: a missing key or a value that is no list gives an
        // empty list. An entry inside the list that is no object still fails the reply.
        auto entries = [](const json& element, const char* key) {
            auto it = element.find(key);
            return it != element.end() && it->is_array() ? *it : json::array();
        };
        auto items = itemsOf(biz);
        if (!items) return brokenReply();
        for (const auto& element : *items) {
            if (!element.is_object()) return brokenReply();
            // This id links the three tables. It goes into the section row and into each subject
            // and grade row below, and the load methods find a section's rows by it.
            std::int64_t sectionId = NSDictionaryCategory::getLongLongValueWithKey(element, "sectionId");
            std::string name = NSDictionaryCategory::getNSStringValueWithKey(element, "sectionName");
            sectionRows.push_back(SectionModel::initWithIdName(sectionId, name));
            auto section = SectionWithGradeNSubjectModel::create();
            section->setModelId(sectionId);
            section->setName(name);
            List<SubjectModel> subjects;
            for (const auto& subject : entries(element, "subjects")) {
                if (!subject.is_object()) return brokenReply();
                subjects.push_back(SubjectModel::initWithSectionIdSubjectIdName(
                    sectionId, NSDictionaryCategory::getLongLongValueWithKey(subject, "id"),
                    NSDictionaryCategory::getNSStringValueWithKey(subject, "name")));
            }
            List<GradeModel> grades;
            for (const auto& gradeJson : entries(element, "grades")) {
                if (!gradeJson.is_object()) return brokenReply();
                auto grade = GradeModel::create();
                grade->setSectionId(sectionId);
                grade->setGradeId(NSDictionaryCategory::getLongLongValueWithKey(gradeJson, "id"));
                grade->setName(NSDictionaryCategory::getNSStringValueWithKey(gradeJson, "name"));
                grades.push_back(grade);
            }
            // Must run before setSubjects and setGrades, which take the two lists over by move;
            // afterwards they could not be relied on to hold anything.
            subjectRows.insert(subjectRows.end(), subjects.begin(), subjects.end());
            gradeRows.insert(gradeRows.end(), grades.begin(), grades.end());
            section->setSubjects(std::move(subjects));
            section->setGrades(std::move(grades));
            sections.push_back(section);
        }
        // Stops before the transaction, so a reply without sections does not clear the tables.
        if (sections.empty()) return {false};
        // One transaction covers all three tables, because their rows refer to each other by
        // section id. Replacing only some of them would pair new sections with old grades or
        // subjects.
        SQLiteMapper::inTransaction(SectionModel::schema(), [&] {
            SectionDataAdapter::cleanTableData();
            GradeDataAdapter::cleanTableData();
            SubjectDataAdapter::cleanTableData();
            SubjectDataAdapter::batchInserSubjectList(subjectRows);
            GradeDataAdapter::batchInserMessageList(gradeRows);
            SectionDataAdapter::batchInserSectionList(sectionRows);
            return true;
        });
        return {true, sections};
    };
    request(getRequstPath("getSectionGradeAndSubject"), json::object(), handle, start,
            ModuleReply::deliver<List<SectionWithGradeNSubjectModel>>(std::move(success)), std::move(failure));
}

// --- Local reference tables --------------------------------------------------------------------

std::vector<std::shared_ptr<ProvinceModel>> CommonalityModuleData::LoadLocalAreaList() const {
    // Rebuilds the two-level tree from flat rows, in which each area names its parent. An empty
    // table gives an empty list, which requestAllProvinceStartSuccessFailure takes as the sign to
    // ask the server.
    List<ProvinceModel> provinces;
    // Provinces are the rows whose parent code is "0", the code that batchInserAreaList gives
    // them.
    for (const auto& row : AreaDataAdapter::getAreaByPareCode(std::string("0"))) {
        auto province = ProvinceModel::create();
        province->setProvinceCode(row->areaCode().value_or(""));
        province->setProvinceName(row->areaName().value_or(""));
        List<CityModel> cities;
        // The province's own code is the parent code of its cities.
        for (const auto& cityRow : AreaDataAdapter::getAreaByPareCode(row->areaCode())) {
            auto city = CityModel::create();
            city->setAreaCode(cityRow->areaCode());
            city->setAreaName(cityRow->areaName());
            cities.push_back(city);
        }
        province->setCityList(std::move(cities));
        provinces.push_back(province);
    }
    return provinces;
}

// Flattens the tree for the table. A province "11" with a city "1101" gives two rows: "11" with
// parent "0", and "1101" with parent "11". It only adds rows and clears nothing; in this class it
// is called after the table was found to hold no provinces.
void CommonalityModuleData::batchInserAreaList(const std::vector<std::shared_ptr<ProvinceModel>>& provinces) const {
    List<AreaModel> rows;
    for (const auto& province : provinces) {
        if (!province) continue;
        auto row = AreaModel::create();
        row->setAreaCode(province->provinceCode());
        // Must match the code that LoadLocalAreaList searches for, or the provinces would not be
        // found again.
        row->setPAreaCode(std::string("0"));
        row->setAreaName(province->provinceName());
        rows.push_back(row);
        for (const auto& city : province->cityList()) {
            if (!city) continue;
            auto cityRow = AreaModel::create();
            cityRow->setAreaCode(city->areaCode());
            cityRow->setPAreaCode(province->provinceCode());
            cityRow->setAreaName(city->areaName());
            rows.push_back(cityRow);
        }
    }
    AreaDataAdapter::batchInserAreaList(rows);
}

std::int64_t CommonalityModuleData::getAreaDataCount() const { return AreaDataAdapter::getAreaDataCount(); }

// This and the following load methods pass straight through to the table adapters and never start
// a request. The rows come from the section, grade and subject requests above.
std::vector<std::shared_ptr<SectionModel>> CommonalityModuleData::loadLocalSection() const {
    return SectionDataAdapter::getSectionList();
}

std::optional<std::string> CommonalityModuleData::loadSectionNameById(std::int64_t sectionId) const {
    return SectionDataAdapter::getSectionNameById(sectionId);
}

std::vector<std::shared_ptr<GradeModel>> CommonalityModuleData::loadGradeBySectionId(std::int64_t sectionId) const {
    return GradeDataAdapter::getGradeListBySectionId(sectionId);
}

std::vector<std::shared_ptr<SubjectModel>> CommonalityModuleData::loadSubjectBySectionId(
    std::int64_t sectionId) const {
    return SubjectDataAdapter::getSubjectListBySectionId(sectionId);
}

std::vector<std::shared_ptr<SectionModel>> CommonalityModuleData::loadSectionByGradeId(std::int64_t gradeId) const {
    return SectionDataAdapter::getSectionByGradeId(gradeId);
}

std::vector<std::shared_ptr<SectionWithGradeNSubjectModel>> CommonalityModuleData::localAllSectionNGradeNSubject()
    const {
    // Builds the nested form from the three tables, with two further queries per section. The list
    // is empty while no sections are stored.
    List<SectionWithGradeNSubjectModel> list;
    for (const auto& row : loadLocalSection()) {
        auto section = SectionWithGradeNSubjectModel::create();
        section->setModelId(row->modelId());
        section->setName(row->name());
        section->setGrades(loadGradeBySectionId(row->modelId()));
        section->setSubjects(loadSubjectBySectionId(row->modelId()));
        list.push_back(section);
    }
    return list;
}

// --- Subject visibility and filter menus -------------------------------------------------------

std::optional<std::vector<std::shared_ptr<SubjectModel>>>
CommonalityModuleData::userDefaulSubjectHideSettingForSectionId(std::int64_t sectionId) const {
    json stored = DataDefault::objectForKeyIsPrivate(subjectSettingKey(sectionId), true);
    // None means that no setting was ever saved for this section. An empty list means one was
    // saved that hides nothing, or that the stored value could not be read as subjects.
    if (stored.is_null()) return std::nullopt;
    // The setting is an array of texts, each the JSON form of one subject, as the save method
    // writes it. Elements that are no text or do not map are skipped.
    List<SubjectModel> hidden;
    if (stored.is_array())
        for (const auto& text : stored)
            if (text.is_string())
                if (auto subject = BaseModel::modelWithJsonText<SubjectModel>(text.get<std::string>()))
                    hidden.push_back(subject);
    return hidden;
}

std::vector<std::shared_ptr<SubjectModel>> CommonalityModuleData::userDefaulSubjectShowSettingForSectionId(
    std::int64_t sectionId) const {
    auto local = loadSubjectBySectionId(sectionId);
    auto hidden = userDefaulSubjectHideSettingForSectionId(sectionId);
    // Without a setting, or with an empty one, each stored subject is visible.
    if (!hidden || hidden->empty()) return local;
    // Compared by name: ids of the same subject may change between refreshes.
    std::set<std::string> hiddenNames;
    // With 语文, 数学 and 英语 stored and 数学 hidden, 语文 and 英语 remain, even when 数学 was saved with id 2
    // and now has id 12. Subjects without a name count as "" and so are hidden together.
    for (const auto& subject : *hidden) hiddenNames.insert(subject->name().value_or(""));
    List<SubjectModel> visible;
    for (const auto& subject : local)
        if (!hiddenNames.count(subject->name().value_or(""))) visible.push_back(subject);
    return visible;
}

void CommonalityModuleData::saveUserDefaultSubjectHideSettingSectionId(
    const std::optional<std::vector<std::shared_ptr<SubjectModel>>>& hidden, std::int64_t sectionId) const {
    // None leaves the saved setting untouched. To show all subjects again, pass an empty list,
    // which is stored and replaces the old one.
    if (!hidden) return;
    json list = json::array();
    // Each subject is written as a JSON text, the form that the reading method expects; null
    // entries are dropped.
    for (const auto& subject : *hidden)
        if (subject) list.push_back(subject->toJSONString());
    DataDefault::setObjectForKeyIsPrivate(list, subjectSettingKey(sectionId), true);
}

std::vector<std::shared_ptr<NameValueModel>> CommonalityModuleData::subjectDataConversionWithArray(
    const std::optional<std::vector<std::shared_ptr<NameValueModel>>>& items) const {
    // The entry for all subjects comes first and has id 0, like the "全部" entries of the menus
    // below. The given items follow as the same shared objects, not copies.
    List<NameValueModel> list{NameValueModel::initWithIdName(0, kAllSubjectsName)};
    if (items) list.insert(list.end(), items->begin(), items->end());
    return list;
}

std::vector<std::shared_ptr<NameValueModel>> CommonalityModuleData::getAssemblyMenuListAllParticipateType() const {
    // The ids are not positions: 1对1 is the fourth entry but has id 4, and 3 is not used. Code
    // that handles a choice must read the id from the item.
    return menuOf({{"全部类型", 0}, {"专题课", 1}, {"系列课", 2}, {"1对1", 4}});
}

std::vector<std::shared_ptr<NameValueModel>> CommonalityModuleData::getAssemblyMenuListAllCourseType() const {
    return menuOf({{"全部课程", 0}, {"错过的课", 1}, {"听过的课", 2}});
}

std::vector<std::shared_ptr<NameValueModel>> CommonalityModuleData::getAllBackPlayMenuListSketychType() const {
    return menuOf({{"全部类型", 0}, {"试听课", 1}, {"正式课", 2}});
}

// --- Server time, update check, notices ---------------------------------------------------------

RequestTaskPtr CommonalityModuleData::requestSystemTimeSuccessFailure(StartBlock start, TimeBlock success,
                                                                      FailureBlock failure) {
    // Does two things with one reply: sets the clock of KS3Client and hands the time to the
    // caller. The clock is set in the handle, so it is right even when no success block was given.
    auto handle = [](const json& bizData) -> ResultList {
        std::int64_t time = NSDictionaryCategory::getLongLongValueWithKey(bizData, "systemCurrTime");
        // A time of 0 or below fails the request before the clock is touched, so a bad reply
        // cannot replace a good time.
        if (time < 1) return {false};
        // Object-storage requests are signed by the server's clock, not the device's.
        KS3Client::setServerTime(NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(double(time))
                                     .timeIntervalSince1970);
        // The caller gets the number as the server sent it; only KS3Client receives the converted
        // form.
        return {true, time};
    };
    return request(DataConfig::GET_SYSTEM_TIME_PATH(), json(), handle, start,
                   ModuleReply::deliver<std::int64_t>(std::move(success)), std::move(failure));
}

void CommonalityModuleData::requestAppHasUpdateInfoStartSuccessFailure(StartBlock start, UpdateBlock success,
                                                                       FailureBlock failure) {
    // The version details are the reply itself, not a list under "items", so the reply is mapped
    // directly.
    auto handle = [](const json& biz) -> ResultList {
        auto info = BaseModel::modelWithJson<AppUploadModel>(biz);
        if (!info) return {false};
        return {true, info};
    };
    request(getRequstPath("checkNewVersion"), json::object(), handle, start,
            ModuleReply::deliver<std::shared_ptr<AppUploadModel>>(std::move(success)), std::move(failure));
}

// Fetches the notices and picks at most one to show. Upgrade notices go first: with a plain notice
// in first place and an unsaved upgrade in second, the upgrade is chosen. The success block gets
// null when there is nothing to show, so it must accept that.
void CommonalityModuleData::requestCommonNoticeStartOnlyCheckUpgradeSuccessFailure(StartBlock start,
                                                                                   bool onlyCheckUpgrade,
                                                                                   NoticeBlock success,
                                                                                   FailureBlock failure) {
    auto handle = [](const json& biz) -> ResultList {
        List<CommonNoticeModel> notices;
        if (biz.is_object())
            if (auto it = biz.find("items"); it != biz.end() && it->is_array())
                for (const auto& element : *it)
                    if (auto notice = BaseModel::modelWithJson<CommonNoticeModel>(element)) notices.push_back(notice);
        // A reply without a usable list counts as no notices and not as a failure, so success
        // still runs, with null.
        return {true, notices};
    };
    SuccessBlock choose;
    // Without a success block, choose stays empty and none of the notice lookups are made.
    if (success) {
        auto self = sharedCommonalityModuleData();
        choose = ModuleReply::deliver<List<CommonNoticeModel>>(
            [self, onlyCheckUpgrade, success = std::move(success)](const List<CommonNoticeModel>& notices) {
                // Decides from the row saved under the notice's id, not from the new notice.
                // Choosing does not save anything: a notice stays showable until a row for it is
                // stored, as saveNoticeIdToDb does.
                auto showable = [&](const std::shared_ptr<CommonNoticeModel>& notice) {
                    return self->canBeAlertNoticeModel(
                        self->getCommonNoticeModelInDbByNoticeId(notice->noticeId().value_or("")));
                };
                std::shared_ptr<CommonNoticeModel> chosen;
                for (const auto& notice : notices) {
                    if (!notice->isUpgrade()) continue;
                    // A hard upgrade is shown each time, whatever is stored about it; the table is
                    // asked only for other upgrades.
                    if (notice->isHardUpgrade() || showable(notice)) {
                        chosen = notice;
                        break;
                    }
                }
                // An upgrade ends the search. With onlyCheckUpgrade it ends here too, and chosen
                // may be null, so the caller still gets its answer.
                if (chosen || onlyCheckUpgrade) {
                    success(chosen);
                    return;
                }
                for (const auto& notice : notices)
                    if (showable(notice)) {
                        chosen = notice;
                        break;
                    }
                // Teachers and assistants do not get a notice of type 2. If that is the one
                // chosen, they get null; the search does not go on to the next notice.
                auto global = VNTGlobal::sharedVNTGlobal();
                if (chosen && chosen->type() == 2 && (global->getIsTeacher() || global->getIsAssiant()))
                    chosen = nullptr;
                success(chosen);
            });
    }
    request(getRequstPath("getNotice"), json::object(), handle, start, std::move(choose), std::move(failure));
}

bool CommonalityModuleData::saveNoticeIdToDb(const std::shared_ptr<CommonNoticeModel>& notice) const {
    // False for a null notice, without reaching the table.
    return notice && CommonNoticeDataAdapter::insertNoticeModel(notice);
}

std::shared_ptr<CommonNoticeModel> CommonalityModuleData::getCommonNoticeModelInDbByNoticeId(
    const std::string& noticeId) const {
    return CommonNoticeDataAdapter::getNoticeModelByNoticeId(noticeId);
}

// Takes the stored row of a notice, not the notice from the server; null means it was never saved,
// so it may be shown.
bool CommonalityModuleData::canBeAlertNoticeModel(const std::shared_ptr<CommonNoticeModel>& stored) const {
    if (!stored) return true;
    // A stored row of any type other than 1 means the notice has had its turn and is not shown
    // again.
    if (stored->type() != 1) return false;
    // Type 1 may return once the day has changed: a row dated yesterday gives true, one dated
    // today gives false, and one without a date gives true.
    return !(stored->dt() && NSDateCategory::isToday(*stored->dt()));
}

bool CommonalityModuleData::isExistNoticeIdInDb(const std::optional<std::string>& noticeId) const {
    // A notice without an id counts as already known, since there is no key to look it up by.
    if (!noticeId || noticeId->empty()) return true;
    // Looks in KeyValueService and not in the notice table: the id "12" is known when the key
    // "Pref_Notice_12" holds "12". Rows saved by saveNoticeIdToDb are not consulted here.
    return KeyValueService::getNSStringWithKey(kNoticeKeyPrefix + *noticeId) == *noticeId;
}

// --- Uploads --------------------------------------------------------------------------------------

void CommonalityModuleData::requestForUploadCourseImageCourseIdStartSuccessFailure(
    const std::vector<std::shared_ptr<CourseImageParam>>& images, const std::string& courseId, StartBlock start,
    ListBlock<ImageModel> success, FailureBlock failure) {
    // Runs on the caller's thread before the uploads are queued, so it comes before success and
    // failure.
    if (start) start();
    uploadPictures(
        images.size(),
        [images, courseId](std::size_t i) -> std::shared_ptr<ImageModel> {
            // A null entry gives no result, which uploadPictures treats as a failed upload and so
            // ends the list.
            if (!images[i]) return nullptr;
            // The lesson id is sent as "scheduleId", and the order number comes from the entry
            // itself, not from its place in the list.
            json fields = {{"orderNum", images[i]->orderId()}, {"scheduleId", courseId}};
            return NetworkHelper::requestForUploadImageSyncParams(images[i]->image(), &fields);
        },
        std::move(success), std::move(failure));
}

void CommonalityModuleData::requestForUploadImageToVivoServerStartSuccessFailure(
    const std::vector<std::shared_ptr<ui::Image>>& images, StartBlock start, ListBlock<ImageModel> success,
    FailureBlock failure) {
    if (start) start();
    // Shares the sequence and the failure rules of the course pictures, but sends no extra fields
    // with a picture.
    uploadPictures(
        images.size(), [images](std::size_t i) { return NetworkHelper::requestUploadImageToVivoSync(images[i]); },
        std::move(success), std::move(failure));
}

RequestTaskPtr CommonalityModuleData::requestForUploadFileStartProgressSuccessFailure(
    const std::shared_ptr<FileUploadParam>& param, StartBlock start, ProgressBlock progress, FileBlock success,
    FailureBlock failure) {
    // The uploaded file is described under "file". A reply without it, or with one that does not
    // map, fails the request even though the transfer itself has ended.
    auto handle = [](const json& biz) -> ResultList {
        if (!biz.is_object()) return {false};
        auto it = biz.find("file");
        if (it == biz.end()) return {false};
        auto file = BaseModel::modelWithJson<FileUploadModel>(*it);
        if (!file) return {false};
        return {true, file};
    };
    // This upload does not go through request(), which would run the start block, so it is run
    // here.
    if (start) start();
    return NetworkHelper::requestUploadFileHandleProgressSuccessFailure(
        param, handle, std::move(progress), ModuleReply::deliver<std::shared_ptr<FileUploadModel>>(std::move(success)),
        std::move(failure));
}

void CommonalityModuleData::requestCommitVideoInfoStartSuccessFailure(const std::shared_ptr<VideoUploadParam>& param,
                                                                      StartBlock start, AlertBlock success,
                                                                      FailureBlock failure) {
    // Without a param an empty object is sent; with one, toDictionary supplies the fields.
    json fields = param ? param->toDictionary() : json::object();
    auto handle = [](const json& biz) -> ResultList {
        if (!biz.is_object()) return {false};
        auto it = biz.find("alert");
        // The alert is the proof of success here: a reply without it, or with null, is a failure.
        // Any other JSON value is passed on as it is, so the success block must check its type.
        if (it == biz.end() || it->is_null()) return {false};
        return {true, *it};
    };
    request(DataConfig::GET_UPLOAD_VIDEO_PATH(), fields, handle, start, ModuleReply::deliver<json>(std::move(success)),
            std::move(failure));
}

// --- Recording upload rows ---------------------------------------------------------------------------

std::vector<std::vector<std::shared_ptr<VideoUploadModel>>> CommonalityModuleData::loadVideoUploadList() const {
    List<VideoUploadModel> open, finished;
    // Statuses 3 and 5 are finished and each other value is open: rows with statuses 0, 3, 1 and 5
    // give open {0, 1} and finished {3, 5}. The order within each list is that of the adapter.
    for (const auto& row : VideoUploadDataAdapter::list())
        (row->status() == 3 || row->status() == 5 ? finished : open).push_back(row);
    // The result holds these two lists even when they are empty, open first, so callers may index
    // 0 and 1 without checking the size.
    return {open, finished};
}

std::vector<std::shared_ptr<VideoUploadModel>> CommonalityModuleData::loadVideoUploadListByStatus(
    std::int64_t status) const {
    return VideoUploadDataAdapter::getListByStatus(status);
}

std::vector<std::shared_ptr<VideoUploadModel>> CommonalityModuleData::loadVideoUploadListUnlessStatus(
    std::int64_t status) const {
    return VideoUploadDataAdapter::getListUnlessStatus(status);
}

std::shared_ptr<VideoUploadModel> CommonalityModuleData::getModelByCourseId(const std::string& courseId) const {
    return VideoUploadDataAdapter::getModelByCourseId(courseId);
}

bool CommonalityModuleData::insertVideoModelToDb(const std::shared_ptr<VideoUploadModel>& video) const {
    // A null model gives false and leaves the table alone; the update below follows the same rule.
    return video && VideoUploadDataAdapter::insertVideo(video);
}

bool CommonalityModuleData::updateVideoModelToDb(const std::shared_ptr<VideoUploadModel>& video) const {
    return video && VideoUploadDataAdapter::updateVideo(video);
}

bool CommonalityModuleData::deleteVideoModelFromDb(const std::string& courseId) const {
    // The lesson id names the replay folder: refuse one that could leave it.
    if (!PlaybackFileModule::isSafePathName(courseId)) return false;
    // The result tells about the row only. The lesson's upload files are removed in either case,
    // even when this gives false, and their removal is not reported.
    bool removed = VideoUploadDataAdapter::removeVideoWithId(courseId);
    PlaybackFileModule::removeUploadFilesWithCourseId(courseId);
    return removed;
}

bool CommonalityModuleData::updateVideoWithUploadError() const {
    return VideoUploadDataAdapter::updateVideoWithUploadError();
}

}  // namespace kvr
