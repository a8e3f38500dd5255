#pragma once
// The visual format language of constraints ("H:|-10-[a(44)]-(>=8)-[b(==a)]|") parsed into
// plain constraint descriptions between named items; turning them into constraints between
// views is the caller's job.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Layout/LayoutAttribute.h"

namespace ui {

// Alignment options are 1 << attribute; the direction sits in bits 16-17.
enum LayoutFormatOptions : unsigned {
    LayoutFormatAlignAllLeft = 1u << static_cast<unsigned>(LayoutAttribute::Left),
    LayoutFormatAlignAllRight = 1u << static_cast<unsigned>(LayoutAttribute::Right),
    LayoutFormatAlignAllTop = 1u << static_cast<unsigned>(LayoutAttribute::Top),
    LayoutFormatAlignAllBottom = 1u << static_cast<unsigned>(LayoutAttribute::Bottom),
    LayoutFormatAlignAllLeading = 1u << static_cast<unsigned>(LayoutAttribute::Leading),
    LayoutFormatAlignAllTrailing = 1u << static_cast<unsigned>(LayoutAttribute::Trailing),
    LayoutFormatAlignAllCenterX = 1u << static_cast<unsigned>(LayoutAttribute::CenterX),
    LayoutFormatAlignAllCenterY = 1u << static_cast<unsigned>(LayoutAttribute::CenterY),
    LayoutFormatAlignAllBaseline = 1u << static_cast<unsigned>(LayoutAttribute::Baseline),
    LayoutFormatAlignmentMask = 0xFFFFu,
    LayoutFormatDirectionLeadingToTrailing = 0u << 16,
    LayoutFormatDirectionLeftToRight = 1u << 16,
    LayoutFormatDirectionRightToLeft = 2u << 16,
    LayoutFormatDirectionMask = 3u << 16,
};

// firstItem.firstAttribute relation secondItem.secondAttribute * multiplier + constant.
// An empty secondItem (with NotAnAttribute) makes it a constant; "|" names the superview.
struct LayoutConstraintDescription {
    std::string firstItem;
    LayoutAttribute firstAttribute = LayoutAttribute::NotAnAttribute;
    LayoutRelation relation = LayoutRelation::Equal;
    std::string secondItem;
    LayoutAttribute secondAttribute = LayoutAttribute::NotAnAttribute;
    double multiplier = 1;
    double constant = 0;
    float priority = 1000;
};

struct VisualFormatResult {
    std::vector<LayoutConstraintDescription> constraints;
    // Empty when the format was understood.
    std::string error;
    bool ok() const { return error.empty(); }
};

class VisualFormat {
public:
    static constexpr std::string_view superviewItem = "|";
    // "-" between two views, and between a view and the superview's edge.
    static constexpr double standardSpacing = 8;
    static constexpr double standardSuperviewSpacing = 20;

    static VisualFormatResult parse(const std::string& format, unsigned options,
                                    const std::map<std::string, double>& metrics,
                                    const std::set<std::string>& views);
};

}  // namespace ui
