#pragma once
// The error of a script from the engine's text ("<address>:<line>:<column>: <Kind>: ..."):
// the kind and the place only, since the rest quotes the failing source, arguments and all.
// Its description is "<Kind> at <line>:<column>". Inline: the engine's own module makes
// these, apart from the library of the web view.

#include <cctype>
#include <charconv>
#include <string>

#include "Platform/Web/Navigation.h"

namespace ui {

inline WebError scriptFailureFromEngineText(const std::string& text) {
    WebError e;
    e.domain = "WKErrorDomain";
    e.code = 4;  // a script exception
    e.scriptKind = "exception";
    // An address holds no blank: the place ends at the first ": ".
    const std::size_t split = text.find(": ");
    std::string place = split == std::string::npos ? std::string() : text.substr(0, split);
    int numbers[2] = {0, 0};
    bool placed = true;
    for (int i = 1; i >= 0 && placed; --i) {
        const std::size_t colon = place.rfind(':');
        const char* first = place.data() + (colon == std::string::npos ? 0 : colon + 1);
        const char* last = place.data() + place.size();
        auto [end, ec] = std::from_chars(first, last, numbers[i]);
        placed = colon != std::string::npos && first != last && ec == std::errc() && end == last && numbers[i] >= 0;
        if (placed) place.resize(colon);
    }
    std::string rest = text;
    if (placed) {
        e.scriptSourceURL = place;
        e.scriptLine = numbers[0];
        e.scriptColumn = numbers[1];
        rest = text.substr(split + 2);
    }
    // An error's text starts with its name; a thrown value of another sort names nothing.
    std::size_t n = 0;
    while (n < rest.size() && n < 64 && (std::isalnum(static_cast<unsigned char>(rest[n])) || rest[n] == '_')) ++n;
    const std::string name = rest.substr(0, n);
    if (n > 0 && n < rest.size() && rest[n] == ':' &&
        (name.ends_with("Error") || name.ends_with("Exception")))
        e.scriptKind = name;
    e.localizedDescription = e.scriptKind + " at " + std::to_string(e.scriptLine) + ":" + std::to_string(e.scriptColumn);
    return e;
}

}  // namespace ui
