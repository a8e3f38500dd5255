/*
 * Drives the static savers, readers and remover of KeyValueService against the database the
 * fixture opens, then checks both the typed readings and the stored row. A value is kept as text
 * with a remark naming its kind, so one row can be read back as a string, an integer or a bool.
 * The calls take no user or connection: they act on whichever user database is open at that
 * moment, which the later tests exercise by signing in and out and by breaking the path.
 */
#include <gtest/gtest.h>

#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "DbFixture.h"

namespace kvr {
namespace {

class KeyValueServiceTest : public kvr::testing::DbFixture {
protected:
    // Held for the whole test, so creation dates move only when a test advances the clock.
    pf::testing::VirtualClockScope clock_;
};

TEST_F(KeyValueServiceTest, AbsentKeyReadsDefaults) {
    EXPECT_FALSE(KeyValueService::getModelWithKey("none"));
    EXPECT_EQ(KeyValueService::getNSIntegerWithKey("none"), 0);
    EXPECT_FALSE(KeyValueService::getBoolWithKey("none"));
    EXPECT_EQ(KeyValueService::getNSStringWithKey("none"), "");
}

TEST_F(KeyValueServiceTest, TypedSaversAndReaders) {
    // val is the text expected in the row; asInt and asBool are what the other two readers must
    // make of that same text.
    struct Case {
        const char* key;
        std::function<bool(const std::string&)> save;
        const char* val;
        const char* remark;
        std::int64_t asInt;
        bool asBool;
    };
    // The integer reading skips leading space and stops at the first non-digit, so " 12abc" gives
    // 12 and "-007" gives -7. The bool reading has its own rule: "Yes" is true although its
    // integer is 0.
    const Case cases[] = {
        {"b1", [](auto& k) { return KeyValueService::saveWithKeyBoolVal(k, true); }, "1", "bool", 1, true},
        {"b0", [](auto& k) { return KeyValueService::saveWithKeyBoolVal(k, false); }, "0", "bool", 0, false},
        {"i", [](auto& k) { return KeyValueService::saveWithKeyIntVal(k, -5); }, "-5", "int", -5, true},
        {"s", [](auto& k) { return KeyValueService::saveWithKeyStringVal(k, " 12abc"); }, " 12abc", "string", 12, true},
        {"y", [](auto& k) { return KeyValueService::saveWithKeyStringVal(k, "Yes"); }, "Yes", "string", 0, true},
        {"z", [](auto& k) { return KeyValueService::saveWithKeyStringVal(k, "-007"); }, "-007", "string", -7, true},
        {"e", [](auto& k) { return KeyValueService::saveWithKeyStringVal(k, ""); }, "", "string", 0, false},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(c.save(c.key)) << c.key;
        EXPECT_EQ(KeyValueService::getNSStringWithKey(c.key), c.val) << c.key;
        EXPECT_EQ(KeyValueService::getNSIntegerWithKey(c.key), c.asInt) << c.key;
        EXPECT_EQ(KeyValueService::getBoolWithKey(c.key), c.asBool) << c.key;
        auto row = KeyValueService::getModelWithKey(c.key);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->remark(), c.remark);
        EXPECT_TRUE(row->createDate());
    }
}

TEST_F(KeyValueServiceTest, SavingAgainReplacesTheRowWithANewerDate) {
    ASSERT_TRUE(KeyValueService::saveWithKeyIntVal("k", 1));
    auto first = KeyValueService::getModelWithKey("k")->createDate();
    // Without this step both saves would carry the same time and the strict comparison at the end
    // would fail.
    pf::Clock::advance(2);
    ASSERT_TRUE(KeyValueService::saveWithKeyIntVal("k", 2));
    // One row after two saves shows that the second replaced the first instead of adding a
    // duplicate key.
    EXPECT_EQ(SQLiteMapper::count(KeyValueModel::schema(), DbCondition::none()), 1);
    auto row = KeyValueService::getModelWithKey("k");
    EXPECT_EQ(row->val(), "2");
    ASSERT_TRUE(first && row->createDate());
    EXPECT_GT(*row->createDate(), *first);
}

TEST_F(KeyValueServiceTest, SaveModelRefusesBlankKeys) {
    EXPECT_FALSE(KeyValueService::saveModel(nullptr));
    EXPECT_FALSE(KeyValueService::saveModel(KeyValueModel::createWithKeyValRemark(std::nullopt, "v", "x")));
    EXPECT_FALSE(KeyValueService::saveModel(KeyValueModel::createWithKeyValRemark("   ", "v", "x")));
    EXPECT_EQ(SQLiteMapper::count(KeyValueModel::schema(), DbCondition::none()), 0);
    // The typed savers do not check the key.
    EXPECT_TRUE(KeyValueService::saveWithKeyStringVal("   ", "v"));
    EXPECT_EQ(KeyValueService::getNSStringWithKey("   "), "v");

    // The date is left unset here: saveModel fills it in on the object passed to it, and keeps the
    // caller's remark.
    auto row = KeyValueModel::create();
    row->setKey("custom");
    row->setVal("42");
    row->setRemark("mine");
    EXPECT_TRUE(KeyValueService::saveModel(row));
    EXPECT_TRUE(row->createDate());
    EXPECT_EQ(KeyValueService::getModelWithKey("custom")->remark(), "mine");
}

TEST_F(KeyValueServiceTest, RemoveAndHostileKeys) {
    // The quote would end a string literal if the key were pasted into SQL. Save, read and remove
    // must all treat it as plain data, and the row under "other" must outlive the removal.
    const std::string evil = "x'; DROP TABLE KeyValueTable; --";
    ASSERT_TRUE(KeyValueService::saveWithKeyStringVal(evil, "v"));
    ASSERT_TRUE(KeyValueService::saveWithKeyStringVal("other", "w"));
    EXPECT_EQ(KeyValueService::getNSStringWithKey(evil), "v");
    EXPECT_TRUE(KeyValueService::removeWithKey(evil));
    EXPECT_EQ(KeyValueService::getNSStringWithKey(evil), "");
    EXPECT_EQ(KeyValueService::getNSStringWithKey("other"), "w");
}

TEST_F(KeyValueServiceTest, ValuesBelongToTheCurrentUser) {
    // This 7 lands in the signed-out database. Neither user sees it, and it is readable again
    // after signOut.
    KeyValueService::saveWithKeyIntVal("homeworkRedPoint", 7);  // signed out
    signIn("1001", 4);
    EXPECT_EQ(KeyValueService::getNSIntegerWithKey("homeworkRedPoint"), 0);
    KeyValueService::saveWithKeyIntVal("homeworkRedPoint", 1);
    signIn("2002", 1);
    EXPECT_EQ(KeyValueService::getNSIntegerWithKey("homeworkRedPoint"), 0);
    signIn("1001", 4);
    EXPECT_EQ(KeyValueService::getNSIntegerWithKey("homeworkRedPoint"), 1);
    signOut();
    EXPECT_EQ(KeyValueService::getNSIntegerWithKey("homeworkRedPoint"), 7);
}

TEST_F(KeyValueServiceTest, ReadsWithoutAnOpenDatabaseGiveDefaults) {
    // A holder whose user database points at a folder that cannot exist.
    GlobalDbHelper::setDocumentsDirectory(documents_ + "/file");
    {
        // A plain file takes the place of the documents folder, so no database folder can be
        // created beneath it and the open that follows must fail.
        std::FILE* f = std::fopen((documents_ + "/file").c_str(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
    }
    EXPECT_FALSE(GlobalDbHelper::sharedGlobalDbHelper()->initWithOutRoleDb());
    EXPECT_FALSE(KeyValueService::saveWithKeyIntVal("k", 1));
    EXPECT_EQ(KeyValueService::getNSIntegerWithKey("k"), 0);
    EXPECT_EQ(KeyValueService::getNSStringWithKey("k"), "");
}

}  // namespace
}  // namespace kvr
