// BaseHelper: The emoji faces: names, codes and their pictures in text.
#include "Base/BaseHelper/BaseHelper.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>

#include "Platform/Foundation/Text.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/View.h"

namespace kvr {

// ---- Emoji faces ----

namespace {
const char* const kFaceNames[] = {
    "笑",   "可爱", "憨笑", "飞吻", "汗",   "泪",   "吐舌", "抓狂", "疑问", "困了",  // f000
    "发怒", "害羞", "鼓掌", "委屈", "好累", "偷笑", "很酷", "衰",   "惊讶", "囧了",  // f010
    "晕啊", "抠鼻", "动心", "思考", "尴尬", "怀疑", "吐了", "咪笑", "高兴", "土豪",  // f020
    "骂人", "左哼", "右哼", "小声", "鄙视", "哈欠", "压力", "眨眼", "难过", "拜拜",  // f030
    "很棒", "很弱", "给力", "赞",   "威武", "NO",   "OK",   "赞了", "来吧", "胜利",  // f040
    "爱你", "加油", "小气", "握手", "爱心", "熊猫", "粉兔", "玫瑰", "晚安", "太阳",  // f050
    "云彩", "很萌", "心碎", "红心", "飞机", "汽车", "单车", "机器", "照相", "猪头",  // f060
    "咖啡", "K歌",  "互粉", "礼物", "蛋糕", "钟表", "帽子", "围巾", "手套", "雪花",  // f070
    "雪人", "绿叶", "足球",                                                          // f080
};
constexpr long kFaceCount = static_cast<long>(std::size(kFaceNames));

std::string faceCode(long index) {
    char buf[16];
    std::snprintf(buf, sizeof buf, index < 10 ? "f00%ld" : "f0%ld", index);
    return buf;
}

struct FaceTable {
    std::unordered_map<std::string, long> byName;
    std::unordered_map<std::string, long> byCode;
};

const FaceTable& faceTable() {
    static const FaceTable table = [] {
        FaceTable t;
        for (long i = 0; i < kFaceCount; ++i) {
            t.byName.emplace(kFaceNames[i], i);
            t.byCode.emplace(faceCode(i), i);
        }
        return t;
    }();
    return table;
}

// A piece that runs from the begin mark to the end mark, with room for both.
bool isMarked(const std::string& piece, const std::string& begin, const std::string& end) {
    return piece.size() >= begin.size() + end.size() && piece.starts_with(begin) && piece.ends_with(end);
}

// The pieces joined again, each marked one whose inner text (less its first and last
// character) `replacement` knows given way to the replacement.
std::string joinReplacingMarked(const std::vector<std::string>& pieces, const std::string& begin,
                                const std::string& end,
                                const std::function<std::optional<std::string>(const std::string&)>& replacement) {
    std::string result;
    for (const auto& piece : pieces) {
        if (isMarked(piece, begin, end))
            if (auto replaced = replacement(piece.substr(1, piece.size() - 2))) {
                result += *replaced;
                continue;
            }
        result += piece;
    }
    return result;
}

bool isEmojiSequence(std::u16string_view seq) {
    if (seq.empty()) return false;
    char16_t h = seq[0];
    if (h >= 0xD800 && h <= 0xDBFF) {
        if (seq.size() < 2) return false;
        char32_t cp = ((h - 0xD800) * 0x400) + (seq[1] - 0xDC00) + 0x10000;
        return cp >= 0x1D000 && cp <= 0x1F77F;
    }
    if (seq.size() >= 2) return seq[1] == 0x20E3;
    return (h >= 0x2100 && h <= 0x27FF) || (h >= 0x2B05 && h <= 0x2B07) || (h >= 0x2934 && h <= 0x2935) ||
           (h >= 0x3297 && h <= 0x3299) || h == 0x00A9 || h == 0x00AE || h == 0x303D || h == 0x3030 ||
           h == 0x2B55 || h == 0x2B1C || h == 0x2B1B || h == 0x2B50;
}
}  // namespace

std::vector<std::string> BaseHelper::loadEmojiHanz() { return {std::begin(kFaceNames), std::end(kFaceNames)}; }

std::vector<std::map<std::string, std::string>> BaseHelper::loadEmojiData() {
    std::vector<std::map<std::string, std::string>> data;
    data.reserve(kFaceCount);
    for (long i = 0; i < kFaceCount; ++i) data.push_back({{faceCode(i), kFaceNames[i]}});
    return data;
}

void BaseHelper::getImageRangeArrayBeginFlagEndFlag(const std::optional<std::string>& text,
                                                    std::vector<std::string>& array, const std::string& beginFlag,
                                                    const std::string& endFlag) {
    if (!text) return;
    const std::u16string all = pf::Text::toUTF16(*text);
    const std::u16string begin = pf::Text::toUTF16(beginFlag), end = pf::Text::toUTF16(endFlag);
    auto piece = [&](std::size_t from, std::size_t to) {
        array.push_back(pf::Text::fromUTF16(all.substr(from, to - from)));
    };
    std::size_t at = 0;
    while (true) {
        std::size_t b = begin.empty() ? std::u16string::npos : all.find(begin, at);
        std::size_t e = end.empty() ? std::u16string::npos : all.find(end, at);
        if (b == std::u16string::npos || e == std::u16string::npos) {
            piece(at, all.size());
            return;
        }
        std::size_t afterEnd = e + end.size();
        if (afterEnd <= b) {
            // The end mark closes before the begin mark: plain text up to the begin mark
            // (with an empty candidate) when they touch, else up to the end mark only, so
            // no piece is repeated and no range runs backwards.
            if (afterEnd == b) {
                piece(at, b);
                array.emplace_back();
            } else {
                piece(at, afterEnd);
            }
            at = afterEnd;
            continue;
        }
        if (b > at) piece(at, b);
        piece(b, afterEnd);
        at = afterEnd;
    }
}

void BaseHelper::getImageRangeArray(const std::optional<std::string>& text, std::vector<std::string>& array) {
    getImageRangeArrayBeginFlagEndFlag(text, array, "<f", ">");
}

std::string BaseHelper::changeFaceTextWithHanz(const std::string& text) {
    std::vector<std::string> pieces;
    getImageRangeArrayBeginFlagEndFlag(text, pieces, "[", "]");
    const auto& table = faceTable();
    return joinReplacingMarked(pieces, "[", "]", [&](const std::string& name) -> std::optional<std::string> {
        auto it = table.byName.find(name);
        if (it == table.byName.end()) return std::nullopt;
        return "<" + faceCode(it->second) + ">";
    });
}

std::string BaseHelper::converFaceTextToHanz(const std::string& text) {
    std::vector<std::string> pieces;
    getImageRangeArray(text, pieces);
    if (pieces.empty()) return text;
    const auto& table = faceTable();
    return joinReplacingMarked(pieces, "<f", ">", [&](const std::string& code) -> std::optional<std::string> {
        auto it = table.byCode.find(code);
        if (it == table.byCode.end()) return std::nullopt;
        return std::string("[") + kFaceNames[it->second] + "]";
    });
}

std::string& BaseHelper::deleteFaceText(std::string& text) {
    if (text.empty()) return text;
    if (text.back() == ']') {
        std::size_t open = text.rfind('[');
        if (open != std::string::npos) {
            std::string name = text.substr(open + 1, text.size() - open - 2);
            if (faceTable().byName.count(name)) {
                text.erase(open);
                return text;
            }
        }
    }
    // The last composed character whole, so no lone surrogate or bare combining mark stays.
    std::size_t length = pf::Text::length(text);
    pf::Range last = pf::Text::rangeOfComposedCharacterSequenceAtIndex(text, length - 1);
    std::size_t from = last.found() ? last.location : length - 1;
    text.erase(pf::Text::utf8OffsetForUTF16Index(text, from));
    return text;
}

std::int64_t BaseHelper::subRangeLocationWithEmoji(const std::string& text) {
    const std::u16string units = pf::Text::toUTF16(text);
    for (const pf::Range& r : pf::Text::composedCharacterRanges(text)) {
        if (isEmojiSequence(std::u16string_view(units).substr(r.location, r.length)))
            return static_cast<std::int64_t>(r.location);
    }
    return -1;
}

std::shared_ptr<ui::View> BaseHelper::assembleMessageMessageColorWidth(const std::string& message,
                                                                       const ui::Color& messageColor,
                                                                       ui::Float width) {
    std::vector<std::string> pieces;
    getImageRangeArray(message, pieces);
    auto container = ui::View::create();
    auto font = ui::Font::systemFontOfSize(15);
    ui::TextAttributes attributes;
    attributes.font = font;
    ui::Float x = 0, y = 0, contentWidth = 0, height = 0;

    auto wrapIfNeeded = [&] {
        if (x >= width) {
            y += 20;
            x = 0;
            contentWidth = width;
            height = y;
        }
    };
    auto placed = [&] {
        if (contentWidth < width) contentWidth = x;
    };
    auto placeLabel = [&](const std::string& text) {
        wrapIfNeeded();
        ui::Size size = ui::TextLayout::ceilSize(
            ui::TextLayout::boundingRectWithSizeOptionsAttributes(text, ui::Size{width, 40},
                                                                  ui::StringDrawingUsesLineFragmentOrigin, attributes)
                .size);
        auto label = ui::Label::create(ui::Rect(x, y + 4, size.width, size.height));
        label->setFont(font);
        label->setNumberOfLines(0);
        label->setLineBreakMode(ui::LineBreakMode::CharWrap);
        label->setBackgroundColor(ui::Color::clear());
        label->setTextColor(messageColor);
        label->setText(text);
        container->addSubview(label);
        x += size.width;
        placed();
    };
    // Each character of a plain run is its own label, so lines can break anywhere; a
    // character is a composed sequence, never half of a surrogate pair.
    auto placeCharacters = [&](const std::string& run) {
        for (const pf::Range& r : pf::Text::composedCharacterRanges(run)) placeLabel(pf::Text::substring(run, r));
    };

    for (const auto& piece : pieces) {
        if (isMarked(piece, "<f", ">")) {
            wrapIfNeeded();
            auto face = ui::ImageView::create(ui::Rect(x, y, 20, 20));
            face->setImage(ui::Image::imageNamed(piece.substr(1, piece.size() - 2) + ".png"));
            container->addSubview(face);
            x += 20;
            placed();
            continue;
        }
        std::string rest = piece;
        while (!rest.empty()) {
            std::int64_t at = subRangeLocationWithEmoji(rest);
            if (at < 0) {
                placeCharacters(rest);
                break;
            }
            pf::Range emoji = pf::Text::rangeOfComposedCharacterSequenceAtIndex(rest, static_cast<std::size_t>(at));
            placeCharacters(pf::Text::substringToIndex(rest, emoji.location));
            placeLabel(pf::Text::substring(rest, emoji));
            rest = pf::Text::substringFromIndex(rest, emoji.end());
        }
    }
    height += 25;
    container->setFrame(ui::Rect(15, 1, contentWidth, height));
    return container;
}

std::shared_ptr<BaseHelper> BaseHelper::sharedBaseHelper() {
    static std::mutex lock;
    static std::shared_ptr<BaseHelper> instance;
    std::lock_guard guard(lock);
    if (!instance) instance.reset(new BaseHelper());
    return instance;
}

std::map<std::string, std::shared_ptr<ui::Image>>& BaseHelper::emojiImagesDictionary() { return emojiImages_; }

}  // namespace kvr
