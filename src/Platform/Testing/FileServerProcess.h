#pragma once
// What the private file servers of the tests share (nginx, Apache, lighttpd, each Debian's
// package): a temporary folder of its own for configuration, logs and the served files, free
// loopback ports, and one foreground process started and stopped by its pid. A server that
// cannot start says why.

#include <sys/types.h>

#include <string>
#include <vector>

namespace pf::testing {

class FileServerProcess {
public:
    virtual ~FileServerProcess();
    FileServerProcess(const FileServerProcess&) = delete;
    FileServerProcess& operator=(const FileServerProcess&) = delete;

    // Starts it, or starts it again on the same ports after `stop` or `kill`. False when it
    // cannot, with `why()` saying why (not installed, a port taken, its error log).
    bool start();
    // Stops it and waits for it (SIGTERM, then SIGKILL after a few seconds).
    void stop();
    // Kills it at once (SIGKILL), as a server dying mid-transfer.
    void kill();
    // Stops it where it stands (SIGSTOP) and lets it go on (SIGCONT): a server that answers
    // nothing for a while, its connections open, then carries on.
    void freeze();
    void thaw();
    bool running() const { return pid_ > 0; }
    const std::string& why() const { return why_; }

    // "http://127.0.0.1:<port>/<location>/<name>".
    std::string url(const std::string& location, const std::string& name) const;
    int port() const { return port_; }
    int secondPort() const { return secondPort_; }

    // Writes (or replaces) a served file under "files/". `gzipped` also writes "<name>.gz".
    // With `fresh` its time is now (a server may tag a file changed within the second
    // weakly); otherwise each put gets a time of its own a day back, so a file replaced by
    // one of the same size is still another version.
    bool put(const std::string& name, const std::string& bytes, bool gzipped = false, bool fresh = false);
    // Lines of the access log: "<method> <uri> range=<Range> if-range=<If-Range>
    // accept-encoding=<Accept-Encoding> <status> <body bytes>".
    std::vector<std::string> accessLog() const;
    const std::string& folder() const { return prefix_; }

protected:
    explicit FileServerProcess(std::string name);
    // The program, or "" when it is not installed.
    virtual std::string binary() const = 0;
    virtual bool writeConfig() = 0;
    virtual std::vector<std::string> arguments() const = 0;
    // Ports beyond the two (a TLS one); 0 where there is none.
    virtual int extraPort() const { return 0; }
    virtual void pickExtraPort() {}
    // Files of the server that the error report quotes.
    virtual std::vector<std::string> logs() const { return {prefix_ + "/stderr.log", prefix_ + "/error.log"}; }
    // A file written at `path`.
    static bool writeFile(const std::string& path, const std::string& text);

    std::string name_;
    std::string prefix_;
    std::string why_;
    int port_ = 0;
    int secondPort_ = 0;

private:
    bool waitUntilListening();

    pid_t pid_ = -1;
    int puts_ = 0;
};

// A port nothing listens on now (the kernel's pick); 0 when none could be had.
int freeLoopbackPort();

}  // namespace pf::testing
