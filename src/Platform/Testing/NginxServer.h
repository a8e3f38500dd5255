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

#include <string>
#include <vector>

#include "Platform/Testing/FileServerProcess.h"

namespace pf::testing {

class NginxServer : public FileServerProcess {
public:
    static constexpr int kSlowBytesPerSecond = 256 * 1024;

    NginxServer() : FileServerProcess("nginx") {}

protected:
    std::string binary() const override;
    bool writeConfig() override;
    std::vector<std::string> arguments() const override;
};

}  // namespace pf::testing
