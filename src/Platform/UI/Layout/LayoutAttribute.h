/*
 * Defines the attribute and relation values and sorts attributes by axis and by whether they are
 * sizes, which decides how the engine shifts positions and which anchors accept constants.
 */
#pragma once
// The attributes and relations a layout constraint speaks of.

namespace ui {

enum class LayoutAttribute {
    // Marks the absent second side of a constraint against a constant.
    NotAnAttribute = 0,
    Left,
    Right,
    Top,
    Bottom,
    Leading,
    Trailing,
    Width,
    Height,
    CenterX,
    CenterY,
    Baseline,
};

enum class LayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

// False also covers NotAnAttribute, so it does not by itself mean vertical.
inline bool layoutAttributeIsHorizontal(LayoutAttribute a) {
    switch (a) {
        case LayoutAttribute::Left:
        case LayoutAttribute::Right:
        case LayoutAttribute::Leading:
        case LayoutAttribute::Trailing:
        case LayoutAttribute::Width:
        case LayoutAttribute::CenterX:
            return true;
        default:
            return false;
    }
}

inline bool layoutAttributeIsDimension(LayoutAttribute a) {
    return a == LayoutAttribute::Width || a == LayoutAttribute::Height;
}

inline bool layoutAttributeIsVertical(LayoutAttribute a) {
    return a != LayoutAttribute::NotAnAttribute && !layoutAttributeIsHorizontal(a);
}

}  // namespace ui
