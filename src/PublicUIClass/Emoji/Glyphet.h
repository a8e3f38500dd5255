#pragma once
// The chat label: face codes drawn as inline pictures, web addresses, e-mail addresses,
// mobile numbers (and on request @names and #topics#) as tappable links.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "PublicUIClass/Emoji/RichTextLabel.h"

namespace pf {
class Regex;
}

namespace kvr {

class Glyphet;

enum GlyphetLinkType : std::uint64_t {
    GlyphetLinkTypeURL = 0,
    GlyphetLinkTypeEmail = 1,
    GlyphetLinkTypePhoneNumber = 2,
    GlyphetLinkTypeAt = 3,
    GlyphetLinkTypePoundSign = 4,
};

class GlyphetDelegate : public RichTextLabelDelegate {
public:
    // Answer false for "not implemented": the tap then goes to richTextLabelDidSelectLink.
    // Whoever opens a URL link checks its scheme first (only http and https).
    virtual bool glyphetDidSelectLinkWithType(Glyphet& label, const std::string& link, std::uint64_t type) {
        (void)label, (void)link, (void)type;
        return false;
    }
};

using FaceDictionary = std::map<std::string, std::string>;

inline constexpr double kLineSpacing = 4.0;
inline constexpr double kEmojiWidthRatioWithLineHeight = 1.0;
inline constexpr double kAscentDescentScale = 0.25;
inline constexpr double kEmojiOriginYOffsetRatioWithLineHeight = 0.1;
inline constexpr const char* kCustomGlyphAttributeImageName = "CustomGlyphAttributeImageName";
inline constexpr const char* kURLActions[] = {"url->", "email->", "phoneNumber->", "at->", "poundSign->"};

// Compiled once per process, case-insensitive.
const std::shared_ptr<pf::Regex>& kSlashEmojiRegularExpression();
const std::shared_ptr<pf::Regex>& kURLRegularExpression();
const std::shared_ptr<pf::Regex>& kEmailRegularExpression();
const std::shared_ptr<pf::Regex>& kPhoneNumerRegularExpression();
const std::shared_ptr<pf::Regex>& kAtRegularExpression();
const std::shared_ptr<pf::Regex>& kPoundSignRegularExpression();

// Face dictionaries and custom patterns shared by every label (main thread).
class GlyphetRegexPlistManager {
public:
    static GlyphetRegexPlistManager& sharedInstance();
    // Loaded from the resources once; nullptr (and nothing kept) for a file that cannot
    // be read as a dictionary or an empty name.
    std::shared_ptr<const FaceDictionary> emojiDictForKey(const std::string& plistName);
    // nullptr (and nothing kept) for a pattern that does not compile or an empty one.
    std::shared_ptr<pf::Regex> regularExpressionForRegex(const std::string& regex);

    // A dictionary file: <key>tag</key><string>image name</string> pairs.
    static std::optional<FaceDictionary> readDictionaryFile(const std::string& path);

private:
    GlyphetRegexPlistManager() = default;
    std::map<std::string, std::shared_ptr<const FaceDictionary>> emojiDictRecords_;
    std::map<std::string, std::shared_ptr<pf::Regex>> emojiRegularExpressions_;
};

class Glyphet : public RichTextLabel {
public:
    static std::shared_ptr<Glyphet> create(const ui::Rect& frame = {}) { return ui::make<Glyphet>(frame); }

    void setText(const Text& text) override;
    const Text& emojiText() const { return emojiText_; }

    bool isNeedAtAndPoundSign() const { return isNeedAtAndPoundSign_; }
    void setIsNeedAtAndPoundSign(bool on);
    bool disableEmoji() const { return disableEmoji_; }
    void setDisableEmoji(bool on);
    bool disableThreeCommon() const { return disableThreeCommon_; }
    void setDisableThreeCommon(bool on);
    void setFont(ui::FontPtr font) override;
    void setLineBreakMode(ui::LineBreakMode mode) override;

    const std::string& customEmojiRegex() const { return customEmojiRegex_; }
    void setCustomEmojiRegex(const std::string& regex);
    const std::string& customEmojiPlistName() const { return customEmojiPlistName_; }
    void setCustomEmojiPlistName(const std::string& name);
    std::shared_ptr<pf::Regex> customEmojiRegularExpression() const { return customEmojiRegularExpression_.lock(); }
    std::shared_ptr<const FaceDictionary> customEmojiDictionary() const { return customEmojiDictionary_.lock(); }

    std::shared_ptr<GlyphetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<GlyphetDelegate>& d) {
        delegate_ = d;
        setRichTextDelegate(d);
    }

    ui::Size preferredSizeWithMaxWidth(ui::Float maxWidth) const;
    // One point taller than the base's fit when there is text.
    ui::Size sizeThatFits(ui::Size size) const override;
    static ui::Size sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(ui::Float width, const Text& text,
                                                                                const ui::FontPtr& font,
                                                                                ui::Float lineSpacing,
                                                                                const ui::EdgeInsets& insets);

    // Plain texts measured by the class operation are kept (main thread); this forgets them.
    static void clearSizeCache();

    // The face dictionary of the resources ("RVUtils.bundle/face_custom.plist").
    static std::shared_ptr<const FaceDictionary> emojiDictionary();
    // The image name for a matched tag, with the prefix retry when asked; `rest` gets what
    // follows a matched prefix.
    static std::optional<std::string> imageNameForTag(const std::u16string& tag, const FaceDictionary& dictionary,
                                                      bool prefixRetry, std::u16string* rest);

    // The edit menu's copy: the text as given (face codes, not pictures).
    void copy();

    // Width, ascent and descent of a face box in a font.
    static ui::Float faceWidthForFont(const ui::FontPtr& font);

protected:
    explicit Glyphet(const ui::Rect& frame) : RichTextLabel(frame) {}
    void init() override;
    void drawTextLayoutInRect(const ui::TextLayout& layout, const ui::Rect& textRect, cairo_t* cr) override;
    bool didSelectLink(const TextCheckingResult& result) override;

private:
    ui::AttributedString replacingFaces(const ui::AttributedString& text) const;
    void detectLinks();
    void reload() {
        Text copy = emojiText_;
        setText(copy);
    }
    static ui::Size measuredSize(ui::Float width, const Text& text, const ui::FontPtr& font, ui::Float lineSpacing,
                                 const ui::EdgeInsets& insets);

    std::weak_ptr<pf::Regex> customEmojiRegularExpression_;
    std::weak_ptr<const FaceDictionary> customEmojiDictionary_;
    bool ignoreSetText_ = false;
    bool disableEmoji_ = false;
    bool disableThreeCommon_ = false;
    bool isNeedAtAndPoundSign_ = false;
    std::string customEmojiRegex_;
    std::string customEmojiPlistName_;
    std::weak_ptr<GlyphetDelegate> delegate_;
    Text emojiText_;
};

}  // namespace kvr
