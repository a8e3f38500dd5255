/*
 * Turns a drawing into a JSON dictionary and back. Points and sizes are stored as text of the form
 * "{x, y}", written by hwStrokePair and read by hwStrokeReadPair, so a change to one must be
 * matched in the other. Reading is strict about form: an absent field takes a default, but a
 * malformed one refuses the whole drawing with a null result. Size is treated differently, since a
 * drawing over the stroke or point limit is cut short and kept.
 */
#include "HomeWork/Annotation/HomeWorkCommentStrokeCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "Base/Theme/UIColorCategory.h"
#include "BaseDatas/Model/DrawModelList.h"
#include "BaseDatas/Model/LocalDrawModel.h"

namespace kvr {

using nlohmann::json;

namespace {

// Shortest text that reads back to the same number.
std::string hwStrokeNumber(double value) {
    // The reader refuses numbers that are not finite, so a single NaN written out would make the
    // whole drawing unreadable.
    if (!std::isfinite(value)) value = 0;
    char buffer[32];
    // Without a format or precision std::to_chars gives the shortest exact text, whatever the
    // locale. A double needs at most 24 characters that way, so 32 are enough.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

// For example, 1.5 and -2 give "{1.5, -2}".
std::string hwStrokePair(double a, double b) { return "{" + hwStrokeNumber(a) + ", " + hwStrokeNumber(b) + "}"; }

// One number from `at`, skipping blanks before it.
bool hwStrokeReadNumber(const std::string& text, std::size_t& at, double& out) {
    while (at < text.size() && text[at] == ' ') ++at;
    const char* first = text.data() + at;
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), out);
    // std::from_chars also accepts "inf" and "nan", so a successful parse still needs the finite
    // check.
    if (ec != std::errc() || !std::isfinite(out)) return false;
    // The position moves only on success and then stands on the first character after the number.
    at += static_cast<std::size_t>(end - first);
    return true;
}

std::optional<std::pair<double, double>> hwStrokeReadPair(const std::string& text) {
    // The shortest valid text is "{0,0}" with 5 characters. The longest that hwStrokePair writes
    // has two numbers of 24 plus 4 other characters, 52 in all, so 64 leaves room and keeps long
    // strings from being parsed.
    if (text.size() < 5 || text.size() > 64 || text.front() != '{' || text.back() != '}') return std::nullopt;
    std::size_t at = 1;
    double a = 0, b = 0;
    // In "{1.5, -2}" the first number ends at index 4, the comma; the second is read from index 5,
    // past the blank, and ends at index 8, the closing brace.
    if (!hwStrokeReadNumber(text, at, a) || at >= text.size() || text[at] != ',') return std::nullopt;
    ++at;
    if (!hwStrokeReadNumber(text, at, b)) return std::nullopt;
    while (at < text.size() && text[at] == ' ') ++at;
    // Only the closing brace may remain, so "{1, 2, 3}" is refused at its second comma.
    if (at != text.size() - 1) return std::nullopt;
    return std::make_pair(a, b);
}

// An absent key gives the origin, while a value that is not a string or not a pair gives none. The
// caller must check for the key itself where the origin is not an acceptable default.
std::optional<ui::Point> hwStrokePointField(const json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return ui::Point{};
    if (!found->is_string()) return std::nullopt;
    return HomeWorkCommentStrokeCodec::pointOfText(found->get<std::string>());
}

// Accepts true and false as well as integers, where any non-zero one is true; absent means false.
// A string or a fraction such as 1.0 is refused.
std::optional<bool> hwStrokeFlag(const json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    if (found->is_number_integer()) return found->get<std::int64_t>() != 0;
    return std::nullopt;
}

std::optional<double> hwStrokeNumberField(const json& object, const char* key, double fallback) {
    auto found = object.find(key);
    if (found == object.end()) return fallback;
    if (!found->is_number()) return std::nullopt;
    const double value = found->get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> hwStrokeUnsignedField(const json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return 0;
    // nlohmann keeps signed and unsigned integers as separate kinds. Parsed text gives unsigned
    // for non-negative numbers, but a value built from a signed variable is signed, so both kinds
    // are tried.
    if (found->is_number_unsigned()) return found->get<std::uint64_t>();
    if (found->is_number_integer() && found->get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(found->get<std::int64_t>());
    return std::nullopt;
}

bool hwStrokeIsHex(const std::string& digits) {
    if (digits.size() != 6) return false;
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// One stored stroke; `pointsLeft` is what the list may still hold: a stroke with more keeps
// its first points and leaves nothing for later strokes.
std::shared_ptr<DrawPointModelList> hwStrokeOf(const json& object, std::size_t& pointsLeft) {
    if (!object.is_object()) return nullptr;
    auto stroke = DrawPointModelList::create();
    const auto start = hwStrokePointField(object, "startPoint");
    const auto minPoint = hwStrokePointField(object, "minDrawPoint");
    const auto maxPoint = hwStrokePointField(object, "maxDrawPoint");
    const auto horizontal = hwStrokeFlag(object, "screenIsHorizontal");
    const auto erasing = hwStrokeFlag(object, "isErasureStatus");
    const auto width = hwStrokeNumberField(object, "lineWidth", 5);
    const auto kind = hwStrokeUnsignedField(object, "drawType");
    const auto page = hwStrokeUnsignedField(object, "pageId");
    // All the fields are checked before the first one is set. A line width of 0 passes and a
    // negative one does not.
    if (!start || !minPoint || !maxPoint || !horizontal || !erasing || !width || *width < 0 || !kind || !page)
        return nullptr;
    stroke->setStartPoint(*start);
    stroke->setMinDrawPoint(*minPoint);
    stroke->setMaxDrawPoint(*maxPoint);
    stroke->setScreenIsHorizontal(*horizontal);
    stroke->setIsErasureStatus(*erasing);
    stroke->setLineWidth(*width);
    stroke->setDrawType(*kind);
    stroke->setPageId(*page);
    // Absent: no colour (an eraser).
    stroke->setLineColor(std::nullopt);
    if (auto colour = object.find("lineColor"); colour != object.end()) {
        if (!colour->is_string()) return nullptr;
        std::string digits = colour->get<std::string>();
        // One leading # is optional, so "#FF0000" and "FF0000" give the same colour.
        if (!digits.empty() && digits.front() == '#') digits.erase(0, 1);
        if (!hwStrokeIsHex(digits)) return nullptr;
        stroke->setLineColor(UIColorCategory::colorWithHexadecimal(digits));
    }
    // When the key is absent, the stroke keeps the size that create() gave it.
    if (auto size = object.find("canveViewSize"); size != object.end()) {
        if (!size->is_string()) return nullptr;
        const auto pair = hwStrokeReadPair(size->get<std::string>());
        if (!pair) return nullptr;
        stroke->setCanveViewSize({pair->first, pair->second});
    }
    if (auto points = object.find("points"); points != object.end()) {
        if (!points->is_array()) return nullptr;
        // With 100 points left, a stroke of 40 keeps them all and leaves 60; one of 150 keeps 100
        // and leaves 0.
        const std::size_t kept = std::min(points->size(), pointsLeft);
        pointsLeft -= kept;
        DrawPointModelList::PointList list;
        list.reserve(kept);
        for (const auto& entry : *points) {
            // Stops before looking at the entries over the limit, so those are not checked for
            // form either.
            if (list.size() == kept) break;
            if (!entry.is_object()) return nullptr;
            const auto point = hwStrokePointField(entry, "point");
            const auto flag = hwStrokeFlag(entry, "screenIsHorizontal");
            // hwStrokePointField gives the origin for an absent key, so without the contains check
            // an entry with no point would become a point at 0, 0.
            if (!point || !flag || !entry.contains("point")) return nullptr;
            list.push_back(LocalDrawModel::createLocalDrawModelWithPointAndScreen(*point, *flag));
        }
        stroke->setPoints(std::move(list));
    }
    return stroke;
}

}  // namespace

std::string HomeWorkCommentStrokeCodec::textOfPoint(ui::Point point) { return hwStrokePair(point.x, point.y); }

std::string HomeWorkCommentStrokeCodec::textOfSize(ui::Size size) { return hwStrokePair(size.width, size.height); }

std::optional<ui::Point> HomeWorkCommentStrokeCodec::pointOfText(const std::string& text) {
    const auto pair = hwStrokeReadPair(text);
    if (!pair) return std::nullopt;
    return ui::Point{pair->first, pair->second};
}

json HomeWorkCommentStrokeCodec::dictionaryOfStrokes(const DrawModelList& strokes) {
    json list = json::array();
    for (const auto& stroke : strokes.startPoints()) {
        // Null strokes are left out, as are null points below, so the saved lists can be shorter
        // than those in memory.
        if (!stroke) continue;
        json points = json::array();
        for (const auto& point : stroke->points())
            if (point)
                points.push_back({{"point", textOfPoint(point->point())},
                                  {"screenIsHorizontal", point->screenIsHorizontal()}});
        json entry = {{"pageId", stroke->pageId()},
                      {"screenIsHorizontal", stroke->screenIsHorizontal()},
                      {"startPoint", textOfPoint(stroke->startPoint())},
                      {"points", points},
                      {"lineWidth", stroke->lineWidth()},
                      {"drawType", stroke->drawType()},
                      {"minDrawPoint", textOfPoint(stroke->minDrawPoint())},
                      {"maxDrawPoint", textOfPoint(stroke->maxDrawPoint())},
                      {"isErasureStatus", stroke->isErasureStatus()},
                      {"canveViewSize", textOfSize(stroke->canveViewSize())}};
        // The key is left out for a stroke without a colour, which the reader turns back into no
        // colour.
        if (stroke->lineColor()) entry["lineColor"] = UIColorCategory::hexStringFromColor(*stroke->lineColor());
        list.push_back(std::move(entry));
    }
    return {{"startPoints", list}, {"lineCap", strokes.lineCap()}, {"lineJoin", strokes.lineJoin()}};
}

std::shared_ptr<DrawModelList> HomeWorkCommentStrokeCodec::strokesOfDictionary(const json& dictionary,
                                                                               std::size_t maxStrokes,
                                                                               std::size_t maxPoints) {
    // Null means refused input; a valid dictionary without strokes gives an empty list instead.
    if (!dictionary.is_object()) return nullptr;
    auto out = DrawModelList::create();
    for (const char* key : {"lineCap", "lineJoin"}) {
        auto found = dictionary.find(key);
        if (found == dictionary.end()) continue;
        if (!found->is_number_integer()) return nullptr;
        const auto value = found->get<std::int64_t>();
        // Both line styles must lie between 0 and 2; any other integer refuses the drawing.
        if (value < 0 || value > 2) return nullptr;
        if (std::string(key) == "lineCap")
            out->setLineCap(static_cast<std::int32_t>(value));
        else
            out->setLineJoin(static_cast<std::int32_t>(value));
    }
    auto strokes = dictionary.find("startPoints");
    if (strokes == dictionary.end()) return out;
    if (!strokes->is_array()) return nullptr;
    // Past the caps (a list saved before drawing stopped at them) the strokes and points
    // that fit are kept, in order.
    std::size_t pointsLeft = maxPoints;
    for (const auto& entry : *strokes) {
        if (out->startPoints().size() >= maxStrokes) break;
        auto stroke = hwStrokeOf(entry, pointsLeft);
        // One malformed stroke refuses the whole drawing, including the strokes already read.
        if (!stroke) return nullptr;
        // Tells a stroke that was cut from one that fitted exactly. With a limit of 100 and
        // strokes of 60, 70 and 10 points, the first keeps 60, the second keeps 40 of its 70 and
        // ends the loop, and the third is dropped. This must be worked out before the push below,
        // since the move leaves stroke null.
        const bool pointsRanOut = pointsLeft == 0 && entry.contains("points") && entry["points"].is_array() &&
                                  entry["points"].size() > stroke->points().size();
        out->startPoints().push_back(std::move(stroke));
        if (pointsRanOut) break;
    }
    return out;
}

}  // namespace kvr
