/*
 * Keeps the record of a signed-in user: its field table, the identity texts built from uid and
 * role, and the merges that bring in later data. Both merges overwrite a field when the source
 * holds a value and leave it alone otherwise, so partial data adds to the record. They write the
 * members without a lock, so the caller must keep them apart from reads on other threads.
 */
#include "BaseDatas/Model/UserModel.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/TextNumber.h"
#include "BaseDatas/Model/CompleteUserInfoParam.h"
#include "BaseDatas/Model/UserDetailInfoModel.h"

namespace kvr {

// The sectionId row goes through getter and setter, unlike its neighbours, so code that reads by
// the table gets 3 for a record that holds 0.
const ModelSchema& UserModel::schema() {
    using M = UserModel;
    // Every key is the property name and every property is optional.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("UserModel", RootModel::schema(), {
        {"address", &M::address_, kOptional},
        {"uid", &M::uid_, kOptional},
        {"access_token", &M::access_token_, kOptional},
        {"areaCode", &M::areaCode_, kOptional},
        {"areaName", &M::areaName_, kOptional},
        {"classId", &M::classId_, kOptional},
        {"className", &M::className_, kOptional},
        {"classNo", &M::classNo_, kOptional},
        {"gradeCode", &M::gradeCode_, kOptional},
        {"gradeName", &M::gradeName_, kOptional},
        {"headImg", &M::headImg_, kOptional},
        {"mobile", &M::mobile_, kOptional},
        {"name", &M::name_, kOptional},
        {"nickname", &M::nickname_, kOptional},
        {"points", &M::points_, kOptional},
        {"provinceCode", &M::provinceCode_, kOptional},
        {"provinceName", &M::provinceName_, kOptional},
        {"role", &M::role_, kOptional},
        {"schoolCode", &M::schoolCode_, kOptional},
        {"schoolName", &M::schoolName_, kOptional},
        {"sex", &M::sex_, kOptional},
        {"teaGrades", &M::teaGrades_, kOptional},
        {"teaSubjects", &M::teaSubjects_, kOptional},
        {"teaTextbooks", &M::teaTextbooks_, kOptional},
        {"validToken", &M::validToken_, kOptional},
        {"sectionId", &M::sectionId, &M::setSectionId, kOptional},
        {"level", &M::level_, kOptional},
        {"qq", &M::qq_, kOptional},
        {"phone", &M::phone_, kOptional},
        {"isCompleteUserInfo", &M::isCompleteUserInfo_, kOptional},
        {"agoraUId", &M::agoraUId_, kOptional},
        {"isPaid", &M::isPaid_, kOptional},
        {"thirdModel", &M::thirdModel_, kOptional},
        {"popup", &M::popup_, kOptional},
    }));
    return s;
}

std::shared_ptr<UserModel> UserModel::initParentWithAgoraUid(std::int64_t agoraUId) {
    auto user = create();
    // With uid "0" and role 2, getUserId() gives "0_2".
    user->uid_ = "0";
    user->role_ = 2;
    user->agoraUId_ = agoraUId;
    return user;
}

// uid "15" with role 2 gives "15_2". Stored data is named after this text, so a changed format
// would no longer find what exists under the old name.
std::string UserModel::getUserIdentityRole(const std::string& uid, std::uint64_t role) {
    return uid + "_" + std::to_string(role);
}

// uid "15", role 2 and school "88" give "15_2_88"; an empty schoolCode leaves a trailing
// underscore.
std::string UserModel::getUserIdentityRoleSchoolCode(const std::string& uid, std::uint64_t role,
                                                     const std::string& schoolCode) {
    return uid + "_" + std::to_string(role) + "_" + schoolCode;
}

// A missing uid counts as empty text, so role 2 then gives "_2".
std::string UserModel::getUserId() const { return getUserIdentityRole(uid_.value_or(""), role_); }

OptText UserModel::getDisplayName() const {
    // A nickname of spaces falls through to the name, which may itself be missing, so callers must
    // handle an empty result.
    if (nickname_ && !TextNumber::isBlank(*nickname_)) return nickname_;
    return name_;
}

// A read never writes: records are read from several threads at once.
std::int64_t UserModel::sectionId() const { return sectionId_ == 0 ? 3 : sectionId_; }

void UserModel::setDetailInfoValue(const std::shared_ptr<UserDetailInfoModel>& d) {
    if (!d) return;
    // A text that is present but empty still overwrites; an absent one is skipped.
    auto copyText = [](OptText& to, const OptText& from) {
        if (from) to = from;
    };
    // Integers have no absent state, so 0 stands for it: 5 over 3 gives 5, while 0 over 3 leaves
    // 3.
    auto copyNumber = [](std::int64_t& to, std::int64_t from) {
        if (from != 0) to = from;
    };
    copyText(mobile_, d->mobile());
    copyNumber(sex_, d->sex());
    copyText(nickname_, d->nickname());
    copyText(points_, d->points());
    copyText(provinceCode_, d->provinceCode());
    copyText(provinceName_, d->provinceName());
    copyText(areaCode_, d->areaCode());
    copyText(areaName_, d->areaName());
    copyText(schoolCode_, d->schoolCode());
    copyText(schoolName_, d->schoolName());
    // Works on the stored member, not the getter, so an unset section stays 0 and goes on reading
    // as 3.
    copyNumber(sectionId_, d->sectionId());
    copyText(gradeCode_, d->gradeCode());
    copyText(gradeName_, d->gradeName());
    copyText(address_, d->address());
    copyText(qq_, d->qq());
    copyText(teaGrades_, d->teaGrades());
    copyText(teaSubjects_, d->teaSubjects());
    copyText(teaTextbooks_, d->teaTextbooks());
    // Replaces the whole binding object rather than merging its fields.
    if (d->thirdModel()) thirdModel_ = d->thirdModel();
    copyNumber(agoraUId_, d->agoraUId());
}

void UserModel::setCompleteUserInfoValue(const std::shared_ptr<CompleteUserInfoParam>& p) {
    if (!p) return;
    auto copyText = [](OptText& to, const OptText& from) {
        if (from) to = from;
    };
    // Type 2 brings region, school, grade and real name; any other type updates just the grade
    // here.
    if (p->completeType() == 2) {
        copyText(provinceCode_, p->province());
        copyText(provinceName_, p->provinceName());
        copyText(areaCode_, p->city());
        copyText(areaName_, p->cityName());
        copyText(schoolCode_, p->schoolCode());
        copyText(schoolName_, p->schoolName());
        copyText(gradeCode_, p->gradeId());
        copyText(gradeName_, p->gradeName());
        // Goes to the name, so getDisplayName() still prefers a nickname that is not blank.
        copyText(name_, p->realname());
    } else {
        copyText(gradeCode_, p->gradeId());
        copyText(gradeName_, p->gradeName());
    }
    // Runs for both branches; 0 means no section was given and keeps the stored one.
    if (p->sectionId() != 0) sectionId_ = p->sectionId();
}

// The result is null when the base decoder gives nothing, so check it before use.
std::shared_ptr<UserModel> UserModel::initWithCoder(const nlohmann::json& coder) {
    return std::dynamic_pointer_cast<UserModel>(BaseModel::initWithCoder(schema(), coder));
}

}  // namespace kvr
