/*
 * Drives the overlay of a search bar through one active flag. Beginning to edit turns it on, the
 * cancel button turns it off, and text changes in between show, hide and reload the results table.
 * The bar, contents screen and delegate are held weakly, so each is locked and checked before use;
 * the overlay and table are owned here and reused for later searches.
 */
#include "PublicUIClass/Search/VUMSearchDisplayController.h"

#include "Platform/UI/ViewController.h"

namespace kvr {

std::shared_ptr<VUMSearchDisplayController> VUMSearchDisplayController::initWithSearchBarContentsController(
    const std::shared_ptr<ui::SearchBar>& searchBar, const std::shared_ptr<ui::ViewController>& contents) {
    // The constructor is private, which rules out std::make_shared; the shared pointer must exist
    // before the object is handed out as a delegate.
    std::shared_ptr<VUMSearchDisplayController> c(new VUMSearchDisplayController());
    c->searchBar_ = searchBar;
    c->contents_ = contents;
    c->overlay_ = ui::View::create();
    c->overlay_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.4));
    c->overlay_->setHidden(true);
    c->table_ = ui::TableView::create();
    c->table_->setHidden(true);
    c->overlay_->addSubview(c->table_);
    if (searchBar) searchBar->setDelegate(c);
    return c;
}

void VUMSearchDisplayController::setSearchResultsDelegate(const std::shared_ptr<VUMSearchTableViewDelegate>& d) {
    // The table takes the feeder in both roles, rows and events, so they change together.
    table_->setDataSource(d);
    table_->setDelegate(d);
}

void VUMSearchDisplayController::placeOverlay() {
    auto contents = contents_.lock();
    auto bar = searchBar_.lock();
    // Without a contents screen there is nowhere to put the overlay, yet the search still becomes
    // active.
    if (!contents) return;
    auto view = contents->view();
    const ui::Float top = bar ? bar->frame().maxY() : 0;
    const ui::Rect b = view->bounds();
    // The overlay starts at the bar's bottom edge, read as a position in the contents view: a bar
    // ending at 64 in a view 568 high leaves 504. The height is held at 0 if the bar ends lower
    // than the view.
    overlay_->setFrame({0, top, b.size.width, std::max<ui::Float>(0, b.size.height - top)});
    table_->setFrame(overlay_->bounds());
    view->addSubview(overlay_);
}

void VUMSearchDisplayController::setActive(bool active) {
    if (active == active_) return;
    // Keeps the controller alive until the method ends, even if a delegate call drops the last
    // outside reference.
    auto self = shared_from_this();
    auto bar = searchBar_.lock();
    if (active) {
        // The delegate hears of either change before the flag moves: isActive() is still false in
        // will-begin and still true in will-end.
        if (auto d = delegate_.lock()) d->searchDisplayControllerWillBeginSearch(*this);
        active_ = true;
        placeOverlay();
        overlay_->setHidden(false);
        table_->setHidden(!bar || bar->text().empty());
        return;
    }
    if (auto d = delegate_.lock()) d->searchDisplayControllerWillEndSearch(*this);
    active_ = false;
    overlay_->setHidden(true);
    table_->setHidden(true);
    overlay_->removeFromSuperview();
    if (bar) {
        // The flag is already false here, so a text-change notice caused by clearing the bar is
        // ignored by searchBarTextDidChange().
        bar->setText("");
        bar->setShowsCancelButton(false);
        bar->resignFirstResponder();
    }
}

void VUMSearchDisplayController::searchBarTextDidBeginEditing(ui::SearchBar&) { setActive(true); }

void VUMSearchDisplayController::searchBarTextDidChange(ui::SearchBar&, const std::string& searchText) {
    if (!active_) return;
    table_->setHidden(searchText.empty());
    table_->reloadData();
}

void VUMSearchDisplayController::searchBarCancelButtonClicked(ui::SearchBar&) { setActive(false); }

}  // namespace kvr
