/*
 * Exercises the section, subject and grade adapters against the database that the fixture
 * provides. The tests fill tables through the batch inserts, read them back through the query
 * calls and compare ids, so duplicate handling and row order are checked together. The grade table
 * matters only for the lookup that joins a grade to its section. The last test goes below the
 * adapters with raw SQL to pin down which database holds the tables.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Adapter/GradeDataAdapter.h"
#include "BaseDatas/Adapter/SectionDataAdapter.h"
#include "BaseDatas/Adapter/SubjectDataAdapter.h"
#include "DbFixture.h"

using nlohmann::json;

namespace kvr {
namespace {

using Sections = std::vector<std::shared_ptr<SectionModel>>;
using Subjects = std::vector<std::shared_ptr<SubjectModel>>;

// Reduces models to ids so one comparison covers both membership and order. Entries are
// dereferenced unchecked, so the list must hold no null pointers.
std::vector<std::int64_t> sectionIds(const Sections& list) {
    std::vector<std::int64_t> ids;
    for (auto& s : list) ids.push_back(s->modelId());
    return ids;
}

std::vector<std::int64_t> subjectIds(const Subjects& list) {
    std::vector<std::int64_t> ids;
    for (auto& s : list) ids.push_back(s->subjectId());
    return ids;
}

// The section id comes first and the grade id second; swapping them would still compile, because
// both are 64-bit integers. grade(2, 7) gives grade 7 in section 2, named "grade 7".
std::shared_ptr<GradeModel> grade(std::int64_t sectionId, std::int64_t gradeId) {
    auto g = GradeModel::create();
    g->setSectionId(sectionId);
    g->setGradeId(gradeId);
    g->setName("grade " + std::to_string(gradeId));
    return g;
}

class SectionSubjectTablesTest : public kvr::testing::DbFixture {};

// The first batch ends in a null pointer, which the insert has to skip without losing the two rows
// before it.
TEST_F(SectionSubjectTablesTest, SectionsKeepTheFirstNameOfEachId) {
    SectionDataAdapter::batchInserSectionList(
        {SectionModel::initWithIdName(1, "Primary"), SectionModel::initWithIdName(2, "Junior"), nullptr});
    // Id 2 is already stored, so this batch adds just id 3 and the name "Junior" survives
    // "Renamed".
    SectionDataAdapter::batchInserSectionList(
        {SectionModel::initWithIdName(2, "Renamed"), SectionModel::initWithIdName(3, "Senior")});

    auto list = SectionDataAdapter::getSectionList();
    EXPECT_EQ(sectionIds(list), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(SectionDataAdapter::getSectionNameById(2), "Junior");
    // An id with no row gives an empty result, which callers must test before using the name.
    EXPECT_FALSE(SectionDataAdapter::getSectionNameById(9));

    SectionDataAdapter::cleanTableData();
    EXPECT_TRUE(SectionDataAdapter::getSectionList().empty());
}

// The grade row supplies the section id and the section row supplies the name: grade 7 leads to
// section 2, which is "Junior". A grade without a row, such as 99, gives an empty list.
TEST_F(SectionSubjectTablesTest, SectionOfAGradeComesFromTheJoin) {
    // Before any grade was ever cached the grade table does not exist yet.
    EXPECT_TRUE(SectionDataAdapter::getSectionByGradeId(7).empty());

    SectionDataAdapter::batchInserSectionList({SectionModel::initWithIdName(1, "Primary"),
                                               SectionModel::initWithIdName(2, "Junior"),
                                               SectionModel::initWithIdName(3, "Senior")});
    GradeDataAdapter::batchInserMessageList({grade(1, 5), grade(2, 7), grade(3, 10)});

    auto sections = SectionDataAdapter::getSectionByGradeId(7);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]->modelId(), 2);
    EXPECT_EQ(sections[0]->name(), "Junior");
    EXPECT_TRUE(SectionDataAdapter::getSectionByGradeId(99).empty());
}

// The model's modelId travels under the key "id" when parsing and when writing. The key is
// required, so an object with just a name produces no model.
TEST_F(SectionSubjectTablesTest, SectionJsonUsesIdBothWays) {
    auto parsed = BaseModel::modelWithJson<SectionModel>(json{{"id", 4}, {"name", "High"}});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->modelId(), 4);
    EXPECT_EQ(parsed->toDictionary(), (json{{"id", 4}, {"name", "High"}}));
    EXPECT_FALSE(BaseModel::modelWithJson<SectionModel>(json{{"name", "no id"}}));
}

// Rows are unique by subject id alone, not by the pair of section and subject. Subject 10 arrives
// first for section 1, so its second arrival for section 2 is ignored.
TEST_F(SectionSubjectTablesTest, SubjectIdIsStoredOnceWhateverTheSection) {
    SubjectDataAdapter::batchInserSubjectList({SubjectModel::initWithSectionIdSubjectIdName(1, 10, "Maths"),
                                               SubjectModel::initWithSectionIdSubjectIdName(1, 11, "Chinese")});
    SubjectDataAdapter::batchInserSubjectList({SubjectModel::initWithSectionIdSubjectIdName(2, 10, "Maths"),
                                               SubjectModel::initWithSectionIdSubjectIdName(2, 12, "Physics")});

    EXPECT_EQ(subjectIds(SubjectDataAdapter::getSubjectListBySectionId(1)), (std::vector<std::int64_t>{10, 11}));
    // Section 2 lists just subject 12, because subject 10 stayed with section 1.
    EXPECT_EQ(subjectIds(SubjectDataAdapter::getSubjectListBySectionId(2)), (std::vector<std::int64_t>{12}));
    // Section id 0 means no section filter, so subjects 10, 11 and 12 are returned. An unknown
    // section such as 5 gives an empty list instead.
    EXPECT_EQ(SubjectDataAdapter::getSubjectListBySectionId(0).size(), 3u);
    EXPECT_TRUE(SubjectDataAdapter::getSubjectListBySectionId(5).empty());

    // Removes subjects 10 and 11, which are stored under section 1, and leaves 12 under section 2.
    SubjectDataAdapter::deleteSubjectsBySectionId(1);
    EXPECT_EQ(subjectIds(SubjectDataAdapter::getSubjectListBySectionId(0)), (std::vector<std::int64_t>{12}));
    // Puts a second section back into the table, so the delete with id 0 has to clear rows of
    // sections 1 and 2 together.
    SubjectDataAdapter::batchInserSubjectList({SubjectModel::initWithSectionIdSubjectIdName(1, 10, "Maths")});
    SubjectDataAdapter::deleteSubjectsBySectionId(0);
    EXPECT_TRUE(SubjectDataAdapter::getSubjectListBySectionId(0).empty());
}

// Equality looks at the subject id: a and b differ in section and name yet are equal, while a and
// c share both and are not.
TEST_F(SectionSubjectTablesTest, SubjectEqualityAndArchive) {
    auto a = SubjectModel::initWithSectionIdSubjectIdName(1, 10, "Maths");
    auto b = SubjectModel::initWithSectionIdSubjectIdName(2, 10, "Other name");
    auto c = SubjectModel::initWithSectionIdSubjectIdName(1, 11, "Maths");
    EXPECT_TRUE(*a == *b);
    EXPECT_FALSE(*a == *c);

    json coder;
    a->encodeWithCoder(coder);
    // The archive is rebuilt through the schema and comes back as a base pointer, hence the cast;
    // a wrong type would give null and stop the test.
    auto back = std::dynamic_pointer_cast<SubjectModel>(BaseModel::initWithCoder(SubjectModel::schema(), coder));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sectionId(), 1);
    EXPECT_EQ(back->subjectId(), 10);
    EXPECT_EQ(back->name(), "Maths");
}

// Rows written before any sign-in here must stay readable after two different users sign in, which
// would fail if the tables belonged to a user's own database.
TEST_F(SectionSubjectTablesTest, TablesLiveInThePublicDatabaseAcrossUsers) {
    SectionDataAdapter::batchInserSectionList({SectionModel::initWithIdName(1, "Primary")});
    SubjectDataAdapter::batchInserSubjectList({SubjectModel::initWithSectionIdSubjectIdName(1, 10, "Maths")});

    signIn("7", 4);
    EXPECT_EQ(SectionDataAdapter::getSectionNameById(1), "Primary");
    signIn("8", 2);
    EXPECT_EQ(SubjectDataAdapter::getSubjectListBySectionId(1).size(), 1u);

    std::vector<DbRow> rows;
    // Counting both tables in one statement also proves that both exist in the public database,
    // since a missing table would make the query fail.
    ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->getPublicDb()->query(
        "SELECT (SELECT COUNT(*) FROM SectionTable) AS s, (SELECT COUNT(*) FROM SubjectTable) AS t", {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].intValue("s"), 1);
    EXPECT_EQ(rows[0].intValue("t"), 1);
    // The same table name in the role database must fail as a query, not merely return no rows.
    EXPECT_FALSE(GlobalDbHelper::sharedGlobalDbHelper()->getRoleDb()->query("SELECT * FROM SectionTable", {}, rows));
}

}  // namespace
}  // namespace kvr
