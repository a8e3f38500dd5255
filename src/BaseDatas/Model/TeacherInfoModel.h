#pragma once
// A teacher's page: the teacher fields plus follow state, counts and introduction.
// Every field may be missing, the inherited teacher fields included.

#include "BaseDatas/Model/TeacherModel.h"

namespace kvr {

class TeacherInfoModel : public TeacherModel {
public:
    static std::shared_ptr<TeacherInfoModel> create() { return std::make_shared<TeacherInfoModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(bool, isFollowing, setIsFollowing);
    KVR_PROPERTY(std::int64_t, fans, setFans);
    KVR_PROPERTY(std::int64_t, students, setStudents);
    // "description" in JSON.
    KVR_PROPERTY(OptText, des, setDes);
    KVR_PROPERTY(std::int64_t, teaTime, setTeaTime);
    KVR_PROPERTY(std::int64_t, onceLessonCount, setOnceLessonCount);
    KVR_PROPERTY(std::int64_t, multiLessonCount, setMultiLessonCount);
};

}  // namespace kvr
