#pragma once
// The bridges to the three payment vendors' clients: registered at launch, they can tell
// whether the vendor's app is there, start a payment for an order and report its outcome
// to the one callback of the latest pay call (a result code and a text, if the code has one).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "KVRPay/ThirdPayInfoModel.h"

namespace pf {
struct WechatResponse;
}

namespace kvr {

using PayResultCallback = std::function<void(long code, const std::optional<std::string>& text)>;

class WechatPayManager {
public:
    static WechatPayManager& shareWechatPayManager();

    void registerAppWithAppIDAppName(const std::string& appId, const std::string& appName);
    bool isWXAppInstalled() const;
    // Nothing is sent for no order; the callback is held either way.
    void payWithOrderCallback(const std::shared_ptr<ThirdPayInfoModel>& order, PayResultCallback callback);
    // Responses of the WeChat client.
    void onResp(const pf::WechatResponse& response);
    // A return link of the WeChat app ("pay" host): its responses come to onResp.
    bool handleOpenURL(const std::string& url);
    // The text of a WeChat error code, if it has one.
    static std::optional<std::string> textForErrorCode(int code);

    std::string wechat_appID;
    std::string wechat_appName;
    PayResultCallback completionBlock;
};

class QQWalletManager {
public:
    static QQWalletManager& shareQQWalletManager();

    void registerAppWithAPPIDUrlSchemeAppName(const std::string& appId, const std::string& urlScheme,
                                              const std::string& appName);
    bool isQQInstalled() const;
    void payWithOrderCallback(const std::shared_ptr<ThirdPayInfoModel>& order, PayResultCallback callback);
    static std::optional<std::string> textForCode(int code);

    std::string qq_appID;
    std::string qq_urlScheme;
    std::string qq_appName;
    PayResultCallback completionBlock;
};

class AliPayManager {
public:
    using ResultDictionary = std::map<std::string, std::string>;
    static AliPayManager& shareAliPayManager();

    // The key is held in memory only; without one no order can be signed.
    void registerAppWithPartnerSellerPrivateKeyNotifyURLSchmem(const std::string& partner, const std::string& seller,
                                                               const std::string& privateKey,
                                                               const std::string& notifyURL,
                                                               const std::string& schmem);
    bool isAlipayAppInstalled() const;
    void payWithOrderCallback(const std::shared_ptr<ThirdPayInfoModel>& order, PayResultCallback callback);
    bool handleOpenURL(const std::string& url);
    void handleResultDic(const ResultDictionary& result);
    // 15 characters of 0-9 and A-Z, drawn from a generator seeded with the current second.
    static std::string generateTradeNO();
    // The order text of the vendor's order-information format, unsigned.
    std::string orderTextWithTradeNo(const std::string& tradeNo) const;

    std::string ali_partner;
    std::string ali_seller;
    std::string ali_notifyURL;
    std::string ali_schmem;
    PayResultCallback completionBlock;

private:
    std::string ali_privateKey;
};

}  // namespace kvr
