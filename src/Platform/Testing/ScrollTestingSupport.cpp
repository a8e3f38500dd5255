/*
 * Turns list gestures into touches on the window, with the run loop advanced between moves so that
 * the views handle them as time passes. Taps and swipes first make sure that the row has a cell,
 * scrolling to it if necessary, and then act on that cell. Pulls work on the scroll view itself.
 * Without a window no touch is sent: the functions returning bool report false, the pulls simply
 * return.
 */
#include "Platform/Testing/ScrollTestingSupport.h"

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/TableView.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Window.h"

namespace pf::testing {

namespace {

// Drags in window coordinates: the scroll view's own ones move under the finger.
void windowDrag(ui::View& view, ui::Point from, ui::Point to, int steps, TimeInterval duration) {
    auto window = view.window();
    if (!window) return;
    ui::Point a = view.convertPointToView(from, window.get());
    ui::Point b = view.convertPointToView(to, window.get());
    auto touch = touchDown(*window, a);
    if (!touch) return;
    // Moves are interpolated from the start point, not added up, so the last one lands exactly on
    // b whatever the rounding before it.
    for (int i = 1; i <= steps; ++i) {
        runFor(duration / steps);
        touchMove(touch, {a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
    }
    touchUp(touch);
}

}  // namespace

bool tapCell(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (!table.window()) return false;
    // Layout comes first so that the lookup sees current cells. A row without a cell is scrolled
    // to without animation, so the second lookup can follow at once; if that finds nothing either,
    // the index path cannot be tapped.
    table.layoutIfNeeded();
    if (!table.cellForRowAtIndexPath(indexPath))
        table.scrollToRowAtIndexPathAtScrollPositionAnimated(indexPath, ui::TableViewScrollPosition::None, false);
    auto cell = table.cellForRowAtIndexPath(indexPath);
    if (!cell) return false;
    tap(*cell);
    return true;
}

bool tapCell(ui::CollectionView& collection, const ui::IndexPath& indexPath) {
    if (!collection.window()) return false;
    collection.layoutIfNeeded();
    if (!collection.cellForItemAtIndexPath(indexPath))
        collection.scrollToItemAtIndexPathAtScrollPositionAnimated(indexPath, ui::CollectionViewScrollPositionNone,
                                                                   false);
    auto cell = collection.cellForItemAtIndexPath(indexPath);
    if (!cell) return false;
    tap(*cell);
    return true;
}

bool swipeToDelete(ui::TableView& table, const ui::IndexPath& indexPath, bool confirm) {
    if (!table.window()) return false;
    table.layoutIfNeeded();
    if (!table.cellForRowAtIndexPath(indexPath))
        table.scrollToRowAtIndexPathAtScrollPositionAnimated(indexPath, ui::TableViewScrollPosition::None, false);
    auto cell = table.cellForRowAtIndexPath(indexPath);
    if (!cell) return false;
    ui::Rect b = cell->bounds();
    ui::Float y = b.midY();
    // Starts 20 points inside the right edge and goes 150 points left: in a cell 320 wide, from x
    // 300 to x 150 in six moves of 25 points.
    windowDrag(*cell, {b.maxX() - 20, y}, {b.maxX() - 20 - 150, y}, 6, 0.1);
    // Gives the views a moment after the finger lifts before the button is looked up.
    runFor(0.05);
    auto button = cell->deleteConfirmationButton();
    if (!button) return false;
    // Without confirm the button is left showing, and the result is still true, since it tells
    // only that the button came up.
    if (confirm) tap(*button);
    return true;
}

namespace {

// A vertical pull of `distance` points (down when positive) from `from` (the scroll
// view's coordinates), held still for `hold` seconds before the finger lifts.
void pull(ui::ScrollView& scrollView, ui::Point from, ui::Float distance, double hold) {
    auto window = scrollView.window();
    if (!window) return;
    ui::Point a = scrollView.convertPointToView(from, window.get());
    auto touch = touchDown(*window, a);
    if (!touch) return;
    const int steps = 12;
    // The pull takes 0.3 seconds before any hold: a distance of 160 is covered in twelve moves of
    // about 13.3 points, 0.025 seconds apart.
    for (int i = 1; i <= steps; ++i) {
        runFor(0.3 / steps);
        touchMove(touch, {a.x, a.y + distance * i / steps});
    }
    // Keeping still lets the release carry no speed.
    if (hold > 0) runFor(hold);
    touchUp(touch);
}

}  // namespace

void pullToRefresh(ui::ScrollView& scrollView, ui::Float distance, double hold) {
    ui::Rect b = scrollView.bounds();
    // The start is measured from the bounds' own top, not from zero, because pull expects the
    // scroll view's coordinates.
    pull(scrollView, {b.midX(), b.minY() + 20}, distance, hold);
}

void pullUpToLoadMore(ui::ScrollView& scrollView, ui::Float distance, double hold) {
    // Checked here as well as in pull, so that a view without a window keeps its scroll position.
    if (!scrollView.window()) return;
    scrollView.setContentOffset(scrollView.maximumContentOffset());
    // Read only after the jump to the end, so that the start point lies in the part now visible.
    // The negative distance moves the finger up.
    ui::Rect b = scrollView.bounds();
    pull(scrollView, {b.midX(), b.maxY() - 20}, -distance, hold);
}

}  // namespace pf::testing
