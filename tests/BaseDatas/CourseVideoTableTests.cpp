#include <gtest/gtest.h>

#include <algorithm>

#include "BaseDatas/Adapter/CourseVideoDataAdapter.h"
#include "DbFixture.h"

namespace kvr {
namespace {

class CourseVideoTableTest : public kvr::testing::DbFixture {
protected:
    std::shared_ptr<CourseVideoModel> video(const std::string& id, const char* subject, std::int64_t status = 0) {
        auto v = CourseVideoModel::create();
        v->setCourseId(id);
        if (subject) v->setSubjectName(subject);
        v->setStatus(status);
        v->setCreateDate(pf::Date::now());
        pf::Clock::advance(0.5);
        EXPECT_TRUE(CourseVideoDataAdapter::insertVideo(v));
        return v;
    }
    pf::testing::VirtualClockScope clock_;
};

TEST_F(CourseVideoTableTest, OneRowPerLessonAndBlankIdGuards) {
    video("c1", "Math");
    auto again = video("c1", "Physics");
    EXPECT_EQ(CourseVideoDataAdapter::getCourseVideoModelByCourseId("c1")->subjectName(), "Physics");

    for (auto blank : {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>(" ")}) {
        EXPECT_TRUE(CourseVideoDataAdapter::isExistVideoWithCourseId(blank));
        EXPECT_FALSE(CourseVideoDataAdapter::removeVideoWithId(blank));
        EXPECT_FALSE(CourseVideoDataAdapter::getCourseVideoModelByCourseId(blank));
    }
    EXPECT_TRUE(CourseVideoDataAdapter::isExistVideoWithCourseId("c1"));
    EXPECT_FALSE(CourseVideoDataAdapter::isExistVideoWithCourseId("c2"));

    auto fresh = CourseVideoModel::create();
    fresh->setCourseId("c1");
    fresh->setTitle("by update");
    EXPECT_TRUE(CourseVideoDataAdapter::updateVideo(fresh));  // never read: saved
    EXPECT_EQ(CourseVideoDataAdapter::getCourseVideoModelByCourseId("c1")->title(), "by update");

    EXPECT_TRUE(CourseVideoDataAdapter::removeVideoWithId("c1"));
    EXPECT_FALSE(CourseVideoDataAdapter::isExistVideoWithCourseId("c1"));
}

TEST_F(CourseVideoTableTest, SubjectFilterDatesAndNames) {
    auto a = video("a", "Math");
    auto b = video("b", "English");
    auto c = video("c", "Math");
    video("d", nullptr);

    auto all = CourseVideoDataAdapter::getListWithCourseNameAndDate(CourseVideoDataAdapter::kAllSubjects, std::nullopt);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->courseId(), "d");
    auto math = CourseVideoDataAdapter::getListWithCourseNameAndDate("Math", std::nullopt);
    ASSERT_EQ(math.size(), 2u);
    EXPECT_EQ(math[0]->courseId(), "c");
    // Strictly older than the date.
    auto older = CourseVideoDataAdapter::getListWithCourseNameAndDate("  ", c->createDate());
    ASSERT_EQ(older.size(), 2u);
    EXPECT_EQ(older[0]->courseId(), "b");

    auto names = CourseVideoDataAdapter::getCourseNameList();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Math"}));

    b->setStatus(2);
    CourseVideoDataAdapter::updateVideo(b);
    EXPECT_EQ(CourseVideoDataAdapter::getListByStatusSubjectName(0, " ").size(), 3u);
    EXPECT_EQ(CourseVideoDataAdapter::getListByStatusSubjectName(0, "Math").size(), 2u);
    EXPECT_EQ(CourseVideoDataAdapter::getListByStatusSubjectName(2, std::nullopt).size(), 1u);
}

TEST_F(CourseVideoTableTest, UnreadMarksAndPerUserLists) {
    EXPECT_FALSE(CourseVideoDataAdapter::isExistUnReadCourseVideo());
    video("a", "Math");
    EXPECT_TRUE(CourseVideoDataAdapter::isExistUnReadCourseVideo());
    EXPECT_TRUE(CourseVideoDataAdapter::markAllCourseVideoIsRead());
    EXPECT_FALSE(CourseVideoDataAdapter::isExistUnReadCourseVideo());
    EXPECT_TRUE(CourseVideoDataAdapter::getCourseVideoModelByCourseId("a")->isRead());

    signIn("7", 4);
    EXPECT_FALSE(CourseVideoDataAdapter::isExistVideoWithCourseId("a"));
    CourseVideoDataAdapter::cleanTableData();
    signOut();
    EXPECT_TRUE(CourseVideoDataAdapter::isExistVideoWithCourseId("a"));
}

}  // namespace
}  // namespace kvr
