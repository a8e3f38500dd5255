#pragma once
// The stored form of an annotation's strokes: the dictionary the stroke list is kept as in
// the user's settings. Points and sizes are texts "{x, y}", colours "#RRGGBB"; a field
// without a value is left out. Reading refuses anything that is not that form (wrong
// types, unreadable texts, numbers that are not finite, more strokes or points than an
// annotation can hold), so a damaged entry starts the answer with no strokes.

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
    // Nothing when the value is not a readable stroke list.
    static std::shared_ptr<DrawModelList> strokesOfDictionary(const nlohmann::json& dictionary);

    static std::string textOfPoint(ui::Point point);
    static std::string textOfSize(ui::Size size);
    static std::optional<ui::Point> pointOfText(const std::string& text);
};

}  // namespace kvr
