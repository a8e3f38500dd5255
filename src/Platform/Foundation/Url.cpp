/*
 * Turns address text into a Url in two stages: prepare rewrites the text by browser rules, then
 * libcurl parses the result and parse copies out the parts. Decisions about host and origin are
 * then made on those parts and not on the raw text, so they agree with what libcurl read. Any
 * failure on the way, from a missing scheme to a port that does not fit, gives nothing instead of
 * a half-filled Url. The comparing methods count on the lower-case scheme and host that parse
 * leaves.
 */
#include "Platform/Foundation/Url.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace pf {

namespace {

bool isSpecialScheme(const std::string& s) {
    return s == "http" || s == "https" || s == "ws" || s == "wss" || s == "ftp" || s == "file";
}

// ASCII only and independent of the locale; bytes of a UTF-8 character pass unchanged.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return lowerAscii(c); });
    return s;
}

// The scheme, lower case, when the text begins with one and its colon.
std::optional<std::string> leadingScheme(const std::string& text) {
    // The text before the first colon must start with a letter; digits, '+', '-' and '.' may
    // follow. "localhost:80" therefore passes with "localhost" as its scheme, while "/a:b" has
    // none.
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = text[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool ok = letter || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return std::nullopt;
    }
    return lowerAscii(text.substr(0, colon));
}

// Bytes a browser escapes in a path, query or fragment; libcurl refuses them raw.
bool needsEscape(unsigned char c) {
    // '%' is not in the list, so an escape already in the text is not escaped a second time.
    return c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '`' || c == '{' || c == '}' ||
           c == '|' || c == '^';
}

// noPath is noted here because libcurl reports "/" for a missing path, after which the two cases
// look alike.
struct Prepared {
    std::string text;
    bool noPath = false;
};

// The text as a browser sees it before parsing, or nothing without a scheme.
std::optional<Prepared> prepare(std::string_view raw) {
    auto isC0OrSpace = [](unsigned char c) { return c <= 0x20; };
    std::size_t b = 0, e = raw.size();
    while (b < e && isC0OrSpace(static_cast<unsigned char>(raw[b]))) ++b;
    while (e > b && isC0OrSpace(static_cast<unsigned char>(raw[e - 1]))) --e;
    std::string text;
    text.reserve(e - b);
    for (std::size_t i = b; i < e; ++i)
        if (raw[i] != '\t' && raw[i] != '\n' && raw[i] != '\r') text += raw[i];

    auto scheme = leadingScheme(text);
    if (!scheme) return std::nullopt;
    std::string rest = text.substr(scheme->size() + 1);
    const bool special = isSpecialScheme(*scheme);
    if (special) {
        // Backslashes after the first '?' or '#' are data and stay. Without either mark, end is
        // npos and the min below brings it back to the end of the text.
        auto end = rest.find_first_of("?#");
        std::replace(rest.begin(), rest.begin() + static_cast<long>(std::min(end, rest.size())), '\\', '/');
        // "https:host", "https:/host" and "https:////host" all name the host.
        if (*scheme != "file") rest = "//" + rest.substr(std::min(rest.find_first_not_of('/'), rest.size()));
    }
    std::string out = *scheme + ":";
    // Stays 0 when no "//" follows the scheme, as in "mailto:x"; everything after the colon is
    // then escaped as path text.
    std::size_t authorityEnd = 0;
    if (rest.rfind("//", 0) == 0) {
        authorityEnd = rest.find_first_of("/?#", 2);
        if (authorityEnd == std::string::npos) authorityEnd = rest.size();
    }
    // The authority is copied unescaped, so a bad character in a host reaches libcurl as it is and
    // is not disguised as an escape.
    out += rest.substr(0, authorityEnd);
    const bool noPath = authorityEnd > 0 && (authorityEnd == rest.size() || rest[authorityEnd] != '/');
    static const char* hex = "0123456789ABCDEF";
    for (std::size_t i = authorityEnd; i < rest.size(); ++i) {
        auto c = static_cast<unsigned char>(rest[i]);
        if (needsEscape(c)) {
            // High four bits, then low four: a space (0x20) becomes "%20". Non-ASCII characters
            // are escaped byte by byte.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return Prepared{std::move(out), noPath};
}

struct CurlUrlDeleter {
    void operator()(CURLU* h) const { curl_url_cleanup(h); }
};

// Returns "" both for a part that is absent and for one libcurl fails to give; callers cannot tell
// these apart.
std::string part(CURLU* h, CURLUPart which, unsigned flags = 0) {
    char* value = nullptr;
    const bool got = curl_url_get(h, which, &value, flags) == CURLUE_OK;
    std::string out = got && value ? value : "";
    // libcurl can leave what it made behind when it fails (a host it cannot write in punycode).
    curl_free(value);
    return out;
}

// A leading '[' means IPv6; otherwise digits and dots alone count as a numeric address.
bool isNumericHost(const std::string& host) {
    if (!host.empty() && host.front() == '[') return true;
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
    // Checked on the raw text, before anything is copied or scanned.
    if (text.size() > kMaxLength) return std::nullopt;
    auto prepared = prepare(text);
    if (!prepared) return std::nullopt;
    std::unique_ptr<CURLU, CurlUrlDeleter> h(curl_url());
    if (!h) return std::nullopt;
    // The flag admits schemes libcurl cannot transfer, which are still valid addresses to read.
    if (curl_url_set(h.get(), CURLUPART_URL, prepared->text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    Url url;
    url.scheme = lowerAscii(part(h.get(), CURLUPART_SCHEME));
    url.user = part(h.get(), CURLUPART_USER);
    std::string host = part(h.get(), CURLUPART_HOST, CURLU_PUNYCODE);
    // If libcurl cannot produce punycode, the host is taken as it stands.
    if (host.empty()) host = part(h.get(), CURLUPART_HOST);
    url.host = lowerAscii(host);
    if (url.scheme == "file" && url.host == "localhost") url.host.clear();
    std::string port = part(h.get(), CURLUPART_PORT);
    // Fails for a number too large for an int; without a port the field keeps its 0.
    if (!port.empty() && std::from_chars(port.data(), port.data() + port.size(), url.port).ec != std::errc{})
        return std::nullopt;
    url.path = part(h.get(), CURLUPART_PATH);
    if (url.path.empty()) url.path = "/";
    url.pathWritten = !prepared->noPath;
    url.query = part(h.get(), CURLUPART_QUERY);
    url.fragment = part(h.get(), CURLUPART_FRAGMENT);
    url.href = part(h.get(), CURLUPART_URL);
    if (url.scheme != "file" && isSpecialScheme(url.scheme) && url.host.empty()) return std::nullopt;
    return url;
}

int Url::effectivePort() const {
    if (port) return port;
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    return 0;
}

bool Url::sameOrigin(const Url& other) const {
    return scheme == other.scheme && host == other.host && effectivePort() == other.effectivePort();
}

bool Url::hostIsOrIsUnder(std::string_view domain) const {
    if (domain.empty() || host.empty()) return false;
    if (host == domain) return true;
    if (isNumericHost(host)) return false;
    return host.size() > domain.size() + 1 && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
           host[host.size() - domain.size() - 1] == '.';
}

}  // namespace pf
