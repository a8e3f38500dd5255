/*
 * Checks the order requests against a scripted server: a test sets the reply of an endpoint, sends
 * the request as a signed-in user and compares the mapped models, the failure text or the fields
 * that arrived. All requests go through one helper, run, which supplies the callbacks, waits for
 * the outcome and returns the failure text, if there is one. The models are caught by the lambdas
 * the tests pass in. Replies must be routed before run is called, because it returns only after
 * the answer or a time-out. Together the cases fix which gaps in a reply are tolerated and which
 * make it fail.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Model/OrderDetalsModel.h"
#include "BaseDatas/Model/OrderListParam.h"
#include "BaseDatas/Model/OrderModel.h"
#include "BaseDatas/Model/PayOrderListModel.h"
#include "BaseDatas/Model/PaymentDetailsModel.h"
#include "BaseDatas/Module/OrderModuleData.h"
#include "NetworkFixture.h"

namespace kvr {
namespace {

using nlohmann::json;
using kvr::testing::replyJson;

class OrderClientTest : public kvr::testing::NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        // A skip or fatal failure inside the base SetUp ends only that function, so it has to be
        // checked here before a fixture that may be half built is used.
        if (IsSkipped() || HasFatalFailure()) return;
        signIn("40001", 4);
        client_ = OrderModuleData::sharedOrderModuleData();
    }

    // Runs one request; the failure text when it failed.
    template <class Call>
    std::optional<std::string> run(Call call) {
        // The callbacks refer to these locals, which is why run has to wait for the outcome before
        // it returns.
        bool done = false, started = false;
        std::optional<std::string> failure;
        // The second callback only ends the wait. The caller's lambda must call it from its own
        // success block after storing the result, or run waits until it times out.
        call([&] { started = true; }, [&] { done = true; },
             [&](const std::string& text) {
                 failure = text;
                 done = true;
             });
        // Checked before waiting, so a start callback that came only with the reply would fail.
        EXPECT_TRUE(started);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(waitFor([&] { return done; }));
        return failure;
    }

    std::shared_ptr<OrderModuleData> client_;
};

TEST_F(OrderClientTest, StudentOrderListSkipsOrdersWithoutAnIdAndSendsDtZeroWithoutOne) {
    // The first order is complete, the second lacks its id and the third is sparse. The second is
    // dropped without failing the list, so 3 items give 2 models and O3 moves up to index 1.
    json items = json::array({
        {{"orderId", "O1"}, {"title", "数学一对一"}, {"courseType", 1}, {"payPrice", "199.00"},
         {"teachers", json::array({{{"teaId", "10001"}, {"teaName", "王建国"}, {"teaHeadImg", ""}}})}},
        {{"title", "no id"}},
        {{"orderId", "O3"}, {"orderTime", "2026-09-21 10:00:00.000"}, {"type", 2}},
    });
    route("order/list", replyJson("0000000", {{"items", items}}));
    std::vector<std::shared_ptr<OrderModel>> list;
    auto param = OrderListParam::create();
    param->setType(1);
    param->setSize(20);
    auto failure = run([&](StartBlock s, std::function<void()> done, FailureBlock f) {
        // done is a parameter of the outer lambda, which has returned by the time the reply
        // arrives, so it is captured by value. list belongs to the test and outlives run, so a
        // reference is enough.
        client_->requestStudentOrderList(param, s, [&, done](const auto& l) { list = l; done(); }, f);
    });
    ASSERT_FALSE(failure);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->orderId(), std::optional<std::string>("O1"));
    ASSERT_EQ(list[0]->teachers().size(), 1u);
    EXPECT_EQ(list[0]->teachers()[0]->teaName(), std::optional<std::string>("王建国"));
    EXPECT_EQ(list[1]->orderId(), std::optional<std::string>("O3"));
    EXPECT_TRUE(list[1]->orderTime().has_value());
    EXPECT_EQ(list[1]->type(), 2);

    param->setDt(pf::Date::dateWithTimeIntervalSince1970(1'790'000'000));
    // The reply routed above still applies, so only the date differs between the two requests.
    run([&](StartBlock s, std::function<void()> done, FailureBlock f) {
        client_->requestStudentOrderList(param, s, [done](const auto&) { done(); }, f);
    });
    auto sent = seenAt("order/list");
    ASSERT_EQ(sent.size(), 2u);
    // dt changes its JSON type: without a date it is the number 0, with one it is text. The key is
    // sent in both cases.
    EXPECT_EQ(sent[0].fields["dt"], 0);
    EXPECT_EQ(sent[0].fields["type"], 1);
    EXPECT_TRUE(sent[1].fields["dt"].is_string());
    EXPECT_FALSE(sent[0].fields.contains("sign"));
}

TEST_F(OrderClientTest, SummaryAndDetailsMapTheWholeReply) {
    route("order/list", replyJson("0000000", {{"allOrderCount", 3}, {"payedOrderCount", 1}, {"stayOrderCount", 1},
                                              {"canceledOrderCount", 1},
                                              {"items", json::array({{{"orderId", "O1"}, {"payPrice", "9.9"}}})}}));
    std::shared_ptr<PayOrderListModel> summary;
    EXPECT_FALSE(run([&](StartBlock s, std::function<void()> done, FailureBlock f) {
        // A null param is allowed here. This call uses the same endpoint as the student list but
        // maps the whole reply, counts included, into one model.
        client_->requestOrderListWithParam(nullptr, s, [&, done](const auto& m) { summary = m; done(); }, f);
    }));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->allOrderCount(), 3);
    ASSERT_EQ(summary->items().size(), 1u);

    // A detail without an order id still maps.
    route("order/detail", replyJson("0000000", {{"title", "T"}, {"canRefund", true}, {"refundPolicy", json::array({"7天内"})},
                                                {"courses", json::array({{{"courseId", "CR1001"}, {"tags", json::array()}}})}}));
    std::shared_ptr<OrderDetalsModel> detail;
    EXPECT_FALSE(run([&](StartBlock s, std::function<void()> done, FailureBlock f) {
        client_->requestOrderDetailsWithOrderId(std::string("O1"), s, [&, done](const auto& m) { detail = m; done(); }, f);
    }));
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->orderId().has_value());
    EXPECT_TRUE(detail->canRefund());
    ASSERT_EQ(detail->courses().size(), 1u);
    EXPECT_EQ(seenAt("order/detail")[0].fields["orderId"], "O1");

    route("order/payDetail", replyJson("0000000", {{"paySurplusTime", 900},
                                                   {"courses", json::array({{{"courseId", "CR1002"}, {"buyCourseCount", 4}}})}}));
    std::shared_ptr<PaymentDetailsModel> pay;
    EXPECT_FALSE(run([&](StartBlock s, std::function<void()> done, FailureBlock f) {
        // Without an id the key is left out of the request, not sent as null, and the request
        // still goes out and can succeed.
        client_->requestOrderPaymentDetailsWithOrderId(std::nullopt, s, [&, done](const auto& m) { pay = m; done(); }, f);
    }));
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->paySurplusTime(), 900);
    EXPECT_FALSE(seenAt("order/payDetail")[0].fields.contains("orderId"));
}

TEST_F(OrderClientTest, RepliesThatDoNotMapFail) {
    struct Case {
        const char* endpoint;
        json bizData;
    };
    // In order, the cases are a count that is no number, an order without an id, a course without
    // an id, an object where a number belongs, and no data at all. The second shows the difference
    // from the student list: there such an order is skipped, here it fails the whole summary.
    const std::vector<Case> cases = {
        {"order/list", {{"allOrderCount", "many"}}},
        {"order/list", {{"items", json::array({{{"title", "no id"}}})}}},
        {"order/detail", {{"courses", json::array({{{"title", "course without id"}}})}}},
        {"order/payDetail", {{"type", json::object()}}},
        {"order/payDetail", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.endpoint) + " " + c.bizData.dump());
        route(c.endpoint, replyJson("0000000", c.bizData));
        auto failure = run([&](StartBlock s, std::function<void()> done, FailureBlock f) {
            // Copied into a std::string because == between two char pointers would compare
            // addresses, not text.
            std::string e = c.endpoint;
            if (e == "order/list")
                client_->requestOrderListWithParam(nullptr, s, [done](const auto&) { done(); }, f);
            else if (e == "order/detail")
                client_->requestOrderDetailsWithOrderId(std::string("O1"), s, [done](const auto&) { done(); }, f);
            else
                client_->requestOrderPaymentDetailsWithOrderId(std::string("O1"), s, [done](const auto&) { done(); }, f);
        });
        EXPECT_EQ(failure, std::optional<std::string>("数据解析失败"));
    }
}

TEST_F(OrderClientTest, CancelAnswers) {
    struct Case {
        json bizData;
        std::optional<bool> cancelled;  // none: fails with the engine's text
    };
    // 1 and 2 are both answers: the request succeeds and reports true or false. 3, a missing key
    // and the text "1" are no answer and fail, so the value is not converted from text as the
    // server time is.
    const std::vector<Case> cases = {
        {{{"success", 1}}, true}, {{{"success", 2}}, false}, {{{"success", 3}}, std::nullopt},
        {json::object(), std::nullopt}, {{{"success", "1"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bizData.dump());
        route("order/cancel", replyJson("0000000", c.bizData));
        // Declared anew for each case, so it stays without a value unless the success block runs;
        // the comparison below therefore also proves that a failing case did not call it.
        std::optional<bool> cancelled;
        auto failure = run([&](StartBlock s, std::function<void()> done, FailureBlock f) {
            client_->requestCancelOrderWithOrderId(std::string("O9"), s, [&, done](bool v) { cancelled = v; done(); }, f);
        });
        EXPECT_EQ(cancelled, c.cancelled);
        if (!c.cancelled) {
            // This text differs from the one for replies that do not map in the test above, so a
            // caller that compares texts has to know both.
            EXPECT_EQ(failure, std::optional<std::string>("读取数据异常"));
        }
    }
}

}  // namespace
}  // namespace kvr
