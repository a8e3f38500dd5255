#pragma once
// A loopback stand-in of the service's servers for tests and `make run`: the app server
// ("v1.0.3/rest/..."), the report server ("rest/report/..."), the file server
// ("rest/v1/uploadFile") and the cloud object storage ("kvr2/..."), all on one port of
// 127.0.0.1, over the sandbox's own
// database of sample accounts. Keys and secrets come from the same configuration file
// the client reads.

#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace pf {
class Config;
class HttpServer;
}  // namespace pf

namespace kvr::sandbox {

class LargeFileService;
class SandboxStore;
struct SandboxContext;

// How the app server writes what a reply may give in more than one way.
enum class ReplyForm {
    // Every field, an unset time as 0, numbers as numbers, times in milliseconds.
    Full,
    // The replies of each endpoint take turns: optional fields without a value left out,
    // times in seconds and no server clock; then those fields null, times in milliseconds
    // and the server clock. Plain numbers are decimal texts, and a class photo has no page
    // number. Shapes the lessons, their class times and their courseware.
    Varied,
};

struct SandboxOptions {
    // Holds the database and the uploaded files; made afresh by start().
    std::string dataDirectory;
    // Seconds an access token stays valid.
    double tokenLifetime = 7200;
    // The configuration as JSON text; empty: a copy of pf::Config::shared() at start().
    std::string configText;
    ReplyForm replyForm = ReplyForm::Full;
    // The IPv4 address every server of the sandbox listens on (loopback unless a second
    // machine is to reach it), and the host the devices dial, which every address the
    // sandbox hands out names ("": the listen address).
    std::string listenAddress = "127.0.0.1";
    std::string host;
};

// An address's host as it stands in a URL (an IPv6 literal in brackets).
std::string sandboxUrlHost(const std::string& host);

// What to do to the requests of one path instead of (or before) answering them.
struct Fault {
    double delaySeconds = 0;     // wait this long (real time) before answering
    int httpStatus = 0;          // answer with this status (e.g. 500) and no reply JSON
    bool malformedJson = false;  // answer 200 with a body that is not JSON
    bool cutConnection = false;  // send the headers, then drop the connection
    int count = -1;              // how many requests it hits; -1: every one
};

// One request as the sandbox saw it; password, token, code and sign values are "***".
struct RequestRecord {
    std::string server;      // "app", "report" or "file"
    std::string path;        // "user/login", "system/time", "report/push", "rest/v1/uploadFile"
    std::string style;       // "PLAIN" or "AES" for enveloped requests, else ""
    std::string fieldsJson;  // the decoded fields (a JSON object text)
    bool hasToken = false;   // an "access_token" came with the address
    std::string rtnCode;     // the reply code (or the report "status"); "" when none was sent
    int httpStatus = 200;
    std::vector<std::string> fileNames;  // multipart file parts

    bool hasField(const std::string& key) const;
    // The field's text form ("" when absent).
    std::string field(const std::string& key) const;
};

// The seeded accounts: not secret (the password of them all is "sandbox.accountPassword"
// of the configuration, the SMS code "sandbox.smsCode").
struct SampleRole {
    std::string uid;
    int role = 0;  // 1 teacher, 2 parent, 3 assistant, 4 student
};
struct SampleAccount {
    std::string username;  // "" for the social-only account
    std::string phone;
    std::vector<SampleRole> roles;
    std::string openId;  // a bound social account, or ""
    int socialType = 0;
};
const std::vector<SampleAccount>& sampleAccounts();

class SandboxServer {
public:
    static std::shared_ptr<SandboxServer> create(SandboxOptions options);
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    // Creates the database and seeds it, then listens on the listen address's `port` (0: a
    // free one).
    bool start(int port = 0, std::string* error = nullptr);
    // Stops listening; delayed answers are cut short. Safe to call twice.
    void stop();
    bool isRunning() const;

    int port() const;
    // "http://HOST:PORT" with the host the devices dial, no trailing "/".
    std::string baseUrl() const;
    const std::string& listenAddress() const;
    // The host the devices dial.
    const std::string& host() const;
    // A JSON object to merge into the client's configuration so that it talks to this
    // sandbox (the test servers' base URLs).
    std::string clientConfigText() const;
    // The same for a client run by hand against this sandbox (the window): its network
    // watcher probes the sandbox, the file-transfer page takes a free port, and the
    // sandbox's own host is a trusted web host over http, so its pages' bridge answers.
    std::string runClientConfigText() const;

    void setTokenLifetime(double seconds);
    double tokenLifetime() const;
    // Every access token issued so far expires now.
    void expireAccessTokens();

    // `path` matches a request path that ends with it at a "/" boundary ("user/login",
    // "report/push", "rest/v1/uploadFile"); "*" matches every request.
    void setFault(const std::string& path, Fault fault);
    void clearFaults();

    std::vector<RequestRecord> requestLog() const;
    std::vector<RequestRecord> requestsTo(const std::string& path) const;
    void clearRequestLog();
    // Requests being answered right now (a delayed one included).
    int requestsInFlight() const;

    // Rows the report server stored: "log", "report" (JSON object texts) or "device".
    std::vector<std::string> reportRows(const std::string& kind) const;
    // Uploaded files kept by the file server (server-chosen names under the data folder).
    std::vector<std::string> storedFiles() const;
    // Keys of the objects the cloud storage ("/kvr2/<key>") holds, and one object's bytes.
    std::vector<std::string> storedObjectKeys() const;
    std::optional<std::string> storedObject(const std::string& key) const;
    // How many multipart uploads of the key the storage was asked to begin.
    std::size_t storageUploadsBegun(const std::string& key) const;
    // Puts an object into the storage as a finished upload would (for benchmarks and
    // tests that need stored files without a teacher).
    bool storeObject(const std::string& key, const std::string& bytes);
    // Adds a message for one role user, sent at `tsMillis` (for tests of paging).
    bool storeMessage(const std::string& receiverUid, int receiverRole, const std::string& msgId,
                      const std::string& senderId, const std::string& text, std::int64_t tsMillis);
    // The address prefix the file server gives uploaded files ("https://files.example");
    // empty (the default): its own base URL. For clients that fetch only from https hosts.
    void setFilesPublicBase(std::string base);

    const std::string& dataDirectory() const;
    // The resumable large-file service started beside the servers (its addresses are in
    // clientConfigText); none before start().
    std::shared_ptr<LargeFileService> largeFileService() const;

    // The sample course videos under "/static/video/" (SampleVideos.h): the body bytes
    // and the requests served so far (HEAD requests send no bytes).
    std::uint64_t sampleVideoBytesServed() const;
    std::uint64_t sampleVideoRequests() const;

    struct Impl;

private:
    explicit SandboxServer(SandboxOptions options);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kvr::sandbox
