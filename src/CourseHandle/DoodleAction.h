#pragma once
// One whiteboard stroke as it travels in "data_name_action" and in the lesson recording:
// the tool, colour, width, page and the normalised points of one finger stroke.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "CourseHandle/PositionObject.h"
#include "Platform/UI/Geometry.h"

namespace kvr {

class DoodleAction {
public:
    // Bits of `type`.
    static constexpr std::int64_t kTypeTeacher = 1;
    static constexpr std::int64_t kTypeEraser = 2;
    static constexpr std::int64_t kTypePen = 4;
    static constexpr std::int64_t kTypeLine = 8;
    static constexpr std::int64_t kTypeRect = 16;
    static constexpr std::int64_t kTypeEllipse = 32;
    static constexpr std::int64_t kTypeBlack = 64;
    static constexpr std::int64_t kTypeBlue = 128;
    static constexpr std::int64_t kTypeRed = 256;
    static constexpr std::int64_t kTypeArrow = 512;
    static constexpr std::int64_t kTypeGreen = 1024;
    static constexpr std::int64_t kTypeOrange = 2048;
    static constexpr std::int64_t kShapeMask = kTypeLine | kTypeRect | kTypeEllipse | kTypeArrow;

    static std::shared_ptr<DoodleAction> create() { return std::make_shared<DoodleAction>(); }
    // A stroke from the "data" of a received or recorded command: none unless all five
    // members are there with JSON values of their kinds. Points without finite numbers
    // are dropped; a stroke left with no point is none.
    static std::shared_ptr<DoodleAction> initWithDictionary(const nlohmann::json& data);

    // All five members under their own names.
    nlohmann::json toDictionary() const;

    // Appends the point normalised against `size`; nothing while no point list was set.
    void addPointAndOriginalViewSize(ui::Point point, ui::Size size);

    // The colour bit drawn: the first of red, black, blue, green and orange; 0 for none.
    std::int64_t colorBit() const;
    bool isEraser() const { return (type_ & kTypeEraser) != 0; }
    bool isFromTeacher() const { return (type_ & kTypeTeacher) != 0; }
    // The line width on a layer `layerWidth` points wide.
    double lineWidthOnLayerWidth(double layerWidth) const { return width_ * layerWidth; }

    std::int64_t actionType() const { return actionType_; }
    void setActionType(std::int64_t value) { actionType_ = value; }
    double width() const { return width_; }
    void setWidth(double value) { width_ = value; }
    std::int64_t pageId() const { return pageId_; }
    void setPageId(std::int64_t value) { pageId_ = value; }
    std::int64_t type() const { return type_; }
    void setType(std::int64_t value) { type_ = value; }
    const std::optional<std::vector<PositionObject>>& pointsArr() const { return pointsArr_; }
    void setPointsArr(std::optional<std::vector<PositionObject>> points) { pointsArr_ = std::move(points); }

private:
    std::int64_t actionType_ = 0;
    double width_ = 0;
    std::int64_t pageId_ = 0;
    std::int64_t type_ = 0;
    std::optional<std::vector<PositionObject>> pointsArr_;
};

}  // namespace kvr
