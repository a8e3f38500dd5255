#include "KVRPay/PayManagers.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Services/PaymentClients.h"
#include "Platform/Services/ShareService.h"

namespace kvr {

namespace {

// What NSString's intValue gives: the leading integer, saturated at the 32-bit limits.
std::int32_t payLeadingInt32(const std::string& text) {
    const auto value = pf::Text::leadingInteger(text).value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

long payAbs(long code) { return code < 0 ? -code : code; }

}  // namespace

// ---- WeChat Pay ----

WechatPayManager& WechatPayManager::shareWechatPayManager() {
    static WechatPayManager manager;
    return manager;
}

void WechatPayManager::registerAppWithAppIDAppName(const std::string& appId, const std::string& appName) {
    wechat_appID = appId;
    wechat_appName = appName;
    (void)pf::WechatPayClient::registerApp(appId, appName);
}

bool WechatPayManager::isWXAppInstalled() const { return pf::WechatPayClient::isAppInstalled(); }

void WechatPayManager::payWithOrderCallback(const std::shared_ptr<ThirdPayInfoModel>& order,
                                            PayResultCallback callback) {
    completionBlock = std::move(callback);
    if (!order) return;
    pf::WechatPayRequest request;
    request.openId = wechat_appID;
    request.partnerId = order->partnerid;
    request.prepayId = order->prepayid;
    request.nonceStr = order->noncestr;
    request.timeStamp = static_cast<std::uint32_t>(payLeadingInt32(order->timestamp));
    request.package = order->packageValue;
    request.sign = order->sign;
    (void)pf::WechatPayClient::sendRequest(request);
}

std::optional<std::string> WechatPayManager::textForErrorCode(int code) {
    switch (code) {
        case 0: return "支付成功";
        case -1: return "支付失败";
        case -2: return "支付已取消";
        case -3: return "发送失败";
        case -4: return "授权失败";
        case -5: return "微信不支持";
        default: return std::nullopt;
    }
}

void WechatPayManager::onResp(const pf::WechatResponse& response) {
    if (!response.isPayResponse || !completionBlock) return;
    completionBlock(payAbs(response.errCode), textForErrorCode(response.errCode));
}

bool WechatPayManager::handleOpenURL(const std::string& url) {
    return pf::WechatPayClient::handleOpenURL(url, [this](const pf::WechatResponse& response) { onResp(response); });
}

// ---- QQ Wallet ----

QQWalletManager& QQWalletManager::shareQQWalletManager() {
    static QQWalletManager manager;
    return manager;
}

void QQWalletManager::registerAppWithAPPIDUrlSchemeAppName(const std::string& appId, const std::string& urlScheme,
                                                           const std::string& appName) {
    qq_appID = appId;
    qq_urlScheme = urlScheme;
    qq_appName = appName;
    pf::QQWalletClient::registerApp(appId, urlScheme, appName);
}

bool QQWalletManager::isQQInstalled() const { return pf::ShareService::canOpenURL("mqq://"); }

std::optional<std::string> QQWalletManager::textForCode(int code) {
    switch (code) {
        case 0: return "支付成功";
        case -11001: return "支付已取消";
        case -11003: return "参数错误";
        case 4: return "请求出现网络错误";
        default: return std::nullopt;
    }
}

void QQWalletManager::payWithOrderCallback(const std::shared_ptr<ThirdPayInfoModel>& order,
                                           PayResultCallback callback) {
    completionBlock = std::move(callback);
    if (!order) return;
    pf::QQWalletPayment payment{qq_appID, order->partnerid, order->orderId, order->sign, order->noncestr};
    pf::QQWalletClient::startPay(payment, [this](int code) {
        if (completionBlock) completionBlock(payAbs(code), textForCode(code));
    });
}

// ---- Alipay ----

AliPayManager& AliPayManager::shareAliPayManager() {
    static AliPayManager manager;
    return manager;
}

void AliPayManager::registerAppWithPartnerSellerPrivateKeyNotifyURLSchmem(const std::string& partner,
                                                                          const std::string& seller,
                                                                          const std::string& privateKey,
                                                                          const std::string& notifyURL,
                                                                          const std::string& schmem) {
    ali_partner = partner;
    ali_seller = seller;
    ali_privateKey = privateKey;
    ali_notifyURL = notifyURL;
    ali_schmem = schmem;
}

bool AliPayManager::isAlipayAppInstalled() const { return pf::ShareService::canOpenURL("alipay://"); }

std::string AliPayManager::generateTradeNO() {
    static const char kTradeChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    // Seeded anew each time, as the format asks, but with a generator of its own so the
    // process's shared one is left alone.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(seconds));
    std::string number;
    for (int i = 0; i < 15; ++i) number += kTradeChars[generator() % 36];
    return number;
}

std::string AliPayManager::orderTextWithTradeNo(const std::string& tradeNo) const {
    std::vector<std::pair<const char*, std::string>> pairs = {
        {"partner", ali_partner},
        {"seller_id", ali_seller},
        {"out_trade_no", tradeNo},
        {"subject", "我是标题"},
        {"body", "我是商品描述"},
        {"total_fee", "0.01"},
        {"notify_url", ali_notifyURL},
        {"service", "mobile.securitypay.pay"},
        {"payment_type", "1"},
        {"_input_charset", "utf-8"},
        {"it_b_pay", "30m"},
        {"show_url", "m.alipay.com"},
    };
    std::string order;
    for (const auto& [key, value] : pairs) {
        if (value.empty()) continue;
        if (!order.empty()) order += "&";
        order += std::string(key) + "=\"" + value + "\"";
    }
    return order;
}

void AliPayManager::payWithOrderCallback(const std::shared_ptr<ThirdPayInfoModel>&, PayResultCallback callback) {
    completionBlock = std::move(callback);
    const std::string order = orderTextWithTradeNo(generateTradeNO());
    std::fprintf(stderr, "orderSpec = %s\n", order.c_str());
    auto der = pf::Base64::decode(ali_privateKey);
    auto signature = der ? pf::Crypto::rsaSha1Sign(*der, order) : std::nullopt;
    if (!signature) return;
    // Base64 letters and digits are unreserved; "+", "/" and "=" are escaped.
    const std::string sign = pf::Text::percentEncode(pf::Base64::encode(*signature));
    const std::string signedOrder = order + "&sign=\"" + sign + "\"&sign_type=\"RSA\"";
    pf::AlipayClient::payOrder(signedOrder, ali_schmem,
                               [this](const pf::AlipayClient::ResultDictionary& result) { handleResultDic(result); });
}

bool AliPayManager::handleOpenURL(const std::string& url) {
    pf::AlipayClient::processOrderWithPaymentResult(
        url, [this](const pf::AlipayClient::ResultDictionary& result) { handleResultDic(result); });
    return true;
}

void AliPayManager::handleResultDic(const ResultDictionary& result) {
    std::string shown;
    for (const auto& [key, value] : result) shown += (shown.empty() ? "" : ", ") + key + " = " + value;
    std::fprintf(stderr, "alipayResultDic = {%s}\n", shown.c_str());
    if (!completionBlock) return;
    auto status = result.find("resultStatus");
    auto memo = result.find("memo");
    completionBlock(status == result.end() ? 0 : pf::Text::leadingInteger(status->second).value,
                    memo == result.end() ? std::nullopt : std::optional<std::string>(memo->second));
}

}  // namespace kvr
