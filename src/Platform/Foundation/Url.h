#pragma once
// The one reader of addresses. It reads an address as a browser does before any decision
// about hosts, cookies or routes is made on it: surrounding blanks and control characters
// go, tabs and line breaks inside go, a backslash before the query of an http(s), ws(s),
// ftp or file address is a slash, and any run of slashes after such a scheme starts the
// authority. What is left is parsed by libcurl's URL API, so the host is the one a
// connection would go to ("https://a.example\@b.example/" is a.example, not b.example).

#include <optional>
#include <string>
#include <string_view>

namespace pf {

struct Url {
    std::string scheme;    // lower case
    std::string user;      // as written (still percent-encoded); "" without one
    std::string host;      // lower case, IDN hosts in punycode, IPv6 in brackets; "" for file
    int port = 0;          // as written; 0 when the address names none
    std::string path;      // "/" at least, percent-encoded
    bool pathWritten = true;  // false when the address ends at its authority ("https://a.example?x")
    std::string query;     // without the "?"
    std::string fragment;  // without the "#"
    std::string href;      // the whole address, normalised

    // Longer addresses are refused.
    static constexpr std::size_t kMaxLength = 64 * 1024;

    // Nothing when the text is not an absolute address (a scheme is required; http(s)
    // and ws(s) need a host), is too long, or its host is malformed.
    static std::optional<Url> parse(std::string_view text);

    bool isHttps() const { return scheme == "https"; }
    bool isWeb() const { return scheme == "http" || scheme == "https"; }
    // The port a connection uses: the written one, else the scheme's own (0 when unknown).
    int effectivePort() const;
    // Same scheme, host and port.
    bool sameOrigin(const Url& other) const;
    // The host is `domain` or one of its subdomains (`domain` lower case, without a dot
    // in front). An address given by number never matches a parent domain.
    bool hostIsOrIsUnder(std::string_view domain) const;
};

}  // namespace pf
