#include <gtest/gtest.h>

#include <variant>

#include <nlohmann/json.hpp>

#include "BaseDatas/Model/PayTypeParam.h"
#include "BaseDatas/Model/ThirdPayModel.h"
#include "BaseDatas/Module/PayModuleData.h"
#include "NetworkFixture.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/UI/Image.h"

namespace kvr {
namespace {

using nlohmann::json;
using kvr::testing::replyJson;
using Payload = PayModuleData::PayPayload;

std::string pngBase64() {
    ui::Bitmap bitmap;
    bitmap.width = 2;
    bitmap.height = 2;
    bitmap.pixels.assign(4, 0xff336699u);
    auto png = ui::Image::imageWithBitmap(bitmap)->pngData();
    return pf::Base64::encode(png);
}

const json kWxpay = {{"orderType", 1},        {"partnerid", "P1"},  {"noncestr", "n0nce"},
                     {"sign", "server-signed"}, {"orderId", "O1"},   {"prepayid", "wx1"},
                     {"packageValue", "Sign=WXPay"}, {"timestamp", "1790000000"}};

json without(json object, std::initializer_list<const char*> keys) {
    for (auto k : keys) object.erase(k);
    return object;
}

class PayClientTest : public kvr::testing::NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto user = signIn("40001", 4);
        user->setMobile(std::string("13800000001"));
        user->setPhone(std::string("010-5550002"));
        client_ = PayModuleData::sharedPayModuleData();
    }
    void TearDown() override {
        for (auto id : observers_) pf::NotificationCenter::defaultCenter().removeObserver(id);
        NetworkFixture::TearDown();
    }

    // Waits for the one callback of a request; `failure` holds its text when it failed.
    struct Result {
        bool done = false;
        bool started = false;
        std::optional<std::string> failure;
        std::vector<json> values;
        std::optional<Payload> payload;
        std::shared_ptr<ui::Image> picture;
    };
    void wait(const std::shared_ptr<Result>& r) {
        ASSERT_TRUE(r->started);
        ASSERT_TRUE(waitFor([r] { return r->done; }));
    }
    FailureBlock failed(const std::shared_ptr<Result>& r) {
        return [r](const std::string& text) {
            r->failure = text;
            r->done = true;
        };
    }
    StartBlock started(const std::shared_ptr<Result>& r) {
        return [r] { r->started = true; };
    }

    std::shared_ptr<Result> payOrder(const json& bizData, std::shared_ptr<PayTypeParam> param = nullptr) {
        route("pay/payOrder", replyJson("0000000", bizData));
        auto r = std::make_shared<Result>();
        if (!param) {
            param = PayTypeParam::create();
            param->setPayPhone(std::string("13900000009"));
        }
        client_->requestPayOrderWithParam(
            param, started(r),
            [r](const json& success, const json& way, const Payload& payload) {
                r->values = {success, way};
                r->payload = payload;
                r->done = true;
            },
            failed(r));
        wait(r);
        return r;
    }

    std::shared_ptr<Result> chargeOrder(const json& bizData) {
        route("pay/chargeOrder", replyJson("0000000", bizData));
        auto r = std::make_shared<Result>();
        client_->requestRechargeWithMoneyPayWay(
            json("12.50"), 3, started(r),
            [r](const json& orderId, const Payload& payload) {
                r->values = {orderId};
                r->payload = payload;
                r->done = true;
            },
            failed(r));
        wait(r);
        return r;
    }

    std::shared_ptr<Result> qrcode(const char* endpoint, const json& bizData) {
        route(endpoint, replyJson("0000000", bizData));
        auto r = std::make_shared<Result>();
        auto done = [r](const std::shared_ptr<ui::Image>& picture, const json& orderId) {
            r->picture = picture;
            r->values = {orderId};
            r->done = true;
        };
        if (std::string(endpoint) == "pay/qrcode")
            client_->requestPayQRCodeWithCourseId(json("SK1001"), started(r), done, failed(r));
        else
            client_->requestRechargeQRCodeWithMoney(json(100), started(r), done, failed(r));
        wait(r);
        return r;
    }

    std::shared_ptr<PayModuleData> client_;
    std::vector<pf::NotificationCenter::ObserverId> observers_;
};

TEST_F(PayClientTest, PaymentAnswers) {
    const std::string png = pngBase64();
    struct Case {
        const char* what;
        json bizData;
        std::optional<std::string> failure;  // none: succeeds
        int payloadKind = -1;                // variant index on success
    };
    const std::vector<Case> cases = {
        {"channel parameters", {{"success", 2}, {"comleteWay", 1}, {"qrcode", " "}, {"wxpay", kWxpay}}, {}, 1},
        {"channel parameters without optional fields",
         {{"success", 2}, {"comleteWay", 1}, {"wxpay", without(kWxpay, {"prepayid", "packageValue", "timestamp"})}},
         {},
         1},
        {"channel parameters without sign",
         {{"success", 2}, {"comleteWay", 1}, {"qrcode", ""}, {"wxpay", without(kWxpay, {"sign"})}},
         "数据解析失败"},
        {"no channel parameters", {{"success", 2}, {"comleteWay", 1}}, "数据解析失败"},
        {"QR code", {{"success", "2"}, {"comleteWay", 2}, {"qrcode", png}}, {}, 2},
        {"QR code not Base64", {{"success", 2}, {"comleteWay", 2}, {"qrcode", "@@@"}}, "数据解析失败"},
        {"QR code not a picture", {{"success", 2}, {"comleteWay", 2}, {"qrcode", pf::Base64::encode(std::string("text"))}},
         "读取数据异常"},
        {"paid", {{"success", 1}, {"comleteWay", 3}}, {}, 0},
        {"paid without completion way", {{"success", 1}}, "读取数据异常"},
        {"unknown state", {{"success", 3}, {"comleteWay", 3}}, "数据解析失败"},
        {"no state", {{"comleteWay", 3}}, "数据解析失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = payOrder(c.bizData);
        EXPECT_EQ(r->failure, c.failure);
        if (c.failure) continue;
        ASSERT_TRUE(r->payload);
        EXPECT_EQ(int(r->payload->index()), c.payloadKind);
        EXPECT_EQ(r->values[0], c.bizData["success"]);
        EXPECT_EQ(r->values[1], c.bizData["comleteWay"]);
        if (c.payloadKind == 0) {
            EXPECT_EQ(std::get<std::string>(*r->payload), "支付成功");
        }
        if (c.payloadKind == 1) {
            EXPECT_EQ(std::get<1>(*r->payload)->sign(), std::optional<std::string>("server-signed"));
        }
        if (c.payloadKind == 2) {
            EXPECT_EQ(std::get<2>(*r->payload)->bitmap().width, 2);
        }
    }
}

TEST_F(PayClientTest, TopUpOrderAnswers) {
    const std::string png = pngBase64();
    struct Case {
        const char* what;
        json bizData;
        std::optional<std::string> failure;
        int payloadKind = -1;
    };
    const std::vector<Case> cases = {
        {"phone", {{"orderId", "R1"}, {"model", "phone"}, {"wxpay", kWxpay}}, {}, 1},
        {"phone with broken parameters", {{"orderId", "R1"}, {"model", "phone"}, {"wxpay", {{"sign", "x"}}}},
         "数据解析失败"},
        {"pad", {{"orderId", "R2"}, {"model", "pad"}, {"qrcode", png}}, {}, 2},
        {"pad undecodable", {{"orderId", "R2"}, {"model", "pad"}, {"qrcode", "%%%"}}, "数据解析失败"},
        {"pad without order", {{"model", "pad"}, {"qrcode", png}}, "读取数据异常"},
        {"other model", {{"orderId", "R3"}, {"model", "web"}}, "数据解析失败"},
        {"no model", {{"orderId", "R3"}}, "数据解析失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = chargeOrder(c.bizData);
        EXPECT_EQ(r->failure, c.failure);
        if (c.failure) continue;
        EXPECT_EQ(r->values[0], c.bizData["orderId"]);
        EXPECT_EQ(int(r->payload->index()), c.payloadKind);
    }
    auto sent = seenAt("pay/chargeOrder");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].fields["payWay"], "3");
    EXPECT_EQ(sent[0].fields["payPrice"], "12.50");
    EXPECT_EQ(sent[0].fields["payPhone"], "13800000001");
}

TEST_F(PayClientTest, QRCodeAnswers) {
    const std::string png = pngBase64();
    for (const char* endpoint : {"pay/qrcode", "pay/recharge"}) {
        SCOPED_TRACE(endpoint);
        auto ok = qrcode(endpoint, {{"result", png}, {"orderId", "Q1"}});
        ASSERT_FALSE(ok->failure);
        ASSERT_TRUE(ok->picture);
        EXPECT_EQ(ok->values[0], "Q1");
        EXPECT_EQ(qrcode(endpoint, {{"result", "not base64!"}, {"orderId", "Q1"}})->failure,
                  std::optional<std::string>("读取数据异常"));
        EXPECT_EQ(qrcode(endpoint, {{"result", png}})->failure, std::optional<std::string>("读取数据异常"));
    }
    auto course = seenAt("pay/qrcode");
    ASSERT_FALSE(course.empty());
    EXPECT_EQ(course[0].fields["courseId"], "SK1001");
    EXPECT_EQ(course[0].fields["payPhone"], "13800000001");
    EXPECT_EQ(seenAt("pay/recharge")[0].fields["money"], 100);
}

TEST_F(PayClientTest, ABlankPayPhoneIsFilledWithThePhoneNotTheMobile) {
    auto param = PayTypeParam::create();
    param->setPayPhone(std::string("  "));
    param->setSketchId(std::string("SK1002"));
    param->setSketchType(2);
    payOrder({{"success", 1}, {"comleteWay", 1}}, param);
    EXPECT_EQ(param->payPhone(), std::optional<std::string>("010-5550002"));
    auto sent = seenAt("pay/payOrder");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields["payPhone"], "010-5550002");
    EXPECT_EQ(sent[0].fields["sketchId"], "SK1002");
    EXPECT_EQ(sent[0].fields["sketchType"], 2);
    EXPECT_FALSE(sent[0].fields.contains("sign"));
}

TEST_F(PayClientTest, PaymentStateMapsTheServersCodes) {
    struct Case {
        json result;
        std::optional<std::int64_t> state;  // none: fails
    };
    const std::vector<Case> cases = {{"10", 0}, {"11", 1}, {"12", 2}, {"13", 3}, {"14", 0}, {"", 0},
                                     {12, 2},   {nullptr, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result.dump());
        json biz = json::object();
        if (!c.result.is_null()) biz["result"] = c.result;
        route("pay/orderStatus", replyJson("0000000", biz));
        auto r = std::make_shared<Result>();
        std::optional<std::int64_t> state;
        auto task = client_->requestPayStatusWithOrderId(
            json("O1"), started(r),
            [r, &state](std::int64_t s) {
                state = s;
                r->done = true;
            },
            failed(r));
        EXPECT_TRUE(task);
        wait(r);
        EXPECT_EQ(state, c.state);
        if (!c.state) {
            EXPECT_EQ(r->failure, std::optional<std::string>("读取数据异常"));
        }
    }
}

TEST_F(PayClientTest, BuildOrderSendsTheMobileAndTheTypeAsANumber) {
    route("pay/buildOrder", replyJson("0000000", {{"success", true}, {"orderId", "B1"}}));
    auto r = std::make_shared<Result>();
    client_->requestGeneraterOrderIdWithSketchIdSketchType(
        json("SK1001"), 1, started(r),
        [r](const json& success, const json& orderId) {
            r->values = {success, orderId};
            r->done = true;
        },
        failed(r));
    wait(r);
    EXPECT_EQ(r->values, (std::vector<json>{true, "B1"}));
    auto sent = seenAt("pay/buildOrder");
    EXPECT_EQ(sent[0].fields["sketchType"], 1);
    EXPECT_EQ(sent[0].fields["payPhone"], "13800000001");

    route("pay/buildOrder", replyJson("0000000", {{"orderId", "B1"}}));
    auto failedBuild = std::make_shared<Result>();
    client_->requestGeneraterOrderIdWithSketchIdSketchType(json("SK1001"), 1, started(failedBuild), nullptr,
                                                           failed(failedBuild));
    wait(failedBuild);
    EXPECT_EQ(failedBuild->failure, std::optional<std::string>("数据解析失败"));
}

TEST_F(PayClientTest, CancellingAnnouncesThePackageEvenWithoutASuccessCallback) {
    std::vector<std::any> heard;
    observers_.push_back(pf::NotificationCenter::defaultCenter().addObserver(
        PayModuleData::kCancelCourseNotification, [&](const pf::Notification& n) {
            EXPECT_FALSE(n.object.has_value());
            heard.push_back(n.userInfo.at(PayModuleData::kCancelCourseCourseIdKey));
        }));
    route("pay/cancelOrder", replyJson("0000000", {{"success", 1}}));
    client_->requestCancelCourseWithSketchIdSketchType(json("SK1002"), 2, nullptr, nullptr, nullptr);
    ASSERT_TRUE(waitFor([&] { return !heard.empty(); }));
    EXPECT_EQ(std::any_cast<json>(heard[0]), "SK1002");
    EXPECT_EQ(seenAt("pay/cancelOrder")[0].fields["sketchType"], 2);

    route("pay/cancelOrder", replyJson("0000000", json::object()));
    auto r = std::make_shared<Result>();
    client_->requestCancelCourseWithSketchIdSketchType(json("SK1002"), 2, started(r), nullptr, failed(r));
    wait(r);
    EXPECT_EQ(r->failure, std::optional<std::string>("数据解析失败"));
    pf::testing::drainMain();
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace kvr
