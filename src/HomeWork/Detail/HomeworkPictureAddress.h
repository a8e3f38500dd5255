#pragma once
// Which picture addresses of a homework reply are loaded: the client's one rule for fetched
// files (MediaHostRule). Anything else (other schemes, other hosts, text that is no
// address, blanks) counts as no address, so a reply never points the client elsewhere.

#include <optional>
#include <string>

namespace kvr {

class HomeworkPictureAddress {
public:
    HomeworkPictureAddress() = delete;

    static bool isShowable(const std::optional<std::string>& address);
    // The address when it is showable, else none.
    static std::optional<std::string> showable(const std::optional<std::string>& address);
};

}  // namespace kvr
