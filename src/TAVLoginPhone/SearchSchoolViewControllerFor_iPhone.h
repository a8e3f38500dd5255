#pragma once
// The phone school search: the provinces under a search bar; a searched name lists the
// matching schools page by page; a province walks on to its cities and then to a city's
// schools. The located city is shown as a hint. A chosen school goes back to the profile.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/BaseViewController/BaseTableViewLogicViewController.h"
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

class SearchSchoolViewControllerFor_iPhone : public BaseTableViewLogicViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate,
                                             public ui::SearchBarDelegate,
                                             public SchoolLocationManagerDelegate {
public:
    static std::shared_ptr<SearchSchoolViewControllerFor_iPhone> create() {
        return ui::make<SearchSchoolViewControllerFor_iPhone>();
    }

    KVR_CLASS_NAME(SearchSchoolViewControllerFor_iPhone)

    const std::string& currentGradeId() const { return currentGradeId_; }
    void setCurrentGradeId(const std::string& gradeId) { currentGradeId_ = gradeId; }
    // Opened from the complete-your-details flow.
    bool isPerfectStudentInformationViewControllerFor_iPhone() const {
        return isPerfectStudentInformationViewControllerFor_iPhone_;
    }
    void setIsPerfectStudentInformationViewControllerFor_iPhone(bool on) {
        isPerfectStudentInformationViewControllerFor_iPhone_ = on;
    }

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
    void cancelSearchButtonAction();

    // --- ui::SearchBarDelegate ---
    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
    void searchBarTextDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
    // --- SchoolLocationManagerDelegate ---
    void locationManagerDidUpdateLocations(const std::vector<LocatedPlace>& places) override;
    // --- the table ---
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void viewDidLayoutSubviews() override;

protected:
    SearchSchoolViewControllerFor_iPhone() = default;

private:
    std::string currentGradeId_;
    bool isPerfectStudentInformationViewControllerFor_iPhone_ = false;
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
