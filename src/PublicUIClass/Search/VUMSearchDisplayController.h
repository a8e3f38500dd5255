#pragma once
// The search overlay of a search bar: while searching it dims the content screen's view and,
// once there is text, shows a results table fed by the results data source and delegate.

#include <memory>

#include "Platform/UI/SearchBar.h"
#include "Platform/UI/TableView.h"

namespace ui {
class ViewController;
}

namespace kvr {

class VUMSearchDisplayController;

class VUMSearchDisplayDelegate {
public:
    virtual ~VUMSearchDisplayDelegate() = default;
    virtual void searchDisplayControllerWillBeginSearch(VUMSearchDisplayController& controller) { (void)controller; }
    virtual void searchDisplayControllerWillEndSearch(VUMSearchDisplayController& controller) { (void)controller; }
};

// The results table's feeder.
class VUMSearchTableViewDelegate : public ui::TableViewDataSource, public ui::TableViewDelegate {};

class VUMSearchDisplayController : public ui::SearchBarDelegate,
                                   public std::enable_shared_from_this<VUMSearchDisplayController> {
public:
    // Becomes the bar's delegate.
    static std::shared_ptr<VUMSearchDisplayController> initWithSearchBarContentsController(
        const std::shared_ptr<ui::SearchBar>& searchBar, const std::shared_ptr<ui::ViewController>& contents);

    std::shared_ptr<ui::SearchBar> searchBar() const { return searchBar_.lock(); }
    std::shared_ptr<ui::ViewController> searchContentsController() const { return contents_.lock(); }
    void setSearchContentsController(const std::shared_ptr<ui::ViewController>& vc) { contents_ = vc; }
    std::shared_ptr<VUMSearchDisplayDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<VUMSearchDisplayDelegate>& d) { delegate_ = d; }
    void setSearchResultsDelegate(const std::shared_ptr<VUMSearchTableViewDelegate>& d);
    const std::shared_ptr<ui::TableView>& searchResultsTableView() const { return table_; }
    // The dim view over the content while searching (the table lies on it).
    const std::shared_ptr<ui::View>& overlay() const { return overlay_; }

    bool isActive() const { return active_; }
    void setActive(bool active);

    void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
    void searchBarTextDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
    void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

private:
    VUMSearchDisplayController() = default;
    void placeOverlay();
    std::weak_ptr<ui::SearchBar> searchBar_;
    std::weak_ptr<ui::ViewController> contents_;
    std::weak_ptr<VUMSearchDisplayDelegate> delegate_;
    std::shared_ptr<ui::View> overlay_;
    std::shared_ptr<ui::TableView> table_;
    bool active_ = false;
};

}  // namespace kvr
