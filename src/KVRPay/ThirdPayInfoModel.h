#pragma once
// An order handed to a payment bridge, and the record of one bridge registration.

#include <cstdint>
#include <string>

namespace kvr {

struct ThirdPayInfoModel {
    std::string orderName;
    std::int64_t orderPrice = 0;
    std::string appid;
    std::string partnerid;     // WeChat merchant id, QQ Wallet bargainor id
    std::string noncestr;
    std::string sign;          // made by the service's server
    std::string orderId;       // QQ Wallet token id
    std::string prepayid;      // WeChat prepay id
    std::string packageValue;  // WeChat package text
    std::string timestamp;     // WeChat, read as a 32-bit integer
};

struct PayRegisterAppInfo {
    std::string appId;
    std::string urlScheme;
    std::string appName;
};

}  // namespace kvr
