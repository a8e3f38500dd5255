/*
 * Checks the message and conversation tables through their adapters: what gets stored, in what
 * order it is read back and how pages join up. A message goes in first and its conversation row
 * follows only if the message was new; reading then pages backwards, 20 rows at a time, from a
 * time and optionally an id. A virtual clock gives messages distinct times, while some tests force
 * one shared second or change the time zone to strain the ordering. The later tests also rewrite
 * stored times as zoneless text and check that such rows still page correctly among the others.
 */
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "BaseDatas/Adapter/MessageDataAdapter.h"
#include "BaseDatas/Adapter/MessageSessionDataAdapter.h"
#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Model/MessageSessionModel.h"
#include "DbFixture.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/TimeZone.h"

using nlohmann::json;

namespace kvr {
namespace {

class MessageTablesTest : public kvr::testing::DbFixture {
protected:
    // Stores a message the way the message service does: the message, then its conversation.
    std::shared_ptr<MessageModel> deliver(const std::string& id, const std::string& sender, const std::string& text) {
        // The time comes from the virtual clock, which then moves on by one second, so consecutive
        // calls get increasing times without real waiting. The conversation is touched only when
        // the message was new; a duplicate would otherwise overwrite its latest text.
        auto m = MessageModel::create();
        m->setMsgId(id);
        m->setSenderId(sender);
        m->setMessage(text);
        m->setTs(pf::Date::now());
        pf::Clock::advance(1);
        if (MessageDataAdapter::insertMessage(m)) {
            EXPECT_TRUE(MessageSessionDataAdapter::insertOrUpdateSession(m));
        }
        return m;
    }
    // Keeps the virtual clock in force for the whole test, since it lives as long as the fixture
    // object.
    pf::testing::VirtualClockScope clock_;
};

TEST_F(MessageTablesTest, DuplicateMessageChangesNeitherTable) {
    deliver("m1", "s1", "hello");
    auto dup = MessageModel::create();
    dup->setMsgId("m1");
    // A different sender under the same id: the id alone decides, so no conversation for s2 may
    // appear.
    dup->setSenderId("s2");
    EXPECT_FALSE(MessageDataAdapter::insertMessage(dup));
    auto list = MessageDataAdapter::getMessageChatListWithDT(std::nullopt);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->senderId(), "s1");
    EXPECT_EQ(list[0]->message(), "hello");
}

TEST_F(MessageTablesTest, PagesNewestFirstBySenderAndDate) {
    for (int i = 0; i < 25; ++i) deliver("m" + std::to_string(i), i % 2 ? "odd" : "even", "t");
    // A sender of one space filters nothing, like a null one: both parities come back, 20 of the
    // 25.
    auto page = MessageDataAdapter::getMessgeListSendId(std::nullopt, " ");
    ASSERT_EQ(page.size(), 20u);
    EXPECT_EQ(page[0]->msgId(), "m24");
    auto older = MessageDataAdapter::getMessgeListSendId(page[0]->ts(), std::nullopt);
    ASSERT_EQ(older.size(), 20u);
    // The given time is an exclusive bound. From m24's time the next page begins with m23 and does
    // not repeat m24.
    EXPECT_EQ(older[0]->msgId(), "m23");
    auto odd = MessageDataAdapter::getMessgeListSendId(std::nullopt, "odd");
    // i runs from 0 to 24, so the odd values 1 to 23 make 12 messages, fewer than a page.
    EXPECT_EQ(odd.size(), 12u);
    for (auto& m : odd) EXPECT_EQ(m->senderId(), "odd");
}

TEST_F(MessageTablesTest, MessagesOfOneSecondArePagedByTheirIdsAndNoneIsSkipped) {
    const pf::Date second = pf::Date::dateWithTimeIntervalSince1970(1'790'000'000);
    // 21 messages in one second are one more than a page holds. The ids s100 to s120 have equal
    // length, so text order and number order agree.
    for (int i = 0; i < 21; ++i) {
        auto m = MessageModel::create();
        m->setMsgId("s" + std::to_string(100 + i));
        m->setSenderId("same");
        m->setMessage("t");
        m->setTs(second);
        ASSERT_TRUE(MessageDataAdapter::insertMessage(m));
        ASSERT_TRUE(MessageSessionDataAdapter::insertOrUpdateSession(m));
    }
    std::set<std::string> seen;
    auto page = MessageDataAdapter::getMessgeListSendId(std::nullopt, std::string("same"));
    ASSERT_EQ(page.size(), 20u);
    // With equal times the greater id counts as newer, so the page runs from s120 down to s101.
    EXPECT_EQ(page.front()->msgId(), "s120");
    for (auto& m : page) seen.insert(*m->msgId());
    // The last row's time and id form the cursor together. By time alone, s100 would be lost,
    // since it is not older than the page's last row.
    auto older = MessageDataAdapter::getMessgeListSendId(page.back()->ts(), std::string("same"), page.back()->msgId());
    ASSERT_EQ(older.size(), 1u) << "the 21st message of the boundary second";
    seen.insert(*older[0]->msgId());
    EXPECT_EQ(seen.size(), 21u);
    // Past the smallest id of the oldest second there is nothing left, which is how a paging loop
    // knows to stop.
    EXPECT_TRUE(MessageDataAdapter::getMessgeListSendId(older[0]->ts(), std::string("same"), older[0]->msgId()).empty());

    // Conversations of one second likewise, by sender.
    for (int i = 0; i < 21; ++i) {
        auto m = MessageModel::create();
        m->setMsgId("c" + std::to_string(100 + i));
        // Each message has its own sender, so 21 more conversations share the second with the one
        // already there.
        m->setSenderId("p" + std::to_string(100 + i));
        m->setTs(second);
        ASSERT_TRUE(MessageDataAdapter::insertMessage(m));
        ASSERT_TRUE(MessageSessionDataAdapter::insertOrUpdateSession(m));
    }
    std::set<std::string> senders;
    std::optional<pf::Date> at;
    std::optional<std::string> after;
    for (int pages = 0; pages < 5; ++pages) {
        auto rows = MessageDataAdapter::getMessageChatListWithDT(at, after);
        if (rows.empty()) break;
        for (auto& row : rows) senders.insert(row->senderId());
        // Conversations use the sender id as tie-breaker where messages use the message id.
        at = rows.back()->ts(), after = rows.back()->senderId();
    }
    // p100 to p120 and same make 22, read as one page of 20 and one of 2; the third page is empty
    // and ends the loop.
    EXPECT_EQ(senders.size(), 22u) << "every sender of the second, and \"same\"";
}

TEST_F(MessageTablesTest, ReadMarks) {
    deliver("a1", "a", "x");
    deliver("a2", "a", "x");
    deliver("b1", "b", "x");
    EXPECT_EQ(MessageDataAdapter::getUnReadCount(), 3);
    MessageDataAdapter::markMessageToReadWithSendId("a");
    // Both messages of a are read in one call, which leaves b1. After b2 is delivered and marked
    // by its own id, b is back at one unread.
    EXPECT_EQ(MessageDataAdapter::getUnReadCount(), 1);
    EXPECT_EQ(MessageDataAdapter::getUnReadCountBySendId("b"), 1);
    deliver("b2", "b", "x");
    MessageDataAdapter::markMessageToRead("b2");
    EXPECT_EQ(MessageDataAdapter::getUnReadCountBySendId("b"), 1);
    MessageDataAdapter::markMessageAllToRead();
    EXPECT_EQ(MessageDataAdapter::getUnReadCount(), 0);
}

TEST_F(MessageTablesTest, ConversationListOneRowPerSenderNewestFirstWithLatestText) {
    deliver("1", "zed", "old");
    deliver("2", "amy", "first");
    deliver("3", "zed", "latest");
    // Marks the messages read, yet the conversation row below still reports unread: the list does
    // not take its mark from this call.
    MessageDataAdapter::markMessageAllToRead();
    auto list = MessageDataAdapter::getMessageChatListWithDT(std::nullopt);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->senderId(), "zed");
    EXPECT_EQ(list[0]->message(), "latest");
    EXPECT_FALSE(list[0]->isRead());
    EXPECT_EQ(list[1]->senderId(), "amy");
    // Counts the table itself, so a second row for zed hidden by the list query would be found.
    EXPECT_EQ(SQLiteMapper::count(MessageSessionModel::schema(), DbCondition::none()), 2);
}

TEST_F(MessageTablesTest, PagingConversationsBackByTimeReachesEveryOne) {
    // Sender ids sort with the time order, so that the oldest would come first by id.
    for (int i = 0; i < 25; ++i) deliver("x" + std::to_string(i), "s" + std::to_string(100 + i), "t");
    std::set<std::string> senders;
    auto page = MessageDataAdapter::getMessageChatListWithDT(std::nullopt);
    ASSERT_EQ(page.size(), 20u);
    EXPECT_EQ(page.front()->msgId(), "x24");
    for (auto& m : page) senders.insert(m->senderId());
    // The time alone is enough as a cursor here, because no two conversations share a second.
    auto older = MessageDataAdapter::getMessageChatListWithDT(page.back()->ts());
    ASSERT_EQ(older.size(), 5u);
    for (auto& m : older) senders.insert(m->senderId());
    EXPECT_EQ(senders.size(), 25u);
}

TEST_F(MessageTablesTest, MessagesWithoutAnIdAreNotStored) {
    // A missing id and an empty one are tried in turn, through the single insert and through the
    // batch; the table must stay empty after both.
    for (const auto& id : std::vector<std::optional<std::string>>{std::nullopt, std::string()}) {
        auto m = MessageModel::create();
        if (id) m->setMsgId(*id);
        m->setSenderId("s");
        m->setMessage("no id");
        EXPECT_FALSE(MessageDataAdapter::insertMessage(m));
        MessageDataAdapter::batchInserMessageList({m, m});
    }
    EXPECT_EQ(SQLiteMapper::count(MessageModel::schema(), DbCondition::none()), 0);
}

TEST_F(MessageTablesTest, MissingSenderTextsReadAndStoreEmpty) {
    // The JSON has no sender name. The model reads it as empty text, and the column must hold that
    // text and not NULL.
    auto m = BaseModel::modelWithJson<MessageModel>(json{{"msgId", "m"}});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->senderName(), "");
    ASSERT_TRUE(MessageDataAdapter::insertMessage(m));
    std::vector<DbRow> rows;
    SQLiteMapper::rawQuery(MessageModel::schema(), "SELECT senderName FROM MessageTable", {},
                           [&](const std::vector<DbRow>& r) { rows = r; });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].isNull("senderName"));

    // A conversation row needs its message and sender ids.
    EXPECT_FALSE(BaseModel::modelWithJson<MessageSessionModel>(json{{"msgId", "m"}}));
    EXPECT_TRUE(BaseModel::modelWithJson<MessageSessionModel>(json{{"msgId", "m"}, {"senderId", "s"}}));
}

// A message stored under one zone and another an hour later under a zone 16 hours behind:
// newest first still, each read back as the instant it was, and a row written the old way
// (the device's wall time, no zone) read in the device's zone as it always was.
TEST_F(MessageTablesTest, StoredMomentsKeepTheirInstantWhenTheZoneChanges) {
    std::optional<pf::Date> first, second;
    {
        // The scope covers only the delivery, so m1 is written under Shanghai time and read back
        // under another zone.
        pf::TimeZoneScope zone("Asia/Shanghai");
        first = deliver("m1", "s1", "older")->ts();
    }
    pf::Clock::advance(3600);
    {
        pf::TimeZoneScope zone("America/Los_Angeles");
        // m2 is a little over an hour later, but its local wall time is about 15 hours earlier
        // than m1's. Sorting by wall time would put m1 first.
        second = deliver("m2", "s2", "newer")->ts();
        auto page = MessageDataAdapter::getMessgeListSendId(std::nullopt, " ");
        ASSERT_EQ(page.size(), 2u);
        EXPECT_EQ(page[0]->msgId(), "m2");
        EXPECT_EQ(page[1]->ts(), first);
        EXPECT_EQ(page[0]->ts(), second);
        auto conversations = MessageDataAdapter::getMessageChatListWithDT(std::nullopt);
        ASSERT_EQ(conversations.size(), 2u);
        EXPECT_EQ(conversations[0]->senderId(), "s2");
        // The bound is compared with a row stored under the other zone, so the filter has to work
        // on instants just as the sorting does.
        auto older = MessageDataAdapter::getMessgeListSendId(second, std::nullopt);
        ASSERT_EQ(older.size(), 1u);
        EXPECT_EQ(older[0]->msgId(), "m1");
    }
    // Not in a block of its own, so this zone holds to the end of the test, for reading the
    // rewritten row as well as for formatting it.
    pf::TimeZoneScope zone("Asia/Shanghai");
    // The column is written directly, past the model, because the model would store the time in
    // its present form.
    ASSERT_TRUE(SQLiteMapper::updateColumns(MessageModel::schema(), {{"ts", std::string("2026-12-16 10:00:00.250")}},
                                            DbCondition::columnsEqual({{"msgId", "m1"}})));
    auto legacy = SQLiteMapper::searchOneAs<MessageModel>(DbCondition::columnsEqual({{"msgId", "m1"}}));
    ASSERT_TRUE(legacy && legacy->ts());
    EXPECT_EQ(pf::DateFormatter::format(*legacy->ts(), "yyyy-MM-dd HH:mm:ss.SSS", "Asia/Shanghai"),
              "2026-12-16 10:00:00.250");
}

// A table an earlier version wrote (the device's wall time, no zone) that this one goes on
// writing: once opened again, every row pages once, newest first, old rows and new mixed;
// texts of both forms side by side sort and compare as texts, not as the moments they are.
TEST_F(MessageTablesTest, RowsWrittenTheOldWayPageInTurnWithNewOnes) {
    std::vector<std::string> ids;
    for (int i = 0; i < 30; ++i) {
        ids.push_back("m" + std::to_string(100 + i));
        // deliver moves the clock by one second and the next line by 59, so the messages are 60
        // seconds apart. Senders repeat in turn as s0, s1 and s2.
        deliver(ids.back(), "s" + std::to_string(i % 3), "t");
        pf::Clock::advance(59);
    }
    // The older half as the earlier version left it.
    for (int i = 0; i < 15; ++i) {
        auto row = SQLiteMapper::searchOneAs<MessageModel>(DbCondition::columnsEqual({{"msgId", ids[i]}}));
        ASSERT_TRUE(row && row->ts());
        // Formats the time the row already has, so only the form of the text changes and the
        // expected order stays that of the ids.
        const std::string legacy = pf::DateFormatter::format(*row->ts(), "yyyy-MM-dd HH:mm:ss.SSS", "Asia/Shanghai");
        ASSERT_TRUE(SQLiteMapper::updateColumns(MessageModel::schema(), {{"ts", legacy}},
                                                DbCondition::columnsEqual({{"msgId", ids[i]}})));
    }
    signOut();  // the next start opens the table again
    std::vector<std::string> seen;
    std::optional<pf::Date> before;
    std::optional<std::string> beforeId;
    for (int guard = 0; guard < 5; ++guard) {
        // Time and id of the last row are passed on together, with no sender filter. Thirty rows
        // come as 20 and 10, then an empty page; the limit of five rounds ends the loop if the
        // cursor gets stuck.
        auto page = MessageDataAdapter::getMessgeListSendId(before, std::nullopt, beforeId);
        if (page.empty()) break;
        for (auto& m : page) seen.push_back(m->msgId().value_or(""));
        before = page.back()->ts();
        beforeId = page.back()->msgId();
    }
    std::vector<std::string> newestFirst(ids.rbegin(), ids.rend());
    // Comparing whole lists finds a skipped row, a repeated row and a wrong order at once,
    // including at the border between the two forms of text.
    EXPECT_EQ(seen, newestFirst);
    auto conversations = MessageDataAdapter::getMessageChatListWithDT(std::nullopt);
    ASSERT_EQ(conversations.size(), 3u);
    // The newest message is number 29, whose sender is s2 as 29 % 3 is 2, so that conversation
    // leads the three.
    EXPECT_EQ(conversations[0]->msgId(), ids[29]);
    // Read back where it always was.
    auto legacy = SQLiteMapper::searchOneAs<MessageModel>(DbCondition::columnsEqual({{"msgId", ids[0]}}));
    ASSERT_TRUE(legacy && legacy->ts());
    auto fresh = SQLiteMapper::searchOneAs<MessageModel>(DbCondition::columnsEqual({{"msgId", ids[1]}}));
    ASSERT_TRUE(fresh && fresh->ts());
    // Both rows are among the fifteen rewritten ones, and they must still be the 1 + 59 seconds
    // apart at which they were delivered.
    EXPECT_NEAR(fresh->ts()->timeIntervalSinceDate(*legacy->ts()), 60, 0.001);
}

}  // namespace
}  // namespace kvr
