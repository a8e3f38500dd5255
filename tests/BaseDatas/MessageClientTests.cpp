/*
 * Checks the message client in two halves: what it keeps in the local database, and how it fetches
 * lists from a local test server. The storing tests insert hand-made messages, then read
 * conversations, unread counts and read marks back through MessageModuleData, waiting on the main
 * queue where the work runs in the background. The fetching tests route message/list to a canned
 * reply, send a request and look at both the fields sent and the callbacks run. Both fixtures sign
 * a user in first, because the stored messages belong to the signed-in user and role.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <nlohmann/json.hpp>

#include "BaseDatas/Adapter/MessageDataAdapter.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Model/MessageModel.h"
#include "BaseDatas/Model/MessageParam.h"
#include "BaseDatas/Model/MessageSessionModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "DbFixture.h"
#include "NetworkFixture.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace kvr {
namespace {

using nlohmann::json;
using kvr::testing::replyJson;

// Builds a message whose sender name is derived from the sender id, so that tests can tell a
// stored name from a fixed one. The last argument is an offset in seconds from a common base;
// messages made without it share one time.
std::shared_ptr<MessageModel> message(const std::string& id, const std::string& sender, const std::string& text,
                                      double at = 0) {
    auto m = MessageModel::create();
    m->setMsgId(id);
    m->setSenderId(sender);
    m->setMessage(text);
    m->setSenderName("name-" + sender);
    m->setTs(pf::Date::dateWithTimeIntervalSince1970(1'790'000'000 + at));
    return m;
}

class MessageStoreTest : public kvr::testing::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        signIn("40001", 4);
    }
    // Observers go first, because their callbacks hold references to locals of a test that has
    // ended; draining the main queue could otherwise still call them. The base fixture is taken
    // down once nothing is queued.
    void TearDown() override {
        for (auto id : observers_) pf::NotificationCenter::defaultCenter().removeObserver(id);
        pf::testing::drainMain();
        DbFixture::TearDown();
    }

    static std::vector<std::string> senders(const std::vector<std::shared_ptr<MessageSessionModel>>& list) {
        std::vector<std::string> out;
        for (auto& s : list) out.push_back(s->senderId());
        return out;
    }

    std::vector<pf::NotificationCenter::ObserverId> observers_;
};

TEST_F(MessageStoreTest, ConversationListMergesTheFixedSystemConversations) {
    struct Case {
        std::vector<std::string> stored;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // The three fixed conversations always lead, stored or not; the others follow,
        // newest first.
        {{}, {"0", "1", "2"}},
        {{"5"}, {"0", "1", "2", "5"}},
        {{"0"}, {"0", "1", "2"}},
        {{"1"}, {"0", "1", "2"}},
        {{"2"}, {"0", "1", "2"}},
        {{"1", "7"}, {"0", "1", "2", "7"}},
        {{"10", "2"}, {"0", "1", "2", "10"}},
        {{"0", "3"}, {"0", "1", "2", "3"}},
        {{"3", "4", "5"}, {"0", "1", "2", "5", "4", "3"}},
        {{"2", "3", "4", "5", "1", "0"}, {"0", "1", "2", "5", "4", "3"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        // The counter gives each case its own user name and so an empty database; rows of an
        // earlier case would otherwise show up in the next list.
        signIn("case" + std::to_string(n++), 4);  // a fresh user database per case
        double at = 0;
        // Each message is one second later than the one before, so the last one stored is the
        // newest. Storing 3, 4, 5 therefore lists 5, 4, 3 after the fixed three.
        for (auto& sender : c.stored)
            ASSERT_TRUE(MessageModuleData::insertMessageToDb(message("m-" + sender, sender, "hi " + sender, at++)));
        auto list = MessageModuleData::getMessageChatListWithDT(std::nullopt);
        EXPECT_EQ(senders(list), c.expected);
        for (auto& s : list) {
            bool stored = std::find(c.stored.begin(), c.stored.end(), s->senderId()) != c.stored.end();
            if (!stored) {
                EXPECT_EQ(s->message(), "暂无消息");
                // A fixed conversation with nothing stored is made up for the list, so it has no
                // message id.
                EXPECT_FALSE(s->msgId().has_value());
            } else {
                EXPECT_EQ(s->message(), "hi " + s->senderId());
            }
            // Conversation 0 keeps its fixed name even when a message is stored, while 1 and 2
            // take the name of their stored message. With 1 stored, the list shows name-1 for it
            // and 上课提醒 for 2.
            std::string name = stored ? "name-" + s->senderId() : "";
            if (s->senderId() == "0") name = "系统通知";
            if (!stored && s->senderId() == "1") name = "课程安排";
            if (!stored && s->senderId() == "2") name = "上课提醒";
            EXPECT_EQ(s->senderName(), name);
        }
    }
}

TEST_F(MessageStoreTest, AStoredMessageIsNeverStoredAgainAndKeepsItsReadMark) {
    ASSERT_TRUE(MessageModuleData::insertMessageToDb(message("m1", "7", "first")));
    MessageModuleData::markMessageToReadWithMsgId("m1");
    // Same id but another text and a later time: neither may reach the stored row or move the
    // conversation up.
    auto again = message("m1", "7", "changed", 5);
    EXPECT_FALSE(MessageModuleData::insertMessageToDb(again));
    // The repeated m1 is passed over without stopping the batch, so m2 is still stored. That
    // leaves one unread message, because m1 keeps its read mark.
    MessageModuleData::batchInserMessageList({message("m1", "7", "changed"), message("m2", "8", "other", 1)});

    EXPECT_EQ(MessageModuleData::getMessageUnReadCount(), 1);
    EXPECT_EQ(MessageModuleData::getUnReadCountBySendId("7"), 0);
    auto list = MessageModuleData::getMessageChatListWithDT(std::nullopt);
    // 8 leads 7 because m2 is at second 1 and the stored m1 at second 0. Had the rejected copy at
    // second 5 counted, the two would be the other way round.
    EXPECT_EQ(senders(list), (std::vector<std::string>{"0", "1", "2", "8", "7"}));
    auto mine = MessageDataAdapter::getMessgeListSendId(std::nullopt, std::string("7"));
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]->message(), "first");
    EXPECT_TRUE(mine[0]->isRead());
}

TEST_F(MessageStoreTest, ABatchIsStoredInOrderSoTheConversationPointsAtItsLastMessage) {
    // The null entry in the middle is skipped and the messages after it are still stored, which
    // gives three unread.
    MessageModuleData::batchInserMessageList(
        {message("a1", "9", "one", 0), nullptr, message("a2", "9", "two", 1), message("a3", "9", "three", 2)});
    auto list = MessageModuleData::getMessageChatListWithDT(std::nullopt);
    ASSERT_EQ(list.size(), 4u) << "the three fixed conversations, then this one";
    EXPECT_EQ(list[3]->msgId(), std::optional<std::string>("a3"));
    EXPECT_EQ(list[3]->message(), "three");
    EXPECT_EQ(MessageModuleData::getUnReadCountBySendId("9"), 3);
}

TEST_F(MessageStoreTest, BackgroundStoreAndReadAnswerOnTheMainQueue) {
    bool stored = false;
    // The completion runs later on the main queue, so the test has to keep that queue turning with
    // runUntil; a plain wait would block the callback it waits for.
    MessageModuleData::batchInserMessageListSuccess({message("b1", "3", "x", 0), message("b2", "3", "y", 1)}, [&] {
        EXPECT_TRUE(pf::DispatchQueue::main()->isCurrent());
        stored = true;
    });
    ASSERT_TRUE(pf::testing::runUntil([&] { return stored; }, 10));

    // The optional tells an answer with an empty list from no answer yet.
    std::optional<std::vector<std::shared_ptr<MessageModel>>> got;
    MessageModuleData::getLoacalMessageWithDateSendIdSuccess(std::nullopt, std::string("3"),
                                                             [&](const auto& list) {
                                                                 EXPECT_TRUE(pf::DispatchQueue::main()->isCurrent());
                                                                 got = list;
                                                             });
    ASSERT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }, 10));
    ASSERT_EQ(got->size(), 2u);
    // b2 is one second later than b1, and the list is newest first.
    EXPECT_EQ((*got)[0]->msgId(), std::optional<std::string>("b2"));
}

TEST_F(MessageStoreTest, MarkingASenderReadClearsTheDotOnlyWhenNothingIsLeftUnread) {
    std::vector<std::int64_t> dots;
    // The observer is added before the messages are stored, so no notification of this test is
    // missed. An object that is not a 64-bit integer is recorded as -1 and fails the comparison
    // with 0 below.
    observers_.push_back(pf::NotificationCenter::defaultCenter().addObserver(
        MessageModuleData::kMessageRedPointChangeNotification,
        [&](const pf::Notification& n) { dots.push_back(n.objectAs<std::int64_t>(-1)); }));
    MessageModuleData::batchInserMessageList({message("c1", "0", "x"), message("c2", "1", "y", 1)});

    MessageModuleData::markMessageToReadBySendId("0");
    ASSERT_TRUE(pf::testing::runUntil([] { return MessageModuleData::getUnReadCountBySendId("0") == 0; }, 10));
    // The absence of a notification cannot be waited for, so a late one gets 0.2 seconds to arrive
    // before the list is checked.
    pf::testing::runFor(0.2);
    EXPECT_TRUE(dots.empty());
    EXPECT_EQ(MessageModuleData::getMessageUnReadCount(), 1);

    MessageModuleData::markMessageToReadBySendId("1");
    ASSERT_TRUE(pf::testing::runUntil([&] { return !dots.empty(); }, 10));
    // With the last sender read, nothing is unread, and exactly one notification with the count 0
    // is expected.
    EXPECT_EQ(dots, std::vector<std::int64_t>{0});
}

TEST_F(MessageStoreTest, EachUserAndRoleHasItsOwnMessages) {
    ASSERT_TRUE(MessageModuleData::insertMessageToDb(message("d1", "5", "student's")));
    // The user id stays the same and only the role changes from 4 to 2, which is enough to reach a
    // different store.
    signIn("40001", 2);
    EXPECT_EQ(MessageModuleData::getMessageUnReadCount(), 0);
    // The three are the fixed conversations, which appear even with no message stored.
    EXPECT_EQ(MessageModuleData::getMessageChatListWithDT(std::nullopt).size(), 3u);
}

// ---- Fetching ------------------------------------------------------------------------------

class MessageFetchTest : public kvr::testing::NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before signing in.
        if (IsSkipped() || HasFatalFailure()) return;
        signIn("40001", 4);
        client_ = MessageModuleData::sharedMessageModuleData();
    }

    // Held by a shared pointer that the callbacks copy, so an answer that comes after the wait has
    // timed out still writes to live memory.
    struct Fetch {
        bool done = false, started = false;
        std::vector<std::shared_ptr<MessageModel>> list;
        std::optional<std::string> failure;
    };
    std::shared_ptr<Fetch> fetch(const std::shared_ptr<MessageParam>& param) {
        auto f = std::make_shared<Fetch>();
        client_->requestMessageWithParam(
            param, [f] { f->started = true; },
            [f](const auto& list) {
                f->list = list;
                f->done = true;
            },
            [f](const std::string& text) {
                f->failure = text;
                f->done = true;
            });
        // Checked before any waiting: the start callback must have run by the time the request
        // call returns.
        EXPECT_TRUE(f->started);
        EXPECT_TRUE(waitFor([f] { return f->done; }));
        return f;
    }

    std::shared_ptr<MessageModuleData> client_;
};

TEST_F(MessageFetchTest, SendsTheListFieldsWithDtZeroWhenNoneIsKnown) {
    route("message/list", replyJson("0000000", json{{"items", json::array()}}));
    auto param = MessageParam::create();
    param->setPullType(1);
    param->setSize(100);
    fetch(param);
    param->setDt(pf::Date::dateWithTimeIntervalSince1970(1'790'000'000));
    fetch(param);

    auto sent = seenAt("message/list");
    ASSERT_EQ(sent.size(), 2u);
    // Without a known time dt is sent as the number 0; with one it is sent as non-empty text. The
    // server sees two different JSON types for the same field.
    EXPECT_EQ(sent[0].fields["dt"], 0);
    EXPECT_EQ(sent[0].fields["size"], 100);
    EXPECT_EQ(sent[0].fields["pullType"], 1);
    EXPECT_TRUE(sent[1].fields["dt"].is_string());
    EXPECT_NE(sent[1].fields["dt"], "");
}

TEST_F(MessageFetchTest, AnElementThatDoesNotMapIsSkippedNotTheEndOfTheBatch) {
    // Two of the four elements cannot be mapped: m2 has an array where a time belongs, and the
    // third is plain text. m1 and m3 must arrive in their original order.
    json items = json::array({
        {{"msgId", "m1"}, {"senderId", "0"}, {"message", "a"}},
        {{"msgId", "m2"}, {"senderId", "1"}, {"ts", json::array({1})}},
        "not an object",
        {{"msgId", "m3"}, {"senderId", "2"}, {"message", "c"}},
    });
    route("message/list", replyJson("0000000", json{{"items", items}}));
    auto f = fetch(MessageParam::create());
    ASSERT_FALSE(f->failure);
    ASSERT_EQ(f->list.size(), 2u);
    EXPECT_EQ(f->list[0]->msgId(), std::optional<std::string>("m1"));
    EXPECT_EQ(f->list[1]->msgId(), std::optional<std::string>("m3"));
}

TEST_F(MessageFetchTest, ServerRefusalReachesTheFailureWithItsText) {
    // The refusal is in the reply's code, not in the transport, and its text must reach the
    // failure callback unchanged.
    route("message/list", replyJson("2000001", nullptr, "拒绝"));
    auto f = fetch(MessageParam::create());
    EXPECT_EQ(f->failure, std::optional<std::string>("拒绝"));
    EXPECT_TRUE(f->list.empty());
}

TEST_F(MessageFetchTest, OverlappingSynchronisationsEachAnswerTheirCaller) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<int> calls{0}, answered{0};
    // The handler holds the first request until the test releases it, while the second is answered
    // at once. This needs a server that handles two requests at the same time. It uses locals of
    // the test by reference, so the test must not end before both calls are through.
    route("message/list", [&](const kvr::testing::SeenRequest&) {
        const int n = ++calls;
        if (n == 1) {
            std::unique_lock<std::mutex> lock(mutex);
            // The predicate guards against spurious wake-ups and lets the wait end at once if
            // release was set earlier.
            released.wait(lock, [&] { return release; });
        }
        json items = json::array({{{"msgId", "from-" + std::to_string(n)}}});
        ++answered;
        return kvr::testing::Reply{200, replyJson("0000000", json{{"items", items}})};
    });
    std::vector<std::string> delivered;
    auto record = [&](const auto& list) {
        for (auto& m : list) delivered.push_back(m->msgId().value_or(""));
    };
    client_->requestMessageWithParam(MessageParam::create(), nullptr, record, [&](const std::string&) {
        delivered.push_back("failure");
    });
    // The second request is sent only once the first has reached the handler; otherwise the
    // numbers 1 and 2 could be swapped.
    ASSERT_TRUE(waitFor([&] { return calls == 1; }));
    client_->requestMessageWithParam(MessageParam::create(), nullptr, record, nullptr);
    ASSERT_TRUE(waitFor([&] { return !delivered.empty(); }));
    {
        // The flag is changed under the mutex so that the waiting thread cannot check it, find it
        // false and then miss the notification.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    released.notify_all();
    ASSERT_TRUE(waitFor([&] { return answered == 2; }));
    // answered is raised before the handler returns its reply, so the client still needs a moment
    // to receive and deliver it.
    pf::testing::runFor(0.3);
    pf::testing::drainMain();
    // The first caller gets its own answer though a later request overtook it: nothing is dropped,
    // doubled or handed to the other callback.
    EXPECT_EQ(delivered, (std::vector<std::string>{"from-2", "from-1"}));
}

}  // namespace
}  // namespace kvr
