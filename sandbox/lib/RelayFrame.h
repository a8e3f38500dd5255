#pragma once
// What the signalling relay reads of a client's frame: the texts among the members of a
// JSON object, the last of a name winning as in a parsed object (a member that is not a
// text counts as absent), and the message text's literal as it arrived, so that the
// relay forwards it without escaping it again. The JSON library's reader judges the
// whole frame.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kvr::sandbox {

class RelayFrame {
public:
    static constexpr int kMaxDepth = 16;

    // False when the frame is not a JSON object, nests deeper than kMaxDepth or is not
    // JSON at all. The literal points into `input`, which must outlive its use.
    bool read(std::string_view input);
    std::optional<std::string> text(std::string_view key) const;
    // The "text" member's literal, quotes included; empty when there is no such text.
    std::string_view literal() const { return literal_; }

private:
    friend class RelayFrameReader;
    std::map<std::string, std::string, std::less<>> texts_;
    std::string_view literal_;
};

}  // namespace kvr::sandbox
