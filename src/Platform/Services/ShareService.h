#pragma once
// The social share service stand-in: the app key and platform handlers it is given, the
// per-platform message data, and the shares posted to it. Nothing leaves the device and
// no social app is installed unless a test says so; every share is recorded and answered
// on the main queue with the answer code set for it (200 success by default).
// Main thread only.

#include <any>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pf {

enum class SharePlatform { WechatSession, WechatTimeline, WechatFavorite, QQ, Qzone, Sina, Sms };

// What a platform is sent beside the text and picture.
struct ShareMessageData {
    int messageType = 0;
    std::string url;
    std::string title;
};

// One share handed to the service.
struct ShareRecord {
    std::vector<SharePlatform> platforms;
    std::string text;
    std::any image;      // the caller's picture object
    std::any presenter;  // the screen the share is shown over
    std::map<SharePlatform, ShareMessageData> messageData;
    std::string weiboURLResource;
    bool viaShareSheet = false;  // the service's own platform sheet
    bool viaTapHandler = false;  // one platform's tap handler run for the caller
};

class ShareService {
public:
    using Completion = std::function<void(int code)>;
    static constexpr int kSuccessCode = 200;

    ShareService() = delete;

    static void setAppKey(const std::string& appKey);
    static std::string appKey();
    // Keeps the credentials for the platform's handler (never shown or recorded).
    static void setPlatformHandler(SharePlatform platform, const std::string& appId, const std::string& secret,
                                   const std::string& redirectURL);
    static bool hasPlatformHandler(SharePlatform platform);
    static void setHidesCompletionToast(bool hides);
    static bool hidesCompletionToast();
    static void hidePlatformsWhenNotInstalled(const std::vector<SharePlatform>& platforms);
    static std::vector<SharePlatform> platformsHiddenWhenNotInstalled();

    // The message data of the next share to the platform.
    static ShareMessageData& messageDataFor(SharePlatform platform);
    static void setWeiboURLResource(const std::string& url);
    static void setDefaultShareText(const std::string& text);
    static std::string defaultShareText();
    static void setDefaultShareImageName(const std::string& name);
    static std::string defaultShareImageName();

    // Whether the system can open an address of the scheme ("weixin://"): its app is installed.
    static bool canOpenURL(const std::string& url);
    // The Weibo library's two questions.
    static bool isWeiboAppInstalled();
    static bool isCanShareInWeiboAPP();

    // Posts a share; `completion` hears the answer on the main queue.
    static void postShare(const std::vector<SharePlatform>& platforms, const std::string& text, std::any image,
                          std::any presenter, Completion completion);
    // The older forms: the answer goes to `delegate`.
    static void presentShareSheet(const std::vector<SharePlatform>& platforms, const std::string& text,
                                  std::any image, std::any presenter, Completion delegate);
    static void runTapHandler(SharePlatform platform, const std::string& text, std::any image, std::any presenter,
                              Completion delegate);

    // --- Driving it (tests, the window shell) ---
    // Schemes whose apps count as installed: "weixin", "mqq", "sinaweibo".
    static void setInstalledApps(const std::set<std::string>& schemes);
    // The code every later share is answered with.
    static void setAnswerCode(int code);
    static std::vector<ShareRecord> sharedRecords();
    // Back to nothing installed, no settings, no records, answer 200.
    static void reset();
};

}  // namespace pf
