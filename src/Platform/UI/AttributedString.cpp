#include "Platform/UI/AttributedString.h"

#include <algorithm>

namespace ui {

namespace {

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// ---- TextAttributes

bool TextAttributes::operator==(const TextAttributes& o) const {
    return sameFont(font, o.font) && foregroundColor == o.foregroundColor && backgroundColor == o.backgroundColor &&
           paragraphStyle == o.paragraphStyle && kern == o.kern && underlineStyle == o.underlineStyle &&
           strikethroughStyle == o.strikethroughStyle && link == o.link && baselineOffset == o.baselineOffset &&
           attachment == o.attachment && custom == o.custom;
}

void TextAttributes::merge(const TextAttributes& o) {
    if (o.font) font = o.font;
    if (o.foregroundColor) foregroundColor = o.foregroundColor;
    if (o.backgroundColor) backgroundColor = o.backgroundColor;
    if (o.paragraphStyle) paragraphStyle = o.paragraphStyle;
    if (o.kern) kern = o.kern;
    if (o.underlineStyle) underlineStyle = o.underlineStyle;
    if (o.strikethroughStyle) strikethroughStyle = o.strikethroughStyle;
    if (o.link) link = o.link;
    if (o.baselineOffset) baselineOffset = o.baselineOffset;
    if (o.attachment) attachment = o.attachment;
    for (auto& [k, v] : o.custom) custom[k] = v;
}

void TextAttributes::fillFrom(const TextAttributes& o) {
    TextAttributes mine = *this;
    *this = o;
    merge(mine);
}

void TextAttributes::remove(AttributeKey key) {
    switch (key) {
        case AttributeKey::Font: font.reset(); break;
        case AttributeKey::ForegroundColor: foregroundColor.reset(); break;
        case AttributeKey::BackgroundColor: backgroundColor.reset(); break;
        case AttributeKey::ParagraphStyle: paragraphStyle.reset(); break;
        case AttributeKey::Kern: kern.reset(); break;
        case AttributeKey::UnderlineStyle: underlineStyle.reset(); break;
        case AttributeKey::StrikethroughStyle: strikethroughStyle.reset(); break;
        case AttributeKey::Link: link.reset(); break;
        case AttributeKey::BaselineOffset: baselineOffset.reset(); break;
        case AttributeKey::Attachment: attachment.reset(); break;
        case AttributeKey::Custom: custom.clear(); break;
    }
}

bool TextAttributes::sameValue(const TextAttributes& o, AttributeKey key) const {
    switch (key) {
        case AttributeKey::Font: return sameFont(font, o.font);
        case AttributeKey::ForegroundColor: return foregroundColor == o.foregroundColor;
        case AttributeKey::BackgroundColor: return backgroundColor == o.backgroundColor;
        case AttributeKey::ParagraphStyle: return paragraphStyle == o.paragraphStyle;
        case AttributeKey::Kern: return kern == o.kern;
        case AttributeKey::UnderlineStyle: return underlineStyle == o.underlineStyle;
        case AttributeKey::StrikethroughStyle: return strikethroughStyle == o.strikethroughStyle;
        case AttributeKey::Link: return link == o.link;
        case AttributeKey::BaselineOffset: return baselineOffset == o.baselineOffset;
        case AttributeKey::Attachment: return attachment == o.attachment;
        case AttributeKey::Custom: return custom == o.custom;
    }
    return false;
}

// ---- AttributedString

AttributedString::AttributedString(const std::string& utf8, const TextAttributes& attributes)
    : text_(pf::Text::toUTF16(utf8)) {
    if (!text_.empty()) runs_.push_back({text_.size(), attributes});
}

std::string AttributedString::string() const { return pf::Text::fromUTF16(text_); }

TextRange AttributedString::clampRange(TextRange range) const {
    std::size_t n = text_.size();
    std::size_t start = std::min(range.location, n);
    std::size_t end = range.length > n - start ? n : start + range.length;
    if (start > 0 && start < n && isLow(text_[start]) && isHigh(text_[start - 1])) --start;
    if (range.length == 0) return {start, 0};
    if (end > 0 && end < n && isLow(text_[end]) && isHigh(text_[end - 1])) ++end;
    return {start, end - start};
}

TextAttributes AttributedString::attributesAtIndexEffectiveRange(std::size_t index, TextRange* effective) const {
    std::size_t pos = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        if (index < pos + runs_[r].length) {
            if (effective) *effective = {pos, runs_[r].length};
            return runs_[r].attributes;
        }
        pos += runs_[r].length;
    }
    if (effective) *effective = {text_.size(), 0};
    return {};
}

void AttributedString::enumerateAttributesInRangeUsingBlock(
    TextRange range, const std::function<void(const TextAttributes&, TextRange, bool& stop)>& block) const {
    range = clampRange(range);
    std::size_t pos = 0;
    bool stop = false;
    for (const Run& run : runs_) {
        std::size_t a = std::max(pos, range.location), b = std::min(pos + run.length, range.end());
        if (a < b) {
            block(run.attributes, {a, b - a}, stop);
            if (stop) return;
        }
        pos += run.length;
        if (pos >= range.end()) break;
    }
}

void AttributedString::enumerateAttributeInRangeUsingBlock(
    AttributeKey key, TextRange range,
    const std::function<void(const TextAttributes&, TextRange, bool& stop)>& block) const {
    std::optional<TextAttributes> pending;
    TextRange pendingRange;
    bool stop = false;
    enumerateAttributesInRangeUsingBlock(range, [&](const TextAttributes& a, TextRange r, bool& innerStop) {
        if (pending && pending->sameValue(a, key)) {
            pendingRange.length += r.length;
            return;
        }
        if (pending) {
            block(*pending, pendingRange, stop);
            if (stop) {
                innerStop = true;
                return;
            }
        }
        pending = a;
        pendingRange = r;
    });
    if (!stop && pending) block(*pending, pendingRange, stop);
}

AttributedString AttributedString::attributedSubstringFromRange(TextRange range) const {
    range = clampRange(range);
    AttributedString out;
    out.text_ = text_.substr(range.location, range.length);
    enumerateAttributesInRangeUsingBlock(range, [&](const TextAttributes& a, TextRange r, bool&) {
        out.runs_.push_back({r.length, a});
    });
    return out;
}

bool AttributedString::operator==(const AttributedString& o) const {
    if (text_ != o.text_ || runs_.size() != o.runs_.size()) return false;
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i].length != o.runs_[i].length || !(runs_[i].attributes == o.runs_[i].attributes)) return false;
    return true;
}

std::size_t AttributedString::splitAt(std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        if (pos == index) return r;
        if (index < pos + runs_[r].length) {
            Run tail{pos + runs_[r].length - index, runs_[r].attributes};
            runs_[r].length = index - pos;
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(r) + 1, std::move(tail));
            return r + 1;
        }
        pos += runs_[r].length;
    }
    return runs_.size();
}

void AttributedString::coalesce() {
    std::vector<Run> out;
    out.reserve(runs_.size());
    for (Run& run : runs_) {
        if (run.length == 0) continue;
        if (!out.empty() && out.back().attributes == run.attributes)
            out.back().length += run.length;
        else
            out.push_back(std::move(run));
    }
    runs_ = std::move(out);
}

// ---- MutableAttributedString

void MutableAttributedString::addAttributesRange(const TextAttributes& attributes, TextRange range) {
    range = clampRange(range);
    if (range.length == 0) return;
    std::size_t first = splitAt(range.location), last = splitAt(range.end());
    for (std::size_t r = first; r < last; ++r) runs_[r].attributes.merge(attributes);
    coalesce();
}

void MutableAttributedString::setAttributesRange(const TextAttributes& attributes, TextRange range) {
    range = clampRange(range);
    if (range.length == 0) return;
    std::size_t first = splitAt(range.location), last = splitAt(range.end());
    for (std::size_t r = first; r < last; ++r) runs_[r].attributes = attributes;
    coalesce();
}

void MutableAttributedString::removeAttributeRange(AttributeKey key, TextRange range) {
    range = clampRange(range);
    if (range.length == 0) return;
    std::size_t first = splitAt(range.location), last = splitAt(range.end());
    for (std::size_t r = first; r < last; ++r) runs_[r].attributes.remove(key);
    coalesce();
}

void MutableAttributedString::addCustomAttributeValueRange(const std::string& name, const std::string& value,
                                                           TextRange range) {
    TextAttributes a;
    a.custom[name] = value;
    addAttributesRange(a, range);
}

void MutableAttributedString::replaceCharactersInRangeWithString(TextRange range, const std::string& utf8) {
    range = clampRange(range);
    std::size_t from = range.length > 0 || range.location == 0 ? range.location : range.location - 1;
    TextAttributes inherited = attributesAtIndexEffectiveRange(from);
    replaceCharactersInRangeWithAttributedString(range, AttributedString(utf8, inherited));
}

void MutableAttributedString::replaceCharactersInRangeWithAttributedString(TextRange range,
                                                                           const AttributedString& s) {
    range = clampRange(range);
    // Copy first: `s` may be this very string.
    AttributedString insert = s;
    std::size_t first = splitAt(range.location), last = splitAt(range.end());
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(last));
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first), insert.runs_.begin(), insert.runs_.end());
    text_.replace(range.location, range.length, insert.utf16());
    coalesce();
}

void MutableAttributedString::insertAttributedStringAtIndex(const AttributedString& s, std::size_t index) {
    replaceCharactersInRangeWithAttributedString(clampRange({index, 0}), s);
}

void MutableAttributedString::appendAttributedString(const AttributedString& s) {
    replaceCharactersInRangeWithAttributedString({text_.size(), 0}, s);
}

void MutableAttributedString::deleteCharactersInRange(TextRange range) {
    replaceCharactersInRangeWithAttributedString(range, AttributedString());
}

}  // namespace ui
