/*
 * Builds layout constraints between views, from explicit attributes or from a visual format
 * string, and places them in the view tree. Both builders go through one factory that checks the
 * attribute pair, so a format cannot yield a pair the factory refuses. A new constraint has no
 * effect until setActive(true) hands it to the nearest common ancestor of its items;
 * setActive(false) finds the holder again by walking up from the first item. Being active is not
 * stored in the constraint: it is read from the views' constraint lists. Changing the constant or
 * priority marks views for layout instead of solving at once.
 */
#include "Platform/UI/Layout/LayoutConstraint.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "Platform/UI/Layout/ConstraintLayoutEngine.h"
#include "Platform/UI/Layout/VisualFormat.h"

namespace ui {

namespace {

bool isDirectional(LayoutAttribute a) { return a == LayoutAttribute::Leading || a == LayoutAttribute::Trailing; }
bool isAbsoluteX(LayoutAttribute a) { return a == LayoutAttribute::Left || a == LayoutAttribute::Right; }

// Pairs a phone would refuse: a position against a size or a constant, across axes, or
// leading/trailing against left/right.
bool validPair(LayoutAttribute a, bool hasSecond, LayoutAttribute b) {
    if (a == LayoutAttribute::NotAnAttribute) return false;
    // With nothing on the right the constant is the whole right side, which suits a size (width ==
    // 44) but not a position (top == 20).
    if (!hasSecond || b == LayoutAttribute::NotAnAttribute) return layoutAttributeIsDimension(a);
    if (layoutAttributeIsDimension(a) || layoutAttributeIsDimension(b)) return layoutAttributeIsDimension(a) && layoutAttributeIsDimension(b);
    if (layoutAttributeIsHorizontal(a) != layoutAttributeIsHorizontal(b)) return false;
    // CenterX is in neither group, so it may be paired with leading/trailing as well as with
    // left/right.
    if ((isDirectional(a) && isAbsoluteX(b)) || (isAbsoluteX(a) && isDirectional(b))) return false;
    return true;
}

const char* attributeText(LayoutAttribute a) {
    switch (a) {
        case LayoutAttribute::Left: return "left";
        case LayoutAttribute::Right: return "right";
        case LayoutAttribute::Top: return "top";
        case LayoutAttribute::Bottom: return "bottom";
        case LayoutAttribute::Leading: return "leading";
        case LayoutAttribute::Trailing: return "trailing";
        case LayoutAttribute::Width: return "width";
        case LayoutAttribute::Height: return "height";
        case LayoutAttribute::CenterX: return "centerX";
        case LayoutAttribute::CenterY: return "centerY";
        case LayoutAttribute::Baseline: return "baseline";
        case LayoutAttribute::NotAnAttribute: break;
    }
    return "notAnAttribute";
}

// The chain includes `a` itself, so for a view and its own superview the answer is that superview.
// Walking up from `b` makes the first hit the nearest one. Without `b` the constraint belongs on
// `a`.
std::shared_ptr<View> nearestCommonAncestor(const std::shared_ptr<View>& a, const std::shared_ptr<View>& b) {
    if (!b) return a;
    std::set<const View*> chain;
    for (auto v = a; v; v = v->superview()) chain.insert(v.get());
    for (auto v = b; v; v = v->superview())
        if (chain.count(v.get())) return v;
    return nullptr;
}

}  // namespace

std::shared_ptr<LayoutConstraint> LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
    const std::shared_ptr<View>& view1, LayoutAttribute attribute1, LayoutRelation relation,
    const std::shared_ptr<View>& view2, LayoutAttribute attribute2, double multiplier, double constant) {
    if (!view1 || !validPair(attribute1, view2 != nullptr, attribute2)) return nullptr;
    // Runs for each constraint that passes the check, so install() has to tolerate repeated calls.
    ConstraintLayoutEngine::install();
    // The constructor is private, so make_shared cannot be used. The shared_ptr must exist before
    // setActive() or isActive(), which call shared_from_this().
    std::shared_ptr<LayoutConstraint> c(new LayoutConstraint());
    c->firstItem_ = view1;
    c->firstAttribute_ = attribute1;
    c->relation_ = relation;
    // A second view given with NotAnAttribute is dropped along with the multiplier, which stays 1:
    // the constraint then compares a size with the constant.
    if (view2 && attribute2 != LayoutAttribute::NotAnAttribute) {
        c->secondItem_ = view2;
        c->secondAttribute_ = attribute2;
        c->multiplier_ = multiplier;
    }
    c->constant_ = constant;
    return c;
}

std::vector<std::shared_ptr<LayoutConstraint>> LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
    const std::string& format, unsigned options, const std::map<std::string, double>& metrics,
    const std::map<std::string, std::shared_ptr<View>>& views, std::string* error) {
    // Names mapped to a null view are left out, so the parser does not see them as known. The
    // views.at() calls below depend on the parser accepting no name outside this set.
    std::set<std::string> names;
    for (auto& [name, view] : views)
        if (view) names.insert(name);
    auto parsed = VisualFormat::parse(format, options, metrics, names);
    auto failWith = [&](std::string text) {
        if (error) *error = std::move(text);
        return std::vector<std::shared_ptr<LayoutConstraint>>{};
    };
    if (!parsed.ok()) return failWith(parsed.error);

    // "|" is the superview of the views the format names.
    std::shared_ptr<View> superview;
    // Looks at the first real view named by each parsed constraint and stops at the first one that
    // has a superview. If none has, `superview` stays null and fails below only when "|" is really
    // used.
    for (auto& d : parsed.constraints) {
        for (const std::string* item : {&d.firstItem, &d.secondItem}) {
            if (item->empty() || *item == VisualFormat::superviewItem) continue;
            superview = views.at(*item)->superview();
            break;
        }
        if (superview) break;
    }
    std::vector<std::shared_ptr<LayoutConstraint>> out;
    for (auto& d : parsed.constraints) {
        auto resolve = [&](const std::string& item) -> std::shared_ptr<View> {
            if (item.empty()) return nullptr;
            if (item == VisualFormat::superviewItem) return superview;
            return views.at(item);
        };
        auto first = resolve(d.firstItem);
        auto second = resolve(d.secondItem);
        // One bad item discards the whole result, so a caller does not get half a format.
        if (!first || (!d.secondItem.empty() && !second))
            return failWith("Unable to interpret '|' character, because the related view doesn't have a superview\n" +
                            format);
        auto c = constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
            first, d.firstAttribute, d.relation, second, d.secondAttribute, d.multiplier, d.constant);
        if (!c) return failWith("Invalid constraint from the format\n" + format);
        // Written straight to the field: the constraint is not in a view yet, so there is no
        // layout to invalidate.
        c->priority_ = d.priority;
        out.push_back(std::move(c));
    }
    if (error) error->clear();
    return out;
}

void LayoutConstraint::activateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints)
        if (c) c->setActive(true);
}

void LayoutConstraint::deactivateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints)
        if (c) c->setActive(false);
}

// Views are compared by address, and only the left side counts: a.leading == b.trailing is not
// found by asking for b. With several matches the order of the list decides.
std::shared_ptr<LayoutConstraint> LayoutConstraint::constraintWithFirstItemAttributeInConstraints(
    const View* item, LayoutAttribute attribute, const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints)
        if (c && c->firstItem().get() == item && c->firstAttribute() == attribute) return c;
    return nullptr;
}

void LayoutConstraint::setConstant(double constant) {
    // An unchanged value returns early, so setting the same constant repeatedly does not cause
    // layout passes.
    if (constant_ == constant) return;
    constant_ = constant;
    invalidateLayout();
}

void LayoutConstraint::setPriority(LayoutPriority priority) {
    // Clamped before the comparison, so setting 0 on a constraint already at 1 counts as no
    // change.
    priority = std::clamp(priority, 1.0f, LayoutPriorityRequired);
    if (priority_ == priority) return;
    priority_ = priority;
    invalidateLayout();
}

void LayoutConstraint::invalidateLayout() {
    // The pass that solves an item runs in its superview (or in the item itself at the top).
    for (auto item : {firstItem(), secondItem()}) {
        if (!item) continue;
        if (auto sup = item->superview())
            sup->setNeedsLayout();
        else
            item->setNeedsLayout();
    }
}

// Matches the object, not its contents: an equal constraint built separately does not count as
// this one.
bool LayoutConstraint::isActive() const {
    auto self = shared_from_this();
    for (auto v = firstItem(); v; v = v->superview()) {
        auto& list = v->constraints();
        if (std::find(list.begin(), list.end(), self) != list.end()) return true;
    }
    return false;
}

void LayoutConstraint::setActive(bool active) {
    auto self = shared_from_this();
    if (active) {
        // Keeps the constraint from being added a second time to a holder.
        if (isActive()) return;
        // Items in different trees have no common ancestor: nothing can hold the constraint.
        if (auto holder = nearestCommonAncestor(firstItem(), secondItem())) holder->addConstraint(self);
        return;
    }
    // Searches the real lists instead of computing the common ancestor again, because the holder
    // was chosen from the tree as it stood on activation.
    for (auto v = firstItem(); v; v = v->superview()) {
        auto& list = v->constraints();
        if (std::find(list.begin(), list.end(), self) != list.end()) {
            v->removeConstraint(self);
            return;
        }
    }
}

std::string LayoutConstraint::description() const {
    std::ostringstream out;
    auto name = [](const std::shared_ptr<View>& v) {
        std::ostringstream n;
        n << "View(" << static_cast<const void*>(v.get()) << ")";
        return n.str();
    };
    out << name(firstItem()) << "." << attributeText(firstAttribute_) << " "
        << (relation_ == LayoutRelation::Equal ? "==" : relation_ == LayoutRelation::LessThanOrEqual ? "<=" : ">=") << " ";
    if (auto second = secondItem()) {
        out << name(second) << "." << attributeText(secondAttribute_);
        if (multiplier_ != 1) out << " * " << multiplier_;
        // The sign is printed as an operator, so a constant of -8 reads " - 8" and zero is
        // omitted. Without a second item the constant stands alone, even when it is zero.
        if (constant_ != 0) out << (constant_ > 0 ? " + " : " - ") << std::abs(constant_);
    } else {
        out << constant_;
    }
    if (priority_ != LayoutPriorityRequired) out << " @" << priority_;
    if (!identifier_.empty()) out << " (" << identifier_ << ")";
    return out.str();
}

}  // namespace ui
