/*
 * Checks a label that turns face tags in its text into picture attachments and finds links in the
 * result. Faces are replaced first, each giving one U+FFFC, and the link search works on that
 * displayed string, so link ranges count the shortened text. The written form is kept apart for
 * emojiText() and copy(). Changing the face options reworks the text already set. Later tests
 * cover tapping, copying, measuring, drawing and the cost of long texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Emoji/Glyphet.h"

using kvr::Glyphet;

namespace {

struct Link {
    std::string text;
    std::uint64_t type;
    // Lets EXPECT_EQ compare whole vectors of links, text and type together.
    bool operator==(const Link&) const = default;
};

class GlyphetRecorder : public kvr::GlyphetDelegate {
public:
    std::vector<Link> links;
    // Records the bare link text, without the kind prefix that linkTexts() shows, and returns true
    // on each call.
    bool glyphetDidSelectLinkWithType(Glyphet&, const std::string& link, std::uint64_t type) override {
        links.push_back({link, type});
        return true;
    }
};

class GlyphetTest : public ::testing::Test {
protected:
    void SetUp() override { ui::Screen::mainScreen().configureAsPhone(); }
    // As a member, the clock scope starts before SetUp() and lasts until the fixture is destroyed,
    // so it covers the whole test.
    pf::testing::VirtualClockScope clock;
};

// The face boxes of the displayed text, in order, as image names.
std::vector<std::string> faces(const Glyphet& label) {
    std::vector<std::string> names;
    // A label without text has no attributed string, which counts as no faces.
    if (!label.attributedText()) return names;
    const auto& text = *label.attributedText();
    // Goes unit by unit and not run by run, so two equal faces side by side are both counted.
    for (std::size_t i = 0; i < text.length(); ++i) {
        auto a = text.attributesAtIndexEffectiveRange(i);
        if (auto it = a.custom.find(kvr::kCustomGlyphAttributeImageName); it != a.custom.end()) {
            // EXPECT is used because ASSERT does a bare return, which does not compile in a
            // function that returns a value.
            EXPECT_EQ(text.utf16()[i], u'\uFFFC');
            EXPECT_TRUE(a.attachment);
            names.push_back(it->second);
        }
    }
    return names;
}

// Gives each link as its kind, an arrow and the text, such as "at->@小明", so one string checks
// both.
std::vector<std::string> linkTexts(const Glyphet& label) {
    std::vector<std::string> out;
    for (const auto& l : label.links()) out.push_back(l.replacementString);
    return out;
}

}  // namespace

TEST_F(GlyphetTest, FacesInBothFormsBecomePictures) {
    // Stops the test when the face dictionary is not loaded, since the cases below depend on it.
    ASSERT_TRUE(Glyphet::emojiDictionary());
    // <f000> names the picture directly, while [足球] is looked up and gives f082. A tag that is
    // unknown in either form stays as written.
    struct Case {
        std::string text;
        std::vector<std::string> faces;
        std::string shown;  // the displayed string, U+FFFC as "*"
    } cases[] = {
        {"你好<f000>", {"f000"}, "你好*"},
        {"[足球]踢球", {"f082"}, "*踢球"},
        {"[OK][NO]", {"f046", "f045"}, "**"},
        {"[不是表情] <f999>", {}, "[不是表情] <f999>"},
        {"a[笑]b<f001>c", {"f000", "f001"}, "a*b*c"},
    };
    for (const auto& c : cases) {
        auto label = Glyphet::create({0, 0, 200, 40});
        label->setText(c.text);
        EXPECT_EQ(faces(*label), c.faces) << c.text;
        // U+FFFC is swapped for "*" to keep the expected strings readable. emojiText() must still
        // return the input unchanged.
        EXPECT_EQ(pf::Text::replaceAll(label->attributedText()->string(), "\uFFFC", "*"), c.shown) << c.text;
        EXPECT_EQ(std::get<std::string>(label->emojiText()), c.text);
    }
}

TEST_F(GlyphetTest, FaceBoxFollowsTheFontLineHeight) {
    auto label = Glyphet::create({0, 0, 200, 40});
    label->setFont(ui::Font::systemFontOfSize(20));
    label->setText("<f000>");
    auto a = label->attributedText()->attributesAtIndexEffectiveRange(0);
    ASSERT_TRUE(a.attachment);
    double lh = ui::Font::systemFontOfSize(20)->lineHeight();
    // The box is as wide as a line is high, and ascent and descent add up to the same height: 0.8
    // + 0.8 * 0.25 = 1. A line height of 25 would give 20 above the baseline and 5 below.
    EXPECT_DOUBLE_EQ(a.attachment->width, lh);
    EXPECT_DOUBLE_EQ(a.attachment->ascent, lh * 0.8);
    EXPECT_DOUBLE_EQ(a.attachment->descent, lh * 0.8 * 0.25);
    // The label's own attributes cover the plain text.
    ASSERT_TRUE(a.font);
    EXPECT_EQ(a.font->pointSize(), 20);
}

TEST_F(GlyphetTest, PrefixRetryTakesTheFirstListedPrefix) {
    // All three keys are prefixes of [abcdefghij], so that case shows which length is tried first.
    const kvr::FaceDictionary dict{{"[ab", "x"}, {"[abc", "y"}, {"[abcdefgh", "long"}};
    struct Case {
        std::u16string tag;
        bool retry;
        std::optional<std::string> name;
        std::u16string rest;
    } cases[] = {
        {u"[abcd]", true, "x", u"cd]"},
        {u"[abcd]", false, std::nullopt, u""},
        {u"[a]", true, std::nullopt, u""},
        // Twelve units: eight lengths are tried (3..10); the shortest listed prefix wins.
        {u"[abcdefghij]", true, "x", u"cdefghij]"},
    };
    // [abcd] is not listed as a whole. With retry its first three units, [ab, match and give x,
    // leaving cd] as the rest; [abc would match too but is longer. Without retry, or with no
    // listed prefix as for [a], there is no name and the rest stays empty.
    for (const auto& c : cases) {
        std::u16string rest;
        EXPECT_EQ(Glyphet::imageNameForTag(c.tag, dict, c.retry, &rest), c.name);
        EXPECT_EQ(rest, c.rest);
    }
    // The whole tag is looked up first.
    EXPECT_EQ(Glyphet::imageNameForTag(u"[abcdefgh", dict, true, nullptr), "long");
}

TEST_F(GlyphetTest, CustomPatternUsesItsOwnDictionaryWithoutPrefixRetry) {
    std::string dir = pf::testing::freshDirectory("glyphet-custom");
    {
        FILE* f = std::fopen((dir + "/faces.plist").c_str(), "w");
        std::fputs("<plist><dict><key>:smile:</key><string>f000</string></dict></plist>", f);
        // Closed before the dictionary is read, so that the buffered text has reached the file.
        std::fclose(f);
    }
    auto dict = kvr::GlyphetRegexPlistManager::readDictionaryFile(dir + "/faces.plist");
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->at(":smile:"), "f000");
    EXPECT_FALSE(kvr::GlyphetRegexPlistManager::readDictionaryFile(dir + "/missing.plist"));

    auto& manager = kvr::GlyphetRegexPlistManager::sharedInstance();
    // The same pattern gives an equal result each time. A pattern that does not compile, an empty
    // pattern, an empty key and a missing file all give a false result instead of an exception.
    EXPECT_EQ(manager.regularExpressionForRegex(":[a-z]+:"), manager.regularExpressionForRegex(":[a-z]+:"));
    EXPECT_FALSE(manager.regularExpressionForRegex("(unclosed"));
    EXPECT_FALSE(manager.regularExpressionForRegex(""));
    EXPECT_FALSE(manager.emojiDictForKey(""));
    EXPECT_FALSE(manager.emojiDictForKey("no/such/file.plist"));

    auto label = Glyphet::create({0, 0, 200, 40});
    label->setCustomEmojiRegex(":[a-z]+:");
    EXPECT_TRUE(label->customEmojiRegularExpression());
    // The name is given without an extension, and the label adds .plist to it.
    label->setCustomEmojiPlistName("RVUtils.bundle/face_custom");
    EXPECT_EQ(label->customEmojiPlistName(), "RVUtils.bundle/face_custom.plist");
    ASSERT_TRUE(label->customEmojiDictionary());
    // The default syntax is off: neither form of a face is replaced.
    label->setText("[笑]<f000>:smile:");
    EXPECT_TRUE(faces(*label).empty());
    // Clearing the pattern brings the default syntax back and reworks the present text without a
    // new setText(). [笑] and <f000> stand for the same picture, hence f000 twice; :smile: stays
    // plain text.
    label->setCustomEmojiRegex("");
    EXPECT_EQ(faces(*label), (std::vector<std::string>{"f000", "f000"}));
}

// The two flags are independent: one adds @ and # links, the other drops web, mail and phone
// links. Results are grouped by kind, not by place, so a web address at the end of the text still
// comes first in the list. A phone number counts only when it is the whole text.
TEST_F(GlyphetTest, LinkDetectionByFlags) {
    struct Case {
        std::string text;
        bool atAndPound, disableCommon;
        std::vector<std::string> links;
    } cases[] = {
        {"see http://a.example.com/x?y=1 and mail me", false, false, {"url->http://a.example.com/x?y=1"}},
        {"mail bob@example.com now", false, false, {"email->bob@example.com"}},
        {"13812345678", false, false, {"phoneNumber->13812345678"}},
        {"call 13812345678 now", false, false, {}},
        // An address inside a web address is not a second link.
        {"http://x.cn/to/bob@example.com", false, false, {"url->http://x.cn/to/bob@example.com"}},
        {"@小明 看 #作业# http://x.cn", false, false, {"url->http://x.cn"}},
        {"@小明 看 #作业# http://x.cn", true, false, {"url->http://x.cn", "at->@小明", "poundSign->#作业#"}},
        {"@小明 http://x.cn 13812345678", false, true, {}},
        {"@小明 http://x.cn", true, true, {"at->@小明"}},
        // Links that touch without overlapping are both kept.
        {"http://x.cn@小明", true, false, {"url->http://x.cn", "at->@小明"}},
    };
    for (const auto& c : cases) {
        auto label = Glyphet::create({0, 0, 300, 40});
        // Both flags are set before the text, so the first link search already uses them.
        label->setIsNeedAtAndPoundSign(c.atAndPound);
        label->setDisableThreeCommon(c.disableCommon);
        label->setText(c.text);
        EXPECT_EQ(linkTexts(*label), c.links) << c.text;
    }
}

TEST_F(GlyphetTest, DisabledFacesStayAsWrittenAndLinksRemain) {
    auto label = Glyphet::create({0, 0, 300, 40});
    label->setText("<f000> www http://x.cn");
    EXPECT_EQ(faces(*label).size(), 1u);
    // No setText() follows: the switch alone reworks the text, here and when faces are turned on
    // again.
    label->setDisableEmoji(true);
    EXPECT_TRUE(faces(*label).empty());
    EXPECT_EQ(label->attributedText()->string(), "<f000> www http://x.cn");
    EXPECT_EQ(linkTexts(*label), (std::vector<std::string>{"url->http://x.cn"}));
    // Links are found on the displayed text: with a face the range moves left.
    label->setDisableEmoji(false);
    ASSERT_EQ(label->links().size(), 1u);
    // The face takes one unit and " www " five, so the address starts at 6. In the written text,
    // where the tag takes six units, it would start at 11.
    EXPECT_EQ(label->links()[0].range.location, 6u);
}

TEST_F(GlyphetTest, AttributedTextKeepsItsOwnAttributes) {
    auto label = Glyphet::create({0, 0, 300, 40});
    ui::TextAttributes red;
    red.foregroundColor = ui::Color::red();
    label->setText(ui::AttributedString("[笑] hi", red));
    auto at = [&](std::size_t i) { return label->attributedText()->attributesAtIndexEffectiveRange(i); };
    EXPECT_EQ(faces(*label).size(), 1u);
    // In the displayed text the face is unit 0 and the space unit 1, so unit 2 is the h, which
    // keeps its red.
    EXPECT_EQ(at(2).foregroundColor, ui::Color::red());
    EXPECT_FALSE(at(2).font);  // no label attributes added
    // A default Text holds no value, which differs from an empty string: it removes the attributed
    // text, and emojiText() holds monostate.
    label->setText(Glyphet::Text());
    EXPECT_FALSE(label->attributedText());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(label->emojiText()));
}

TEST_F(GlyphetTest, TappingLinksReportsTextAndType) {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto label = Glyphet::create({0, 0, 320, 30});
    label->setIsNeedAtAndPoundSign(true);
    label->setNumberOfLines(1);
    label->setText("@小明 #作业# 13812345678");
    window->addSubview(label);
    auto recorder = std::make_shared<GlyphetRecorder>();
    label->setDelegate(recorder);

    // Centre of each link's box in the label.
    ui::Rect inner = label->bounds();
    // Repeats the label's layout with the same width and font to learn where each link is drawn.
    // The height of 1e30 sets no practical limit.
    ui::TextContainer c;
    c.size = {inner.size.width, 1e30};
    c.defaults.font = label->font();
    ui::TextLayout layout(*label->attributedText(), c);
    // The text is centred vertically in the label, so half of the spare height is added to each y.
    // In this 30 pt label a 20 pt line would start at 5.
    ui::Float top = (inner.size.height - layout.usedSize().height) / 2;
    for (const auto& link : label->links()) {
        ui::Rect r = layout.boundingRectForCharacterRange(link.range);
        pf::testing::tap(label, ui::Point{r.midX(), top + r.midY()});
    }
    // The delegate gets the type as a number: 3 for the @ link and 4 for the # link.
    EXPECT_EQ(recorder->links, (std::vector<Link>{{"@小明", 3}, {"#作业#", 4}}));
    // The whole text of eleven digits is a phone link; here it is not a link at all.
    EXPECT_EQ(label->links().size(), 2u);
}

TEST_F(GlyphetTest, CopyPutsTheFaceNamesOnThePasteboard) {
    auto label = Glyphet::create({0, 0, 300, 40});
    ui::Pasteboard::generalPasteboard().setString("before");
    // Copying a label without text must leave the pasteboard alone, which the string put there
    // beforehand shows.
    label->copy();
    EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), "before");
    label->setText("好[笑]");
    label->copy();
    // The written form is copied, not the U+FFFC of the displayed string.
    EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), "好[笑]");
}

TEST_F(GlyphetTest, SizingAddsOnePointAndTheInsets) {
    auto font = ui::Font::systemFontOfSize(14);
    const std::string texts[] = {"Hello 你好 [笑][足球] world", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十",
                                 "short"};
    for (const auto& text : texts) {
        auto label = Glyphet::create();
        label->setFont(font);
        label->setText(text);
        // Calls the base class version by name, passing over any override in Glyphet, to get the
        // bare text size that the helper's result is compared with.
        ui::Size plain = label->RichTextLabel::sizeThatFits({200, 1e9});
        ui::Size size = Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(
            200, text, font, kvr::kLineSpacing, {});
        EXPECT_DOUBLE_EQ(size.height, plain.height + 1) << text;
        EXPECT_LE(size.width, 200);
        // 220 less 10 on the left and 10 on the right is the same 200 for the text, so the lines
        // break alike. Only the insets are added: 5 + 5 to the height and 10 + 10 to the width.
        ui::Size inset = Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(
            220, text, font, kvr::kLineSpacing, {5, 10, 5, 10});
        EXPECT_DOUBLE_EQ(inset.height, size.height + 10) << text;
        EXPECT_DOUBLE_EQ(inset.width, size.width + 20) << text;
    }
    // A longer CJK line wraps: more lines, taller than one line's height.
    ui::Size one = Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(1000, texts[1], font, 4, {});
    ui::Size wrapped = Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(100, texts[1], font, 4, {});
    EXPECT_GT(wrapped.height, 2 * one.height);
    // No text measures as zero, without the extra point of height.
    EXPECT_EQ(Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(100, Glyphet::Text(), font, 4, {}),
              (ui::Size{0, 0}));
}

TEST_F(GlyphetTest, DrawsFacePicturesAndSkipsTheTruncatedOne) {
    auto label = Glyphet::create({0, 0, 60, 24});
    label->setBackgroundColor(ui::Color::whiteColor());
    label->setNumberOfLines(1);
    label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    // A face is as wide as the line is high, so eight fit into 60 pt only with lines of 7.5 pt or
    // less; at ordinary font sizes the tail is cut.
    label->setText("<f054><f054><f054><f054><f054><f054><f054><f054>");
    auto image = ui::renderToImage(*label, 1, true);
    ASSERT_TRUE(image);
    // Somewhere in the first face box there is ink that is not white.
    bool ink = false;
    for (int x = 0; x < 16 && !ink; ++x)
        for (int y = 0; y < 24 && !ink; ++y) {
            ui::Color c = image->colorAtPixel(x, y);
            // The limit of 0.9 lets nearly white pixels pass as background, and one darker channel
            // is enough to count as ink.
            ink = c.r < 0.9 || c.g < 0.9 || c.b < 0.9;
        }
    EXPECT_TRUE(ink);
    // Drawing also has to leave the picture in the shared helper's image dictionary.
    EXPECT_TRUE(kvr::BaseHelper::sharedBaseHelper()->emojiImagesDictionary().count("f054"));
}

// A line of many faces is replaced, measured and laid out in time proportional to its
// length: four times the faces cost about four times the run steps, not sixteen.
TEST_F(GlyphetTest, FaceReplacementAndLayoutGrowLinearly) {
    auto work = [](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += "a<f001>";
        // Measurements kept from earlier text could save steps and spoil the comparison, so the
        // cache is emptied before the counter is read.
        ui::TextLayout::clearMeasureCache();
        // runSteps() is a running total shared by all attributed strings, so the cost is the
        // difference between two readings.
        const std::uint64_t before = ui::AttributedString::runSteps();
        auto label = Glyphet::create({0, 0, 300, 40});
        label->setText(text);
        const ui::Size size = label->sizeThatFits({300, 1e7});
        ui::TextContainer container;
        container.size = {300, 1e7};
        ui::TextLayout layout(*label->attributedText(), container);
        std::size_t boxes = 0;
        // The comparison adds 1 for a run with an attachment and 0 for any other. The total equals
        // count only if each face keeps a run of its own.
        layout.enumerateRunsUsingBlock([&](const ui::TextRun& run, bool&) { boxes += run.attributes.attachment != nullptr; });
        EXPECT_GT(size.height, 20);
        EXPECT_EQ(boxes, count);
        return ui::AttributedString::runSteps() - before;
    };
    const std::uint64_t small = work(150), large = work(600);
    EXPECT_GT(small, 0u);
    // If 150 faces took 1000 steps, 600 would have to stay under 6000. Linear growth gives about
    // 4000, and the slack absorbs small uneven costs.
    EXPECT_LT(large, small * 6) << small << " steps for 150 faces, " << large << " for 600";
}
