/*
 * Converts a fully filled list lesson into a classroom lesson and checks which fields are carried
 * over and which are left at their defaults, then does the same with a null source.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Model/CourseStatusModel.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {
namespace {

TEST(ClassroomLesson, BuiltFromAListedLessonCopiesOnlyTheClassroomFields) {
    auto listed = CourseTAVModel::create();
    listed->setCourseId(std::string("CR1003"));
    listed->setTitle(std::string("初二数学"));
    listed->setSubjectName(std::string("数学"));
    listed->setTeaId(std::string("10001"));
    listed->setTeaName(std::string("王建国"));
    listed->setTeaHeadImg(std::string("head/t.png"));
    listed->setStuId(std::string("40001"));
    listed->setStuName(std::string("张小明"));
    listed->setStartTime(pf::Date{1709546400});
    listed->setEndTime(pf::Date{1709550000});
    // The three states get non-zero values so that a copy of them would show in the checks on the
    // new lesson.
    listed->setStatus(2);
    listed->setEvaluateStatus(1);
    listed->setClassroomStatus(1);

    auto lesson = MyCourseModel::initWithCourseTAVModel(listed);
    ASSERT_TRUE(lesson);
    EXPECT_EQ(lesson->courseId(), "CR1003");
    EXPECT_EQ(lesson->title(), "初二数学");
    EXPECT_EQ(lesson->subjectName(), "数学");
    EXPECT_EQ(lesson->teaId(), "10001");
    EXPECT_EQ(lesson->teaName(), "王建国");
    EXPECT_EQ(lesson->teaHeadImg(), "head/t.png");
    EXPECT_EQ(lesson->stuId(), "40001");
    EXPECT_EQ(lesson->stuName(), "张小明");
    // The source has no student picture to copy, so the field stays absent instead of becoming an
    // empty string.
    EXPECT_FALSE(lesson->stuHeadImg());
    EXPECT_EQ(lesson->startTime(), listed->startTime());
    EXPECT_EQ(lesson->endTime(), listed->endTime());
    // Catalogue fields stay empty, and the list lesson's states do not travel.
    EXPECT_FALSE(lesson->price());
    EXPECT_TRUE(lesson->isFree());
    EXPECT_FALSE(lesson->status());
    EXPECT_FALSE(lesson->sketchId() || lesson->subjectId() || lesson->coverUrl());
    EXPECT_EQ(lesson->payCount() + lesson->sysRecommend() + std::int64_t(lesson->type()), 0);
    // The dictionary is checked as well as the getters, so a state left unset must not appear as a
    // key either.
    nlohmann::json out = lesson->toDictionary();
    EXPECT_FALSE(out.contains("latestStatus"));
    EXPECT_FALSE(out.contains("evaluateStatus"));

    // A null source yields an empty lesson, not a null pointer, so the result can be used without
    // a check.
    auto none = MyCourseModel::initWithCourseTAVModel(nullptr);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->courseId());
}

}  // namespace
}  // namespace kvr
