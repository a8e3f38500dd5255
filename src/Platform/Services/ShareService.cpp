/*
 * Takes shares and answers them from one process-wide settings object. The three share calls
 * differ in the flags and platforms they put in a ShareRecord; all end in the record helper, which
 * adds the current message data, stores the share and posts the answer to the main run loop.
 * Neither a missing platform handler nor a missing app makes a share fail: the answer is whatever
 * code setAnswerCode last set. Nothing here locks, so the calls belong on one thread.
 */
#include "Platform/Services/ShareService.h"

#include "Platform/Foundation/RunLoop.h"

namespace pf {

namespace {

struct Handler {
    std::string appId, secret, redirectURL;
};

struct ShareState {
    std::string appKey;
    std::map<SharePlatform, Handler> handlers;
    bool hidesToast = false;
    std::vector<SharePlatform> hiddenWhenMissing;
    std::map<SharePlatform, ShareMessageData> messageData;
    std::string weiboURLResource;
    std::string defaultText;
    std::string defaultImageName;
    std::set<std::string> installed;
    int answerCode = ShareService::kSuccessCode;
    std::vector<ShareRecord> records;
};

ShareState& shareState() {
    static ShareState s;
    return s;
}

std::string schemeOf(const std::string& url) {
    auto colon = url.find(':');
    return colon == std::string::npos ? std::string() : url.substr(0, colon);
}

void record(ShareRecord r, ShareService::Completion completion) {
    // Copies the data of all platforms, not just those shared to, so later edits leave old records
    // unchanged. The settings are not used up by a share: the next one carries them again unless
    // they are changed.
    r.messageData = shareState().messageData;
    r.weiboURLResource = shareState().weiboURLResource;
    shareState().records.push_back(std::move(r));
    // Read now rather than in the task, so a later setAnswerCode or reset does not alter the
    // answer to this share.
    const int code = shareState().answerCode;
    if (!completion) return;
    // Goes through the run loop instead of being called here, so the answer needs the main loop to
    // turn, which a test has to arrange.
    RunLoop::main().post([completion = std::move(completion), code] { completion(code); });
}

}  // namespace

void ShareService::setAppKey(const std::string& appKey) { shareState().appKey = appKey; }
std::string ShareService::appKey() { return shareState().appKey; }

void ShareService::setPlatformHandler(SharePlatform platform, const std::string& appId, const std::string& secret,
                                      const std::string& redirectURL) {
    // A second call for the same platform replaces the whole handler. Empty credentials are kept
    // too, and hasPlatformHandler then still says true.
    shareState().handlers[platform] = {appId, secret, redirectURL};
}

bool ShareService::hasPlatformHandler(SharePlatform platform) { return shareState().handlers.count(platform) > 0; }

void ShareService::setHidesCompletionToast(bool hides) { shareState().hidesToast = hides; }
bool ShareService::hidesCompletionToast() { return shareState().hidesToast; }

void ShareService::hidePlatformsWhenNotInstalled(const std::vector<SharePlatform>& platforms) {
    shareState().hiddenWhenMissing = platforms;
}
std::vector<SharePlatform> ShareService::platformsHiddenWhenNotInstalled() { return shareState().hiddenWhenMissing; }

// Asking for a platform creates its entry if there is none, so even a plain read adds default data
// to later records. The reference survives additions for other platforms but must not be kept
// across reset.
ShareMessageData& ShareService::messageDataFor(SharePlatform platform) { return shareState().messageData[platform]; }
void ShareService::setWeiboURLResource(const std::string& url) { shareState().weiboURLResource = url; }
void ShareService::setDefaultShareText(const std::string& text) { shareState().defaultText = text; }
std::string ShareService::defaultShareText() { return shareState().defaultText; }
void ShareService::setDefaultShareImageName(const std::string& name) { shareState().defaultImageName = name; }
std::string ShareService::defaultShareImageName() { return shareState().defaultImageName; }

bool ShareService::canOpenURL(const std::string& url) {
    std::string scheme = schemeOf(url);
    // An address without a scheme is refused before the lookup, whatever the installed set holds.
    return !scheme.empty() && shareState().installed.count(scheme) > 0;
}

bool ShareService::isWeiboAppInstalled() { return shareState().installed.count("sinaweibo") > 0; }
bool ShareService::isCanShareInWeiboAPP() { return isWeiboAppInstalled(); }

void ShareService::postShare(const std::vector<SharePlatform>& platforms, const std::string& text, std::any image,
                             std::any presenter, Completion completion) {
    ShareRecord r;
    r.platforms = platforms;
    r.text = text;
    // Image and presenter arrive by value and are moved on, which avoids another copy of what the
    // std::any holds.
    r.image = std::move(image);
    r.presenter = std::move(presenter);
    record(std::move(r), std::move(completion));
}

void ShareService::presentShareSheet(const std::vector<SharePlatform>& platforms, const std::string& text,
                                     std::any image, std::any presenter, Completion delegate) {
    ShareRecord r;
    r.platforms = platforms;
    r.text = text;
    r.image = std::move(image);
    r.presenter = std::move(presenter);
    r.viaShareSheet = true;
    record(std::move(r), std::move(delegate));
}

void ShareService::runTapHandler(SharePlatform platform, const std::string& text, std::any image,
                                 std::any presenter, Completion delegate) {
    ShareRecord r;
    // One platform becomes a list of one, so readers of the records handle all three kinds of
    // share alike.
    r.platforms = {platform};
    r.text = text;
    r.image = std::move(image);
    r.presenter = std::move(presenter);
    r.viaTapHandler = true;
    record(std::move(r), std::move(delegate));
}

// Replaces the whole set: apps left out of the new one no longer count as installed.
void ShareService::setInstalledApps(const std::set<std::string>& schemes) { shareState().installed = schemes; }
void ShareService::setAnswerCode(int code) { shareState().answerCode = code; }
// Copies each record with its std::any contents, so objects held there by shared pointer gain
// another owner while the result lives.
std::vector<ShareRecord> ShareService::sharedRecords() { return shareState().records; }
// A fresh state brings back the member defaults, including the success code. Answers already
// posted own their completion and code, so they still arrive.
void ShareService::reset() { shareState() = ShareState{}; }

}  // namespace pf
