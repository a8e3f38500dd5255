// The local package and lesson tables: one transaction per list, the id rules, the
// first-paint limit and the per-user database.

#include "BaseDatas/DbFixture.h"
#include "TAVDatas/Dao/CourseModelDao.h"
#include "TAVDatas/Dao/SketchTAVModelDao.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr::testing {
namespace {

// The id is optional so that tests can also build a package without one, which the table must
// refuse.
std::shared_ptr<SketchTAVModel> sketch(std::optional<std::string> id, const std::string& title = "t") {
    auto s = SketchTAVModel::create();
    s->setSketchId(std::move(id));
    s->setTitle(title);
    return s;
}

// Sorted, so that the tests compare which packages are stored and do not depend on the order in
// which they are read.
std::vector<std::string> idsOf(const std::vector<std::shared_ptr<SketchTAVModel>>& list) {
    std::vector<std::string> ids;
    for (auto& s : list) ids.push_back(s->sketchId().value_or("?"));
    std::sort(ids.begin(), ids.end());
    return ids;
}

class LessonCache : public DbFixture {};

TEST_F(LessonCache, PackagesWithoutIdAreSkippedAndStoredOnesKept) {
    EXPECT_TRUE(TAVScheduleModuleData::loadSketchListFromDb().empty());
    // Four packages go in and two come out: a missing id and a blank one are skipped, and the rest
    // of the list is still saved.
    SketchTAVModelDao::saveSketchListToDb({sketch("A"), sketch(std::nullopt), sketch("  "), sketch("C")});
    EXPECT_EQ(idsOf(TAVScheduleModuleData::loadSketchListFromDb()), (std::vector<std::string>{"A", "C"}));

    // Saving an id that is already stored leaves its row alone, so the title stays "t". Changing a
    // stored package takes the explicit update further down.
    SketchTAVModelDao::saveSketchListToDb({sketch("A", "changed")});
    // Reads the table again on each call, so it shows what is stored and not the object in memory.
    auto titleOfA = [] {
        for (auto& s : TAVScheduleModuleData::loadSketchListFromDb())
            if (s->sketchId() == "A") return s->title().value_or("");
        return std::string("?");
    };
    EXPECT_EQ(titleOfA(), "t");

    auto update = sketch("A", "updated");
    EXPECT_TRUE(SketchTAVModelDao::updateSketchModel(update));
    EXPECT_EQ(titleOfA(), "updated");
}

TEST_F(LessonCache, FirstPaintReadsAtMostTwenty) {
    std::vector<std::shared_ptr<SketchTAVModel>> list;
    for (int i = 0; i < 25; ++i) list.push_back(sketch("SK" + std::to_string(i)));
    SketchTAVModelDao::saveSketchListToDb(list);
    // Of the 25 stored packages the first paint reads 20. The other five are still in the table,
    // so the empty result after the cleaning shows that they were removed too.
    EXPECT_EQ(TAVScheduleModuleData::loadSketchListFromDb().size(), 20u);
    BaseModelDao::cleanTableData<SketchTAVModel>();
    EXPECT_TRUE(TAVScheduleModuleData::loadSketchListFromDb().empty());
}

TEST_F(LessonCache, EachUserSeesOnlyTheirOwnPackages) {
    signIn("40001", 4);
    SketchTAVModelDao::saveSketchListToDb({sketch("MINE")});
    // Signing in as another user switches the database. Going back to the first user afterwards
    // shows that the package was kept and not wiped by the switch.
    signIn("40002", 4);
    EXPECT_TRUE(TAVScheduleModuleData::loadSketchListFromDb().empty());
    signIn("40001", 4);
    EXPECT_EQ(idsOf(TAVScheduleModuleData::loadSketchListFromDb()), std::vector<std::string>{"MINE"});
}

TEST_F(LessonCache, RemovingByIdMatchesExactlyThatId) {
    SketchTAVModelDao::saveSketchListToDb({sketch("a'b"), sketch("a"), sketch("b")});
    // The quote is part of the id. Only this package goes, although "a" and "b" look like pieces
    // of it.
    EXPECT_TRUE(SketchTAVModelDao::removeSketchById("a'b"));
    // The text is matched as a whole and no package has it as its id, so no row goes. The call
    // still returns true: the result does not say whether a row was found.
    EXPECT_TRUE(SketchTAVModelDao::removeSketchById("x' OR '1'='1"));
    EXPECT_EQ(idsOf(TAVScheduleModuleData::loadSketchListFromDb()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(LessonCache, LessonTableStoresUpdatesAndRemoves) {
    auto lesson = CourseTAVModel::create();
    lesson->setCourseId("CR1");
    lesson->setStatus(1);
    lesson->setStartTime(pf::Date{1797328800});
    CourseModelDao::saveCourseListToDb({lesson});
    auto stored = TAVScheduleModuleData::loadCourseListFromDb();
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_TRUE(stored[0]->startTime());
    // The start time must come back from the table as the same number of seconds.
    EXPECT_DOUBLE_EQ(stored[0]->startTime()->timeIntervalSince1970, 1797328800);

    lesson->setStatus(4);
    // The changed lesson replaces the stored row with the same course id, so the status read back
    // is 4 and no longer 1.
    EXPECT_TRUE(CourseModelDao::updateSketchModel(lesson));
    EXPECT_EQ(TAVScheduleModuleData::loadCourseListFromDb()[0]->status(), 4);
    // A null lesson is refused with false.
    EXPECT_FALSE(CourseModelDao::updateSketchModel(nullptr));
    EXPECT_TRUE(CourseModelDao::removeCourseById("CR1"));
    EXPECT_TRUE(TAVScheduleModuleData::loadCourseListFromDb().empty());
}

}  // namespace
}  // namespace kvr::testing
