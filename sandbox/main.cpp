// kvr-sandbox --config FILE --data DIR [--port N] [--token-lifetime S] [--client-config FILE]
//             [--reply-form full|varied] [--seed-album DIR] [--control FIFO]
//             [--listen ADDRESS] [--host NAME]
// Serves the loopback stand-in of the service's servers until SIGTERM or SIGINT. With
// --client-config it writes there, once listening, the settings that point a client at it;
// with --seed-album it first writes the sample photo album into that folder. With
// --control it takes commands from that named pipe, one a line: "drop ACCOUNT" cuts the
// signalling connection of a logged-in account as a lost network would. --listen is the
// IPv4 address every server listens on (127.0.0.1 unless given; 0.0.0.0 for every one of
// the machine's), or a name of one, looked up once; --host the name or address the devices
// dial, which every address the sandbox hands out names (what --listen was given unless
// given; needed with 0.0.0.0). A wrong argument is named with what it needs.

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Config.h"
#include "lib/SandboxServer.h"
#include "lib/MediaRelay.h"
#include "lib/SampleAlbum.h"
#include "lib/SignalRelay.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: kvr-sandbox --config FILE --data DIR [--port N] [--token-lifetime S] "
                 "[--client-config FILE] [--reply-form full|varied] [--seed-album DIR] [--control FIFO] "
                 "[--listen ADDRESS] [--host NAME]\n");
    return 2;
}

// A wrong argument: which one, what it was given and what it needs.
int refuse(const std::string& arg, const std::string& value, const std::string& needs) {
    std::fprintf(stderr, "kvr-sandbox: %s %s: %s\n", arg.c_str(), value.c_str(), needs.c_str());
    return 2;
}

// The IPv4 address of `name` (an address itself, or a name looked up once); "" when none.
std::string ipv4Of(const std::string& name) {
    if (in_addr parsed{}; inet_pton(AF_INET, name.c_str(), &parsed) == 1) return name;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string address;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) == 0 && found) {
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text))
            address = text;
    }
    if (found) freeaddrinfo(found);
    return address;
}

bool parseNumber(const char* text, double* out) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (!end || *end != '\0' || end == text) return false;
    *out = value;
    return true;
}

// A host name or an IPv4 address, as it may stand in a URL.
bool dialableHost(const std::string& host) {
    if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.')) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string configFile, dataDir, clientConfigFile, albumDir, controlFile;
    std::string listenAddress = "127.0.0.1", listenName, host;
    double port = 0, lifetime = 7200;
    auto replyForm = kvr::sandbox::ReplyForm::Full;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0 && i + 1 >= argc) {
            std::fprintf(stderr, "kvr-sandbox: %s needs a value\n", arg.c_str());
            return usage();
        }
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--config") {
            configFile = value;
        } else if (arg == "--client-config") {
            clientConfigFile = value;
        } else if (arg == "--data") {
            dataDir = value;
        } else if (arg == "--seed-album") {
            albumDir = value;
        } else if (arg == "--control") {
            controlFile = value;
        } else if (arg == "--listen") {
            const std::string address = dialableHost(value) ? ipv4Of(value) : "";
            if (address.empty())
                return refuse(arg, value,
                              "needs an IPv4 address of this machine (0.0.0.0 for all of them) or a name that "
                              "resolves to one; this is neither");
            listenAddress = address;
            listenName = value;
        } else if (arg == "--host") {
            if (!dialableHost(value))
                return refuse(arg, value, "needs the host name or IPv4 address the devices dial (letters, digits, '-', '.')");
            if (ipv4Of(value).empty())
                return refuse(arg, value, "does not resolve to an IPv4 address here; name one the devices can dial");
            host = value;
        } else if (arg == "--port") {
            if (!parseNumber(value, &port) || port < 0 || port > 65535 || port != static_cast<int>(port))
                return refuse(arg, value, "needs a port number 0-65535 (0: a free one)");
        } else if (arg == "--reply-form") {
            const std::string form = value;
            if (form != "full" && form != "varied") return usage();
            replyForm = form == "varied" ? kvr::sandbox::ReplyForm::Varied : kvr::sandbox::ReplyForm::Full;
        } else if (arg == "--token-lifetime") {
            if (!parseNumber(value, &lifetime) || lifetime <= 0) return usage();
        } else {
            std::fprintf(stderr, "kvr-sandbox: unknown argument %s\n", arg.c_str());
            return usage();
        }
    }
    // A name given to --listen is what the devices dial, unless --host names another.
    if (host.empty() && !listenName.empty() && listenName != listenAddress) host = listenName;
    if (configFile.empty() || dataDir.empty()) return usage();
    if (host.empty() && listenAddress == "0.0.0.0") {
        std::fprintf(stderr, "kvr-sandbox: --listen 0.0.0.0 needs --host, the name or address the devices dial\n");
        return 2;
    }
    if (!albumDir.empty() && !kvr::sandbox::seedSampleAlbum(albumDir)) {
        std::fprintf(stderr, "kvr-sandbox: the sample album cannot be written\n");
        return 1;
    }

    pf::Config config;
    std::string error;
    if (!config.loadFile(configFile, &error)) {
        std::fprintf(stderr, "kvr-sandbox: %s: %s\n", configFile.c_str(), error.c_str());
        return 1;
    }

    // The server threads inherit this mask, so the signals reach sigwait below only.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    kvr::sandbox::SandboxOptions options;
    options.dataDirectory = dataDir;
    options.tokenLifetime = lifetime;
    options.configText = config.text();
    options.replyForm = replyForm;
    options.listenAddress = listenAddress;
    options.host = host;
    auto server = kvr::sandbox::SandboxServer::create(options);
    if (!server->start(static_cast<int>(port), &error)) {
        std::fprintf(stderr, "kvr-sandbox: %s%s\n", error.c_str(),
                     listenName.empty() ? "" : " (--listen needs an IPv4 address of this machine, and --port a free port)");
        return 1;
    }
    // The signalling relay beside it, on a free port, checking the keys the server issues.
    auto relay = kvr::sandbox::SignalRelay::createForSandbox(*server, config.string("signalling.appId"));
    if (!relay->start(0, &error)) {
        std::fprintf(stderr, "kvr-sandbox: signalling relay: %s\n", error.c_str());
        server->stop();
        return 1;
    }
    // The media relay beside it, checking the channel keys the server issues.
    auto mediaRelay = kvr::sandbox::MediaRelay::createForSandbox(*server);
    if (!mediaRelay->start(0, &error)) {
        std::fprintf(stderr, "kvr-sandbox: media relay: %s\n", error.c_str());
        relay->stop();
        server->stop();
        return 1;
    }
    if (!clientConfigFile.empty()) {
        auto clientConfig = nlohmann::json::parse(server->runClientConfigText());
        clientConfig.merge_patch(nlohmann::json::parse(relay->clientConfigText()));
        clientConfig.merge_patch(nlohmann::json::parse(mediaRelay->clientConfigText()));
        std::ofstream out(clientConfigFile, std::ios::binary | std::ios::trunc);
        out << clientConfig.dump() << "\n";
        if (!out.flush()) {
            std::fprintf(stderr, "kvr-sandbox: cannot write %s\n", clientConfigFile.c_str());
            mediaRelay->stop();
            relay->stop();
            server->stop();
            return 1;
        }
    }
    if (!controlFile.empty()) {
        struct stat st {};
        if (::stat(controlFile.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
            std::fprintf(stderr, "kvr-sandbox: %s is no named pipe\n", controlFile.c_str());
            mediaRelay->stop();
            relay->stop();
            server->stop();
            return 1;
        }
        // Each writer's lines until it closes the pipe, then the next writer's; ends with
        // the process.
        std::thread([controlFile, relay] {
            for (;;) {
                std::ifstream in(controlFile);
                std::string line;
                while (std::getline(in, line)) {
                    const std::string drop = "drop ";
                    if (line.compare(0, drop.size(), drop) == 0 && line.size() > drop.size() && line.size() < 256) {
                        relay->dropClient(line.substr(drop.size()));
                        std::printf("control: dropped %s\n", line.substr(drop.size()).c_str());
                    } else {
                        std::printf("control: not a command\n");
                    }
                    std::fflush(stdout);
                }
                if (!in.eof()) return;
            }
        }).detach();
    }
    std::printf("listening on %s\n", server->baseUrl().c_str());
    std::printf("signalling relay on %s\n", relay->url().c_str());
    std::printf("media relay on udp %s\n", mediaRelay->address().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    mediaRelay->stop();
    relay->stop();
    server->stop();
    return 0;
}
