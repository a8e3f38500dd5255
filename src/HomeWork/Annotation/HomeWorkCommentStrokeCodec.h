#pragma once
// The stored form of an annotation's strokes: the dictionary the stroke list is kept as in
// the user's settings. Points and sizes are texts "{x, y}", colours "#RRGGBB"; a field
// without a value is left out. Reading refuses anything that is not that form (wrong
// types, unreadable texts, numbers that are not finite), so a damaged entry starts the
// answer with no strokes; of a list longer than an annotation holds (drawing stops at the
// caps) it keeps the strokes and points that fit.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "Platform/UI/Geometry.h"

namespace kvr {

class DrawModelList;

class HomeWorkCommentStrokeCodec {
public:
    static constexpr std::size_t kMaxStrokes = 5000;
    static constexpr std::size_t kMaxPoints = 200000;

    static nlohmann::json dictionaryOfStrokes(const DrawModelList& strokes);
    // Nothing when the value is not a readable stroke list. The caps are the annotation's
    // unless given.
    static std::shared_ptr<DrawModelList> strokesOfDictionary(const nlohmann::json& dictionary,
                                                              std::size_t maxStrokes = kMaxStrokes,
                                                              std::size_t maxPoints = kMaxPoints);

    static std::string textOfPoint(ui::Point point);
    static std::string textOfSize(ui::Size size);
    static std::optional<ui::Point> pointOfText(const std::string& text);
};

}  // namespace kvr
