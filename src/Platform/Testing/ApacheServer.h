#pragma once
// A private Apache 2.4 (Debian's package) on free loopback ports, one process (`-X`) with a
// configuration of its own. Apache tags a file weakly (W/"...") while its time is under a
// second old, names no length in a 416, and codes with mod_deflate under a tag of its own
// ("...-gzip").
//
// Locations, each serving the files put with `put` (path "/<location>/<name>"):
//   /files/    plain files (ranges, ETag, Last-Modified, If-Range)
//   /slow/     the same through mod_ratelimit at `kSlowKiloBytesPerSecond`
//   /gzip/     the same through mod_deflate (coded when the request accepts gzip)
//   /moved/    302 to the same host on the second port ("/files/<name>")
// and over TLS on `tlsPort()` (`tlsUrl`) the same /files/ and /moved/ (to https on that port),
// with a certificate for 127.0.0.1 and localhost signed by a CA the fixture makes
// (`caFile()`, to be trusted through the client's setting).

#include <string>
#include <vector>

#include "Platform/Testing/FileServerProcess.h"

namespace pf::testing {

class ApacheServer : public FileServerProcess {
public:
    static constexpr int kSlowKiloBytesPerSecond = 256;

    ApacheServer() : FileServerProcess("apache2") {}

    int tlsPort() const { return tlsPort_; }
    // "https://<host>:<tls port>/<location>/<name>".
    std::string tlsUrl(const std::string& location, const std::string& name, const std::string& host = "127.0.0.1") const;
    // How long it keeps an idle connection (KeepAliveTimeout), set before start(); Debian's
    // own configuration says 5.
    void setKeepAliveTimeout(int seconds) { keepAliveTimeout_ = seconds; }
    // The PEM of the CA that signed the server's certificate ("" before a start).
    std::string caFile() const { return prefix_ + "/tls/ca.pem"; }

protected:
    std::string binary() const override;
    bool writeConfig() override;
    std::vector<std::string> arguments() const override;
    int extraPort() const override { return tlsPort_; }
    void pickExtraPort() override;

private:
    bool makeCertificates();
    int tlsPort_ = 0;
    int keepAliveTimeout_ = 30;
};

}  // namespace pf::testing
