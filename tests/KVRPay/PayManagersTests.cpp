// The payment bridges over the vendor client stand-ins: what each pay call hands its
// client, how results map to codes and texts, the signed Alipay order, trade numbers.

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <memory>
#include <regex>

#include "KVRPay/PayManagers.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Services/PaymentClients.h"
#include "Platform/Services/ShareService.h"

namespace {

using kvr::AliPayManager;
using kvr::QQWalletManager;
using kvr::ThirdPayInfoModel;
using kvr::WechatPayManager;
using Result = std::pair<long, std::string>;

class PayBridges : public ::testing::Test {
protected:
    void SetUp() override {
        pf::resetPaymentClients();
        pf::ShareService::reset();
    }
    void TearDown() override {
        WechatPayManager::shareWechatPayManager().completionBlock = nullptr;
        QQWalletManager::shareQQWalletManager().completionBlock = nullptr;
        AliPayManager::shareAliPayManager().completionBlock = nullptr;
        AliPayManager::shareAliPayManager().registerAppWithPartnerSellerPrivateKeyNotifyURLSchmem("", "", "", "", "");
        pf::resetPaymentClients();
    }
    kvr::PayResultCallback keeper() {
        return [this](long code, const std::optional<std::string>& text) {
            results.emplace_back(code, text.value_or("<none>"));
        };
    }
    static std::shared_ptr<ThirdPayInfoModel> order() {
        auto o = std::make_shared<ThirdPayInfoModel>();
        o->partnerid = "1900000109";
        o->prepayid = "wx201412101630";
        o->noncestr = "5K8264ILTKCH16CQ";
        o->timestamp = "1412000000";
        o->packageValue = "Sign=WXPay";
        o->sign = "C380BEC2BFD727A4B6845133519F3AD6";
        o->orderId = "V1A2B3";
        return o;
    }
    std::vector<Result> results;
};

TEST_F(PayBridges, WechatSendsTheOrderAndMapsErrorCodes) {
    auto& wechat = WechatPayManager::shareWechatPayManager();
    wechat.registerAppWithAppIDAppName("wx0123456789abcdef", "KVRPad");
    EXPECT_EQ(pf::WechatPayClient::registeredAppId(), "wx0123456789abcdef");
    EXPECT_FALSE(wechat.isWXAppInstalled());
    pf::ShareService::setInstalledApps({"weixin"});
    EXPECT_TRUE(wechat.isWXAppInstalled());

    wechat.payWithOrderCallback(nullptr, keeper());  // holds the callback, sends nothing
    EXPECT_TRUE(pf::WechatPayClient::sentRequests().empty());
    wechat.payWithOrderCallback(order(), keeper());
    ASSERT_EQ(pf::WechatPayClient::sentRequests().size(), 1u);
    const auto sent = pf::WechatPayClient::sentRequests()[0];
    EXPECT_EQ(sent.openId, "wx0123456789abcdef");
    EXPECT_EQ(sent.partnerId, "1900000109");
    EXPECT_EQ(sent.prepayId, "wx201412101630");
    EXPECT_EQ(sent.timeStamp, 1412000000u);
    EXPECT_EQ(sent.package, "Sign=WXPay");

    for (int code : {-2, 0, -6, -5}) wechat.onResp(pf::WechatResponse{true, code});
    wechat.onResp(pf::WechatResponse{false, -1});  // not a payment response
    EXPECT_EQ(results, (std::vector<Result>{{2, "支付已取消"}, {0, "支付成功"}, {6, "<none>"}, {5, "微信不支持"}}));
}

TEST_F(PayBridges, WechatTimestampsReadAsThirtyTwoBitIntegers) {
    struct Case {
        const char* text;
        std::uint32_t sent;
    } cases[] = {{"1412000000", 1412000000u}, {"  42abc", 42u}, {"abc", 0u}, {"99999999999", 2147483647u},
                 {"-5", static_cast<std::uint32_t>(-5)}};
    for (const auto& c : cases) {
        auto o = order();
        o->timestamp = c.text;
        WechatPayManager::shareWechatPayManager().payWithOrderCallback(o, nullptr);
        EXPECT_EQ(pf::WechatPayClient::sentRequests().back().timeStamp, c.sent) << c.text;
    }
}

TEST_F(PayBridges, QQWalletStartsThePaymentAndMapsCodes) {
    auto& qq = QQWalletManager::shareQQWalletManager();
    qq.registerAppWithAPPIDUrlSchemeAppName("1104567890", "QQWalletKVR", "KVRPad");
    EXPECT_EQ(pf::QQWalletClient::registeredAppId(), "1104567890");
    EXPECT_FALSE(qq.isQQInstalled());
    qq.payWithOrderCallback(nullptr, keeper());
    EXPECT_TRUE(pf::QQWalletClient::startedPayments().empty());
    for (int code : {-11001, 4, -11003, 0, 7}) {
        qq.payWithOrderCallback(order(), keeper());
        ASSERT_TRUE(pf::QQWalletClient::finishPendingPayment(code));
    }
    const auto started = pf::QQWalletClient::startedPayments().back();
    EXPECT_EQ(started.appId, "1104567890");
    EXPECT_EQ(started.bargainorId, "1900000109");
    EXPECT_EQ(started.tokenId, "V1A2B3");
    EXPECT_EQ(results, (std::vector<Result>{{11001, "支付已取消"},
                                            {4, "请求出现网络错误"},
                                            {11003, "参数错误"},
                                            {0, "支付成功"},
                                            {7, "<none>"}}));
}

TEST_F(PayBridges, ALaterPayCallTakesOverTheCallback) {
    auto& qq = QQWalletManager::shareQQWalletManager();
    std::vector<Result> first;
    qq.payWithOrderCallback(order(), [&](long code, const std::optional<std::string>&) { first.emplace_back(code, ""); });
    qq.payWithOrderCallback(nullptr, keeper());
    ASSERT_TRUE(pf::QQWalletClient::finishPendingPayment(0));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(results, (std::vector<Result>{{0, "支付成功"}}));
}

// A fresh RSA key as PKCS #8 DER in Base64, and a check of a signature with it.
struct PayTestKey {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_RSA_gen(1024), EVP_PKEY_free};
    std::string base64() const {
        unsigned char* der = nullptr;
        std::unique_ptr<PKCS8_PRIV_KEY_INFO, decltype(&PKCS8_PRIV_KEY_INFO_free)> info(EVP_PKEY2PKCS8(key.get()),
                                                                                      PKCS8_PRIV_KEY_INFO_free);
        const int length = i2d_PKCS8_PRIV_KEY_INFO(info.get(), &der);
        std::string text = pf::Base64::encode(der, static_cast<std::size_t>(length));
        OPENSSL_free(der);
        return text;
    }
    bool verifies(const std::string& message, const std::vector<std::uint8_t>& signature) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        return EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) == 1 &&
               EVP_DigestVerify(ctx.get(), signature.data(), signature.size(),
                                reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    }
};

TEST_F(PayBridges, AlipaySignsTheOrderTextOnlyWithAKey) {
    auto& ali = AliPayManager::shareAliPayManager();
    ali.registerAppWithPartnerSellerPrivateKeyNotifyURLSchmem("2088000000000001", "shop@example.com", "",
                                                             "https://pay.example.com/notify", "AliPayKVR");
    ali.payWithOrderCallback(order(), keeper());
    EXPECT_TRUE(pf::AlipayClient::paidOrders().empty()) << "no key: nothing is signed or sent";
    ali.registerAppWithPartnerSellerPrivateKeyNotifyURLSchmem("2088000000000001", "shop@example.com", "bm90IGEga2V5",
                                                             "https://pay.example.com/notify", "AliPayKVR");
    ali.payWithOrderCallback(order(), keeper());
    EXPECT_TRUE(pf::AlipayClient::paidOrders().empty()) << "a key that does not read signs nothing";

    PayTestKey key;
    ASSERT_TRUE(key.key);
    ali.registerAppWithPartnerSellerPrivateKeyNotifyURLSchmem("2088000000000001", "shop@example.com", key.base64(),
                                                             "https://pay.example.com/notify", "AliPayKVR");
    ali.payWithOrderCallback(order(), keeper());
    ASSERT_EQ(pf::AlipayClient::paidOrders().size(), 1u);
    const std::string signedOrder = pf::AlipayClient::paidOrders()[0];
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        signedOrder, m,
        std::regex("(partner=\"2088000000000001\"&seller_id=\"shop@example.com\"&out_trade_no=\"[0-9A-Z]{15}\""
                   "&subject=\"我是标题\"&body=\"我是商品描述\"&total_fee=\"0.01\""
                   "&notify_url=\"https://pay.example.com/notify\"&service=\"mobile.securitypay.pay\""
                   "&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\"&show_url=\"m.alipay.com\")"
                   "&sign=\"([^\"]+)\"&sign_type=\"RSA\"")))
        << signedOrder;
    auto signature = pf::Base64::decode(pf::Text::percentDecode(m[2].str()).value_or(""));
    ASSERT_TRUE(signature);
    EXPECT_TRUE(key.verifies(m[1].str(), *signature));

    ASSERT_TRUE(pf::AlipayClient::finishPendingPayment({{"resultStatus", "9000"}, {"memo", "支付成功"}}));
    EXPECT_TRUE(ali.handleOpenURL("AliPayKVR://safepay/?resultStatus=6001&memo=%E5%8F%96%E6%B6%88"));
    EXPECT_TRUE(ali.handleOpenURL("whatever"));  // any link is answered yes
    EXPECT_EQ(results, (std::vector<Result>{{9000, "支付成功"}, {6001, "取消"}, {0, "<none>"}}));
}

TEST(PayTradeNumbers, FifteenCharactersTheSameWithinASecond) {
    const auto second = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto before = second();
        const std::string a = AliPayManager::generateTradeNO(), b = AliPayManager::generateTradeNO();
        EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-Z]{15}"))) << a;
        if (second() != before) continue;  // straddled a second
        EXPECT_EQ(a, b);
        return;
    }
}

}  // namespace
