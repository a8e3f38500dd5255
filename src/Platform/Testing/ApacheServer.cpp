#include "Platform/Testing/ApacheServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace pf::testing {

namespace {
constexpr const char* kModules = "/usr/lib/apache2/modules";
}

std::string ApacheServer::binary() const {
    for (const char* path : {"/usr/sbin/apache2", "/usr/sbin/httpd"})
        if (::access(path, X_OK) == 0) return path;
    return "";
}

std::vector<std::string> ApacheServer::arguments() const { return {"-X", "-f", prefix_ + "/httpd.conf"}; }

void ApacheServer::pickExtraPort() {
    do tlsPort_ = freeLoopbackPort();
    while (tlsPort_ != 0 && (tlsPort_ == port_ || tlsPort_ == secondPort_));
}

std::string ApacheServer::tlsUrl(const std::string& location, const std::string& name, const std::string& host) const {
    return "https://" + host + ":" + std::to_string(tlsPort_) + "/" + location + "/" + name;
}

bool ApacheServer::makeCertificates() {
    const std::string tls = prefix_ + "/tls";
    if (std::filesystem::exists(tls + "/server.pem")) return true;
    std::error_code ec;
    std::filesystem::create_directories(tls, ec);
    ::chmod(tls.c_str(), 0755);
    // A CA of the test's own, and the server's certificate for both loopback names signed by it.
    const std::string ext = tls + "/server.ext";
    if (!writeFile(ext, "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                        "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n"))
        return false;
    const std::string q = "'" + tls + "/";
    const std::string script =
        "cd " + q + "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 "
        "-subj '/CN=Kivora Test CA' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=keyCertSign,cRLSign && "
        "openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj '/CN=127.0.0.1' && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 "
        "-extfile server.ext && chmod 644 ca.pem server.pem server.key";
    const std::string command = "(" + script + ") >" + q + "openssl.log' 2>&1";
    return std::system(command.c_str()) == 0;
}

bool ApacheServer::writeConfig() {
    if (!makeCertificates()) {
        why_ = "openssl could not make the test's certificates";
        return false;
    }
    const std::string p = prefix_, m = kModules;
    std::ostringstream conf;
    conf << "ServerRoot \"" << p << "\"\nServerName 127.0.0.1\n"
         << "PidFile " << p << "/apache.pid\n"
         << "Mutex file:" << p << "/logs default\n"
         << "Listen 127.0.0.1:" << port_ << "\nListen 127.0.0.1:" << secondPort_ << "\nListen 127.0.0.1:" << tlsPort_
         << "\n";
    for (const char* module : {"mpm_prefork", "authz_core", "mime", "alias", "filter", "deflate", "ratelimit", "env",
                               "socache_shmcb", "ssl"})
        conf << "LoadModule " << module << "_module " << m << "/mod_" << module << ".so\n";
    // Run as root it serves as www-data, as Debian's own does; otherwise as the caller.
    if (::geteuid() == 0) conf << "User www-data\nGroup www-data\n";
    conf << "ErrorLog " << p << "/error.log\nLogLevel warn\n"
         << "LogFormat \"%m %U range=%{Range}i if-range=%{If-Range}i accept-encoding=%{Accept-Encoding}i %>s %B\" kvr\n"
         << "CustomLog " << p << "/access.log kvr\n"
         << "TypesConfig /etc/mime.types\n"
         << "KeepAliveTimeout " << keepAliveTimeout_ << "\n"
         << "SSLSessionCache none\nSSLRandomSeed startup builtin\n"
         << "DocumentRoot " << p << "/www\n"
         << "<Directory " << p << "/www>\n  Require all granted\n</Directory>\n"
         << "Alias /slow/ " << p << "/www/files/\n"
         << "<Location /slow/>\n  SetOutputFilter RATE_LIMIT\n  SetEnv rate-limit " << kSlowKiloBytesPerSecond
         << "\n</Location>\n"
         << "Alias /gzip/ " << p << "/www/files/\n"
         << "<Location /gzip/>\n  SetOutputFilter DEFLATE\n</Location>\n"
         << "<VirtualHost 127.0.0.1:" << port_ << " 127.0.0.1:" << secondPort_ << ">\n"
         << "  Redirect 302 /moved/ http://127.0.0.1:" << secondPort_ << "/files/\n</VirtualHost>\n"
         << "<VirtualHost 127.0.0.1:" << tlsPort_ << ">\n"
         << "  SSLEngine on\n  SSLCertificateFile " << p << "/tls/server.pem\n  SSLCertificateKeyFile " << p
         << "/tls/server.key\n"
         << "  Redirect 302 /moved/ https://127.0.0.1:" << tlsPort_ << "/files/\n</VirtualHost>\n";
    return writeFile(p + "/httpd.conf", conf.str());
}

}  // namespace pf::testing
