#pragma once
// What the signalling relay reads of a client's frame: the texts among the members of a
// JSON object, the last of a name winning as in a parsed object (a member that is not a
// text counts as absent), and the message text's literal as it arrived, so that the
// relay forwards it without escaping it again. The JSON library's reader judges the
// whole frame.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvr::sandbox {

class RelayFrame {
public:
    static constexpr int kMaxDepth = 16;

    // False when the frame is not a JSON object, nests deeper than kMaxDepth or is not
    // JSON at all. The literal points into `input`, which must outlive its use.
    bool read(std::string_view input);
    std::optional<std::string> text(std::string_view key) const;
    // The same without a copy: nullptr when there is no such text. Valid until the next read.
    const std::string* find(std::string_view key) const;
    // The "text" member's literal, quotes included; empty when there is no such text.
    std::string_view literal() const { return literal_; }

private:
    friend class RelayFrameReader;
    // The text of a member (taken from `value`), the last of a name winning; and a member
    // that turned out not to be a text.
    void keep(const std::string& key, std::string& value);
    void forget(const std::string& key);
    // A frame has a handful of members: a short list, kept with its room between reads.
    std::vector<std::pair<std::string, std::string>> texts_;
    std::size_t count_ = 0;
    std::string_view literal_;
};

}  // namespace kvr::sandbox
