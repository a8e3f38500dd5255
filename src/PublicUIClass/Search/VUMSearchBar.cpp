/*
 * Dresses a search bar with its own pictures and owns the controller that runs the search overlay.
 * That controller is made at the first layout or earlier request, takes the contents screen and
 * table feeder known by then, and gets later changes through the setters. It reports the start and
 * end of a search back to this bar, which relabels the cancel button and passes the end on to the
 * registered target.
 */
#include "PublicUIClass/Search/VUMSearchBar.h"

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TextField.h"

namespace kvr {

void VUMSearchBar::init() {
    SearchBar::init();
    // The bar's picture under everything, the field's own picture under its text.
    auto background = ui::ImageView::createWithImage(ui::Image::imageNamed("search_bg"));
    background->setFrame(bounds());
    // Index 0 matters twice: it keeps the picture below the field, and layoutSubviews() resizes
    // whatever subview is at the front of the list.
    insertSubviewAtIndex(background, 0);
    auto fieldBackground = ui::ImageView::createWithImage(ui::Image::imageNamed("searcbar"));
    fieldBackground->setFrame(searchTextField()->bounds());
    searchTextField()->insertSubviewAtIndex(fieldBackground, 0);
    setPlaceholder("搜索");
    setBackgroundColor(ui::Color::clear());
}

void VUMSearchBar::setSearchDisplayContentViewController(const std::shared_ptr<ui::ViewController>& vc) {
    contents_ = vc;
    if (searchDisplay_) searchDisplay_->setSearchContentsController(vc);
}

void VUMSearchBar::setSearchTableViewDelegate(std::shared_ptr<VUMSearchTableViewDelegate> d) {
    tableDelegate_ = std::move(d);
    if (searchDisplay_) searchDisplay_->setSearchResultsDelegate(tableDelegate_);
}

// A single pair is kept, so a second call replaces the first; the target is used just to tell
// whether the action may still run.
void VUMSearchBar::addEndSearchTargetAction(const std::shared_ptr<void>& target, EndSearchAction action) {
    endSearchTarget_ = target;
    endSearchAction_ = std::move(action);
}

const std::shared_ptr<VUMSearchDisplayController>& VUMSearchBar::searchDisplay() {
    if (!searchDisplay_) {
        searchDisplay_ =
            VUMSearchDisplayController::initWithSearchBarContentsController(sharedAs<ui::SearchBar>(), contents_.lock());
        // The controller holds the bar weakly while the bar owns it, so the two form no ownership
        // cycle.
        searchDisplay_->setDelegate(sharedAs<VUMSearchBar>());
        searchDisplay_->setSearchResultsDelegate(tableDelegate_);
    }
    return searchDisplay_;
}

void VUMSearchBar::layoutSubviews() {
    SearchBar::layoutSubviews();
    if (!subviews().empty()) subviews().front()->setFrame(bounds());
    // Creating the controller also makes it the bar's delegate, so this call is what lets editing
    // start a search even if nobody asked for searchDisplay() before.
    searchDisplay();
}

void VUMSearchBar::changeCancelButtonText() {
    const auto& button = cancelButton();
    if (!button) return;
    ui::TextAttributes a;
    a.foregroundColor = ui::Color::fromHex("50a1c6");
    // Style 0, the default, shows "完成"; any other value shows "取消".
    button->setAttributedTitleForState(ui::AttributedString(tsearchBarStyle_ != 0 ? "取消" : "完成", a),
                                       ui::ControlStateNormal);
}

void VUMSearchBar::searchDisplayControllerWillBeginSearch(VUMSearchDisplayController&) {
    // The button is requested before its title is changed, since changeCancelButtonText() does
    // nothing without one.
    setShowsCancelButton(true);
    changeCancelButtonText();
}

void VUMSearchBar::searchDisplayControllerWillEndSearch(VUMSearchDisplayController&) {
    if (endSearchTarget_.expired() || !endSearchAction_) return;
    // After the will-end notice has returned.
    std::weak_ptr<void> target = endSearchTarget_;
    // Both are copied, so replacing the pair before the queued call runs doesn't affect it. The
    // target is checked again at that time, as it may have gone meanwhile.
    EndSearchAction action = endSearchAction_;
    pf::runOnMain([target, action] {
        if (target.lock()) action();
    });
}

}  // namespace kvr
