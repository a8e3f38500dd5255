#pragma once
// Inside the sandbox: what an app-server endpoint handler sees, the helpers the
// modules share, and the one table of modules (SandboxEndpoints.cpp). Each module's
// handlers live in a file of their own (SystemModule.cpp, UserModule.cpp, ...).

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class Config;
struct HttpServerRequest;
struct HttpServerResponse;
}  // namespace pf

namespace kvr::sandbox {

class SandboxStore;

// Reply codes. The first three are the ones the client acts on.
inline constexpr const char* kCodeOk = "0000000";
inline constexpr const char* kCodeTokenExpired = "0000008";
inline constexpr const char* kCodeSessionRefused = "1000000";
inline constexpr const char* kCodeBadSign = "1000001";
inline constexpr const char* kCodeBadRequest = "1000002";
inline constexpr const char* kCodeNoSuchEndpoint = "1000404";
inline constexpr const char* kCodeRefused = "2000001";
inline constexpr const char* kCodeServerError = "9999999";

// The text the client turns into its "wrong account or password" alert.
inline constexpr const char* kMsgWrongPassword = "账号/密码错误";

struct SessionUser {
    std::string uid;
    int role = 0;
    std::int64_t accountId = 0;
    std::string token;  // the access token the request came with
    // A parent listening in by class code: the one lesson the token opens and the media
    // user id handed out with it (uid "0", role 2, no account).
    std::string listenerCourseId;
    std::int64_t listenerMediaUid = 0;
    bool isListener() const { return !listenerCourseId.empty(); }
};

enum class TokenState { Missing, Unknown, Expired, Valid };

struct SandboxContext {
    SandboxStore& store;
    const pf::Config& config;
    std::function<std::string()> baseUrl;  // "http://127.0.0.1:PORT"
    std::string filesDirectory;            // uploaded files
    std::function<double()> tokenLifetime;
    // Where uploaded files are said to live; empty: under baseUrl.
    std::function<std::string()> filesPublicBase;
    // The lessons' voice files the media relay records ("<lesson>/voice.mp4").
    std::string recordingsDirectory;

    // The server's clock as the sign-ins use it: milliseconds since 1970.
    std::int64_t serverTimeMillis() const;
    std::string appSecret() const;
    std::string appId() const;
    std::string signPrefix() const;
    std::string smsCode() const;

    // A fresh random token (32 lower-case hex digits).
    static std::string newToken();
    std::string issueAccessToken(const std::string& uid);
    TokenState checkAccessToken(const std::string& token, SessionUser* user);

    // One role as the client's user record reads it (with its long-lived token), or null.
    nlohmann::json roleRecord(const std::string& uid);
    // Every role of an account, ordered by uid.
    nlohmann::json roleRecordsOfAccount(std::int64_t accountId);
};

enum class Access { Public, SignedIn };
enum class Style { Any, Aes };
enum class Sign { None, Fixed };

// How one reply writes numbers, times and optional fields (SandboxOptions::replyForm).
struct ReplyShape {
    bool varied = false;
    bool nullForUnset = false;  // varied: an optional field without a value is null, else left out

    // The varied form takes turns: one turn writes nulls, milliseconds and the server's clock,
    // the next leaves fields out, writes seconds and leaves the server's clock out.
    bool seconds() const { return varied && !nullForUnset; }
    bool serverClock() const { return !varied || nullForUnset; }

    // A plain number: decimal text in the varied form.
    nlohmann::json number(std::int64_t value) const;
    // Writes the time `millis` (milliseconds since 1970) under `key`, an optional field; 0
    // or less is unset: 0 in the full form, null or nothing in the varied form.
    void putTime(nlohmann::json& object, const std::string& key, std::int64_t millis) const;
    // An optional field the service may leave out: the varied form makes it null or drops it.
    void leaveOut(nlohmann::json& object, const std::string& key) const;
};

struct EndpointCall {
    SandboxContext& ctx;
    const nlohmann::json& fields;
    const SessionUser* user;  // never null for SignedIn endpoints
    nlohmann::json& reply;    // {"rtnCode", "msg", "bizData"}
    ReplyShape shape = {};

    void succeed(const nlohmann::json& bizData);
    void fail(const std::string& code, const std::string& msg);
};

using EndpointHandler = std::function<void(EndpointCall&)>;

struct Endpoint {
    std::string path;  // "user/login", "system/time"
    Access access = Access::Public;
    Style style = Style::Any;
    Sign sign = Sign::None;
    EndpointHandler handler;
};
using EndpointTable = std::vector<Endpoint>;

// The modules; later modules add their function here and to allEndpoints().
void registerSystemModule(EndpointTable& table);
void registerUserModule(EndpointTable& table);
// Each module below owns one file (CourseModule.cpp, ...): its endpoints, and a seed
// step that creates its own tables and sample rows in a fresh database.
void registerCourseModule(EndpointTable& table);        // "course/" of the one-to-one edition
void registerCourseEvaluateEndpoints(EndpointTable& table);  // its appraisals, added by the course module
void registerSharedCourseModule(EndpointTable& table);  // "course/" calls both editions share
void registerHomeworkModule(EndpointTable& table);      // "homework/"
void registerCommonDataModule(EndpointTable& table);    // "baseData/" ads, filter lists, help pages
void registerUserEditionModule(EndpointTable& table);   // the edition's extra "user/" calls
void registerBaseDataModule(EndpointTable& table);      // "baseData/" reference data, notices, uploads
void registerMessageModule(EndpointTable& table);       // "message/"
void registerOrderModule(EndpointTable& table);         // "order/"
void registerPayModule(EndpointTable& table);           // "pay/"
bool seedCourseModule(SandboxContext& ctx, std::string* error);
bool seedSharedCourseModule(SandboxContext& ctx, std::string* error);
bool seedHomeworkModule(SandboxContext& ctx, std::string* error);
bool seedCommonDataModule(SandboxContext& ctx, std::string* error);
bool seedUserEditionModule(SandboxContext& ctx, std::string* error);
bool seedBaseDataModule(SandboxContext& ctx, std::string* error);
bool seedMessageModule(SandboxContext& ctx, std::string* error);
bool seedOrderModule(SandboxContext& ctx, std::string* error);
bool seedPayModule(SandboxContext& ctx, std::string* error);
// The calls the classroom makes, which alone a listening parent's token may reach.
bool listenerMayCall(const std::string& endpoint);
// Every endpoint once; a path registered twice keeps its first handler.
EndpointTable allEndpoints();

// The fixed request signature: lower-case hex MD5 of the prefix and the app secret.
std::string fixedSign(const SandboxContext& ctx);
// Sign-in signature: MD5 of the five parts joined.
std::string signOf(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                   const std::string& secret);
std::string md5Hex(const std::string& text);

// Every text from outside (request bodies, decrypted envelopes, stored rows) is read
// here: nesting is limited, NUL bytes and invalid UTF-8 are refused.
std::optional<nlohmann::json> parseJson(std::string_view text);

// Field readers: the text form of a string or number ("" when absent or null).
bool hasField(const nlohmann::json& fields, const std::string& key);
std::string textField(const nlohmann::json& fields, const std::string& key);
// A whole number (a number, a boolean or a decimal text); false, `out` untouched, when
// the field is there but holds no such number within 64 bits. Absent fields leave it too.
bool readInteger(const nlohmann::json& fields, const std::string& key, std::int64_t& out);
std::int64_t intField(const nlohmann::json& fields, const std::string& key, std::int64_t fallback = 0);

// Paging: "pageNo" from 1 (lower numbers read as 1) and "pageSize". A size outside
// 1...maxSize is clamped, or replaced by the default when `clampSize` is false.
struct PageRule {
    std::int64_t defaultSize;
    std::int64_t maxSize;
    bool clampSize;
};
struct Page {
    std::int64_t pageNo = 1;
    std::int64_t limit = 0;
    std::int64_t offset = 0;
};
// Fails the call with kCodeBadRequest when a number does not read or the page lies past
// what 64 bits can count.
std::optional<Page> requirePage(EndpointCall& call, const PageRule& rule);
// The rows of `all` on that page.
nlohmann::json pageSlice(const nlohmann::json& all, const Page& page);
// A moment in milliseconds since 1970 within years 1 to 9999; fails the call otherwise.
// Absent: `fallback`.
std::optional<std::int64_t> requireMoment(EndpointCall& call, const std::string& key, std::int64_t fallback = 0);

// Who of a lesson may make a call.
enum class LessonRole {
    Member,      // its student, teacher or counsellor, or a parent of its student
    Teacher,     // its teacher
    Staff,       // its teacher or counsellor
    Participant  // its student or teacher
};
// The lesson row (CourseModule.cpp) named by "courseId" when the caller is `role` of it;
// null, with the call failed, otherwise. Strangers learn nothing of other lessons.
nlohmann::json requireLesson(EndpointCall& call, LessonRole role);

// Stored passwords: "pbkdf2-sha256$ROUNDS$SALT$HASH" (hex), salted per account; "" when
// no random salt could be drawn. The rounds of new hashes are "sandbox.passwordHashRounds"
// (20,000 where unset): test worlds that seed and sign in hundreds of times turn it down.
int passwordHashRounds(const pf::Config& config);
std::string passwordHash(const std::string& password, const pf::Config& config);
bool passwordMatches(const nlohmann::json& stored, const std::string& password);
// Values of secrets replaced by "***", also inside nested objects and arrays.
nlohmann::json redacted(const nlohmann::json& value);

// The non-enveloped servers. Each fills `logFields` with what it decoded and returns
// the code it answered ("status" for the report server).
struct RawExchange {
    const pf::HttpServerRequest& request;
    pf::HttpServerResponse& response;
    nlohmann::json& logFields;
    std::vector<std::string>& fileNames;
    std::string code;
};
// The plain fields of a multipart form.
nlohmann::json formFieldsOf(const pf::HttpServerRequest& request);
void handleReport(SandboxContext& ctx, const std::string& endpoint, RawExchange& exchange);
void handleFileServerUpload(SandboxContext& ctx, RawExchange& exchange);
// The app server's "upload/image": multipart, signed in or not.
void handleImageUpload(SandboxContext& ctx, const SessionUser* user, RawExchange& exchange);
void serveStoredFile(SandboxContext& ctx, const std::string& storedName, pf::HttpServerResponse& response);
// The sample courseware made at build time, one set for every lesson: "<page>.png" of the
// generated "courseware/" folder; anything else is not found.
void serveSampleCourseware(const std::string& fileName, pf::HttpServerResponse& response);

// Seeds the sample accounts, then every module's rows; false when the database refuses.
bool seedSampleData(SandboxContext& ctx, std::string* error);
bool seedModules(SandboxContext& ctx, std::string* error);

}  // namespace kvr::sandbox
