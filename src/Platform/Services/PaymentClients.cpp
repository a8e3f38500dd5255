/*
 * Records payment requests in one process-wide state and hands results back through function
 * objects. The request lists grow until resetPaymentClients replaces that state. The QQ and Alipay
 * clients park one completion each, which finishPendingPayment takes out and runs; the WeChat
 * client parks nothing, so its receiver must come with the return link. WeChat and Alipay return
 * links go through the same query parser. The state has no lock, so the calls must stay on one
 * thread.
 */
#include "Platform/Services/PaymentClients.h"

#include <charconv>

#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Url.h"
#include "Platform/Services/ShareService.h"

namespace pf {

namespace {

struct PaymentClientsState {
    std::string wechatAppId;
    std::vector<WechatPayRequest> wechatRequests;
    std::string qqAppId;
    std::vector<QQWalletPayment> qqPayments;
    QQWalletClient::Completion qqPending;
    std::vector<std::string> alipayOrders;
    AlipayClient::Callback alipayPending;
};

PaymentClientsState& paymentState() {
    static PaymentClientsState state;
    return state;
}

// The fields of a return link's query; empty when the link does not parse. Keys and values
// are percent-decoded; a pair that does not decode is left out.
std::map<std::string, std::string> paymentQueryFields(const std::string& url) {
    std::map<std::string, std::string> fields;
    auto parsed = Url::parse(url);
    if (!parsed) return fields;
    std::string_view rest = parsed->query;
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        const auto eq = pair.find('=');
        auto key = Text::percentDecode(pair.substr(0, eq));
        auto value = Text::percentDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        // A pair without '=' gets an empty value, an empty key is dropped, and the last of several
        // equal keys wins: "a=1&a=2&b&=3" gives a=2 and an empty b.
        if (key && value && !key->empty()) fields[*key] = *value;
    }
    return fields;
}

}  // namespace

// An empty id returns false but is still stored, replacing the one registered before.
bool WechatPayClient::registerApp(const std::string& appId, const std::string&) {
    paymentState().wechatAppId = appId;
    return !appId.empty();
}

std::string WechatPayClient::registeredAppId() { return paymentState().wechatAppId; }

bool WechatPayClient::isAppInstalled() { return ShareService::canOpenURL("weixin://"); }

bool WechatPayClient::sendRequest(const WechatPayRequest& request) {
    // Recorded before the installed check, so a request that returns false still shows up in
    // sentRequests.
    paymentState().wechatRequests.push_back(request);
    return isAppInstalled();
}

bool WechatPayClient::handleOpenURL(const std::string& url, const Receiver& receiver) {
    auto fields = paymentQueryFields(url);
    auto ret = fields.find("ret");
    if (ret == fields.end()) return false;
    int code = 0;
    const auto& text = ret->second;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The whole value must be a number that fits an int: "-2" gives -2, while "0x", " 0" and an
    // empty value make the link count as carrying no response.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (receiver) receiver(WechatResponse{true, code});
    return true;
}

std::vector<WechatPayRequest> WechatPayClient::sentRequests() { return paymentState().wechatRequests; }

void QQWalletClient::registerApp(const std::string& appId, const std::string&, const std::string&) {
    paymentState().qqAppId = appId;
}

std::string QQWalletClient::registeredAppId() { return paymentState().qqAppId; }

void QQWalletClient::startPay(const QQWalletPayment& payment, Completion completion) {
    paymentState().qqPayments.push_back(payment);
    // There is one slot only: a second start before the first is finished drops the first
    // completion uncalled, though both payments stay in the list.
    paymentState().qqPending = std::move(completion);
}

std::vector<QQWalletPayment> QQWalletClient::startedPayments() { return paymentState().qqPayments; }

bool QQWalletClient::finishPendingPayment(int code) {
    // Taken out and cleared before it runs, so a completion that starts another payment parks its
    // successor in an empty slot and keeps it. The explicit nullptr is needed because a moved-from
    // std::function has no specified content.
    auto completion = std::move(paymentState().qqPending);
    paymentState().qqPending = nullptr;
    if (!completion) return false;
    completion(code);
    return true;
}

void AlipayClient::payOrder(const std::string& signedOrder, const std::string&, Callback callback) {
    paymentState().alipayOrders.push_back(signedOrder);
    paymentState().alipayPending = std::move(callback);
}

void AlipayClient::processOrderWithPaymentResult(const std::string& url, const Callback& callback) {
    // Calls the function given here at once and leaves a callback parked by payOrder waiting. A
    // link that does not parse gives an empty dictionary.
    if (callback) callback(paymentQueryFields(url));
}

std::vector<std::string> AlipayClient::paidOrders() { return paymentState().alipayOrders; }

bool AlipayClient::finishPendingPayment(const ResultDictionary& result) {
    auto callback = std::move(paymentState().alipayPending);
    paymentState().alipayPending = nullptr;
    if (!callback) return false;
    callback(result);
    return true;
}

// Completions still parked are destroyed without being called.
void resetPaymentClients() { paymentState() = PaymentClientsState{}; }

}  // namespace pf
