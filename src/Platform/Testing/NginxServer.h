#pragma once
// A private nginx (Debian's package) on two free loopback ports, for tests of what speaks
// HTTP to file servers against a server nobody here wrote. Its prefix, configuration, logs
// and files live in a temporary folder of its own (never the system's configuration or
// logs); it runs in the foreground as one process, started and stopped by its pid.
//
// Locations, each serving the files put with `put` (path "/<location>/<name>"):
//   /files/    plain files (ranges, ETag, Last-Modified, If-Range)
//   /slow/     the same, sent at `kSlowBytesPerSecond` in small writes (so a part is cut mid-way)
//   /gzip/     the same with `gzip_static always`: "<name>.gz" is sent coded, whatever was asked
//   /chunked/  the same through SSI: a chunked 200 that ignores Range and names no length
//   /moved/    302 to the same host on the second port ("/files/<name>")
//   /away/     302 to "localhost" on the second port, a host other than "127.0.0.1"

#include <sys/types.h>

#include <string>
#include <vector>

namespace pf::testing {

class NginxServer {
public:
    static constexpr int kSlowBytesPerSecond = 256 * 1024;

    NginxServer();
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // Starts it, or starts it again on the same ports after `stop` or `kill`. False when it
    // cannot, with `why()` saying why (no nginx installed, a port taken, its error log).
    bool start();
    // Stops it and waits for it (SIGTERM, then SIGKILL after a few seconds).
    void stop();
    // Kills it at once (SIGKILL), as a server dying mid-transfer.
    void kill();
    bool running() const { return pid_ > 0; }
    const std::string& why() const { return why_; }

    // "http://127.0.0.1:<port>/<location>/<name>".
    std::string url(const std::string& location, const std::string& name) const;
    int port() const { return port_; }
    int secondPort() const { return secondPort_; }

    // Writes (or replaces) a served file. `gzipped` also writes "<name>.gz" for /gzip/.
    bool put(const std::string& name, const std::string& bytes, bool gzipped = false);
    // Lines of the access log: "<method> <uri> range=<Range> if-range=<If-Range>
    // accept-encoding=<Accept-Encoding> <status> <body bytes>".
    std::vector<std::string> accessLog() const;

private:
    bool writeConfig();
    bool waitUntilListening();

    std::string prefix_;
    std::string why_;
    int port_ = 0;
    int secondPort_ = 0;
    pid_t pid_ = -1;
    int puts_ = 0;
};

}  // namespace pf::testing
