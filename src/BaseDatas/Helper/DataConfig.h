#pragma once
// The settings that differ between builds. The environment (production or test
// servers) is fixed when the code is compiled (KVR_PRODUCTION, 0 by default); the
// edition comes from the bundle name. Hosts, secrets and keys are settings of
// pf::Config under "server.<env>.*", "security.<env>.appSecret" and "rtc.<env>.appKey",
// where <env> is "production" or "test". Base URLs always end with "/".

#include <string>

#ifndef KVR_PRODUCTION
#define KVR_PRODUCTION 0
#endif

namespace kvr {

class DataConfig {
public:
    DataConfig() = delete;

    static constexpr bool isProduction() { return KVR_PRODUCTION != 0; }
    // Bundle name "KVRTAV" (tablet) or "KVRTAVPhone" (phone).
    static bool isTAVProject();

    static std::string GET_BASE_URL();
    static std::string GET_REPORT_BASE_URL();
    static std::string GET_BASE_IP_URL();
    static std::string GET_BASE_VIVO_URL();
    static std::string GET_APP_SECERT();
    static std::string GET_JUSTALK_APPKEY();
    static std::string GET_BASE_PATH();
    // "pad" on a tablet (the device idiom) or for the bundle name "KVRTAV", else "phone".
    static std::string GET_DEVIC_MODEL();

    // The same settings for a chosen environment and edition.
    static std::string baseUrlFor(bool production, bool tavProject);
    static std::string reportBaseUrlFor(bool production);
    static std::string baseIpUrlFor(bool production);
    static std::string baseVivoUrlFor(bool production);
    static std::string appSecretFor(bool production);
    static std::string justalkAppKeyFor(bool production);
    static std::string basePathFor(bool tavProject);
    static bool isTAVBundleName(const std::string& bundleName);
    static std::string devicModelFor(const std::string& bundleName);

    static std::string GET_USER_MODUL_PATH() { return "user/"; }
    static std::string GET_COURSE_MODUL_PATH() { return "course/"; }
    static std::string GET_COMMON_MODUL_PATH() { return "baseData/"; }
    static std::string GET_HOMEWORK_MODUL_PATH() { return "homework/"; }
    static std::string GET_MESSAGE_MODUL_PATH() { return "message/"; }
    static std::string GET_ORDER_MODUL_PATH() { return "order/"; }
    static std::string GET_PAY_MODUL_PATH() { return "pay/"; }
    static std::string GET_REPORT_PATH() { return "report/"; }
    static std::string GET_SYSTEM_TIME_PATH() { return "system/time"; }
    static std::string GET_UPLOAD_VIDEO_PATH() { return "upload/video"; }
    static std::string GET_UPLOAD_IMAGE_PATH() { return "upload/image"; }
    static std::string GET_VIVO_UPLOAD_FILE_PATH() { return "rest/v1/uploadFile"; }
};

}  // namespace kvr
