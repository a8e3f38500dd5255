#pragma once
// A private lighttpd 1.4 (Debian's package, with lighttpd-mod-deflate) on free loopback
// ports, in the foreground (`-D`) with a configuration of its own. lighttpd tags files
// strongly and names no length in a 416.
//
// Locations, each serving the files put with `put` (path "/<location>/<name>"):
//   /files/    plain files (ranges, ETag, Last-Modified, If-Range)
//   /slow/     the same at `kSlowKiloBytesPerSecond`
//   /gzip/     the same through mod_deflate (coded when the request accepts gzip)
//   /moved/    302 to the same host on the second port ("/files/<name>")

#include <string>
#include <vector>

#include "Platform/Testing/FileServerProcess.h"

namespace pf::testing {

class LighttpdServer : public FileServerProcess {
public:
    static constexpr int kSlowKiloBytesPerSecond = 256;

    LighttpdServer() : FileServerProcess("lighttpd") {}

protected:
    std::string binary() const override;
    bool writeConfig() override;
    std::vector<std::string> arguments() const override;
};

}  // namespace pf::testing
