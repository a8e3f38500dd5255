/*
 * Holds text as UTF-16 units plus a list of runs, each giving one set of attributes to a stretch
 * of it. Runs are kept in order and adjoining, from 0 to the end of the text, and lookups rely on
 * that to find a run by binary search. Edits clamp the range, split the runs at its two ends,
 * change or swap the whole runs between, then join neighbours that became equal.
 */
#include "Platform/UI/AttributedString.h"

#include <algorithm>

#include "Platform/UI/Surrogates.h"

namespace ui {

namespace {

// Nothing here sets this back, so the cost of one operation is the difference between two readings
// on the same thread.
thread_local std::uint64_t tRunSteps = 0;
void countRunSteps(std::size_t n = 1) { tRunSteps += n; }

}  // namespace

std::uint64_t AttributedString::runSteps() { return tRunSteps; }

// ---- TextAttributes

bool TextAttributes::operator==(const TextAttributes& o) const {
    // coalesce joins runs on this answer and keeps only the first one's attributes, so a new field
    // must be compared here too or its differences would be lost.
    return sameFont(font, o.font) && foregroundColor == o.foregroundColor && backgroundColor == o.backgroundColor &&
           paragraphStyle == o.paragraphStyle && kern == o.kern && underlineStyle == o.underlineStyle &&
           strikethroughStyle == o.strikethroughStyle && link == o.link && baselineOffset == o.baselineOffset &&
           attachment == o.attachment && custom == o.custom;
}

void TextAttributes::merge(const TextAttributes& o) {
    // Each test asks whether the value is set, so a kern set to 0 still overwrites and an unset
    // one changes nothing.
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
    // Custom names merge one by one: {a: 2, b: 3} over {a: 1} gives {a: 2, b: 3}.
    for (auto& [k, v] : o.custom) custom[k] = v;
}

void TextAttributes::fillFrom(const TextAttributes& o) {
    // The own values go back on top of the defaults and so win; the copy is needed because the
    // next assignment overwrites them.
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
        // The key carries no name, so this drops all custom attributes together.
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
    // Empty text gets no run, so attributes passed with it are not kept.
    if (!text_.empty()) runs_.push_back({0, text_.size(), attributes});
}

std::string AttributedString::string() const { return pf::Text::fromUTF16(text_); }

TextRange AttributedString::clampRange(TextRange range) const {
    std::size_t n = text_.size();
    std::size_t start = std::min(range.location, n);
    // Comparing with n - start avoids a sum that could overflow: with n = 10, location 4 and the
    // largest possible length end at 10.
    std::size_t end = range.length > n - start ? n : start + range.length;
    // Ends that fall inside a surrogate pair move outwards. With a pair at units 1 and 2 of 4, {2,
    // 1} becomes {1, 2}.
    if (start > 0 && start < n && isLowSurrogate(text_[start]) && isHighSurrogate(text_[start - 1])) --start;
    // Without this return, {2, 0} in that text would widen to {1, 2}, and an insertion would
    // replace the pair instead of going before it.
    if (range.length == 0) return {start, 0};
    if (end > 0 && end < n && isLowSurrogate(text_[end]) && isHighSurrogate(text_[end - 1])) ++end;
    return {start, end - start};
}

std::size_t AttributedString::runIndexAt(std::size_t index) const {
    // runs_.size() stands for no run, and callers test for it.
    if (index >= text_.size()) return runs_.size();
    countRunSteps();
    // Finds the first run starting after index; the one before it holds index. With starts 0, 4
    // and 9, index 6 finds the third run and gives 1.
    auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                  [](std::size_t i, const Run& run) { return i < run.start; });
    return static_cast<std::size_t>(after - runs_.begin()) - 1;
}

TextAttributes AttributedString::attributesAtIndexEffectiveRange(std::size_t index, TextRange* effective) const {
    const std::size_t r = runIndexAt(index);
    if (r == runs_.size()) {
        if (effective) *effective = {text_.size(), 0};
        return {};
    }
    if (effective) *effective = {runs_[r].start, runs_[r].length};
    return runs_[r].attributes;
}

void AttributedString::enumerateAttributesInRangeUsingBlock(
    TextRange range, const std::function<void(const TextAttributes&, TextRange, bool& stop)>& block) const {
    range = clampRange(range);
    bool stop = false;
    for (std::size_t r = runIndexAt(range.location); r < runs_.size() && runs_[r].start < range.end(); ++r) {
        countRunSteps();
        const Run& run = runs_[r];
        // Cuts the run to the range: runs {0, 4} and {4, 5} read over {2, 4} give {2, 2} and {4,
        // 2}.
        std::size_t a = std::max(run.start, range.location), b = std::min(run.start + run.length, range.end());
        // The block gets a reference into runs_, so it must not change this string while it runs.
        block(run.attributes, {a, b - a}, stop);
        if (stop) return;
    }
}

void AttributedString::enumerateAttributeInRangeUsingBlock(
    AttributeKey key, TextRange range,
    const std::function<void(const TextAttributes&, TextRange, bool& stop)>& block) const {
    // Neighbouring pieces with the same value for key gather here until a different one arrives.
    // The attributes handed on are those of the first piece, so just the value for key holds over
    // the whole range.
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
    // The last stretch has no successor to push it out, so it is reported here.
    if (!stop && pending) block(*pending, pendingRange, stop);
}

AttributedString AttributedString::attributedSubstringFromRange(TextRange range) const {
    range = clampRange(range);
    AttributedString out;
    out.text_ = text_.substr(range.location, range.length);
    enumerateAttributesInRangeUsingBlock(range, [&](const TextAttributes& a, TextRange r, bool&) {
        // Starts count from the substring's own beginning: with a range from 5, a piece at 7
        // starts at 2.
        out.runs_.push_back({r.location - range.location, r.length, a});
    });
    return out;
}

bool AttributedString::operator==(const AttributedString& o) const {
    if (text_ != o.text_ || runs_.size() != o.runs_.size()) return false;
    // Starts need no check, because adjoining runs of equal lengths start at equal places.
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i].length != o.runs_[i].length || !(runs_[i].attributes == o.runs_[i].attributes)) return false;
    return true;
}

// Makes a run begin at index and returns its position, or runs_.size() at the end of the text.
// Splitting {0, 10} at 4 leaves {0, 4} and {4, 6} and returns 1.
std::size_t AttributedString::splitAt(std::size_t index) {
    const std::size_t r = runIndexAt(index);
    if (r == runs_.size() || runs_[r].start == index) return r;
    countRunSteps();
    Run& run = runs_[r];
    // The tail is worked out from the old length, so it comes before the cut. The insertion may
    // move the runs, after which the reference is no longer valid.
    Run tail{index, run.start + run.length - index, run.attributes};
    run.length = index - run.start;
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(r) + 1, std::move(tail));
    return r + 1;
}

void AttributedString::coalesce(std::size_t first, std::size_t last) {
    // Equal neighbours can only meet at the edges of what changed and inside it.
    const std::size_t lo = first > 0 ? first - 1 : 0, hi = std::min(last + 1, runs_.size());
    if (hi <= lo + 1) return;
    // Compacts in place: kept is the last run settled, and each later one is absorbed into it or
    // moved down beside it. Attributes A, A, B, B end as A, B, and the erase removes the two left
    // over.
    std::size_t kept = lo;
    for (std::size_t r = lo + 1; r < hi; ++r) {
        countRunSteps();
        if (runs_[kept].attributes == runs_[r].attributes) {
            runs_[kept].length += runs_[r].length;
        } else if (++kept != r) {
            runs_[kept] = std::move(runs_[r]);
        }
    }
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(kept) + 1, runs_.begin() + static_cast<std::ptrdiff_t>(hi));
}

// ---- MutableAttributedString

void MutableAttributedString::changeAttributesRange(TextRange range,
                                                    const std::function<void(TextAttributes&)>& change) {
    range = clampRange(range);
    if (range.length == 0) return;
    // The start is split first, since a split at the end cannot shift it. For one run {0, 10} and
    // range {2, 3}, first is 1 and last is 2, with the runs now {0, 2}, {2, 3} and {5, 5}.
    const std::size_t first = splitAt(range.location), last = splitAt(range.end());
    for (std::size_t r = first; r < last; ++r) {
        countRunSteps();
        change(runs_[r].attributes);
    }
    coalesce(first, last);
}

void MutableAttributedString::addAttributesRange(const TextAttributes& attributes, TextRange range) {
    changeAttributesRange(range, [&](TextAttributes& a) { a.merge(attributes); });
}

void MutableAttributedString::setAttributesRange(const TextAttributes& attributes, TextRange range) {
    // Assigning instead of merging also clears what the new attributes leave unset.
    changeAttributesRange(range, [&](TextAttributes& a) { a = attributes; });
}

void MutableAttributedString::removeAttributeRange(AttributeKey key, TextRange range) {
    changeAttributesRange(range, [&](TextAttributes& a) { a.remove(key); });
}

void MutableAttributedString::fillAttributesFrom(const TextAttributes& defaults) {
    changeAttributesRange({0, length()}, [&](TextAttributes& a) { a.fillFrom(defaults); });
}

void MutableAttributedString::addCustomAttributeValueRange(const std::string& name, const std::string& value,
                                                           TextRange range) {
    TextAttributes a;
    a.custom[name] = value;
    addAttributesRange(a, range);
}

void MutableAttributedString::replaceCharactersInRangeWithString(TextRange range, const std::string& utf8) {
    range = clampRange(range);
    // New text takes the attributes of the first unit replaced or, for a plain insertion, of the
    // unit before it; at 0 it takes those of the unit there.
    std::size_t from = range.length > 0 || range.location == 0 ? range.location : range.location - 1;
    TextAttributes inherited = attributesAtIndexEffectiveRange(from);
    replaceCharactersInRangeWithAttributedString(range, AttributedString(utf8, inherited));
}

void MutableAttributedString::replaceCharactersInRangeWithAttributedString(TextRange range,
                                                                           const AttributedString& s) {
    range = clampRange(range);
    // Copy first: `s` may be this very string.
    AttributedString insert = s;
    // Both splits come before the text changes, since runIndexAt checks against the length of
    // text_.
    const std::size_t first = splitAt(range.location), last = splitAt(range.end());
    const std::size_t added = insert.runs_.size();
    countRunSteps(last - first + added);
    for (Run& run : insert.runs_) run.start += range.location;
    // With equal counts the runs are overwritten where they are, so the ones behind need not move
    // in the vector.
    if (last - first == added) {
        std::move(insert.runs_.begin(), insert.runs_.end(), runs_.begin() + static_cast<std::ptrdiff_t>(first));
    } else {
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(last));
        runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(insert.runs_.begin()),
                     std::make_move_iterator(insert.runs_.end()));
    }
    text_.replace(range.location, range.length, insert.utf16());
    // Runs after the edit move by the change in length.
    if (insert.length() != range.length) {
        // For example, replacing 5 units with 2 moves a run that started at 10 to 7.
        for (std::size_t r = first + added; r < runs_.size(); ++r) {
            countRunSteps();
            runs_[r].start = runs_[r].start + insert.length() - range.length;
        }
    }
    // The run on each side is looked at too, so deleting B from runs A, B, A leaves a single A.
    coalesce(first, first + added);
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
