/*
 * Turns emoji tags in a label's text into inline images and makes addresses, numbers, mentions and
 * topics tappable. Setting the text keeps the original, swaps each known tag for one placeholder
 * character that carries an image name, and then looks for links in the result. Drawing later
 * finds the placeholders by that attribute and paints the images over them. Patterns and face
 * dictionaries come from a process-wide manager that owns them, while a label holds its custom
 * ones weakly. A static size function measures text with a temporary label and caches the results
 * for plain strings.
 */
#include "PublicUIClass/Emoji/Glyphet.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Regex.h"
#include "Platform/Foundation/Resources.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/TextLayout.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"

namespace kvr {

namespace {

std::shared_ptr<pf::Regex> compile(const char* pattern) {
    return pf::Regex::create(pattern, pf::Regex::CaseInsensitive);
}

constexpr std::size_t kMaxDictionaryFileBytes = 1 << 20;

// The ampersand must come last. Unescaping it first would turn "&amp;lt;" into "&lt;" and then
// into "<", although the text meant a literal "&lt;".
std::string unescapeXml(std::string s) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) s = pf::Text::replaceAll(s, from, to);
    return s;
}

// The text between `open` and `close` starting the search at `at`; none when absent.
std::optional<std::string> element(const std::string& xml, const std::string& open, const std::string& close,
                                   std::size_t& at) {
    std::size_t b = xml.find(open, at);
    if (b == std::string::npos) return std::nullopt;
    b += open.size();
    std::size_t e = xml.find(close, b);
    if (e == std::string::npos) return std::nullopt;
    // The position moves past the closing tag only on success; a failed search leaves it as it
    // was.
    at = e + close.size();
    return unescapeXml(xml.substr(b, e - b));
}

// An empty string still counts as text; only the monostate alternative means that there is none.
bool isTextObject(const Glyphet::Text& t) { return !std::holds_alternative<std::monostate>(t); }

std::string plainOf(const Glyphet::Text& t) {
    if (const auto* s = std::get_if<std::string>(&t)) return *s;
    if (const auto* a = std::get_if<ui::AttributedString>(&t)) return a->string();
    return {};
}

}  // namespace

const std::shared_ptr<pf::Regex>& kSlashEmojiRegularExpression() {
    // Compiled on the first call and kept for good, like the other patterns below. The bracket
    // form needs at least one letter, digit or character from the given range, so "[ok]" matches
    // while "[]" and "[a b]" do not.
    static const auto r = compile("\\<f0[0-9][0-9]+\\>|\\[[a-zA-Z0-9\\u4e00-\\u9fa5]+\\]");
    return r;
}
const std::shared_ptr<pf::Regex>& kURLRegularExpression() {
    // The scheme is mandatory, so a bare host name does not become a link.
    static const auto r = compile(
        "((http|ftp|https)://)(([a-zA-Z0-9._-]+.[a-zA-Z]{2,6})|([0-9]{1,3}.[0-9]{1,3}.[0-9]{1,3}.[0-9]{1,3}))"
        "(:[0-9]{1,4})*(/[a-zA-Z0-9&%_./-~-]*)?");
    return r;
}
const std::shared_ptr<pf::Regex>& kEmailRegularExpression() {
    static const auto r = compile("[A-Z0-9a-z\\._%+-]+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2,4}");
    return r;
}
const std::shared_ptr<pf::Regex>& kPhoneNumerRegularExpression() {
    // Anchored at both ends: a 1 and ten more digits match when they stand alone, but not inside a
    // longer sentence.
    static const auto r = compile("^1\\d{10}$");
    return r;
}
const std::shared_ptr<pf::Regex>& kAtRegularExpression() {
    static const auto r = compile("@[\\u4e00-\\u9fa5\\w\\-]+");
    return r;
}
const std::shared_ptr<pf::Regex>& kPoundSignRegularExpression() {
    // The match includes both # signs, and detectLinks uses the whole match, not the inner group.
    static const auto r = compile("#([\\u4e00-\\u9fa5\\w\\-]+)#");
    return r;
}

// ---- GlyphetRegexPlistManager ----

GlyphetRegexPlistManager& GlyphetRegexPlistManager::sharedInstance() {
    // Allocated and never deleted, so the manager stays usable while other static objects are
    // being destroyed at exit.
    static GlyphetRegexPlistManager* manager = new GlyphetRegexPlistManager();
    return *manager;
}

std::optional<FaceDictionary> GlyphetRegexPlistManager::readDictionaryFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string xml;
    // Asks for one byte more than the limit, so an oversized file shows itself without being read
    // whole: 1048576 bytes are accepted, and a count of 1048577 is rejected.
    xml.resize(kMaxDictionaryFileBytes + 1);
    in.read(xml.data(), static_cast<std::streamsize>(xml.size()));
    // A file shorter than the buffer puts the stream in a failed state, but gcount still tells how
    // many bytes arrived.
    xml.resize(static_cast<std::size_t>(in.gcount()));
    if (xml.size() > kMaxDictionaryFileBytes || !pf::Text::isValidUTF8(xml)) return std::nullopt;
    std::size_t at = xml.find("<dict>");
    if (at == std::string::npos) return std::nullopt;
    FaceDictionary dict;
    while (true) {
        std::size_t keyAt = at;
        auto key = element(xml, "<key>", "</key>", keyAt);
        // Running out of keys is the normal end, so a dictionary without entries is returned
        // empty, not as a failure.
        if (!key) break;
        std::size_t valueAt = keyAt;
        auto value = element(xml, "<string>", "</string>", valueAt);
        // A key with no string anywhere after it voids the whole file, so a half-read dictionary
        // is never returned.
        if (!value) return std::nullopt;
        // When a key appears twice, the later value wins.
        dict[*key] = *value;
        at = valueAt;
    }
    return dict;
}

std::shared_ptr<const FaceDictionary> GlyphetRegexPlistManager::emojiDictForKey(const std::string& plistName) {
    if (plistName.empty()) {
        textEntryConsoleLine(__func__, __LINE__, "emojiDictForKey:参数不得为空");
        return nullptr;
    }
    // Only successful loads are recorded, so a name that failed is looked up, and reported, again
    // on the next call.
    if (auto it = emojiDictRecords_.find(plistName); it != emojiDictRecords_.end()) return it->second;
    auto path = pf::Resources::pathForResource(plistName);
    auto dict = path ? readDictionaryFile(*path) : std::nullopt;
    if (!dict) {
        textEntryConsoleLine(__func__, __LINE__, "表情字典" + plistName + "找不到");
        return nullptr;
    }
    auto shared = std::make_shared<const FaceDictionary>(std::move(*dict));
    // This record is what keeps the dictionary alive: labels hold theirs by weak pointer, so
    // removing an entry would silently take the faces from them.
    emojiDictRecords_[plistName] = shared;
    return shared;
}

std::shared_ptr<pf::Regex> GlyphetRegexPlistManager::regularExpressionForRegex(const std::string& regex) {
    if (regex.empty()) {
        textEntryConsoleLine(__func__, __LINE__, "regularExpressionForKey:参数不得为空");
        return nullptr;
    }
    if (auto it = emojiRegularExpressions_.find(regex); it != emojiRegularExpressions_.end()) return it->second;
    // Shares the rules of the dictionaries: a pattern that fails to compile is not recorded, and
    // one that compiles is owned here for the labels.
    auto compiled = pf::Regex::create(regex, pf::Regex::CaseInsensitive);
    if (!compiled) {
        textEntryConsoleLine(__func__, __LINE__, "正则" + regex + "有误");
        return nullptr;
    }
    emojiRegularExpressions_[regex] = compiled;
    return compiled;
}

// ---- Glyphet ----

void Glyphet::init() {
    RichTextLabel::init();
    setNumberOfLines(0);
    // Goes to the base class directly, because this class's own setFont also reloads the text,
    // which is not needed while setting up.
    RichTextLabel::setFont(ui::Font::systemFontOfSize(14));
    setTextColor(ui::Color::black());
    setBackgroundColor(ui::Color::clear());
    RichTextLabel::setLineBreakMode(ui::LineBreakMode::CharWrap);
    setLineSpacing(kLineSpacing);
    ui::TextAttributes link;
    link.underlineStyle = ui::UnderlineStyle::None;
    link.foregroundColor = ui::Color::rgba(0.112, 0, 0.791, 1);
    setLinkAttributes(link);
    // Starts as a copy of the normal link style, so a pressed link differs only in its background.
    ui::TextAttributes active = link;
    active.backgroundColor = ui::Color::white(0.631, 1);
    setActiveLinkAttributes(active);
}

std::shared_ptr<const FaceDictionary> Glyphet::emojiDictionary() {
    // The load runs once, on the first call, and its result is kept for the rest of the process.
    static const std::shared_ptr<const FaceDictionary> dict = [] {
        return GlyphetRegexPlistManager::sharedInstance().emojiDictForKey("RVUtils.bundle/face_custom.plist");
    }();
    return dict;
}

ui::Float Glyphet::faceWidthForFont(const ui::FontPtr& font) {
    ui::FontPtr f = font ? font : ui::Font::systemFontOfSize(14);
    return f->lineHeight() * kEmojiWidthRatioWithLineHeight;
}

// Looks up the whole tag first. If that fails and prefixRetry is set, it tries prefixes from 3
// units upwards, at most 8 of them: a tag of 5 units tries 3, 4 and 5, one of 12 tries 3 to 10.
// The shortest known prefix wins, and what follows it goes to rest. A whole match leaves rest
// untouched, so callers should pass it in empty.
std::optional<std::string> Glyphet::imageNameForTag(const std::u16string& tag, const FaceDictionary& dictionary,
                                                    bool prefixRetry, std::u16string* rest) {
    if (auto it = dictionary.find(pf::Text::fromUTF16(tag)); it != dictionary.end()) return it->second;
    if (!prefixRetry || tag.size() <= 2) return std::nullopt;
    std::size_t tries = tag.size() <= 10 ? tag.size() - 2 : 8;
    for (std::size_t n = 3; n < 3 + tries && n <= tag.size(); ++n) {
        // Never split a surrogate pair.
        if (n < tag.size() && tag[n] >= 0xDC00 && tag[n] <= 0xDFFF) continue;
        auto it = dictionary.find(pf::Text::fromUTF16(tag.substr(0, n)));
        if (it == dictionary.end()) continue;
        if (rest) *rest = tag.substr(n);
        return it->second;
    }
    return std::nullopt;
}

ui::AttributedString Glyphet::replacingFaces(const ui::AttributedString& text) const {
    // The lock gives an empty pointer when no custom pattern is set, and the built-in pattern and
    // dictionary are then used as a pair. A custom pattern is never combined with the built-in
    // dictionary: without a custom one the text comes back unchanged.
    auto custom = customEmojiRegularExpression_.lock();
    const std::shared_ptr<pf::Regex>& pattern = custom ? custom : kSlashEmojiRegularExpression();
    std::shared_ptr<const FaceDictionary> dict = custom ? customEmojiDictionary_.lock() : emojiDictionary();
    if (!pattern || !dict) return text;

    const std::string plain = text.string();
    const std::u16string& units = text.utf16();
    ui::MutableAttributedString out;
    std::size_t at = 0;
    const ui::Float width = faceWidthForFont(font());
    for (const pf::RegexMatch& m : pattern->matches(plain)) {
        // Skips a match that begins inside text already copied, which would otherwise make the
        // length below wrap around, as it is unsigned.
        if (m.range.location < at) continue;
        out.appendAttributedString(text.attributedSubstringFromRange({at, m.range.location - at}));
        ui::AttributedString match = text.attributedSubstringFromRange(m.range);
        std::u16string rest;
        // Prefixes are tried only for the built-in pattern; a custom pattern has to match its
        // dictionary keys exactly.
        auto name = imageNameForTag(units.substr(m.range.location, m.range.length), *dict, !custom, &rest);
        if (!name) {
            // An unknown tag stays in the text as it was typed.
            out.appendAttributedString(match);
        } else {
            // The placeholder takes over the attributes at the start of the tag, so the face keeps
            // the styling of the text it replaces.
            ui::TextAttributes attrs = text.attributesAtIndexEffectiveRange(m.range.location);
            auto box = std::make_shared<ui::TextAttachment>();
            box->width = width;
            // Splits the height so that ascent and descent add up to the width, which makes the
            // box square. Were the scale 0.25, a width of 20 would give 16 above the baseline and
            // 4 below.
            box->ascent = width / (1 + kAscentDescentScale);
            box->descent = box->ascent * kAscentDescentScale;
            box->imageName = *name;
            attrs.attachment = box;
            // This is the attribute drawTextLayoutInRect searches for; without it the space would
            // be reserved but no image drawn.
            attrs.custom[kCustomGlyphAttributeImageName] = *name;
            out.appendAttributedString(ui::AttributedString("\uFFFC", attrs));
            // Puts back what followed a matched prefix, with its own attributes. For a tag of 6
            // units at 10 whose first 4 are a face, the rest is the 2 units at 14.
            if (!rest.empty())
                out.appendAttributedString(text.attributedSubstringFromRange(
                    {m.range.end() - rest.size(), rest.size()}));
        }
        at = m.range.end();
    }
    out.appendAttributedString(text.attributedSubstringFromRange({at, units.size() - at}));
    return out;
}

void Glyphet::setText(const Text& value) {
    // While the flag is up, a nested call goes straight to the base class. Otherwise text whose
    // faces are already replaced would be processed again and overwrite the original in
    // emojiText_.
    if (ignoreSetText_) {
        RichTextLabel::setText(value);
        return;
    }
    if (!isTextObject(value)) {
        emojiText_ = Text();
        RichTextLabel::setText(Text());
        return;
    }
    // A copy, because value may refer to a member that the steps below change.
    Text given = value;
    emojiText_ = given;
    if (disableEmoji_) {
        ignoreSetText_ = true;
        RichTextLabel::setText(given);
        ignoreSetText_ = false;
    } else if (const auto* plain = std::get_if<std::string>(&given)) {
        ui::AttributedString replaced = replacingFaces(ui::AttributedString(*plain));
        ignoreSetText_ = true;
        setTextApplyingLabelAttributes(replaced);
        ignoreSetText_ = false;
    } else {
        RichTextLabel::setText(Text(replacingFaces(std::get<ui::AttributedString>(given))));
    }
    // Comes last because link ranges count units of the displayed text, where a whole tag has
    // shrunk to one character.
    detectLinks();
}

void Glyphet::detectLinks() {
    if (!attributedText()) return;
    const std::string plain = attributedText()->string();
    // Match ranges count UTF-16 units, so the matched text must be cut from this form and not from
    // the UTF-8 string.
    const std::u16string& units = attributedText()->utf16();
    struct Kind {
        // A function rather than a pattern, so that the pattern of a disabled kind need not be
        // compiled.
        const std::shared_ptr<pf::Regex>& (*pattern)();
        GlyphetLinkType type;
    };
    // The order is a priority: a later kind cannot take text that an earlier one has claimed. The
    // part of an e-mail address from the @ onwards therefore does not become a mention as well.
    static const Kind kinds[] = {
        {kURLRegularExpression, GlyphetLinkTypeURL},
        {kEmailRegularExpression, GlyphetLinkTypeEmail},
        {kPhoneNumerRegularExpression, GlyphetLinkTypePhoneNumber},
        {kAtRegularExpression, GlyphetLinkTypeAt},
        {kPoundSignRegularExpression, GlyphetLinkTypePoundSign},
    };
    std::vector<TextCheckingResult> found;
    for (const Kind& kind : kinds) {
        // Relies on the order of the enum: URL, e-mail and phone number must stay at or below the
        // phone number's value, and the other two above it.
        bool common = kind.type <= GlyphetLinkTypePhoneNumber;
        if (common && disableThreeCommon_) continue;
        if (!common && !isNeedAtAndPoundSign_) continue;
        const auto& pattern = kind.pattern();
        if (!pattern) continue;
        for (const pf::RegexMatch& m : pattern->matches(plain)) {
            bool overlaps = false;
            // Ranges are half-open, so neighbours do not clash: 0 to 5 and 5 to 8 are both kept,
            // while 0 to 5 and 4 to 8 overlap and the second is dropped.
            for (const auto& f : found)
                if (m.range.location < f.range.end() && f.range.location < m.range.end()) overlaps = true;
            if (overlaps) continue;
            // The kind is stored as a prefix in front of the matched text, picked from kURLActions
            // by the enum value; didSelectLink reads it back the same way.
            found.push_back({m.range, std::string(kURLActions[kind.type]) +
                                          pf::Text::fromUTF16(units.substr(m.range.location, m.range.length))});
        }
    }
    // Links are added only after all the searching, because units refers to the label's own text,
    // which adding a link may restyle.
    for (const auto& f : found) addLinkWithTextCheckingResult(f);
}

bool Glyphet::didSelectLink(const TextCheckingResult& result) {
    // Finds the kind by comparing prefixes in table order, so no entry may begin with an earlier
    // one. The delegate receives the text without the prefix, and its answer is returned; with no
    // delegate or an unknown prefix the result is false.
    for (std::uint64_t type = 0; type < std::size(kURLActions); ++type) {
        const std::string prefix = kURLActions[type];
        if (!result.replacementString.starts_with(prefix)) continue;
        auto d = delegate_.lock();
        if (!d) return false;
        return d->glyphetDidSelectLinkWithType(*this, result.replacementString.substr(prefix.size()), type);
    }
    return false;
}

void Glyphet::setIsNeedAtAndPoundSign(bool on) {
    isNeedAtAndPoundSign_ = on;
    reload();
}
void Glyphet::setDisableEmoji(bool on) {
    disableEmoji_ = on;
    reload();
}
void Glyphet::setDisableThreeCommon(bool on) {
    disableThreeCommon_ = on;
    reload();
}
void Glyphet::setFont(ui::FontPtr font) {
    RichTextLabel::setFont(std::move(font));
    // Face boxes get their width from the font when the text is set, and drawing skips a box whose
    // width does not fit the current font. The text therefore has to be processed again after a
    // change.
    reload();
}
void Glyphet::setLineBreakMode(ui::LineBreakMode mode) {
    RichTextLabel::setLineBreakMode(mode);
    reload();
}

void Glyphet::setCustomEmojiRegex(const std::string& regex) {
    customEmojiRegex_ = regex;
    // Cleared first, so that an empty pattern returns the label to the built-in faces. A pattern
    // that does not compile has the same effect, as the manager then returns null.
    customEmojiRegularExpression_.reset();
    if (!regex.empty()) customEmojiRegularExpression_ = GlyphetRegexPlistManager::sharedInstance().regularExpressionForRegex(regex);
    reload();
}

void Glyphet::setCustomEmojiPlistName(const std::string& name) {
    std::string stored = name;
    // The suffix test ignores case: "faces" becomes "faces.plist", while "Faces.PLIST" is left
    // alone. An empty name stays empty and removes the custom dictionary.
    if (!stored.empty() && !pf::Text::lowercase(stored).ends_with(".plist")) stored += ".plist";
    customEmojiPlistName_ = stored;
    customEmojiDictionary_.reset();
    if (!stored.empty()) customEmojiDictionary_ = GlyphetRegexPlistManager::sharedInstance().emojiDictForKey(stored);
    reload();
}

ui::Size Glyphet::sizeThatFits(ui::Size size) const {
    ui::Size s = RichTextLabel::sizeThatFits(size);
    if (attributedText()) s.height += 1;
    return s;
}

ui::Size Glyphet::preferredSizeWithMaxWidth(ui::Float maxWidth) const {
    ui::EdgeInsets i = textInsets();
    // The side insets come off the width available to the text, and the height is left unbounded:
    // 200 with insets of 10 on each side measures at 180.
    return sizeThatFits({maxWidth - i.left - i.right, std::numeric_limits<double>::max()});
}

namespace {

// Chat lists size every row on each reload: sizes of plain texts are kept, keyed by
// everything the throw-away label is made from.
struct SizeKey {
    std::string text, fontFamily;
    ui::Float fontSize, width, lineSpacing;
    ui::EdgeInsets insets;
    // The defaulted comparison takes in new fields by itself. The hash below does not, but a field
    // missing there only causes more collisions, not wrong sizes.
    bool operator==(const SizeKey&) const = default;
};
struct SizeKeyHash {
    std::size_t operator()(const SizeKey& k) const {
        std::size_t h = std::hash<std::string>()(k.text);
        for (double d : {k.fontSize, k.width, k.lineSpacing, k.insets.top, k.insets.left, k.insets.bottom,
                         k.insets.right})
            h = h * 1000003u ^ std::hash<double>()(d);
        return h ^ std::hash<std::string>()(k.fontFamily);
    }
};
constexpr std::size_t kMaxCachedSizes = 4096;
// There is no lock around this map, so measuring and clearing must stay on one thread.
std::unordered_map<SizeKey, ui::Size, SizeKeyHash>& sizeCache() {
    static std::unordered_map<SizeKey, ui::Size, SizeKeyHash> cache;
    return cache;
}

}  // namespace

void Glyphet::clearSizeCache() { sizeCache().clear(); }

ui::Size Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(ui::Float width, const Text& text,
                                                                              const ui::FontPtr& font,
                                                                              ui::Float lineSpacing,
                                                                              const ui::EdgeInsets& insets) {
    // Only plain strings get a key. Attributed text carries styling that the key does not
    // describe, so it is measured on every call.
    std::optional<SizeKey> key;
    if (const auto* plain = std::get_if<std::string>(&text)) {
        ui::FontPtr f = font ? font : ui::Font::systemFontOfSize(17);
        key = SizeKey{*plain, f->fontName() + "|" + std::to_string(f->weight()), f->pointSize(), width, lineSpacing, insets};
        if (auto it = sizeCache().find(*key); it != sizeCache().end()) return it->second;
    }
    ui::Size size = measuredSize(width, text, font, lineSpacing, insets);
    if (key) {
        // A full cache is emptied as a whole instead of evicting single entries, which bounds the
        // memory without tracking use; the sizes are simply measured again.
        if (sizeCache().size() >= kMaxCachedSizes) sizeCache().clear();
        sizeCache().emplace(std::move(*key), size);
    }
    return size;
}

ui::Size Glyphet::measuredSize(ui::Float width, const Text& text, const ui::FontPtr& font, ui::Float lineSpacing,
                               const ui::EdgeInsets& insets) {
    auto label = Glyphet::create();
    label->setFont(font);
    label->setLineSpacing(lineSpacing);
    label->setTextInsets(insets);
    // Set last, so the faces and links are worked out once with the final font, spacing and
    // insets.
    label->setText(text);
    return label->preferredSizeWithMaxWidth(width);
}

void Glyphet::copy() {
    if (!isTextObject(emojiText_)) return;
    // Copies the original text, so the clipboard gets the typed tags and not the placeholder
    // characters. Styling is dropped.
    std::string plain = plainOf(emojiText_);
    if (!plain.empty()) ui::Pasteboard::generalPasteboard().setString(plain);
}

void Glyphet::drawTextLayoutInRect(const ui::TextLayout& layout, const ui::Rect& textRect, cairo_t* cr) {
    (void)cr;
    const ui::Float faceWidth = faceWidthForFont(font());
    const ui::Float correction = (font() ? font()->lineHeight() : faceWidth) * kEmojiOriginYOffsetRatioWithLineHeight;
    const auto& lines = layout.lines();
    std::size_t drawn = lines.size();
    // A limit of zero means that all lines are drawn.
    if (numberOfLines() > 0 && static_cast<std::size_t>(numberOfLines()) < drawn) drawn = numberOfLines();
    const std::size_t textLength = attributedText() ? attributedText()->length() : 0;
    auto& cache = BaseHelper::sharedBaseHelper()->emojiImagesDictionary();

    for (std::size_t li = 0; li < drawn; ++li) {
        const ui::TextLine& line = lines[li];
        std::optional<std::size_t> truncateAt;
        // Truncation matters only on the last drawn line, and only when the text goes on beyond
        // it.
        if (li + 1 == drawn && ui::isTruncating(lineBreakMode()) && line.range.length > 0 &&
            line.range.end() < textLength) {
            // Works out which character gives way to the ellipsis. For a line of 10 units at 20
            // that is 29 at the tail, 25 in the middle and 20 at the head; with more than one line
            // drawn the tail is always used.
            std::size_t at = line.range.location;
            bool tail = lineBreakMode() == ui::LineBreakMode::TruncateTail || drawn > 1;
            if (tail) at += line.range.length - 1;
            else if (lineBreakMode() == ui::LineBreakMode::TruncateMiddle) at += line.range.length / 2;
            truncateAt = at;
        }
        for (const ui::TextRun& run : layout.runsOfLine(li)) {
            auto it = run.attributes.custom.find(kCustomGlyphAttributeImageName);
            if (it == run.attributes.custom.end()) continue;
            // The ellipsis stands here, so a face drawn at this place would cover it.
            if (truncateAt && run.range.location == *truncateAt) continue;
            // Skips a run whose width is not that of a face in the current font; the small
            // tolerance absorbs rounding.
            if (std::abs(run.width - faceWidth) > 0.01) continue;
            // The run's origin lies on the baseline, so the ascent is subtracted to reach the top
            // edge, and the correction then shifts the box in proportion to the line height.
            ui::Rect box{textRect.origin.x + run.origin.x,
                         textRect.origin.y + run.origin.y - run.ascent + correction, run.width,
                         run.ascent + run.descent};
            std::shared_ptr<ui::Image> image;
            if (auto c = cache.find(it->second); c != cache.end()) image = c->second;
            if (!image) {
                image = BaseHelper::themeImageWithImageName("emoji.pics/" + it->second);
                // Only images that were found are cached, so a missing one is looked up again at
                // the next drawing and its space stays blank until then.
                if (image) cache[it->second] = image;
            }
            if (image) image->drawInRect(box);
        }
    }
}

}  // namespace kvr
