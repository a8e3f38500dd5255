// Recent-lesson paging of the course home: pages of ten from the server, shown five at a
// time, the "more" row while more are held or the page came back full.

#include <gtest/gtest.h>

#include "TAVCourse/Home/BaseCourseHomePageMainViewController.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {
namespace {

using HomePage = BaseCourseHomePageMainViewController;

std::vector<std::shared_ptr<CourseTAVModel>> homeLessons(int from, int count) {
    std::vector<std::shared_ptr<CourseTAVModel>> out;
    for (int i = 0; i < count; ++i) {
        auto lesson = std::make_shared<CourseTAVModel>();
        lesson->setCourseId(std::to_string(from + i));
        out.push_back(lesson);
    }
    return out;
}

// The rows as ids, "more" for the marker.
std::string homeRows(const std::vector<HomePage::RecentRow>& rows) {
    std::string out;
    for (const auto& row : rows) {
        if (!out.empty()) out += ",";
        out += row ? row->courseId().value_or("?") : "more";
    }
    return out;
}

TEST(HomePaging, FirstPageShowsFiveAtATime) {
    struct Case {
        int lessons;
        std::string rows;
    } cases[] = {
        {10, "1,2,3,4,5,more"},
        {7, "1,2,3,4,5,more"},
        {3, "1,2,3"},
        {0, ""},
    };
    for (const auto& c : cases) {
        std::vector<HomePage::RecentRow> rows;
        std::vector<std::shared_ptr<CourseTAVModel>> held;
        HomePage::applyRecentPage(rows, held, homeLessons(1, c.lessons), true, c.lessons == 10);
        EXPECT_EQ(homeRows(rows), c.rows) << c.lessons;
    }
}

TEST(HomePaging, MoreTapShowsHeldLessonsOrAsksTheServer) {
    // Seven lessons: one tap shows all seven and drops the "more" row.
    std::vector<HomePage::RecentRow> rows;
    std::vector<std::shared_ptr<CourseTAVModel>> held;
    HomePage::applyRecentPage(rows, held, homeLessons(1, 7), true, false);
    EXPECT_FALSE(HomePage::applyMoreTap(rows, held, false));
    EXPECT_EQ(homeRows(rows), "1,2,3,4,5,6,7");

    // Ten lessons: the first tap asks for page 2 (10 is not more than 6 + 5).
    rows.clear(), held.clear();
    HomePage::applyRecentPage(rows, held, homeLessons(1, 10), true, true);
    EXPECT_TRUE(HomePage::applyMoreTap(rows, held, true));
    EXPECT_EQ(homeRows(rows), "1,2,3,4,5,more");
    // A full page 2 shows 6-10 and keeps the "more" row; the next tap shows 11-15 from
    // what is held.
    auto full = rows;
    auto fullHeld = held;
    HomePage::applyRecentPage(full, fullHeld, homeLessons(11, 10), false, true);
    EXPECT_EQ(homeRows(full), "1,2,3,4,5,6,7,8,9,10,more");
    EXPECT_FALSE(HomePage::applyMoreTap(full, fullHeld, true));
    EXPECT_EQ(homeRows(full), "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,more");
    // An empty page 2 leaves exactly the ten lessons.
    HomePage::applyRecentPage(rows, held, {}, false, false);
    EXPECT_EQ(homeRows(rows), "1,2,3,4,5,6,7,8,9,10");
}

}  // namespace
}  // namespace kvr
