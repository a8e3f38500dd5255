// The message, order and payment clients against the loopback sandbox.

#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "BaseDatas/Model/MessageModel.h"
#include "BaseDatas/Model/MessageParam.h"
#include "BaseDatas/Model/MessageSessionModel.h"
#include "BaseDatas/Model/OrderDetalsModel.h"
#include "BaseDatas/Model/OrderListParam.h"
#include "BaseDatas/Model/OrderModel.h"
#include "BaseDatas/Model/PayOrderListModel.h"
#include "BaseDatas/Model/PayTypeParam.h"
#include "BaseDatas/Model/ThirdPayModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "BaseDatas/Module/OrderModuleData.h"
#include "BaseDatas/Module/PayModuleData.h"
#include "Platform/UI/Image.h"
#include "SandboxClientFixture.h"

namespace kvr::testing {
namespace {

using nlohmann::json;

class TradeSandboxTest : public SandboxClientFixture {
protected:
    // Runs one download of up to 100 messages and blocks until it answers. A null dt asks without
    // a starting time; a failure is recorded as a test failure and an empty list comes back.
    std::vector<std::shared_ptr<MessageModel>> fetchMessages(std::optional<pf::Date> dt) {
        auto param = MessageParam::create();
        param->setPullType(1);
        param->setSize(100);
        param->setDt(dt);
        std::vector<std::shared_ptr<MessageModel>> got;
        // awaitValue yields the failure text if there is one, so a false result means that the
        // value was delivered.
        EXPECT_FALSE(awaitValue(got, [&](auto deliver, auto fail) {
            MessageModuleData::sharedMessageModuleData()->requestMessageWithParam(param, nullptr, deliver, fail);
        }));
        return got;
    }
};

TEST_F(TradeSandboxTest, MessagesSynchroniseIntoConversationsWithUnreadCounts) {
    ASSERT_TRUE(signIn("student01"));
    auto first = fetchMessages(std::nullopt);
    ASSERT_GE(first.size(), 6u);
    MessageModuleData::batchInserMessageList(first);
    // Equality holds only if the local store was empty before, no id repeats and the batch arrives
    // unread.
    EXPECT_EQ(MessageModuleData::getMessageUnReadCount(), std::int64_t(first.size()));

    auto list = MessageModuleData::getMessageChatListWithDT(std::nullopt);
    std::vector<std::string> senders;
    for (auto& session : list) senders.push_back(session->senderId());
    // The three fixed conversations lead, then the others, newest first.
    EXPECT_EQ(senders, (std::vector<std::string>{"0", "1", "2", "30001", "10001"}));
    // 暂无消息 is the text of a conversation with nothing stored, so its absence shows that the three
    // fixed conversations got real messages too.
    for (auto& session : list) EXPECT_NE(session->message(), "暂无消息") << session->senderId();

    // The next synchronisation from the newest stored message brings nothing twice.
    std::optional<pf::Date> latest;
    // The greatest time is searched for instead of taken from one end, so the check does not
    // depend on the order of the answer. Messages without a time are passed over.
    for (auto& m : first)
        if (m->ts() && (!latest || m->ts()->timeIntervalSince1970 > latest->timeIntervalSince1970)) latest = m->ts();
    ASSERT_TRUE(latest);
    EXPECT_TRUE(fetchMessages(latest).empty());

    MessageModuleData::markMessageToReadBySendId("2");
    // Marking runs in the background, so the count is polled for up to ten seconds instead of read
    // at once.
    EXPECT_TRUE(pf::testing::runUntil([] { return MessageModuleData::getUnReadCountBySendId("2") == 0; }, 10));
    EXPECT_GT(MessageModuleData::getMessageUnReadCount(), 0);
}

TEST_F(TradeSandboxTest, MessagesOfOneSecondAreDownloadedPageByPageWithoutALoss) {
    ASSERT_TRUE(signIn("student01"));
    // Milliseconds since 1970, the unit storeMessage is given here; it is divided by 1000 further
    // down to make a Date.
    const std::int64_t second = 1'900'000'000'000;  // after every seeded message
    // The 21 messages are one more than a page of 20, so the shared second cannot fit in one
    // answer. Ids TIE100 to TIE120 have equal length, which makes their text order the same as
    // their number order.
    for (int i = 0; i < 21; ++i)
        ASSERT_TRUE(server_->storeMessage("40001", 4, "TIE" + std::to_string(100 + i), "10001", "t", second));
    // Pages of 20 from the newest stored message, by its time and id, as the list does.
    std::set<std::string> tied;
    std::shared_ptr<MessageModel> newest;
    // The loop normally ends on an empty page; the limit of ten keeps a cursor that does not move
    // from looping forever.
    for (int pages = 0; pages < 10; ++pages) {
        auto param = MessageParam::create();
        param->setPullType(1);
        param->setSize(20);
        // Time and id travel together as the cursor. With the time alone, the tied message left
        // over after a full page would be either skipped or fetched along with the whole second
        // again. The first round has no cursor.
        if (newest) param->setDt(newest->ts()), param->setMsgId(newest->msgId());
        std::vector<std::shared_ptr<MessageModel>> got;
        ASSERT_FALSE(awaitValue(got, [&](auto deliver, auto fail) {
            MessageModuleData::sharedMessageModuleData()->requestMessageWithParam(param, nullptr, deliver, fail);
        }));
        if (got.empty()) break;
        MessageModuleData::batchInserMessageList(got);
        // Seeded messages come down in the same pages, so only the TIE ids are counted. The set
        // hides repeats: this part of the test looks for losses.
        for (auto& m : got)
            if (m->msgId() && m->msgId()->rfind("TIE", 0) == 0) tied.insert(*m->msgId());
        std::vector<std::shared_ptr<MessageModel>> latest;
        bool read = false;
        // The cursor is read back from the local store, not from the answer, so storing and local
        // ordering are tested as well. The list comes newest first, hence front() below.
        MessageModuleData::getLoacalMessageWithDateSendIdSuccess(std::nullopt, std::nullopt, [&](const auto& list) {
            latest = list;
            read = true;
        });
        ASSERT_TRUE(pf::testing::runUntil([&] { return read; }, 10));
        ASSERT_FALSE(latest.empty());
        newest = latest.front();
    }
    EXPECT_EQ(tied.size(), 21u);
    // Older pages by the oldest shown message's time and id reach each one too.
    auto param = MessageParam::create();
    // No pull type is set here, unlike above, and the answer runs towards older messages.
    param->setSize(20);
    param->setDt(pf::Date::dateWithTimeIntervalSince1970(second / 1000.0));
    param->setMsgId(std::string("TIE101"));
    std::vector<std::shared_ptr<MessageModel>> older;
    ASSERT_FALSE(awaitValue(older, [&](auto deliver, auto fail) {
        MessageModuleData::sharedMessageModuleData()->requestMessageWithParam(param, nullptr, deliver, fail);
    }));
    ASSERT_FALSE(older.empty());
    // Starting at TIE101 in the shared second, the next older message is TIE100, which only the id
    // can tell apart.
    EXPECT_EQ(older.front()->msgId(), std::optional<std::string>("TIE100"));
}

TEST_F(TradeSandboxTest, AnOrderIsBuiltPaidByBalanceAndListed) {
    ASSERT_TRUE(signIn("student01"));
    auto orders = OrderModuleData::sharedOrderModuleData();
    auto pay = PayModuleData::sharedPayModuleData();

    std::shared_ptr<PayOrderListModel> before;
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        // ok is copied because it is a parameter of a lambda that may return before the answer
        // comes; the locals can be captured by reference because await blocks until then. The
        // callback has to call ok, or the wait would not end in success.
        orders->requestOrderListWithParam(OrderListParam::create(), nullptr, [&, ok](const auto& m) { before = m; ok(); }, fail);
    }));
    ASSERT_TRUE(before);
    EXPECT_GE(before->allOrderCount(), 3);

    json orderId;
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        pay->requestGeneraterOrderIdWithSketchIdSketchType(
            json("SK1001"), 2, nullptr, [&, ok](const json&, const json& id) { orderId = id; ok(); }, fail);
    }));
    // The id is kept as JSON, the form the status call takes. It must be a string, because
    // get<std::string>() below throws on any other type.
    ASSERT_TRUE(orderId.is_string());

    // -1 is neither of the states expected below, so a callback that never ran cannot pass for an
    // unpaid order.
    std::int64_t state = -1;
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        pay->requestPayStatusWithOrderId(orderId, nullptr, [&, ok](std::int64_t s) { state = s; ok(); }, fail);
    }));
    EXPECT_EQ(state, 0);

    // A phone channel answers with the server's signed parameters.
    auto param = PayTypeParam::create();
    param->setOrderId(orderId.get<std::string>());
    param->setPayWay(std::string("1"));
    PayModuleData::PayPayload payload;
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        pay->requestPayOrderWithParam(param, nullptr,
                                      [&, ok](const json&, const json&, const auto& p) { payload = p; ok(); }, fail);
    }));
    // The payload is a variant: index 1 holds the model with the signature, index 0 is what a
    // payment by balance gives. The assertion must come before std::get<1>, which throws for
    // another index.
    ASSERT_EQ(payload.index(), 1u);
    EXPECT_FALSE(std::get<1>(payload)->sign().value_or("").empty());

    // The same order is now paid by balance. Asking for the phone channel's parameters above did
    // not settle it, and the state moves from 0 to 1 only after this call.
    param->setPayWay(std::string("0"));
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        pay->requestPayOrderWithParam(param, nullptr,
                                      [&, ok](const json&, const json&, const auto& p) { payload = p; ok(); }, fail);
    }));
    ASSERT_EQ(payload.index(), 0u);
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        pay->requestPayStatusWithOrderId(orderId, nullptr, [&, ok](std::int64_t s) { state = s; ok(); }, fail);
    }));
    EXPECT_EQ(state, 1);

    std::shared_ptr<OrderDetalsModel> detail;
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        orders->requestOrderDetailsWithOrderId(orderId.get<std::string>(), nullptr,
                                               [&, ok](const auto& m) { detail = m; ok(); }, fail);
    }));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->type(), 1);
    ASSERT_EQ(detail->courses().size(), 1u);
    EXPECT_EQ(detail->courses()[0]->courseId(), std::optional<std::string>("SK1001"));

    // A paid order is not cancelled.
    std::optional<bool> cancelled;
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        orders->requestCancelOrderWithOrderId(orderId.get<std::string>(), nullptr,
                                              [&, ok](bool c) { cancelled = c; ok(); }, fail);
    }));
    EXPECT_EQ(cancelled, false);

    std::vector<std::shared_ptr<OrderModel>> paid;
    auto paging = OrderListParam::create();
    paging->setType(1);
    paging->setSize(20);
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        orders->requestStudentOrderList(paging, nullptr, [&, ok](const auto& l) { paid = l; ok(); }, fail);
    }));
    // The exact count rests on the sandbox's seeded orders as well as on the one paid above, so a
    // change to the seed must be matched here.
    ASSERT_EQ(paid.size(), 2u);
    for (auto& o : paid) EXPECT_EQ(o->type(), 1);
}

TEST_F(TradeSandboxTest, TopUpAndQRCodeAnswersArePictures) {
    ASSERT_TRUE(signIn("student01"));
    auto pay = PayModuleData::sharedPayModuleData();
    std::shared_ptr<ui::Image> picture;
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        pay->requestRechargeQRCodeWithMoney(json("50.00"), nullptr,
                                            [&, ok](const auto& p, const json&) { picture = p; ok(); }, fail);
    }));
    EXPECT_TRUE(picture);
    // Cleared so that the second check cannot pass on the picture of the first request.
    picture.reset();
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        pay->requestPayQRCodeWithCourseId(json("SK1002"), nullptr,
                                          [&, ok](const auto& p, const json&) { picture = p; ok(); }, fail);
    }));
    EXPECT_TRUE(picture);

    PayModuleData::PayPayload payload;
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        pay->requestRechargeWithMoneyPayWay(json("50.00"), 1, nullptr,
                                            [&, ok](const json&, const auto& p) { payload = p; ok(); }, fail);
    }));
    EXPECT_EQ(payload.index(), 1u);  // the client says it is a phone

    // The waiting trial order is cancelled once; a second cancel finds nothing.
    std::vector<json> answers;
    // The same request is sent twice on purpose. Both go through the success callback and differ
    // only in the value: 1 for the cancelled order, then 2 when none is waiting.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(await([&](auto ok, auto fail) {
            pay->requestCancelCourseWithSketchIdSketchType(json("SK1002"), 1, nullptr,
                                                           [&, ok](const json& v) { answers.push_back(v); ok(); }, fail);
        }));
    EXPECT_EQ(answers, (std::vector<json>{1, 2}));
}

TEST_F(TradeSandboxTest, EachUserSeesOnlyTheirOwnMessagesAndOrders) {
    ASSERT_TRUE(signIn("teacher01"));
    auto messages = fetchMessages(std::nullopt);
    ASSERT_FALSE(messages.empty());
    bool fromStudent = false;
    // Messages are searched for one from 40001, since its position in the list is not fixed. The
    // loop after it checks the other side, that nothing from 10001 reaches this teacher.
    for (auto& m : messages) fromStudent = fromStudent || m->senderId() == "40001";
    EXPECT_TRUE(fromStudent);
    for (auto& m : messages) EXPECT_NE(m->senderId(), "10001");

    // Here the failure is the expected result, so await's text is kept and compared. An order that
    // is not the teacher's is answered as not existing, which gives away nothing about it.
    auto failure = await([&](auto ok, auto fail) {
        OrderModuleData::sharedOrderModuleData()->requestOrderDetailsWithOrderId(
            std::string("OD20001"), nullptr, [ok](const auto&) { ok(); }, fail);
    });
    EXPECT_EQ(failure, std::optional<std::string>("订单不存在"));
}

}  // namespace
}  // namespace kvr::testing
