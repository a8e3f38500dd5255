#pragma once
// The listening socket of a test's own loopback server, and the wait on its sockets.
// Inline, so that a benchmark that compiles a testing source into itself needs nothing more.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pf::testing {

// Opens a TCP socket (close-on-exec) listening on 127.0.0.1 at a port the system picks, with
// `backlog` pending connections. Returns the socket and sets `port`, or -1 (nothing left
// open, `port` untouched) when it cannot be opened.
inline int listenOnLoopback(int backlog, int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// True when `fd` has something to read (or has ended) within `ms` milliseconds.
inline bool readableWithin(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

}  // namespace pf::testing
