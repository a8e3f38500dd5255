#pragma once
// The one client of the app server: builds the address, adds the common fields, wraps
// them in the request envelope, posts it, parses the reply on the transfer thread as it
// arrives and delivers success or failure on the main queue. It also renews an expired token
// (once for all requests that meet the expiry; they are sent again afterwards), sends
// the report-server form and the uploads, and watches reachability.
//
// Every request ends in exactly one callback (when given), except a cancelled one.

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace pf {
class HttpTask;
class Reachability;
struct Notification;
}  // namespace pf
namespace ui {
class Image;
}

namespace kvr {

class UserModel;
struct SessionUser;
class ImageModel;
class FileUploadParam;

// What a parse step returns: element 0 is the success flag (bool); on success the
// further elements (up to five) are the results, on failure element 1 may be the text.
using ResultList = std::vector<std::any>;
// Takes the reply's "bizData" (null when missing). Runs on the HTTP transfer thread:
// must not touch views, block, or wait for another request. An exception thrown here fails the request with "读取数据异常".
using HandleBlock = std::function<ResultList(const nlohmann::json& bizData)>;
// Receives elements 1..n of the parse step's list (possibly none).
using SuccessBlock = std::function<void(const ResultList& results)>;
// A failure without a text of its own receives "".
using FailureBlock = std::function<void(const std::string& message)>;
using StartBlock = std::function<void()>;
using ProgressBlock = std::function<void(std::int64_t sent, std::int64_t total)>;
using ReportSuccessBlock = std::function<void(const nlohmann::json& reply)>;

// Texts the engine hands to callers and shows.
namespace NetworkText {
inline constexpr const char* kUnknownError = "网络请求发生未知错误";
inline constexpr const char* kReadDataError = "读取数据异常";
inline constexpr const char* kConnectFailed = "网络连接失败";
inline constexpr const char* kNetworkError = "网络错误";
inline constexpr const char* kConnectionLost = "网络异常，请检查设备的网络连接或稍后再试";
inline constexpr const char* kTimedOut = "请求超时，请稍后再试";
inline constexpr const char* kNetworkUnavailable = "当前网络不可用";
inline constexpr const char* kNetworkDisconnected = "您的网络已经断开";
inline constexpr const char* kWrongPasswordAlert = "账号密码错误，请重新登录";
inline constexpr const char* kExpiredAlert = "登录状态已过期，请重新登录";
inline constexpr const char* kAlertButton = "确 定";
}  // namespace NetworkText

// Reply codes of the app server.
inline constexpr const char* kCodeSuccess = "0000000";
inline constexpr const char* kCodeTokenExpired = "0000008";
inline constexpr const char* kCodeSessionVerifyFail = "1000000";
inline constexpr const char* kRenewalTokenSucNotification = "cn.brelo.kvr.RnewalTokenSuc";

// A transport failure as the phone's URL loading system numbers it.
struct TransportError {
    int code = 0;  // -999 cancelled, -1001 timed out, -1004 cannot connect, -1005 lost, -1009 offline, ...
    std::string description;
};

// A request in flight. Cancelling it (from any thread) delivers nothing; a request that
// is sent again after a token renewal stays cancellable through the same handle.
class RequestTask {
public:
    void cancel();
    bool isCancelled() const;
    // True once the reply's callback, if any, is queued on the main queue.
    bool isFinished() const;

    // Engine side.
    void setCurrent(std::shared_ptr<pf::HttpTask> task);
    void markFinished();

private:
    mutable std::mutex mutex_;
    std::shared_ptr<pf::HttpTask> current_;
    bool cancelled_ = false;
    bool finished_ = false;
};
using RequestTaskPtr = std::shared_ptr<RequestTask>;

// How the engine reaches the user and the rest of the app. Defaults: toasts and the
// alert are written to the console (the alert then stays up), log rows go to
// LogService, storing the renewed user does nothing, and signing out clears the
// session. The app plugs in its toast, alert and stored-account calls at start-up.
struct NetworkPresenter {
    // A window toast without spinner, hidden after its usual time. Main queue.
    std::function<void(const std::string& text)> showToast;
    // Shows the sign-in-again alert with one cancel button; `tapped` runs when the user
    // taps it (the alert is then dismissed). Main queue.
    std::function<void(const std::string& message, const std::string& buttonTitle, std::function<void()> tapped)>
        showAlert;
    // One operational log row (level, module, keyword, text). Any thread.
    std::function<void(std::uint64_t level, std::uint64_t module, const std::string& keyword,
                       const std::string& text)>
        saveLog;
    // Stores the current user record after a renewal. Main queue.
    std::function<void(const std::shared_ptr<UserModel>& user)> saveSelectedUser;
    // The alert's button: signs the account out on this device. Main queue.
    std::function<void()> logoutLocalAccount;
};

class NetworkHelper : public std::enable_shared_from_this<NetworkHelper> {
public:
    // Made once (thread-safe); starts the reachability watcher of "reachability.host".
    static std::shared_ptr<NetworkHelper> sharedNetworkHelper();
    ~NetworkHelper();

    // Presenter hooks; unset members keep their defaults.
    static void setPresenter(NetworkPresenter presenter);
    static NetworkPresenter presenter();

    // The common entry: endpoint path ("user/" + "login"), fields (null: none).
    static RequestTaskPtr requestForModuleParamsHandleSuccessFailure(const std::string& module,
                                                                     const nlohmann::json& params,
                                                                     HandleBlock handle, SuccessBlock success,
                                                                     FailureBlock failure);
    RequestTaskPtr requestForModule(const std::string& module, const nlohmann::json& params, HandleBlock handle,
                                    SuccessBlock success, FailureBlock failure);
    // The general form; the domain-or-IP choice changes nothing (every request goes to
    // the host base URL).
    RequestTaskPtr requestForModuleDomainOrIpParamsHandleSuccessFailure(const std::string& module,
                                                                        std::int64_t domainOrIp,
                                                                        const nlohmann::json& params,
                                                                        HandleBlock handle, SuccessBlock success,
                                                                        FailureBlock failure);

    // Base URL + API version path + endpoint path, plus "?access_token=" and the
    // percent-encoded token while signed in.
    std::string urlForModule(const std::string& module) const;
    std::string ipUrlForModule(const std::string& module) const;
    std::string urlForReportDomainModule(const std::string& module) const;

    // Adds "uid", "role", "schoolCode" of the signed-in user where absent.
    void insertUserInfoToDictionary(nlohmann::json& params) const;
    // Adds the remaining common fields and wraps the fields by their "requestStyle".
    // None when the fields cannot be written as JSON (or encrypted).
    std::optional<nlohmann::json> paramsHandler(nlohmann::json& params, std::string* error = nullptr);
    // The report-server device id; looked up again while empty.
    std::string getServerGUID();

    // Reply codes and transport failures.
    static std::string handleErrorResponse(const std::string& description);
    void handleSessionExpireResponStateMsg(const std::string& code, const std::string& msg);
    void showLoginAlertView(const std::string& message);
    bool isAutoLogin() const { return isAutoLogin_.load(); }
    void setIsAutoLogin(bool value) { isAutoLogin_.store(value); }
    // The kept sign-in-again alert: made once with its first message, then reused.
    struct TimeoutAlert {
        std::string message;
        bool visible = false;
    };
    std::optional<TimeoutAlert> timeoutAlert() const;
    void setTimeoutAlert(std::optional<TimeoutAlert> alert);

    // Report-server form: plain JSON, no envelope, no token. Success when "status" is
    // "200". None when the network is known unavailable.
    RequestTaskPtr reportForModuleParamsSuccessFailure(const std::string& module, const nlohmann::json& params,
                                                       ReportSuccessBlock success, FailureBlock failure);

    // Blocking picture uploads (never call them on the main queue).
    static std::shared_ptr<ImageModel> requestForUploadImageSyncParams(const std::shared_ptr<ui::Image>& image,
                                                                       nlohmann::json* params = nullptr);
    std::shared_ptr<ImageModel> uploadImageSync(const std::shared_ptr<ui::Image>& image, nlohmann::json* params);
    static std::shared_ptr<ImageModel> requestUploadImageToVivoSync(const std::shared_ptr<ui::Image>& image);
    std::shared_ptr<ImageModel> uploadImageToVivoSync(const std::shared_ptr<ui::Image>& image);
    // Asynchronous file upload to the file server. None when the network is known
    // unavailable (toast, no callback) or nobody is signed in (failure, nothing sent).
    static RequestTaskPtr requestUploadFileHandleProgressSuccessFailure(const std::shared_ptr<FileUploadParam>& param,
                                                                        HandleBlock handle, ProgressBlock progress,
                                                                        SuccessBlock success, FailureBlock failure);
    RequestTaskPtr requestUploadFile(const std::shared_ptr<FileUploadParam>& param, HandleBlock handle,
                                     ProgressBlock progress, SuccessBlock success, FailureBlock failure);

    // Compresses to JPEG at 0.9, then 0.1 lower each time while above 1,000,000 bytes.
    static std::vector<std::uint8_t> compressImage(const std::shared_ptr<ui::Image>& image,
                                                   int* encodings = nullptr);

    // Reachability.
    void reachabilityChanged();
    bool isNetworkAvailable() const;
    bool isNetworkWifi() const;
    std::int64_t currentReachabilityStatus() const { return currentReachabilityStatus_.load(); }
    bool readyToCheckReach() const { return readyToCheckReach_.load(); }
    std::shared_ptr<pf::Reachability> reach() const { return reach_; }
    // Known unavailable: after the first change, with the watcher's live status 0.
    bool isNetworkKnownUnavailable() const;

    // Control characters removed; nothing calls it.
    static std::string removeUnescapedCharacter(const std::string& text);
    // Inflates zlib or gzip data; empty stays empty; none for a broken stream.
    static std::optional<std::string> uncompressZippedData(const std::string& data);

    // The one masking routine of every trace and log line: the values of password,
    // oldPassword, verifyCode, token, validToken, access_token, styledData, sign and the
    // dynamic keys become "***", also inside nested objects; phone numbers ("phone",
    // "mobile", "...Phone", "...Mobile") keep only their first three and last four
    // characters, and so do the values of the keys `maskedLikePhone` accepts (log rows
    // use it for their own keys). Any depth of nesting is walked without recursion.
    static nlohmann::json redactedFields(const nlohmann::json& value,
                                         const std::function<bool(const std::string&)>& maskedLikePhone = nullptr);
    static std::string redactedUrl(const std::string& url);
    // What a reply's trace line shows of its body: the masked JSON, only the code of a
    // sign-in reply, or the size of a body that is not JSON.
    static std::string replyTraceOf(const std::string& body, bool signIn);
    // Request and reply traces on stderr; on unless switched off (benchmarks do).
    static void setTracesEnabled(bool on);
    static bool tracesEnabled();

    // Reply stage and transport mapping, exposed for the fuzz entry points and tests.
    struct ReplyOutcome {
        enum Kind { Success, Failure, TokenExpired, Nothing } kind = Nothing;
        ResultList results;   // Success
        std::string message;  // Failure / TokenExpired
        std::string code;     // the reply code read ("" when none)
    };
    static ReplyOutcome parseReply(const std::string& body, const HandleBlock& handle);
    static TransportError transportErrorOf(int statusCode, int errorKind, const std::string& errorText,
                                           bool networkKnownUnavailable);
    // What a transport failure leads to, for the app server's requests and for the
    // report server's (which has no rule of its own for -1009, writes no log row, calls
    // back nobody for -1012 and -1013, and toasts nothing: it runs in the background).
    struct TransportReaction {
        std::optional<std::string> toast;
        bool logRow = false;                 // the level-4 network row of -1012 and -1013
        std::optional<std::string> failure;  // the failure callback's text; none: not called
    };
    static TransportReaction transportReactionOf(const TransportError& error, bool reportServer);

    NetworkHelper(const NetworkHelper&) = delete;
    NetworkHelper& operator=(const NetworkHelper&) = delete;

    struct Call;  // one app-server request with what is needed to send it again

private:
    NetworkHelper();
    void start();
    void send(const std::shared_ptr<Call>& call);
    void onReply(const std::shared_ptr<Call>& call, const std::string& body);
    void onTransportError(const std::shared_ptr<Call>& call, const TransportError& error);
    void waitForRenewal(const std::shared_ptr<Call>& call);
    void startRenewal(const SessionUser& who);
    // The signed-in user's access token; none signed out.
    std::optional<std::string> currentToken() const;
    // A renewal's outcome counts only for the session generation it started in.
    void renewalSucceeded(std::uint64_t generation, const std::string& token);
    void renewalFailed(std::uint64_t generation, const std::string& who, const std::string& message);
    void settleVoidRenewal(const std::vector<std::shared_ptr<Call>>& waiting);
    std::optional<std::string> postImageSync(const std::string& url, const nlohmann::json& fields,
                                             const std::shared_ptr<ui::Image>& image);

    std::atomic<bool> isNetworkAvailable_{false};
    std::atomic<bool> readyToCheckReach_{false};
    std::atomic<bool> isAutoLogin_{false};
    std::atomic<std::int64_t> currentReachabilityStatus_{0};
    std::atomic<std::int64_t> oldReachStatus_{0};
    std::shared_ptr<pf::Reachability> reach_;
    std::uint64_t reachObserver_ = 0;

    mutable std::mutex mutex_;  // serverGuid_ and the alert state
    std::string serverGuid_;
    std::optional<TimeoutAlert> timeoutAlert_;

    // The renewal flag, the token and the waiting requests change together under it.
    mutable std::mutex renewalMutex_;
    std::vector<std::shared_ptr<Call>> waitingForRenewal_;
    std::uint64_t renewalGeneration_ = 0;  // the session the running renewal is for
    std::uint64_t refusedGeneration_ = 0;  // the last session whose renewal was refused
};

}  // namespace kvr
