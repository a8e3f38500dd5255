/*
 * Supplies the nginx side of a file server process: which executable to run, its command line, and
 * a configuration generated from the prefix folder and the two ports. The command line points at
 * the nginx.conf that writeConfig writes, so that file has to be in place before nginx starts.
 * Both ports belong to one server block, so a location answers on either of them.
 */
#include "Platform/Testing/NginxServer.h"

#include <unistd.h>

#include <sstream>

namespace pf::testing {

// Takes the first of these paths that the process may execute, or an empty string when none is;
// PATH is not searched.
std::string NginxServer::binary() const {
    for (const char* path : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"})
        if (::access(path, X_OK) == 0) return path;
    return "";
}

// The -e option matters because nginx opens an error log before it has read error_log from the
// configuration; this keeps early messages in the prefix too.
std::vector<std::string> NginxServer::arguments() const {
    return {"-p", prefix_ + "/", "-c", prefix_ + "/nginx.conf", "-e", prefix_ + "/error.log"};
}

bool NginxServer::writeConfig() {
    const std::string p = prefix_;
    std::ostringstream conf;
    // One foreground process: no workers to change user (the tests may run as root), and
    // its pid is the one this fixture started.
    conf << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
         << "pid " << p << "/nginx.pid;\n"
         << "error_log " << p << "/error.log info;\n"
         << "events { worker_connections 128; }\n"
         << "http {\n"
         << "  log_format kvr '$request_method $request_uri range=$http_range if-range=$http_if_range "
            "accept-encoding=$http_accept_encoding $status $body_bytes_sent';\n"
         << "  access_log " << p << "/access.log kvr;\n"
         << "  client_body_temp_path " << p << "/tmp/body;\n"
         << "  proxy_temp_path " << p << "/tmp/proxy;\n"
         << "  fastcgi_temp_path " << p << "/tmp/fastcgi;\n"
         << "  uwsgi_temp_path " << p << "/tmp/uwsgi;\n"
         << "  scgi_temp_path " << p << "/tmp/scgi;\n"
         << "  default_type application/octet-stream;\n"
         << "  sendfile on;\n"
         << "  keepalive_timeout 30;\n"
         << "  server {\n"
         << "    listen 127.0.0.1:" << port_ << ";\n"
         << "    listen 127.0.0.1:" << secondPort_ << ";\n"
         << "    server_name localhost 127.0.0.1;\n"
         << "    root " << p << "/www;\n"
         << "    location /files/ { }\n"
         << "    location /slow/ { alias " << p << "/www/files/; limit_rate " << kSlowBytesPerSecond
         << "; sendfile off; output_buffers 1 32k; }\n"
         << "    location /gzip/ { alias " << p << "/www/files/; gzip_static always; }\n"
         << "    location /chunked/ { alias " << p << "/www/files/; ssi on; ssi_types *; }\n"
         << "    location ~ ^/moved/(.*)$ { return 302 http://127.0.0.1:" << secondPort_ << "/files/$1; }\n"
         << "    location ~ ^/away/(.*)$ { return 302 http://localhost:" << secondPort_ << "/files/$1; }\n"
         << "  }\n"
         << "}\n";
    return writeFile(p + "/nginx.conf", conf.str());
}

}  // namespace pf::testing
