#pragma once
// What the signalling relay reads of a client's frame: the texts among the members of a
// JSON object, the last of a name winning as in a parsed object (a member that is not a
// text counts as absent), and a message's text. A message frame carries its fields on the
// first line and the text after it as it is; a frame all of JSON carries it as "text".
// The JSON library's reader judges the JSON.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvr::sandbox {

class RelayFrame {
public:
    static constexpr int kMaxDepth = 16;

    // False when the frame (or its first line, for a message frame) is not a JSON object,
    // nests deeper than kMaxDepth or is not JSON at all. The message may point into
    // `input`, which must outlive its use.
    bool read(std::string_view input);
    std::optional<std::string> text(std::string_view key) const;
    // The same without a copy: nullptr when there is no such text. Valid until the next read.
    const std::string* find(std::string_view key) const;
    // The message's text; none when there is none, when it is not UTF-8, or when a frame
    // has both a "text" member and a text after its first line.
    std::optional<std::string_view> message() const { return message_; }

private:
    friend class RelayFrameReader;
    bool readJson(std::string_view input);
    // The text of a member (taken from `value`), the last of a name winning; and a member
    // that turned out not to be a text.
    void keep(const std::string& key, std::string& value);
    void forget(const std::string& key);
    // A frame has a handful of members: a short list, kept with its room between reads.
    std::vector<std::pair<std::string, std::string>> texts_;
    std::size_t count_ = 0;
    std::optional<std::string_view> message_;
    // The frame's last "text" member is there and not null (a text or not).
    bool textNamed_ = false;
};

}  // namespace kvr::sandbox
