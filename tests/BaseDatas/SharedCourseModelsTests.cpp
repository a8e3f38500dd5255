// The one-to-many course models and the listing, topic and replay models.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Model/CourseImageModel.h"
#include "BaseDatas/Model/CourseOTMDetailModel.h"
#include "BaseDatas/Model/CourseTagModel.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/SeriesCourseDirModel.h"
#include "BaseDatas/Model/SubjectInfoModel.h"
#include "BaseDatas/Model/TeacherCommentModel.h"
#include "BaseDatas/Model/TeacherModel.h"
#include "BaseDatas/Model/TopicDetailModel.h"
#include "BaseDatas/Model/TopicInfoModel.h"
#include "BaseDatas/Model/TopicListParams.h"
#include "BaseDatas/Model/VideoReplayModel.h"
#include "BaseDatas/Model/VideoReplayStaticParam.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Testing/Testing.h"

namespace kvr {
namespace {

using nlohmann::json;

// A price counts as free when it is absent, empty, zero or not readable as a number, so "abc" is
// treated like "0.00". Any amount above zero is paid: "0.01" must not be rounded down to zero.
TEST(CourseOTMModelTest, PriceDecidesWhetherACourseIsFree) {
    struct Case {
        json price;
        bool free;
    } cases[] = {{nullptr, true}, {"", true}, {"0.00", true}, {"abc", true}, {"12.5", false}, {"0.01", false}};
    for (const auto& c : cases) {
        json object = json::object();
        // The null case leaves the key out altogether, so it covers a reply with no price, not one
        // carrying a JSON null.
        if (!c.price.is_null()) object["price"] = c.price;
        auto course = BaseModel::modelWithJson<CourseOTMModel>(object);
        ASSERT_TRUE(course) << c.price;
        EXPECT_EQ(course->isFree(), c.free) << c.price;
        // isFree is worked out from the price on demand and must not appear as a key of its own in
        // the exported dictionary.
        EXPECT_FALSE(course->toDictionary().contains("isFree"));
    }
}

// The order of the list matters beyond display: the conversion to MyCourseModel further down takes
// its teacher fields from the first entry.
TEST(CourseOTMModelTest, TeachersMapInReplyOrder) {
    auto course = BaseModel::modelWithJson<CourseOTMModel>(
        json{{"sketchId", "SK1"},
             {"teachers", {{{"teaId", "t1"}, {"teaName", "A"}, {"teaHeadImg", "a.png"}},
                           {{"teaId", "t2"}, {"teaName", "B"}, {"teaHeadImg", "b.png"}}}}});
    ASSERT_TRUE(course);
    ASSERT_EQ(course->teachers().size(), 2u);
    EXPECT_EQ(course->teachers()[0]->teaId(), "t1");
    EXPECT_EQ(course->teachers()[1]->teaId(), "t2");
    // A value of a kind that cannot be converted fails the whole model.
    EXPECT_FALSE(BaseModel::modelWithJson<CourseOTMModel>(json{{"teachers", "nobody"}}));
    // The top level has to be an object; an array gives a null model, not an empty one.
    EXPECT_FALSE(BaseModel::modelWithJson<CourseOTMModel>(json::array()));
}

TEST(CourseOTMModelTest, ClassBeginsBetweenStartAndEnd) {
    // The clock is pinned so that the offsets below are exact. With now at 1797328800, a window of
    // 60 seconds either way contains it, and an end moved to one second before now closes it.
    pf::testing::VirtualClockScope clock(1797328800.0);
    auto course = CourseOTMModel::create();
    EXPECT_TRUE(course->isClassBeging());  // both times absent count as now
    course->setStartTime(pf::Date{1797328800.0 - 60});
    course->setEndTime(pf::Date{1797328800.0 + 60});
    EXPECT_TRUE(course->isClassBeging());
    course->setEndTime(pf::Date{1797328800.0 - 1});
    EXPECT_FALSE(course->isClassBeging());
}

// The JSON names differ from the accessor names: "name" fills courseName and "description" fills
// desc. The input also carries keys spelled like the accessors, with the values C and D, to show
// that these are ignored and do not overwrite A and B.
TEST(CourseOTMDetailModelTest, RenamedKeysTravelBothWays) {
    auto detail = BaseModel::modelWithJson<CourseOTMDetailModel>(
        json{{"name", "A"}, {"description", "B"}, {"courseName", "C"}, {"desc", "D"}, {"coins", 2.5}});
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->courseName(), "A");
    EXPECT_EQ(detail->desc(), "B");
    EXPECT_FLOAT_EQ(detail->coins(), 2.5f);
    // A missing list maps to an empty one, so callers can iterate without a presence check.
    EXPECT_TRUE(detail->images().empty());
    json out = detail->toDictionary();
    EXPECT_EQ(out["name"], "A");
    EXPECT_EQ(out["description"], "B");
    // Export uses the JSON names again. If it wrote the accessor names, a dictionary mapped back
    // into a model would lose both texts.
    EXPECT_FALSE(out.contains("courseName"));
    EXPECT_FALSE(out.contains("desc"));
}

TEST(CourseOTMDetailModelTest, ArchiveRoundTripKeepsDetailFields) {
    // The startTime text has no offset, so its meaning depends on the zone in force. Fixing the
    // zone first makes it denote the same instant on every machine.
    pf::TimeZoneScope zone("Asia/Shanghai");
    json object = {{"sketchId", "SK1"},
                   {"title", "Maths"},
                   {"startTime", "2026-12-15 18:00:00.000"},
                   {"teachers", {{{"teaId", "t1"}, {"teaName", "A"}, {"teaHeadImg", "a.png"}}}},
                   {"name", "Algebra"},
                   {"description", "x"},
                   {"images", {{{"original", "o.png"}, {"thumbnail", "t.png"}, {"imgType", 1}}}},
                   {"promotionDesc", {"one", "two"}},
                   {"shareUrl", "https://share"}};
    auto detail = BaseModel::modelWithJson<CourseOTMDetailModel>(object);
    ASSERT_TRUE(detail);
    json coder = json::object();
    detail->encodeWithCoder(coder);
    // The archive entry is filed under the model's class name, and initWithCoder looks for it by
    // the name of the schema it is given.
    EXPECT_TRUE(coder.contains("CourseOTMDetailModel"));
    auto back = BaseModel::initWithCoder(CourseOTMDetailModel::schema(), coder);
    ASSERT_TRUE(back);
    // Comparing whole dictionaries covers every exported field at once. The thumbnail is then
    // checked by value, because a field lost on both sides would still compare equal.
    EXPECT_EQ(back->toDictionary(), detail->toDictionary());
    EXPECT_EQ(back->toDictionary()["images"][0]["thumbnail"], "t.png");
    // An entry filed under another model's name is not picked up, so the result is null, not a
    // half-filled detail.
    EXPECT_FALSE(BaseModel::initWithCoder(CourseOTMDetailModel::schema(), json{{"CourseOTMModel", "{}"}}));
}

// The list of teachers is flattened into the single teacher fields of the lesson: of t1 and t2,
// only t1 is kept.
TEST(CourseOTMDetailModelTest, BecomesAClassroomLessonWithItsFirstTeacher) {
    auto detail = BaseModel::modelWithJson<CourseOTMDetailModel>(
        json{{"sketchId", "SK1"}, {"courseId", "C1"}, {"sysRecommend", true}, {"price", "9.9"}, {"type", 2},
             {"payCount", 3},
             {"teachers", {{{"teaId", "t1"}, {"teaName", "A"}, {"teaHeadImg", "a"}},
                           {{"teaId", "t2"}, {"teaName", "B"}, {"teaHeadImg", "b"}}}}});
    ASSERT_TRUE(detail);
    auto lesson = MyCourseModel::initWithCourseOTMDetailModel(detail);
    EXPECT_EQ(lesson->sketchId(), "SK1");
    EXPECT_EQ(lesson->courseId(), "C1");
    // The flag changes type on the way: true in the detail becomes the integer 1 in the lesson.
    EXPECT_EQ(lesson->sysRecommend(), 1);
    EXPECT_EQ(lesson->teaId(), "t1");
    EXPECT_EQ(lesson->teaHeadImg(), "a");
    EXPECT_EQ(lesson->price(), "9.9");
    EXPECT_EQ(lesson->type(), 2u);
    EXPECT_EQ(lesson->payCount(), 3);
    EXPECT_FALSE(lesson->stuId());

    // With no teachers the fields stay unset, so the conversion must check for an empty list
    // before reading its first entry.
    detail->setTeachers({});
    auto noTeacher = MyCourseModel::initWithCourseOTMDetailModel(detail);
    EXPECT_FALSE(noTeacher->teaId());
    EXPECT_FALSE(noTeacher->teaName());
}

// Each failing row lacks a required key, and the result must be a null model. The empty directory
// entry goes the other way: that model has no required key, so {} maps.
TEST(ListingModelsTest, RequiredKeysDecideWhetherAnObjectMaps) {
    const json topicDetail = {{"topicId", "7"},      {"title", "t"},       {"titleTags", ""},
                              {"description", "d"},  {"price", "0"},       {"originPrice", "9"},
                              {"coverUrl", "c"},     {"applyCount", 1},    {"courseCount", 2},
                              {"orderStatus", 0},    {"matchGrade", "g"},  {"courses", json::array()}};
    // Only one key is taken from an otherwise complete object, so that key alone explains the
    // failure.
    json noOrderStatus = topicDetail;
    noOrderStatus.erase("orderStatus");
    const json comment = {{"stuId", "s"},    {"stuName", "n"},      {"postTime", "2026-12-15 18:00:00.000"},
                          {"comment", "ok"}, {"courseId", "CR1001"}, {"courseTitle", "T"},
                          {"rate", 1},       {"reply", ""}};
    json noReply = comment;
    noReply.erase("reply");
    // Wraps one comment in a complete outer reply. The outer keys are then valid in both rows, and
    // a failure can only come from the item: one bad comment fails the whole reply.
    auto comments = [](const json& item) {
        return json{{"teaRate", "4.9"}, {"likeCount", 1}, {"mediumCount", 0}, {"badCount", 0}, {"items", {item}}};
    };
    struct Case {
        const char* what;
        // The lambdas capture nothing and so convert to a plain function pointer, which lets one
        // table hold checks for different model types.
        bool (*maps)(const json&);
        json object;
        bool expected;
    } cases[] = {
        {"topic", [](const json& o) { return !!BaseModel::modelWithJson<TopicInfoModel>(o); },
         {{"topicId", 7}, {"description", "d"}}, true},
        {"topic without id", [](const json& o) { return !!BaseModel::modelWithJson<TopicInfoModel>(o); },
         {{"description", "d"}}, false},
        {"topic detail", [](const json& o) { return !!BaseModel::modelWithJson<TopicDetailModel>(o); }, topicDetail,
         true},
        {"topic detail without orderStatus",
         [](const json& o) { return !!BaseModel::modelWithJson<TopicDetailModel>(o); }, noOrderStatus, false},
        {"empty directory entry", [](const json& o) { return !!BaseModel::modelWithJson<SeriesCourseDirModel>(o); },
         json::object(), true},
        {"subject without id", [](const json& o) { return !!BaseModel::modelWithJson<SubjectInfoModel>(o); },
         {{"subject", "数学"}}, false},
        {"replay without playCount", [](const json& o) { return !!BaseModel::modelWithJson<VideoReplayModel>(o); },
         {{"videoId", "v"}, {"title", "t"}, {"videoUrl", "u"}, {"coverUrl", "c"}}, false},
        {"comments", [](const json& o) { return !!BaseModel::modelWithJson<TeacherCommentModel>(o); },
         comments(comment), true},
        {"comments, one without reply",
         [](const json& o) { return !!BaseModel::modelWithJson<TeacherCommentModel>(o); }, comments(noReply), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.maps(c.object), c.expected) << c.what;
}

TEST(ListingModelsTest, TopicFieldsAndFreeness) {
    auto topic = BaseModel::modelWithJson<TopicInfoModel>(
        json{{"topicId", 7}, {"description", "about"}, {"price", "0.5"}, {"tags", {{{"name", "new"}, {"type", 1}}}}});
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->topicId(), 7);
    EXPECT_EQ(topic->desc(), "about");
    EXPECT_FALSE(topic->isFree());
    ASSERT_EQ(topic->tags().size(), 1u);
    EXPECT_EQ(topic->toDictionary()["description"], "about");
    topic->setPrice("0.00");
    EXPECT_TRUE(topic->isFree());
    // An absent price is free as well, the same rule as for courses above.
    topic->setPrice(std::nullopt);
    EXPECT_TRUE(topic->isFree());
}

TEST(ListingModelsTest, ParametersExportNumbersAlwaysAndTextsWhenSet) {
    auto params = TopicListParams::create();
    params->setSectionId(3);
    // The comparison is on the whole object, so an unset text exported as null or "" would fail
    // it. Numbers appear even when untouched: only sectionId was set, and the other five come out
    // as 0.
    EXPECT_EQ(params->toDictionary(), (json{{"pageNo", 0}, {"pageSize", 0}, {"sectionId", 3}, {"gradeId", 0},
                                            {"subjectId", 0}, {"sortBy", 0}}));

    // The date is written in the zone in force: 1797328800 is 10:00 UTC, which reads as 18:00 in
    // Shanghai. Without the scope the expected text would depend on the machine.
    pf::TimeZoneScope zone("Asia/Shanghai");
    auto stats = VideoReplayStaticParam::create();
    stats->setVideoId("CR1001");
    stats->setPlayStart(pf::Date{1797328800.0});
    json out = stats->toDictionary();
    EXPECT_EQ(out["playStart"], "2026-12-15 18:00:00.000");
    // An unset date is left out, while the untouched number type is still exported as 0.
    EXPECT_FALSE(out.contains("playEnd"));
    EXPECT_EQ(out["type"], 0);
}

}  // namespace
}  // namespace kvr
