#pragma once
// Stand-ins of the three payment vendors' clients. No vendor app is on this machine: every
// request is recorded, and a test (or the window shell) finishes it with a result code or
// a return link, the way the vendor's app would come back. Main thread only; results are
// delivered on the thread that finishes the payment.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pf {

// --- WeChat ---

struct WechatPayRequest {
    std::string openId, partnerId, prepayId, nonceStr, package, sign;
    std::uint32_t timeStamp = 0;
};

struct WechatResponse {
    bool isPayResponse = false;
    int errCode = 0;
};

class WechatPayClient {
public:
    using Receiver = std::function<void(const WechatResponse&)>;
    WechatPayClient() = delete;
    static bool registerApp(const std::string& appId, const std::string& description);
    static std::string registeredAppId();
    static bool isAppInstalled();  // the "weixin" scheme is installed
    static bool sendRequest(const WechatPayRequest& request);
    // A return link of the WeChat app ("<scheme>://pay/?ret=<code>"): the receiver hears a
    // payment response with that code. False for links that carry no response.
    static bool handleOpenURL(const std::string& url, const Receiver& receiver);

    static std::vector<WechatPayRequest> sentRequests();
};

// --- QQ Wallet ---

struct QQWalletPayment {
    std::string appId, bargainorId, tokenId, sign, nonce;
};

class QQWalletClient {
public:
    using Completion = std::function<void(int code)>;
    QQWalletClient() = delete;
    static void registerApp(const std::string& appId, const std::string& urlScheme, const std::string& appName);
    static std::string registeredAppId();
    static void startPay(const QQWalletPayment& payment, Completion completion);

    static std::vector<QQWalletPayment> startedPayments();
    // Finishes the newest payment with the code; false when none waits.
    static bool finishPendingPayment(int code);
};

// --- Alipay ---

class AlipayClient {
public:
    using ResultDictionary = std::map<std::string, std::string>;
    using Callback = std::function<void(const ResultDictionary&)>;
    AlipayClient() = delete;
    static void payOrder(const std::string& signedOrder, const std::string& scheme, Callback callback);
    // A return link of the Alipay app: its query's fields are the result dictionary.
    static void processOrderWithPaymentResult(const std::string& url, const Callback& callback);

    static std::vector<std::string> paidOrders();
    static bool finishPendingPayment(const ResultDictionary& result);
};

// Back to nothing registered, sent or waiting (all three).
void resetPaymentClients();

}  // namespace pf
