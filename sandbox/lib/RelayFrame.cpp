#include "RelayFrame.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Text.h"
#include "Platform/Signalling/SignalClient.h"

namespace kvr::sandbox {

using nlohmann::json;

// The reader's events, kept for the members of the top-level object.
class RelayFrameReader final : public nlohmann::json_sax<json> {
public:
    RelayFrameReader(RelayFrame& frame, std::string_view input) : frame_(frame), input_(input) {}

    bool run() {
        try {
            return json::sax_parse(input_.begin(), input_.end(), this) && isObject_;
        } catch (const json::exception&) {
            return false;
        }
    }

    bool null() override {
        if (begun_ && depth_ == 1 && key_ == "text") frame_.textNamed_ = false;
        return scalar();
    }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }
    bool string(string_t& value) override {
        if (!begun_) return false;
        if (depth_ == 1) frame_.keep(key_, value);
        return true;
    }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        if (depth_ != 1) return true;
        key_ = name;
        // The last "text" member counts, null being none.
        if (key_ == "text") frame_.textNamed_ = true;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    RelayFrame& frame_;
    std::string_view input_;
    std::string key_;
    int depth_ = 0;
    bool begun_ = false, isObject_ = false;

    bool scalar() {
        if (!begun_) return false;
        if (depth_ == 1) frame_.forget(key_);  // a member of the top-level object that is not a text
        return true;
    }
    bool open(bool object) {
        if (!begun_) {
            begun_ = true;
            isObject_ = object;
        } else if (depth_ == 1) {
            frame_.forget(key_);
        }
        return ++depth_ <= RelayFrame::kMaxDepth;
    }
    bool close() {
        --depth_;
        return true;
    }
};

bool RelayFrame::readJson(std::string_view input) {
    count_ = 0;
    textNamed_ = false;
    if (RelayFrameReader(*this, input).run()) return true;
    count_ = 0;
    return false;
}

bool RelayFrame::read(std::string_view input) {
    message_.reset();
    std::string_view fields, rest;
    if (pf::SignalWire::splitMessageFrame(input, fields, rest) && readJson(fields)) {
        const std::string* inJson = find("text");
        if (!textNamed_) {
            if (pf::Text::isValidUTF8(rest)) message_ = rest;
        } else if (inJson && pf::SignalWire::onlyBlanks(rest)) {
            message_ = *inJson;  // all of it JSON, a line break after it
        }
        return true;
    }
    // All of it JSON (line breaks may stand between its tokens).
    if (!readJson(input)) return false;
    if (const std::string* inJson = find("text")) message_ = *inJson;
    return true;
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
