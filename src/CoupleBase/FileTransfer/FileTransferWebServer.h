#pragma once
// The web file manager of the file-transfer page: an HTTP server that offers one folder
// (the replay folder) read-only as web pages, a list per folder with a download link per
// file. Every address starts with a random key made at each start ("/<key>/"), shown on
// the page, so another device on the network cannot guess it. Nothing outside the folder
// is reachable: no "..", no link (a link is neither listed nor followed), nothing but
// listing and downloading. The listening address and port are settings
// ("fileTransfer.host", default all interfaces; "fileTransfer.port", default 80).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pf {
class HttpServer;
struct HttpServerRequest;
struct HttpServerResponse;
}  // namespace pf

namespace kvr {

class FileTransferWebServer : public std::enable_shared_from_this<FileTransferWebServer> {
public:
    static std::shared_ptr<FileTransferWebServer> create(const std::string& folder);
    ~FileTransferWebServer();

    // The text above each file list.
    void setHeaderText(const std::string& text) { headerText_ = text; }
    // Told (on a server thread) of every file a browser downloads: its path.
    void setDownloadObserver(std::function<void(const std::string& path)> observer) {
        downloadObserver_ = std::move(observer);
    }

    // Listens on the settings' address and `port` (0: a free one). False, with the reason,
    // when it cannot.
    bool startWithPort(int port, std::string* error = nullptr);
    void stop();
    bool isRunning() const;
    int port() const;
    // "<key>/": what follows the host (and port) in the page's address.
    std::string pathPrefix() const { return key_.empty() ? "" : key_ + "/"; }
    const std::string& folder() const { return folder_; }

    // Largest file handed out.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t(1) << 30;

    struct Served;

private:
    explicit FileTransferWebServer(std::string folder) : folder_(std::move(folder)) {}

    std::string folder_;
    std::string headerText_;
    std::string key_;
    std::function<void(const std::string&)> downloadObserver_;
    std::shared_ptr<pf::HttpServer> server_;
};

}  // namespace kvr
