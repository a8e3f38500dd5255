/*
 * Builds constraints from pairs of anchors, or from one anchor and a constant, returning nullptr
 * for unsuitable input before the constraint factory is reached.
 */
#include "Platform/UI/Layout/LayoutAnchor.h"

namespace ui {

LayoutAnchor::ConstraintPtr LayoutAnchor::make(LayoutRelation relation, const LayoutAnchor& anchor, double multiplier,
                                               double constant) const {
    // Positions pair within one axis; the factory refuses the rest.
    if (!anchor.view()) return nullptr;
    return LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
        view(), attribute_, relation, anchor.view(), anchor.attribute_, multiplier, constant);
}

LayoutAnchor::ConstraintPtr LayoutAnchor::makeConstant(LayoutRelation relation, double constant) const {
    // A lone constant can describe a size but not a position, which needs something to be measured
    // from.
    if (!layoutAttributeIsDimension(attribute_)) return nullptr;
    return LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
        view(), attribute_, relation, nullptr, LayoutAttribute::NotAnAttribute, 1, constant);
}

LayoutAnchor::ConstraintPtr LayoutAnchor::makeDimension(LayoutRelation relation, const LayoutAnchor& anchor,
                                                        double multiplier, double constant) const {
    // Width and height may be mixed, so a width of 1.5 times a height passes; an edge on either
    // side does not.
    if (!layoutAttributeIsDimension(attribute_) || !layoutAttributeIsDimension(anchor.attribute_) || !anchor.view()) return nullptr;
    return make(relation, anchor, multiplier, constant);
}

}  // namespace ui
