#pragma once
// The school search that the phone and tablet twins share: the provinces under a search
// bar; a searched name lists the matching schools page by page; a province walks on to its
// cities. The located city is shown as a hint. The twins give their look (SchoolSearchLook),
// their rows, where a chosen school or province goes, and how the screen is left.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/Lists/BaseTableViewLogicViewController.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/SearchBar.h"
#include "Platform/UI/TableView.h"
#include "TAVLoginPhone/SchoolPickSupport.h"

namespace pf {
struct Notification;
}

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class ProvinceModel;
class SchoolModel;
class SearchParams;

// What differs between the twins as plain values and switches.
struct SchoolSearchLook {
    ui::Color viewBackground;
    ui::Color topBarColour;
    ui::Float searchBarRightGap = 60;   // the search bar is (W - gap) wide
    bool clearCancelBackground = false;
    ui::Float headerHeight = 33;
    ui::Float tipsHeight = 33;
    ui::Float tipsFontSize = 12;
    int tipsLines = 2;
    bool tipsHiddenUntilLocated = false;  // also starts with "搜索无结果" and is the header from the start
    bool spinnerOnProvinces = true;       // and the footer stops only when provinces came
    bool clearsTipsOnTyping = true;       // and drops the header when the text is emptied
    bool footerBeforeLoading = false;     // footer, locate, provinces (else locate, provinces, footer)
    bool endsEditingOnSearch = true;      // else the search bar alone resigns
    bool printsSearchFailure = false;
    bool holdsScreenForProvinces = false;
};

class SchoolSearchViewController : public BaseTableViewLogicViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::SearchBarDelegate,
                                   public SchoolLocationManagerDelegate {
public:
    KVR_CLASS_NAME(SchoolSearchViewController)

    const std::string& currentGradeId() const { return currentGradeId_; }
    void setCurrentGradeId(const std::string& gradeId) { currentGradeId_ = gradeId; }

    const std::vector<std::shared_ptr<ProvinceModel>>& dataSources() const { return dataSources_; }
    const std::vector<std::shared_ptr<SchoolModel>>& searchResultDataSources() const {
        return searchResultDataSources_;
    }
    bool isBeingSearched() const { return isBeingSearched_; }
    // Made on first use: page 1 of 20 with the grade id.
    const std::shared_ptr<SearchParams>& searchParams();
    const std::string& cityName() const { return cityName_; }
    const std::shared_ptr<SchoolLocationManager>& locationManager() const { return locationManager_; }
    const std::shared_ptr<ui::View>& topSearchBarView();
    const std::shared_ptr<ui::SearchBar>& mainSearchBar();
    const std::shared_ptr<ui::Button>& cancelSearchButton();
    const std::shared_ptr<ui::View>& searchHeaderView();
    const std::shared_ptr<ui::Label>& notSearchDataTipsInfoLabel();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void requestAllProvinceWithAreaCode();
    void requestTargetSchoolWithName();
    ui::MutableAttributedString getTipsInfoWithSearchedCharacters(const std::string& searched);
    void getLocattion();
    void registerKeyboard();
    void clearKeyboard();
    void keyboardEvent(const pf::Notification& notification);
    virtual void cancelSearchButtonAction() = 0;

    // --- ui::SearchBarDelegate ---
    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
    void searchBarTextDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
    // --- SchoolLocationManagerDelegate ---
    void locationManagerDidUpdateLocations(const std::vector<LocatedPlace>& places) override;
    // --- the table ---
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    SchoolSearchViewController() = default;
    virtual SchoolSearchLook look() const = 0;
    // The twin's kind of table in its own colours; framing, data source and delegate are shared.
    virtual std::shared_ptr<ui::TableView> makeSearchTable(const ui::Rect& frame) = 0;
    // After the row's report was written.
    virtual void schoolChosen(const std::shared_ptr<SchoolModel>& school) = 0;
    virtual void provinceChosen(const std::shared_ptr<ProvinceModel>& province) = 0;
    // The row's title: a school in search mode, else a province (empty when out of range).
    std::shared_ptr<SchoolModel> searchedSchoolAtRow(long row) const;
    std::shared_ptr<ProvinceModel> provinceAtRow(long row) const;
    // The profile flag, under each twin's own name.
    bool fromProfile_ = false;

private:
    std::string currentGradeId_;
    std::vector<std::shared_ptr<ProvinceModel>> dataSources_;
    std::vector<std::shared_ptr<SchoolModel>> searchResultDataSources_;
    bool isBeingSearched_ = false;
    // Moves on with every text change and search; an answer of an earlier round is stale.
    std::uint64_t searchRound_ = 0;
    std::shared_ptr<SearchParams> searchParams_;
    std::string cityName_;
    std::shared_ptr<SchoolLocationManager> locationManager_;
    std::shared_ptr<ui::View> topSearchBarView_;
    std::shared_ptr<ui::SearchBar> mainSearchBar_;
    std::shared_ptr<ui::Button> cancelSearchButton_;
    std::shared_ptr<ui::View> searchHeaderView_;
    std::shared_ptr<ui::Label> notSearchDataTipsInfoLabel_;
};

}  // namespace kvr
