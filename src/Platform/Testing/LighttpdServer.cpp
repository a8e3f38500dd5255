/*
 * Supplies what the base class needs to run lighttpd: the program's path, its arguments and a
 * configuration generated from the folder and the two ports. The base class calls `writeConfig`
 * before each launch, and `arguments` points the program at the file written there.
 */
#include "Platform/Testing/LighttpdServer.h"

#include <unistd.h>

#include <sstream>

namespace pf::testing {

std::string LighttpdServer::binary() const {
    // The first path that can be executed wins; an empty result makes `start` fail as not
    // installed.
    for (const char* path : {"/usr/sbin/lighttpd", "/usr/bin/lighttpd"})
        if (::access(path, X_OK) == 0) return path;
    return "";
}

// Without `-D` lighttpd would go to the background, and the pid the base class signals and waits
// for would not be the server's.
std::vector<std::string> LighttpdServer::arguments() const { return {"-D", "-f", prefix_ + "/lighttpd.conf"}; }

bool LighttpdServer::writeConfig() {
    const std::string p = prefix_;
    std::ostringstream conf;
    // The empty block for the second port only opens the socket, which then serves the same
    // settings. `/files/` is a real folder under the document root, while `/slow/` and `/gzip/`
    // are aliases of it, so one `put` feeds all three. A request for `/moved/a.bin` is sent to
    // `/files/a.bin` on the second port.
    conf << "server.document-root = \"" << p << "/www\"\n"
         << "server.bind = \"127.0.0.1\"\nserver.port = " << port_ << "\n"
         << "$SERVER[\"socket\"] == \"127.0.0.1:" << secondPort_ << "\" { }\n"
         << "server.pid-file = \"" << p << "/lighttpd.pid\"\n"
         // Its cache of file facts would name a file replaced within a second or two by the
         // old one's tag: a server that vouches for the wrong bytes, which no client can tell.
         << "server.stat-cache-engine = \"disable\"\n"
         << "server.errorlog = \"" << p << "/error.log\"\n"
         << "server.modules = (\"mod_access\", \"mod_alias\", \"mod_redirect\", \"mod_deflate\", \"mod_accesslog\")\n"
         << "accesslog.filename = \"" << p << "/access.log\"\n"
         << "accesslog.format = \"%m %U range=%{Range}i if-range=%{If-Range}i accept-encoding=%{Accept-Encoding}i "
            "%>s %b\"\n"
         << "mimetype.assign = (\"\" => \"application/octet-stream\")\n"
         << "alias.url = (\"/slow/\" => \"" << p << "/www/files/\", \"/gzip/\" => \"" << p << "/www/files/\")\n"
         << "$HTTP[\"url\"] =~ \"^/slow/\" { connection.kbytes-per-second = " << kSlowKiloBytesPerSecond << " }\n"
         << "$HTTP[\"url\"] =~ \"^/gzip/\" { deflate.mimetypes = (\"application/octet-stream\") "
            "deflate.allowed-encodings = (\"gzip\") }\n"
         << "url.redirect = (\"^/moved/(.*)$\" => \"http://127.0.0.1:" << secondPort_ << "/files/$1\")\n"
         << "url.redirect-code = 302\n";
    return writeFile(p + "/lighttpd.conf", conf.str());
}

}  // namespace pf::testing
