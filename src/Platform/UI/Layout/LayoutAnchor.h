/*
 * Names one attribute of one view and turns pairs of such names into layout constraints. The
 * static functions create anchors, and the constraint functions fix a relation, multiplier and
 * constant before handing over to three private builders. make takes positions or sizes, while
 * makeConstant and makeDimension accept sizes only. The anchor on which the function is called
 * becomes the first item and the argument the second. Results can be nullptr, so check them before
 * use.
 */
#pragma once
// An edge, centre or size of a view, to make constraints from:
//   LayoutAnchor::leadingAnchor(label).constraintEqualToAnchorConstant(LayoutAnchor::leadingAnchor(box), 16)
// Anchors pair only along one axis (x with x, y with y); sizes pair with any size.
// A pairing that makes no sense gives nullptr.

#include <memory>

#include "Platform/UI/Layout/LayoutAttribute.h"
#include "Platform/UI/Layout/LayoutConstraint.h"

namespace ui {

class View;

class LayoutAnchor {
public:
    // Not explicit on purpose of use: the static functions below return a braced pair that
    // converts through it.
    LayoutAnchor(const std::shared_ptr<View>& view, LayoutAttribute attribute) : view_(view), attribute_(attribute) {}

    static LayoutAnchor leadingAnchor(const std::shared_ptr<View>& v) { return {v, LayoutAttribute::Leading}; }
    static LayoutAnchor trailingAnchor(const std::shared_ptr<View>& v) { return {v, LayoutAttribute::Trailing}; }
    static LayoutAnchor leftAnchor(const std::shared_ptr<View>& v) { return {v, LayoutAttribute::Left}; }
    static LayoutAnchor rightAnchor(const std::shared_ptr<View>& v) { return {v, LayoutAttribute::Right}; }
    static LayoutAnchor topAnchor(const std::shared_ptr<View>& v) { return {v, LayoutAttribute::Top}; }
    static LayoutAnchor bottomAnchor(const std::shared_ptr<View>& v) { return {v, LayoutAttribute::Bottom}; }
    static LayoutAnchor widthAnchor(const std::shared_ptr<View>& v) { return {v, LayoutAttribute::Width}; }
    static LayoutAnchor heightAnchor(const std::shared_ptr<View>& v) { return {v, LayoutAttribute::Height}; }
    static LayoutAnchor centerXAnchor(const std::shared_ptr<View>& v) { return {v, LayoutAttribute::CenterX}; }
    static LayoutAnchor centerYAnchor(const std::shared_ptr<View>& v) { return {v, LayoutAttribute::CenterY}; }

    // Gives nullptr once the view has died; the builders read the view through this at the time a
    // constraint is made.
    std::shared_ptr<View> view() const { return view_.lock(); }
    LayoutAttribute attribute() const { return attribute_; }

    using ConstraintPtr = std::shared_ptr<LayoutConstraint>;

    ConstraintPtr constraintEqualToAnchor(const LayoutAnchor& anchor) const { return make(LayoutRelation::Equal, anchor, 1, 0); }
    // The constant is added to the other anchor's value, and y grows downwards and x to the right:
    // a trailing anchor with c = -16 ends 16 points before the other's trailing edge.
    ConstraintPtr constraintEqualToAnchorConstant(const LayoutAnchor& anchor, double c) const {
        return make(LayoutRelation::Equal, anchor, 1, c);
    }
    ConstraintPtr constraintGreaterThanOrEqualToAnchor(const LayoutAnchor& anchor) const {
        return make(LayoutRelation::GreaterThanOrEqual, anchor, 1, 0);
    }
    // Sets a minimum: leading against another view's trailing with c = 8 keeps a gap of at least
    // 8.
    ConstraintPtr constraintGreaterThanOrEqualToAnchorConstant(const LayoutAnchor& anchor, double c) const {
        return make(LayoutRelation::GreaterThanOrEqual, anchor, 1, c);
    }
    ConstraintPtr constraintLessThanOrEqualToAnchor(const LayoutAnchor& anchor) const {
        return make(LayoutRelation::LessThanOrEqual, anchor, 1, 0);
    }
    // Sets a maximum: trailing against a container's trailing with c = -8 may stop earlier but not
    // come closer than 8.
    ConstraintPtr constraintLessThanOrEqualToAnchorConstant(const LayoutAnchor& anchor, double c) const {
        return make(LayoutRelation::LessThanOrEqual, anchor, 1, c);
    }

    // Sizes only.
    ConstraintPtr constraintEqualToConstant(double c) const { return makeConstant(LayoutRelation::Equal, c); }
    ConstraintPtr constraintGreaterThanOrEqualToConstant(double c) const {
        return makeConstant(LayoutRelation::GreaterThanOrEqual, c);
    }
    ConstraintPtr constraintLessThanOrEqualToConstant(double c) const {
        return makeConstant(LayoutRelation::LessThanOrEqual, c);
    }
    // The multiplier applies to the other size: m = 0.5 against a width of 200 asks for 100.
    // Unlike the plain anchor forms, this one gives nullptr for positions.
    ConstraintPtr constraintEqualToAnchorMultiplier(const LayoutAnchor& anchor, double m) const {
        return makeDimension(LayoutRelation::Equal, anchor, m, 0);
    }
    // The constant is added after multiplying: 200 with m = 0.5 and c = 10 gives 110.
    ConstraintPtr constraintEqualToAnchorMultiplierConstant(const LayoutAnchor& anchor, double m, double c) const {
        return makeDimension(LayoutRelation::Equal, anchor, m, c);
    }
    ConstraintPtr constraintGreaterThanOrEqualToAnchorMultiplier(const LayoutAnchor& anchor, double m) const {
        return makeDimension(LayoutRelation::GreaterThanOrEqual, anchor, m, 0);
    }
    ConstraintPtr constraintGreaterThanOrEqualToAnchorMultiplierConstant(const LayoutAnchor& anchor, double m, double c) const {
        return makeDimension(LayoutRelation::GreaterThanOrEqual, anchor, m, c);
    }
    ConstraintPtr constraintLessThanOrEqualToAnchorMultiplier(const LayoutAnchor& anchor, double m) const {
        return makeDimension(LayoutRelation::LessThanOrEqual, anchor, m, 0);
    }
    ConstraintPtr constraintLessThanOrEqualToAnchorMultiplierConstant(const LayoutAnchor& anchor, double m, double c) const {
        return makeDimension(LayoutRelation::LessThanOrEqual, anchor, m, c);
    }

private:
    ConstraintPtr make(LayoutRelation relation, const LayoutAnchor& anchor, double multiplier, double constant) const;
    ConstraintPtr makeConstant(LayoutRelation relation, double constant) const;
    ConstraintPtr makeDimension(LayoutRelation relation, const LayoutAnchor& anchor, double multiplier, double constant) const;

    // Weak, so holding an anchor does not keep its view alive.
    std::weak_ptr<View> view_;
    LayoutAttribute attribute_;
};

}  // namespace ui
