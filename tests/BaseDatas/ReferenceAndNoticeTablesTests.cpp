/*
 * Checks the storage rules of the tables for areas, grades, muted members, pop-up notices and
 * lesson notices, along with JSON rules of some of their models. Small builders make the rows; the
 * tests store them singly or in batches through static adapter calls and read them back, often
 * with a duplicate or an unusable row mixed in. The tables differ in what a duplicate does: areas
 * and grades keep the stored row, pop-up notices take the new one. Areas stay visible after
 * another user signs in, while pop-up notices do not.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Adapter/AreaDataAdapter.h"
#include "BaseDatas/Adapter/BlockUserDataAdapter.h"
#include "BaseDatas/Adapter/CommonNoticeDataAdapter.h"
#include "BaseDatas/Adapter/GradeDataAdapter.h"
#include "BaseDatas/Adapter/NoticeInfoModelDataAdapter.h"
#include "BaseDatas/Model/BlockUserModelList.h"
#include "DbFixture.h"

using nlohmann::json;

namespace kvr {
namespace {

std::shared_ptr<AreaModel> area(const char* code, const char* parent, const char* name) {
    auto a = AreaModel::create();
    a->setAreaCode(code);
    a->setPAreaCode(parent);
    a->setAreaName(name);
    return a;
}

std::shared_ptr<GradeModel> grade(std::int64_t section, std::int64_t id, const char* name) {
    auto g = GradeModel::create();
    g->setSectionId(section);
    g->setGradeId(id);
    g->setName(name);
    return g;
}

std::shared_ptr<BlockUserModel> blocked(const char* course, const char* userId) {
    auto b = BlockUserModel::create();
    b->setCourseId(course);
    b->setUserId(userId);
    return b;
}

std::shared_ptr<NoticeInfoModel> notice(const char* id, bool read) {
    auto n = NoticeInfoModel::create();
    n->setNoticeId(id);
    n->setIsRead(read);
    return n;
}

using TablesTest = kvr::testing::DbFixture;

TEST_F(TablesTest, AreasFormATreeAndBatchesKeepFirstOccurrence) {
    // Code 11 comes twice, so five rows store four, and the later name "dup" is dropped. Parent
    // "0" marks a province.
    AreaDataAdapter::batchInserAreaList(
        {area("11", "0", "P1"), area("1101", "11", "C1"), area("1102", "11", "C2"), area("11", "0", "dup"), area("12", "0", "P2")});
    EXPECT_EQ(AreaDataAdapter::getAreaDataCount(), 4);
    auto provinces = AreaDataAdapter::getAreaByPareCode("0");
    ASSERT_EQ(provinces.size(), 2u);
    EXPECT_EQ(provinces[0]->areaName(), "P1");
    EXPECT_EQ(AreaDataAdapter::getAreaByPareCode("11").size(), 2u);
    // A missing, empty or blank parent code finds nothing; it does not fall back to the top level.
    for (auto code : {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("  ")})
        EXPECT_TRUE(AreaDataAdapter::getAreaByPareCode(code).empty());

    // Shared by every user.
    signIn("5", 4);
    EXPECT_EQ(AreaDataAdapter::getAreaDataCount(), 4);
    AreaDataAdapter::cleanTableData();
    EXPECT_EQ(AreaDataAdapter::getAreaDataCount(), 0);
}

TEST_F(TablesTest, GradesBySectionWithZeroMeaningAll) {
    GradeDataAdapter::batchInserMessageList({grade(1, 10, "G1"), grade(1, 11, "G2"), grade(2, 20, "H1")});
    // Grade 10 is already stored, so it keeps the name G1: a batch alone cannot rename a grade.
    GradeDataAdapter::batchInserMessageList({grade(1, 10, "renamed")});
    EXPECT_EQ(GradeDataAdapter::getGradeListBySectionId(1).size(), 2u);
    EXPECT_EQ(GradeDataAdapter::getGradeListBySectionId(1)[0]->name(), "G1");
    EXPECT_EQ(GradeDataAdapter::getGradeListBySectionId(0).size(), 3u);
    GradeDataAdapter::deleteGradesBySectionId(2);
    EXPECT_EQ(GradeDataAdapter::getGradeListBySectionId(0).size(), 2u);
    // Zero means every section for a delete too, so this call empties the table.
    GradeDataAdapter::deleteGradesBySectionId(0);
    EXPECT_TRUE(GradeDataAdapter::getGradeListBySectionId(0).empty());

    // A grade from a reply needs its id and name; the section may be missing.
    EXPECT_TRUE(BaseModel::modelWithJson<GradeModel>(json{{"gradeId", 1}, {"name", "n"}}));
    EXPECT_FALSE(BaseModel::modelWithJson<GradeModel>(json{{"gradeId", 1}, {"sectionId", 2}}));
}

TEST_F(TablesTest, MuteRowsAreOnePerMemberOfALessonAndMatchWholeIdentities) {
    BlockUserDataAdapter::batchSaveBlockUsers({blocked("c1", "1001_4_560"), blocked("c1", "1001_4_560"),
                                               blocked("c1", "2002_4_560"), blocked("c2", "1001_4_560")});
    // None of these adds to lesson c1: the first is already stored, the second has no member and
    // the third no lesson.
    BlockUserDataAdapter::batchSaveBlockUsers({blocked("c1", "1001_4_560"), blocked("c1", ""), blocked("", "3")});
    EXPECT_EQ(BlockUserDataAdapter::getBlockUsersWithCourseId("c1").size(), 2u);
    EXPECT_TRUE(BlockUserDataAdapter::isExistWithUserIdCourseId("1001_4_560", "c1"));
    // 1001_4 is only the start of a stored identity, and a partial match must not count as muted.
    EXPECT_FALSE(BlockUserDataAdapter::isExistWithUserIdCourseId("1001_4", "c1"));
    EXPECT_TRUE(BlockUserDataAdapter::removeBlockUserWithUidCourseId("1001_4_560", "c1"));
    EXPECT_EQ(BlockUserDataAdapter::getBlockUsersWithCourseId("c1").size(), 1u);

    // A blank lesson, an empty member list and a missing lesson are refused with false, and the
    // row of 2002_4_560 is still there afterwards.
    EXPECT_FALSE(BlockUserDataAdapter::removeAllUsersWithCourseId(" "));
    EXPECT_FALSE(BlockUserDataAdapter::removeBlockUsersCourseId({}, "c1"));
    EXPECT_FALSE(BlockUserDataAdapter::removeBlockUserWithUidCourseId("2002_4_560", std::nullopt));
    EXPECT_TRUE(BlockUserDataAdapter::isExistWithCourseId("c1"));
    // The lesson comes from the argument, not from the models, whose lesson is x. Member 9 has no
    // row, yet the call still returns true.
    EXPECT_TRUE(BlockUserDataAdapter::removeBlockUsersCourseId({blocked("x", "2002_4_560"), blocked("x", "9")}, "c1"));
    EXPECT_FALSE(BlockUserDataAdapter::isExistWithCourseId("c1"));
    EXPECT_TRUE(BlockUserDataAdapter::isExistWithCourseId("c2"));
    EXPECT_TRUE(BlockUserDataAdapter::removeAllUsersWithCourseId("c2"));
    EXPECT_TRUE(BlockUserDataAdapter::getBlockUsersWithCourseId("c2").empty());
}

TEST_F(TablesTest, MuteIdentitySplitsOnlyIntoThreeParts) {
    auto b = BlockUserModel::create();
    b->setUserId("1001_4_560");
    EXPECT_EQ(b->uid(), "1001");
    EXPECT_EQ(b->role(), 4u);
    EXPECT_EQ(b->schoolCode(), "560");
    // An id of two parts is stored whole but not split, so uid and school code still come from the
    // earlier value.
    b->setUserId("2002_2");
    EXPECT_EQ(b->userId(), "2002_2");
    EXPECT_EQ(b->uid(), "1001");
    EXPECT_EQ(b->schoolCode(), "560");
}

TEST_F(TablesTest, MuteListJsonCarriesOnlyIsAllAndUserIds) {
    auto list = BlockUserModelList::create();
    list->setIsAll(true);
    // The users key is left out while no list has been set; it is not sent as an empty array.
    EXPECT_EQ(json::parse(list->toJSONString()), (json{{"isAll", true}}));

    auto noId = BlockUserModel::create();
    noId->setCourseId("c");
    // The lesson id c does not reach the JSON, and a member without a user id becomes an empty
    // object instead of being dropped.
    list->setUsers({blocked("c", "1_4_5"), noId});
    list->setIsAll(false);
    EXPECT_EQ(json::parse(list->toJSONString()),
              (json{{"isAll", false}, {"users", {{{"userId", "1_4_5"}}, json::object()}}}));
}

TEST_F(TablesTest, PopUpNoticesAndUpgradeKinds) {
    // Type 1 with one button is a hard upgrade. Further down, type 1 with two buttons and type 0
    // with one button are not.
    auto n = BaseModel::modelWithJson<CommonNoticeModel>(
        json{{"noticeId", "n1"}, {"type", 1}, {"buttons", {{{"action", 1}, {"link", "u"}}}}, {"topScale", 0.1}});
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->isHardUpgrade());
    ASSERT_TRUE(CommonNoticeDataAdapter::insertNoticeModel(n));
    // The notice id is the same, so this insert replaces the row. The button list and the scale
    // must survive the trip through the table.
    n->setTitle("second");
    ASSERT_TRUE(CommonNoticeDataAdapter::insertNoticeModel(n));
    auto back = CommonNoticeDataAdapter::getNoticeModelByNoticeId("n1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title(), "second");
    ASSERT_EQ(back->buttons().size(), 1u);
    EXPECT_EQ(back->buttons()[0]->link(), "u");
    EXPECT_DOUBLE_EQ(back->topScale(), 0.1);

    back->setButtons({CommonNoticeButtonModel::create(), CommonNoticeButtonModel::create()});
    EXPECT_FALSE(back->isHardUpgrade());
    back->setType(0);
    back->setButtons({CommonNoticeButtonModel::create()});
    EXPECT_FALSE(back->isHardUpgrade());

    signIn("1", 4);
    EXPECT_FALSE(CommonNoticeDataAdapter::getNoticeModelByNoticeId("n1"));
}

TEST_F(TablesTest, LessonNoticesReadFlags) {
    // A single insert stores the notice as unread even though the model says read.
    auto read = notice("a", true);
    ASSERT_TRUE(NoticeInfoModelDataAdapter::insertNoticeModel(read));
    EXPECT_FALSE(NoticeInfoModelDataAdapter::getNoticeModelByNoticeId("a")->isRead());

    // A batch keeps the flag it is given, so b is stored as read; a is already there and stays
    // unread.
    NoticeInfoModelDataAdapter::batchSave({notice("a", true), notice("b", true), notice("c", false)});
    EXPECT_EQ(NoticeInfoModelDataAdapter::getAllNoticeIds(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(NoticeInfoModelDataAdapter::getUnReadNoticeModels().size(), 2u);  // a kept as stored, c

    // An empty request gives no list at all. Below, the unknown id zz is skipped, and a comes
    // first although c was asked for first.
    EXPECT_FALSE(NoticeInfoModelDataAdapter::getNoticeModelsByIds({}));
    auto some = NoticeInfoModelDataAdapter::getNoticeModelsByIds({"c", "zz", "a"});
    ASSERT_TRUE(some);
    ASSERT_EQ(some->size(), 2u);
    EXPECT_EQ((*some)[0]->noticeId(), "a");

    NoticeInfoModelDataAdapter::updateAllIsRead();
    EXPECT_TRUE(NoticeInfoModelDataAdapter::getUnReadNoticeModels().empty());
    NoticeInfoModelDataAdapter::cleanTableData();
    EXPECT_TRUE(NoticeInfoModelDataAdapter::getAllNoticeIds().empty());
}

}  // namespace
}  // namespace kvr
