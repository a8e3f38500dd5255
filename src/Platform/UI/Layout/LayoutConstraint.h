#pragma once
// A layout constraint between views:
//   firstItem.firstAttribute relation secondItem.secondAttribute * multiplier + constant
// Items are held weakly (the views hold their constraints). Active constraints live on the
// nearest common ancestor of their items and are solved by ConstraintLayoutEngine.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Layout/LayoutAttribute.h"
#include "Platform/UI/Layout/VisualFormat.h"
#include "Platform/UI/View.h"

namespace ui {

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    // nullptr for a missing first item, or an attribute missing where it is needed.
    static std::shared_ptr<LayoutConstraint> constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
        const std::shared_ptr<View>& view1, LayoutAttribute attribute1, LayoutRelation relation,
        const std::shared_ptr<View>& view2, LayoutAttribute attribute2, double multiplier, double constant);

    // Empty (with the reason in *error when given) for a bad format, a name missing from
    // `views`, or "|" used for a view without a superview.
    static std::vector<std::shared_ptr<LayoutConstraint>> constraintsWithVisualFormatOptionsMetricsViews(
        const std::string& format, unsigned options, const std::map<std::string, double>& metrics,
        const std::map<std::string, std::shared_ptr<View>>& views, std::string* error = nullptr);

    static void activateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    // The first constraint of the list whose first item is `item` and first attribute is
    // `attribute`, or nullptr.
    static std::shared_ptr<LayoutConstraint> constraintWithFirstItemAttributeInConstraints(
        const View* item, LayoutAttribute attribute, const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    std::shared_ptr<View> firstItem() const { return firstItem_.lock(); }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutRelation relation() const { return relation_; }
    std::shared_ptr<View> secondItem() const { return secondItem_.lock(); }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }

    double constant() const { return constant_; }
    // Marks the views around the items for layout, so the next pass re-solves.
    void setConstant(double constant);
    LayoutPriority priority() const { return priority_; }
    void setPriority(LayoutPriority priority);

    // Active: held by one of the first item's ancestors (itself included).
    bool isActive() const;
    // Installs on (or removes from) the nearest common ancestor of the items.
    void setActive(bool active);

    const std::string& identifier() const { return identifier_; }
    void setIdentifier(const std::string& identifier) { identifier_ = identifier; }

    // "label.width == 44 @750", for conflict reports.
    std::string description() const;

private:
    LayoutConstraint() = default;
    void invalidateLayout();

    std::weak_ptr<View> firstItem_;
    LayoutAttribute firstAttribute_ = LayoutAttribute::NotAnAttribute;
    LayoutRelation relation_ = LayoutRelation::Equal;
    std::weak_ptr<View> secondItem_;
    LayoutAttribute secondAttribute_ = LayoutAttribute::NotAnAttribute;
    double multiplier_ = 1;
    double constant_ = 0;
    LayoutPriority priority_ = LayoutPriorityRequired;
    std::string identifier_;
};

}  // namespace ui
