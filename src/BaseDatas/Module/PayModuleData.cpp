/*
 * Sends the payment requests and turns each reply into the values its callback takes. An operation
 * runs start first, builds its fields, then calls request with a parse function and an adapter;
 * request gets nullptr as its start, because start has already run. Parse functions return a flag
 * followed by values in a fixed order, and the adapter reads them with index 0 as the first value
 * after the flag, so the two must change together. Missing values are checked while parsing, since
 * a wrong index or type in an adapter only gives a default value.
 */
#include "BaseDatas/Module/PayModuleData.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/PayTypeParam.h"
#include "BaseDatas/Model/ThirdPayModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/ModuleReply.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Image.h"
#include "Platform/Foundation/Json.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/NSCategory/NSMutableDictionaryCategory.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

using nlohmann::json;

namespace {

bool present(const json& object, const char* key) { return pf::Json::contains(object, key); }

// A missing key and a null value both come back as JSON null, so callers need just one is_null
// test.
json valueOf(const json& object, const char* key) {
    const json* value = pf::Json::find(object, key);
    return value ? *value : json();
}

bool isBlankAt(const json& object, const char* key) {
    return NSStringCategory::trimWithSpace(NSDictionaryCategory::getNSStringValueWithKey(object, key)).empty();
}

// "success" as an integer; none when absent.
std::optional<std::int64_t> successCodeOf(const json& bizData) {
    // Tested before the conversion so that a missing code stays apart from a real number.
    if (!present(bizData, "success")) return std::nullopt;
    return NSDictionaryCategory::getNSIntegerValueWithKey(bizData, "success");
}

// A picture of Base64 text; none when it does not decode or make a picture.
std::shared_ptr<ui::Image> pictureOf(const json& value) {
    if (!value.is_string()) return nullptr;
    auto bytes = pf::Base64::decode(value.get<std::string>());
    if (!bytes || bytes->empty()) return nullptr;
    return ui::Image::imageWithData(*bytes);
}

std::optional<json> accountPhone() {
    std::string phone = VNTGlobal::sharedVNTGlobal()->getAccountPhone();
    if (phone.empty()) return std::nullopt;
    return json(phone);
}

std::optional<json> given(const json& value) {
    if (value.is_null()) return std::nullopt;
    return value;
}

// Gives T() when the index is out of range or the stored type differs: a null JSON, a null
// pointer, 0, or a PayPayload that holds an empty text.
template <class T>
T at(const ResultList& results, std::size_t index) {
    return ModuleReply::resultAt<T>(results, index);
}

// The course an order request is about: its sketch id and kind.
json sketchFields(const json& sketchId, std::uint64_t sketchType) {
    json fields = json::object();
    NSMutableDictionaryCategory::setKeyValue(fields, "sketchId", given(sketchId));
    fields["sketchType"] = sketchType;
    return fields;
}

// Both QR-code answers: "result" as a picture, then "orderId".
ResultList parseQRCode(const json& bizData) {
    auto picture = pictureOf(valueOf(bizData, "result"));
    // Both parts are required, and the failure carries no text of its own. The order picture, then
    // orderId, is what qrSuccess reads at 0 and 1.
    if (!picture || !present(bizData, "orderId")) return {false};
    return {true, picture, bizData["orderId"]};
}

SuccessBlock qrSuccess(PayModuleData::QRCodeBlock success) {
    if (!success) return nullptr;
    return [success](const ResultList& r) {
        success(at<std::shared_ptr<ui::Image>>(r, 0), at<json>(r, 1));
    };
}

// Code 2 yields a picture when "qrcode" has text and a ThirdPayModel from "wxpay" when it is
// blank; code 1 yields the fixed success text; any other code, or none, fails. For example,
// "success" 2, "comleteWay" 1, a blank "qrcode" and a "wxpay" that maps give true, 2, 1 and the
// model.
ResultList parsePayOrder(const json& bizData) {
    const json success = valueOf(bizData, "success");
    const json way = valueOf(bizData, "comleteWay");
    const auto code = successCodeOf(bizData);
    // An empty optional is unequal to 2 and to 1, so a reply without "success" falls through to
    // the last return.
    if (code == 2) {
        PayModuleData::PayPayload payload;
        const json qrcode = valueOf(bizData, "qrcode");
        if (isBlankAt(bizData, "qrcode")) {
            auto model = BaseModel::modelWithJson<ThirdPayModel>(valueOf(bizData, "wxpay"));
            if (!model) return {false, std::string(ModuleReply::kParseFailed)};
            payload = model;
        } else {
            auto bytes = qrcode.is_string() ? pf::Base64::decode(qrcode.get<std::string>()) : std::nullopt;
            if (!bytes) return {false, std::string(ModuleReply::kParseFailed)};
            auto picture = ui::Image::imageWithData(*bytes);
            // Text that does not decode fails with kParseFailed above, while bytes that make no
            // picture fail without a text.
            if (!picture) return {false};
            payload = picture;
        }
        // Checked after the payload, so a reply lacking both reports the payload's failure.
        if (way.is_null()) return {false};
        return {true, success, way, payload};
    }
    if (code == 1) {
        if (way.is_null()) return {false};
        // The text is wrapped in PayPayload because std::any matches exact types: a bare string
        // would not be found by at<PayPayload>.
        return {true, success, way, PayModuleData::PayPayload(std::string(PayModuleData::kPaySucceededText))};
    }
    return {false, std::string(ModuleReply::kParseFailed)};
}

// "model" decides which payload is read: "phone" takes "wxpay", "pad" takes "qrcode". A missing
// "model" is null, equals neither and fails.
ResultList parseChargeOrder(const json& bizData) {
    const json orderId = valueOf(bizData, "orderId");
    const json model = valueOf(bizData, "model");
    PayModuleData::PayPayload payload;
    if (model == "phone") {
        auto pay = BaseModel::modelWithJson<ThirdPayModel>(valueOf(bizData, "wxpay"));
        if (!pay) return {false, std::string(ModuleReply::kParseFailed)};
        payload = pay;
    } else if (model == "pad") {
        const json qrcode = valueOf(bizData, "qrcode");
        auto bytes = qrcode.is_string() ? pf::Base64::decode(qrcode.get<std::string>()) : std::nullopt;
        if (!bytes) return {false, std::string(ModuleReply::kParseFailed)};
        auto picture = ui::Image::imageWithData(*bytes);
        if (!picture) return {false};
        payload = picture;
    } else {
        return {false, std::string(ModuleReply::kParseFailed)};
    }
    if (orderId.is_null()) return {false};
    return {true, orderId, payload};
}

}  // namespace

std::string PayModuleData::modulePath() const { return DataConfig::GET_PAY_MODUL_PATH(); }

std::int64_t PayModuleData::payStateOf(const std::string& result) {
    // Matching is on the whole text: "12" gives 2, while "1" takes the last return and gives 0, as
    // "10" does.
    if (result == "10") return 0;
    if (result == "11") return 1;
    if (result == "12") return 2;
    if (result == "13") return 3;
    return 0;
}

void PayModuleData::requestPayQRCodeWithCourseId(const json& courseId, StartBlock start, QRCodeBlock success,
                                                 FailureBlock failure) {
    if (start) start();
    json fields = json::object();
    fields["courseId"] = courseId;
    NSMutableDictionaryCategory::setKeyValue(fields, "payPhone", accountPhone());
    request(getRequstPath("qrcode"), fields, parseQRCode, nullptr, qrSuccess(std::move(success)), failure);
}

void PayModuleData::requestPayOrderWithParam(const std::shared_ptr<PayTypeParam>& param, StartBlock start,
                                             PayOrderBlock success, FailureBlock failure) {
    if (start) start();
    // A fresh object stands in for a null param, so the phone step and toDictionary below have one
    // to work on.
    auto payParam = param ? param : PayTypeParam::create();
    if (NSStringCategory::trimWithSpace(payParam->payPhone().value_or("")).empty()) {
        auto user = VNTGlobal::sharedVNTGlobal()->userModel();
        // When the caller passed a param, this changes that same object; with no user a blank
        // phone becomes none.
        payParam->setPayPhone(user ? user->phone() : std::nullopt);
    }
    // Taken after the phone is filled in; any earlier, the fields would still hold the blank one.
    json fields = payParam->toDictionary();
    SuccessBlock done;
    if (success)
        done = [success](const ResultList& r) { success(at<json>(r, 0), at<json>(r, 1), at<PayPayload>(r, 2)); };
    request(getRequstPath("payOrder"), fields, parsePayOrder, nullptr, done, failure);
}

void PayModuleData::requestRechargeQRCodeWithMoney(const json& money, StartBlock start, QRCodeBlock success,
                                                   FailureBlock failure) {
    if (start) start();
    json fields = json::object();
    fields["money"] = money;
    request(getRequstPath("recharge"), fields, parseQRCode, nullptr, qrSuccess(std::move(success)), failure);
}

void PayModuleData::requestRechargeWithMoneyPayWay(const json& money, std::int64_t payWay, StartBlock start,
                                                   RechargeBlock success, FailureBlock failure) {
    if (start) start();
    json fields = json::object();
    NSMutableDictionaryCategory::setKeyValue(fields, "payPhone", accountPhone());
    NSMutableDictionaryCategory::setKeyValue(fields, "payPrice", given(money));
    // payWay goes out as text, so 3 becomes "3"; sketchType in sketchFields stays a number.
    fields["payWay"] = std::to_string(payWay);
    SuccessBlock done;
    if (success) done = [success](const ResultList& r) { success(at<json>(r, 0), at<PayPayload>(r, 1)); };
    request(getRequstPath("chargeOrder"), fields, parseChargeOrder, nullptr, done, failure);
}

void PayModuleData::requestGeneraterOrderIdWithSketchIdSketchType(const json& sketchId, std::uint64_t sketchType,
                                                                  StartBlock start, BuildOrderBlock success,
                                                                  FailureBlock failure) {
    if (start) start();
    json fields = sketchFields(sketchId, sketchType);
    NSMutableDictionaryCategory::setKeyValue(fields, "payPhone", accountPhone());
    SuccessBlock done;
    if (success) done = [success](const ResultList& r) { success(at<json>(r, 0), at<json>(r, 1)); };
    request(getRequstPath("buildOrder"), fields,
            [](const json& bizData) -> ResultList {
                // Only the presence of "success" is tested; its value goes to the callback, which
                // has to judge it. A reply with "success" 0 and an "orderId" still calls success.
                if (!present(bizData, "success")) return {false, std::string(ModuleReply::kParseFailed)};
                if (!present(bizData, "orderId")) return {false};
                return {true, bizData["success"], bizData["orderId"]};
            },
            nullptr, done, failure);
}

RequestTaskPtr PayModuleData::requestPayStatusWithOrderId(const json& orderId, StartBlock start,
                                                          PayStatusBlock success, FailureBlock failure) {
    if (start) start();
    json fields = json::object();
    NSMutableDictionaryCategory::setKeyValue(fields, "orderId", given(orderId));
    SuccessBlock done;
    if (success) done = [success](const ResultList& r) { success(at<std::int64_t>(r, 0)); };
    return request(getRequstPath("orderStatus"), fields,
                   [](const json& bizData) -> ResultList {
                       // Tested first because payStateOf has no failing value: a missing state
                       // could otherwise pass for 0.
                       if (!present(bizData, "result")) return {false};
                       return {true, payStateOf(NSDictionaryCategory::getNSStringValueWithKey(bizData, "result"))};
                   },
                   nullptr, done, failure);
}

void PayModuleData::requestCancelCourseWithSketchIdSketchType(const json& sketchId, std::uint64_t sketchType,
                                                              StartBlock start, ValueBlock success,
                                                              FailureBlock failure) {
    if (start) start();
    json fields = sketchFields(sketchId, sketchType);
    // The notification follows every success, whether or not the caller listens.
    SuccessBlock done = [success, sketchId](const ResultList& r) {
        // The caller's block runs before the notification is posted, so it has finished when
        // observers are told.
        if (success) success(at<json>(r, 0));
        if (sketchId.is_null()) return;
        // The id is stored as a JSON value inside std::any, so observers must cast to json, not to
        // a string or number.
        pf::NotificationCenter::defaultCenter().postNotificationName(
            kCancelCourseNotification, {}, {{kCancelCourseCourseIdKey, std::any(sketchId)}});
    };
    request(getRequstPath("cancelOrder"), fields,
            [](const json& bizData) -> ResultList {
                if (!present(bizData, "success")) return {false, std::string(ModuleReply::kParseFailed)};
                return {true, bizData["success"]};
            },
            nullptr, done, failure);
}

}  // namespace kvr
