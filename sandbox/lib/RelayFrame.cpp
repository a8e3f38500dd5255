#include "RelayFrame.h"

#include <iterator>
#include <nlohmann/json.hpp>

namespace kvr::sandbox {

using nlohmann::json;

// The reader's events, kept for the members of the top-level object.
class RelayFrameReader final : public nlohmann::json_sax<json> {
public:
    RelayFrameReader(RelayFrame& frame, std::string_view input) : frame_(frame), input_(input) {}

    bool run() {
        const char* seen = input_.data();
        seen_ = &seen;
        try {
            return json::sax_parse(Cursor{input_.data(), &seen}, Cursor{input_.data() + input_.size(), &seen}, this) &&
                   isObject_;
        } catch (const json::exception&) {
            return false;
        }
    }

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }
    bool string(string_t& value) override {
        if (!begun_) return false;
        if (depth_ != 1) return true;
        if (key_ == "text") frame_.literal_ = literalSinceKey();
        frame_.keep(key_, value);
        return true;
    }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        if (depth_ == 1) {
            key_ = name;
            keyEnd_ = position();
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // The reader takes the frame a character at a time through this iterator, which
    // tells how far it has read: a text is reported right after its closing quote.
    struct Cursor {
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = const char&;
        const char* at;
        const char** seen;
        reference operator*() const { return *at; }
        Cursor& operator++() {
            *seen = ++at;
            return *this;
        }
        Cursor operator++(int) {
            Cursor before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Cursor& other) const { return at == other.at; }
        bool operator!=(const Cursor& other) const { return at != other.at; }
    };

    RelayFrame& frame_;
    std::string_view input_;
    const char* const* seen_ = nullptr;
    std::string key_;
    std::size_t keyEnd_ = 0;
    int depth_ = 0;
    bool begun_ = false, isObject_ = false;

    std::size_t position() const { return static_cast<std::size_t>(*seen_ - input_.data()); }
    // The value just read, from the end of its key to where the reader stands: past the
    // colon and blanks, quote to quote. Anything else is no literal (never forwarded).
    std::string_view literalSinceKey() const {
        const std::size_t end = position();
        if (end > input_.size() || keyEnd_ >= end) return {};
        std::string_view between = input_.substr(keyEnd_, end - keyEnd_);
        const std::size_t quote = between.find_first_not_of(" \t\r\n:");
        if (quote == std::string_view::npos) return {};
        between.remove_prefix(quote);
        if (between.size() < 2 || between.front() != '"' || between.back() != '"') return {};
        return between;
    }
    // A member of the top-level object that is not a text.
    void forget() {
        if (depth_ != 1) return;
        frame_.forget(key_);
        if (key_ == "text") frame_.literal_ = {};
    }
    bool scalar() {
        if (!begun_) return false;
        forget();
        return true;
    }
    bool open(bool object) {
        if (!begun_) {
            begun_ = true;
            isObject_ = object;
        } else {
            forget();
        }
        return ++depth_ <= RelayFrame::kMaxDepth;
    }
    bool close() {
        --depth_;
        return true;
    }
};

bool RelayFrame::read(std::string_view input) {
    count_ = 0;
    literal_ = {};
    if (RelayFrameReader(*this, input).run()) return true;
    count_ = 0;
    literal_ = {};
    return false;
}

void RelayFrame::keep(const std::string& key, std::string& value) {
    for (std::size_t i = 0; i < count_; ++i)
        if (texts_[i].first == key) {
            texts_[i].second.swap(value);
            return;
        }
    if (count_ == texts_.size()) texts_.emplace_back();
    texts_[count_].first.assign(key);
    texts_[count_].second.swap(value);
    ++count_;
}

void RelayFrame::forget(const std::string& key) {
    for (std::size_t i = 0; i < count_; ++i)
        if (texts_[i].first == key) {
            std::swap(texts_[i], texts_[count_ - 1]);
            --count_;
            return;
        }
}

const std::string* RelayFrame::find(std::string_view key) const {
    for (std::size_t i = 0; i < count_; ++i)
        if (texts_[i].first == key) return &texts_[i].second;
    return nullptr;
}

std::optional<std::string> RelayFrame::text(std::string_view key) const {
    const std::string* found = find(key);
    if (!found) return std::nullopt;
    return *found;
}

}  // namespace kvr::sandbox
