/*
 * Checks the path a face takes through BaseHelper, from the bracketed name a user types, to the
 * stored code such as <f000>, to the labels and image views of a message. The early tests pin the
 * face table, the splitter that cuts text around marked pieces, the conversions in both directions
 * and the backspace. The later ones lay out stored text and compare exact frames, since each
 * element's place depends on the widths of those before it. The small helpers wrap the calls so
 * that a table of cases can compare plain values.
 */
#include <gtest/gtest.h>

#include <set>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

using kvr::BaseHelper;

namespace {

// The default marks suit typed text. The helper fills the vector it is given, so a fresh one per
// call keeps the pieces of one case out of the next.
std::vector<std::string> split(const std::optional<std::string>& text, const std::string& begin = "[",
                               const std::string& end = "]") {
    std::vector<std::string> pieces;
    BaseHelper::getImageRangeArrayBeginFlagEndFlag(text, pieces, begin, end);
    return pieces;
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string all;
    for (const auto& p : pieces) all += p;
    return all;
}

// Takes the text by value because deleteFaceText edits its argument in place. The case table keeps
// its "before" text, and the result is copied out of the returned reference before the parameter
// goes away.
std::string backspace(std::string text) { return BaseHelper::deleteFaceText(text); }

}  // namespace

TEST(EmojiFaces, TableAndCodes) {
    auto names = BaseHelper::loadEmojiHanz();
    auto data = BaseHelper::loadEmojiData();
    ASSERT_EQ(names.size(), 83u);
    ASSERT_EQ(data.size(), 83u);
    // A set drops duplicates, so a size of 83 proves the names distinct. Two faces sharing a name
    // could not both survive the trip from name to code and back.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 83u);
    EXPECT_EQ(names[0], "笑");
    EXPECT_EQ(names[71], "K歌");
    EXPECT_EQ(names[82], "足球");
    // Each entry is a map with one pair, from code to name. The code is "f" and the index padded
    // to three digits, so index 5 gives f005 and index 82 gives f082.
    EXPECT_EQ(data[0], (std::map<std::string, std::string>{{"f000", "笑"}}));
    EXPECT_EQ(data[5].begin()->first, "f005");
    EXPECT_EQ(data[45], (std::map<std::string, std::string>{{"f045", "NO"}}));
    EXPECT_EQ(data[82].begin()->first, "f082");
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Has to be fatal: the next line dereferences begin(), which an empty map does not allow.
        ASSERT_EQ(data[i].size(), 1u);
        EXPECT_EQ(data[i].begin()->second, names[i]);
    }
}

// A begin mark pairs with the next end mark, so "[[笑]]" gives "[[笑]" and "]". A face at the very
// start has no empty piece before it, but a face at the very end is followed by one.
TEST(EmojiFaces, Splitting) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a[笑]b", {"a", "[笑]", "b"}},
        {"[笑]", {"[笑]", ""}},
        {"", {""}},
        {"plain", {"plain"}},
        {"a][笑]", {"a]", "", "[笑]", ""}},
        {"[[笑]]", {"[[笑]", "]"}},
        {"[笑][哭]", {"[笑]", "[哭]", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(split(c.text), c.pieces);
    }
    // No text gives no pieces, unlike the empty text above, which gives one empty piece.
    EXPECT_TRUE(split(std::nullopt).empty());

    // An end mark well before the begin mark: the pieces still spell the text and the
    // face after it is still a piece of its own.
    auto pieces = split("]a[笑]b");
    EXPECT_EQ(joined(pieces), "]a[笑]b");
    EXPECT_NE(std::find(pieces.begin(), pieces.end(), "[笑]"), pieces.end());

    std::vector<std::string> stored;
    // This variant splits at the stored marks < and >. The text does not end in a face, so no
    // empty piece follows "了😀".
    BaseHelper::getImageRangeArray("我<f000>了😀", stored);
    EXPECT_EQ(stored, (std::vector<std::string>{"我", "<f000>", "了😀"}));
}

// A bracketed piece is replaced when the name inside matches the table exactly, otherwise it stays
// as typed. "[[笑]]" is therefore unchanged: its marked piece is "[[笑]", and "[笑" is no face name.
// A stray end mark, as in "a][笑]", does not stop the face after it from being converted.
TEST(EmojiFaces, TypedToStored) {
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"我[笑]了", "我<f000>了"},
        {"[笑笑]", "[笑笑]"},
        {"[]", "[]"},
        {"[K歌]", "<f071>"},
        {"[[笑]]", "[[笑]]"},
        {"a[笑]b[好]c", "a<f000>b[好]c"},
        {"a][笑]", "a]<f000>"},
        {"", ""},
        {"[鼓掌][足球]", "<f012><f082>"},
        {"😀[OK]", "😀<f046>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(BaseHelper::changeFaceTextWithHanz(c.typed), c.stored);
    }
}

// Codes without a table entry come back untouched: f083 is one past the last index, 82, and "<fx>"
// and "<f>" carry no number. Loose marks and an unclosed code are ordinary text and must not be
// lost.
TEST(EmojiFaces, StoredToTyped) {
    struct Case {
        const char* stored;
        const char* typed;
    } cases[] = {
        {"<f000>", "[笑]"},
        {"我<f000>了", "我[笑]了"},
        {"<f083>", "<f083>"},
        {"<fx>", "<fx>"},
        {"<f>", "<f>"},
        {"<f012><f082>", "[鼓掌][足球]"},
        {"a > b <f001", "a > b <f001"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(BaseHelper::converFaceTextToHanz(c.stored), c.typed);
    }
    // Every face survives the round trip.
    for (const auto& name : BaseHelper::loadEmojiHanz()) {
        // The x and y show that the text next to a face is kept as well.
        std::string typed = "x[" + name + "]y";
        EXPECT_EQ(BaseHelper::converFaceTextToHanz(BaseHelper::changeFaceTextWithHanz(typed)), typed);
    }
}

// A trailing bracketed name that is in the table is deleted as a unit; otherwise one visible
// character goes, however many code points it has. In "[笑]]" the last bracket closes no face, so
// it goes alone and the face before it stays.
TEST(EmojiFaces, Backspace) {
    struct Case {
        std::string before, after;
    } cases[] = {
        {"abc[很棒]", "abc"},
        {"abc[笑]", "abc"},       // a one-character face goes whole too
        {"[K歌]", ""},
        {"abc[xy]", "abc[xy"},    // not a face: only the bracket
        {"ab", "a"},
        {"a", ""},
        {"", ""},
        {"a😀", "a"},             // a surrogate pair goes whole
        {"ok👍🏽", "ok"},          // with its skin-tone modifier
        {"e\u0301", ""},          // a base letter with its combining accent
        {"x❤️", "x"},
        {"[笑]]", "[笑]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        std::string after = backspace(c.before);
        EXPECT_EQ(after, c.after);
        // Catches a cut inside a multi-byte character, which would leave stray bytes at the end.
        EXPECT_TRUE(pf::Text::isValidUTF8(after));
    }
    // Edits the text it is given.
    std::string text = "hi[笑]";
    std::string& same = BaseHelper::deleteFaceText(text);
    EXPECT_EQ(&same, &text);
    EXPECT_EQ(text, "hi");
}

// The result is a position in characters, not in UTF-8 bytes: "中文" takes six bytes, yet the star
// after it is found at 2. When nothing counts as an emoji the result is -1, which also covers some
// real emoji outside the recognised set.
TEST(EmojiFaces, FirstSystemEmoji) {
    struct Case {
        std::string text;
        std::int64_t at;
    } cases[] = {
        {"abc", -1},
        {"", -1},
        {"ab\U0001F600", 2},
        {"a©", 1},
        {"a®b", 1},
        {"a\u2764\uFE0F", -1},   // two units, the second no keycap
        {"x1\u20E3", 1},          // digit with enclosing keycap
        {"中文\u2B50", 2},
        {"\u3030", 0},
        {"a\U0001F914", -1},      // past the range the system counts
        {"a\U00020000", -1},      // a supplementary Han character
        {"好\U0001F004", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BaseHelper::subRangeLocationWithEmoji(c.text), c.at);
    }
}

TEST(EmojiFaces, SharedInstanceKeepsFaceImages) {
    auto helper = BaseHelper::sharedBaseHelper();
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper, BaseHelper::sharedBaseHelper());
    auto image = BaseHelper::themeImageWithImageName("emoji.pics/f000");
    ASSERT_TRUE(image);
    // The dictionary is reached by reference, so an entry added here must show up through the next
    // call to sharedBaseHelper().
    helper->emojiImagesDictionary()["f000"] = image;
    EXPECT_EQ(BaseHelper::sharedBaseHelper()->emojiImagesDictionary().at("f000"), image);
}

namespace {

// A flat record of one subview, so that a layout can be checked by index without casting each
// time. The text stays empty for a face.
struct Placed {
    bool face;
    ui::Rect frame;
    std::string text;
};

std::vector<Placed> placedOf(const ui::View& container) {
    std::vector<Placed> out;
    // Keeps the subview order, which the tests read as the order of the text. Whatever is not a
    // label counts as a face.
    for (const auto& v : container.subviews()) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(v))
            out.push_back({false, label->frame(), label->text()});
        else
            out.push_back({true, v->frame(), ""});
    }
    return out;
}

}  // namespace

TEST(EmojiMessage, EmptyAndSingleFace) {
    auto empty = BaseHelper::assembleMessageMessageColorWidth("", ui::Color::black(), 200);
    // An empty message still gets the height of one line, 25, but no width.
    EXPECT_EQ(empty->frame(), ui::Rect(15, 1, 0, 25));
    EXPECT_TRUE(empty->subviews().empty());

    auto one = BaseHelper::assembleMessageMessageColorWidth("<f001>", ui::Color::black(), 200);
    EXPECT_EQ(one->frame(), ui::Rect(15, 1, 20, 25));
    ASSERT_EQ(one->subviews().size(), 1u);
    auto face = std::dynamic_pointer_cast<ui::ImageView>(one->subviews()[0]);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->frame(), ui::Rect(0, 0, 20, 20));
    EXPECT_TRUE(face->image());

    // An unknown code still takes its place, with no picture.
    auto unknown = BaseHelper::assembleMessageMessageColorWidth("<f999>", ui::Color::black(), 200);
    ASSERT_EQ(unknown->subviews().size(), 1u);
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::ImageView>(unknown->subviews()[0])->image());
}

TEST(EmojiMessage, LabelsPerCharacterAndEmoji) {
    auto color = ui::Color::fromRGB(0x336699);
    auto view = BaseHelper::assembleMessageMessageColorWidth("a😀<f000>b\U00020000", color, 300);
    auto placed = placedOf(*view);
    ASSERT_EQ(placed.size(), 5u);
    EXPECT_EQ(placed[0].text, "a");
    EXPECT_EQ(placed[1].text, "😀");
    EXPECT_TRUE(placed[2].face);
    EXPECT_EQ(placed[3].text, "b");
    EXPECT_EQ(placed[4].text, "\U00020000");  // one label, never half a pair
    // One line: labels 4 below the faces, each element starting where the last ended.
    double x = 0;
    // x is the sum of the widths so far. Label widths come from the font, so they are added up
    // here instead of being written as numbers.
    for (const auto& p : placed) {
        EXPECT_EQ(p.frame.origin.x, x);
        EXPECT_EQ(p.frame.origin.y, p.face ? 0 : 4);
        EXPECT_GT(p.frame.size.width, 0);
        EXPECT_LE(p.frame.size.height, 40);
        x += p.frame.size.width;
    }
    // On a single line the container is as wide as its content, not the 300 it was allowed.
    EXPECT_EQ(view->frame(), ui::Rect(15, 1, x, 25));
    auto label = std::dynamic_pointer_cast<ui::Label>(view->subviews()[0]);
    EXPECT_EQ(label->textColor(), color);
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::CharWrap);
    EXPECT_EQ(label->font()->pointSize(), 15);
}

TEST(EmojiMessage, WrapsIntoLines) {
    const double width = 100;
    auto view = BaseHelper::assembleMessageMessageColorWidth("<f000><f001><f002><f003><f004>好<f005><f006>",
                                                             ui::Color::black(), width);
    auto placed = placedOf(*view);
    ASSERT_EQ(placed.size(), 8u);
    // Five faces fill the first line exactly; the next element starts the second line.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(placed[i].frame, ui::Rect(20.0 * i, 0, 20, 20)) << i;
    // 24 is the second line's top, 20, plus the 4 by which a label sits lower than a face. The
    // faces after it are back at 20.
    EXPECT_EQ(placed[5].frame.origin, (ui::Point{0, 24}));
    double w = placed[5].frame.size.width;
    EXPECT_EQ(placed[6].frame, ui::Rect(w, 20, 20, 20));
    EXPECT_EQ(placed[7].frame, ui::Rect(w + 20, 20, 20, 20));
    // Once wrapped, the container is the full width; each line adds 20.
    EXPECT_EQ(view->frame(), ui::Rect(15, 1, width, 45));

    // An element that starts left of the width may reach past it.
    auto over = BaseHelper::assembleMessageMessageColorWidth("<f000><f001><f002>", ui::Color::black(), 50);
    auto p = placedOf(*over);
    // The faces start at 0, 20 and 40. The third starts before the limit of 50, so it stays on the
    // line and ends at 60, and the container grows to 60 with it.
    EXPECT_EQ(p[2].frame, ui::Rect(40, 0, 20, 20));
    EXPECT_EQ(over->frame(), ui::Rect(15, 1, 60, 25));
}

TEST(EmojiMessage, RendersForALook) {
    auto message = BaseHelper::changeFaceTextWithHanz("今天[笑]的课很好[很棒]，谢谢老师😀！再见[拜拜][玫瑰]");
    auto view = BaseHelper::assembleMessageMessageColorWidth(message, ui::Color::fromRGB(0x333333), 150);
    auto frame = view->frame();
    EXPECT_EQ(frame.size.width, 150);
    // 45 is the height of two lines, so this also proves that the message wrapped.
    EXPECT_GE(frame.size.height, 45);
    // The message starts at x 15 and is 150 wide, so 180 leaves the same margin on the right; the
    // extra 1 matches its top offset.
    auto canvas = ui::View::create(ui::Rect(0, 0, 180, frame.maxY() + 1));
    canvas->setBackgroundColor(ui::Color::whiteColor());
    canvas->addSubview(view);
    // Passes when the picture could be produced; its look is left to a person to judge.
    EXPECT_TRUE(ui::render(canvas, pf::testing::outputDirectory() + "/emoji-message.png", 2));
}
