// The message, order and payment clients against the loopback sandbox.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../sandbox/lib/SandboxServer.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/MessageModel.h"
#include "BaseDatas/Model/MessageParam.h"
#include "BaseDatas/Model/MessageSessionModel.h"
#include "BaseDatas/Model/OrderDetalsModel.h"
#include "BaseDatas/Model/OrderListParam.h"
#include "BaseDatas/Model/OrderModel.h"
#include "BaseDatas/Model/PayOrderListModel.h"
#include "BaseDatas/Model/PayTypeParam.h"
#include "BaseDatas/Model/ThirdPayModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "BaseDatas/Module/OrderModuleData.h"
#include "BaseDatas/Module/PayModuleData.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"

namespace kvr {
namespace {

using nlohmann::json;

constexpr const char* kPassword = "trade-pass-3";

class TradeSandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string root = pf::testing::freshDirectory(std::string("BaseDatas/TradeSandbox.") + info->name());
        ASSERT_TRUE(pf::AppFolders::setHome(root + "/client"));
        savedConfig_ = pf::Config::shared().text();
        ASSERT_TRUE(pf::Config::shared().mergeText(
            json{{"security", {{"signPrefix", "trdpre"}, {"test", {{"appSecret", "t7r6a5d4e3s2e1c0r9e8t7a6b5c4d3e2"}}}}},
                 {"crypto", {{"aesKey", "TradeTestKey0016"}, {"aesIv", "1029384756102938"}}},
                 {"app", {{"appId", "kvr"}}},
                 {"sandbox", {{"smsCode", "112233"}, {"accountPassword", kPassword}}}}
                .dump()));
        kvr::sandbox::SandboxOptions options;
        options.dataDirectory = root + "/sandbox";
        server_ = kvr::sandbox::SandboxServer::create(options);
        std::string error;
        ASSERT_TRUE(server_->start(0, &error)) << error;
        ASSERT_TRUE(pf::Config::shared().mergeText(server_->clientConfigText()));
        NetworkHelper::setPresenter({});
        auto helper = NetworkHelper::sharedNetworkHelper();
        if (helper->reach()) helper->reach()->setStatus(pf::NetworkStatus::ReachableViaWiFi);
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        VNTGlobal::sharedVNTGlobal()->setUsers({});
        ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb());
    }

    void TearDown() override {
        pf::testing::runUntil([this] { return !server_ || server_->requestsInFlight() == 0; }, 10);
        pf::testing::drainMain();
        if (server_) server_->stop();
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        VNTGlobal::sharedVNTGlobal()->setUsers({});
        GlobalDbHelper::setDocumentsDirectory("");
        pf::Config::shared().loadText(savedConfig_);
    }

    template <class Run>
    std::optional<std::string> await(Run run) {
        bool done = false;
        std::optional<std::string> failure;
        run([&] { done = true; }, [&](const std::string& text) {
            failure = text;
            done = true;
        });
        EXPECT_TRUE(pf::testing::runUntil([&] { return done; }, 20));
        return failure;
    }

    // Signs in with the account's one role and opens its database.
    std::shared_ptr<UserModel> signIn(const std::string& account) {
        auto service = UserModuleData::sharedUserModuleData();
        VNTGlobal::UserList users;
        EXPECT_FALSE(await([&](auto ok, auto fail) {
            service->requestLoginWithUsernamePasswordStartSuccessFailure(
                account, kPassword, nullptr, [&users, ok](const VNTGlobal::UserList& list) { users = list; ok(); }, fail);
        }));
        if (users.empty()) return nullptr;
        auto user = users[0];
        EXPECT_FALSE(await([&](auto ok, auto fail) {
            service->requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(
                user->uid().value_or(""), user->validToken().value_or(""), std::int64_t(user->role()), false,
                nullptr, [user, ok](const std::string& token) { user->setAccess_token(token); ok(); }, fail);
        }));
        VNTGlobal::sharedVNTGlobal()->setUserModel(user);
        VNTGlobal::sharedVNTGlobal()->setUsers(users);
        EXPECT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithRoleDb(user));
        return user;
    }

    std::vector<std::shared_ptr<MessageModel>> fetchMessages(std::optional<pf::Date> dt) {
        auto param = MessageParam::create();
        param->setPullType(1);
        param->setSize(100);
        param->setDt(dt);
        std::vector<std::shared_ptr<MessageModel>> got;
        EXPECT_FALSE(await([&](auto ok, auto fail) {
            MessageModuleData::sharedMessageModuleData()->requestMessageWithParam(
                param, nullptr, [&got, ok](const auto& list) { got = list; ok(); }, fail);
        }));
        return got;
    }

    std::shared_ptr<kvr::sandbox::SandboxServer> server_;
    std::string savedConfig_;
};

TEST_F(TradeSandboxTest, MessagesSynchroniseIntoConversationsWithUnreadCounts) {
    ASSERT_TRUE(signIn("student01"));
    auto first = fetchMessages(std::nullopt);
    ASSERT_GE(first.size(), 6u);
    MessageModuleData::batchInserMessageList(first);
    EXPECT_EQ(MessageModuleData::getMessageUnReadCount(), std::int64_t(first.size()));

    auto list = MessageModuleData::getMessageChatListWithDT(std::nullopt);
    std::vector<std::string> senders;
    for (auto& session : list) senders.push_back(session->senderId());
    // Five senders: no fixed conversation is added, the rows keep the table's text order.
    EXPECT_EQ(senders, (std::vector<std::string>{"0", "1", "10001", "2", "30001"}));
    for (auto& session : list) EXPECT_NE(session->message(), "暂无消息") << session->senderId();

    // The next synchronisation from the newest stored message brings nothing twice.
    std::optional<pf::Date> latest;
    for (auto& m : first)
        if (m->ts() && (!latest || m->ts()->timeIntervalSince1970 > latest->timeIntervalSince1970)) latest = m->ts();
    ASSERT_TRUE(latest);
    EXPECT_TRUE(fetchMessages(latest).empty());

    MessageModuleData::markMessageToReadBySendId("2");
    EXPECT_TRUE(pf::testing::runUntil([] { return MessageModuleData::getUnReadCountBySendId("2") == 0; }, 10));
    EXPECT_GT(MessageModuleData::getMessageUnReadCount(), 0);
}

TEST_F(TradeSandboxTest, AnOrderIsBuiltPaidByBalanceAndListed) {
    ASSERT_TRUE(signIn("student01"));
    auto orders = OrderModuleData::sharedOrderModuleData();
    auto pay = PayModuleData::sharedPayModuleData();

    std::shared_ptr<PayOrderListModel> before;
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        orders->requestOrderListWithParam(OrderListParam::create(), nullptr, [&, ok](const auto& m) { before = m; ok(); }, fail);
    }));
    ASSERT_TRUE(before);
    EXPECT_GE(before->allOrderCount(), 3);

    json orderId;
    EXPECT_FALSE(await([&](auto ok, auto fail) {
        pay->requestGeneraterOrderIdWithSketchIdSketchType(
            json("SK1001"), 2, nullptr, [&, ok](const json&, const json& id) { orderId = id; ok(); }, fail);
    }));
    ASSERT_TRUE(orderId.is_string());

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
    ASSERT_EQ(payload.index(), 1u);
    EXPECT_FALSE(std::get<1>(payload)->sign().value_or("").empty());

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
    for (auto& m : messages) fromStudent = fromStudent || m->senderId() == "40001";
    EXPECT_TRUE(fromStudent);
    for (auto& m : messages) EXPECT_NE(m->senderId(), "10001");

    auto failure = await([&](auto ok, auto fail) {
        OrderModuleData::sharedOrderModuleData()->requestOrderDetailsWithOrderId(
            std::string("OD20001"), nullptr, [ok](const auto&) { ok(); }, fail);
    });
    EXPECT_EQ(failure, std::optional<std::string>("订单不存在"));
}

}  // namespace
}  // namespace kvr
