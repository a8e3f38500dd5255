/*
 * Gives a tablet's table cell a background made of a rounded shape layer and, between rows, a thin
 * line. applyToCell asks the table for the section's row count, and roundedCornersForRow turns the
 * row's place into the corner mask for the path.
 */
#include "UserInformation/Cells/CardRowBackground.h"

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/ShapeLayer.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

namespace kvr {

// The single row is tested first because row 0 of 1 is both first and last. Of three rows, 0 gets
// the top corners, 1 gets 0 and 2 the bottom ones.
unsigned CardRowBackground::roundedCornersForRow(long row, long rows) {
    if (rows <= 1) return ui::RectCornerAllCorners;
    if (row == 0) return ui::RectCornerTopLeft | ui::RectCornerTopRight;
    if (row == rows - 1) return ui::RectCornerBottomLeft | ui::RectCornerBottomRight;
    return 0;
}

void CardRowBackground::applyToCell(ui::TableView& tableView, ui::TableViewCell& cell,
                                         const ui::IndexPath& indexPath) {
    if (!isPadDevice()) return;
    cell.setBackgroundColor(ui::Color::clear());
    const long rows = tableView.numberOfRowsInSection(indexPath.section);
    // The shape takes the cell's size at this moment and is not resized here later.
    const ui::Rect bounds = cell.bounds();
    auto shape = ui::ShapeLayer::create();
    shape->setFrame(bounds);
    shape->setPath(ui::BezierPath::bezierPathWithRoundedRectByRoundingCornersCornerRadii(
        bounds, roundedCornersForRow(indexPath.row, rows), ui::Size(5, 5)));
    shape->setFillColor(ui::Color::rgba(1, 1, 1, 0.8));
    auto background = ui::View::create(bounds);
    background->setBackgroundColor(ui::Color::clear());
    background->layer()->insertSublayerAtIndex(shape, 0);
    // In a cell 300 wide the line starts at 15 and is 285 long, so it reaches the right edge.
    if (indexPath.row < rows - 1) {
        auto line = BaseHelper::drawOnePointLineWithOriginWidth(ui::Point(15, bounds.size.height),
                                                                bounds.size.width - 15);
        line->setBackgroundColor(tableView.separatorColor());
        background->addSubview(line);
    }
    cell.setBackgroundView(background);
}

}  // namespace kvr
