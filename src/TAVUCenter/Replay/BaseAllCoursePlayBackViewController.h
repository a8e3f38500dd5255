#pragma once
// What the phone and tablet all-course replay browsers share: browse mode (three filter
// menus over the course list) and search mode (the search bar as the bar's title over the
// search list), the two queries and their paging, the replies and the empty states. Each
// device's screen lays the lists out, builds its rows and opens its package detail.

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"
#include "TAVUCenter/Replay/AllCoursePlayBackSearchViewDelegate.h"

namespace ui {
class Label;
}

namespace kvr {

class AdminQueryCourseParam;
class AllCoursePlayBackSearchView;
class JPullDownListMenu;
class NameValueModel;
class RVRefreshTableView;
class SketchTAVModel;

class BaseAllCoursePlayBackViewController : public BaseViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public AllCoursePlayBackSearchViewDelegate {
public:
    using SketchList = std::vector<std::shared_ptr<SketchTAVModel>>;
    static constexpr std::int64_t kPageSize = 20;
    static constexpr const char* kTitle = "全部课程回放";

    const std::shared_ptr<RVRefreshTableView>& courseListTB();
    const std::shared_ptr<RVRefreshTableView>& searchlistTb();
    const SketchList& dataSource() const { return dataSource_; }
    const SketchList& searchSource() const { return searchSource_; }
    const std::vector<std::shared_ptr<NameValueModel>>& subjectSectionList() const { return subjectSectionList_; }
    const std::shared_ptr<JPullDownListMenu>& jpullDownListMenu();
    const std::shared_ptr<AdminQueryCourseParam>& param();
    const std::shared_ptr<AdminQueryCourseParam>& searchParam();
    const std::shared_ptr<AllCoursePlayBackSearchView>& searchView();
    const std::shared_ptr<ui::Label>& tipLb();
    std::int64_t pageNo() const { return pageNo_; }
    std::int64_t searchPageNo() const { return searchPageNo_; }
    bool isSearching() const { return searching_; }

    void viewDidLoad() override;

    // Browse -> search (the search item) and back (the search bar's "取消").
    void searchAction();
    void searchCancel();
    // The filter bar's pick: menu 0 grade, 1 subject, 2 type.
    void selectFilterOption(const std::shared_ptr<NameValueModel>& option, std::int64_t menuIndex);

    void searchViewCancelClick(ui::Button& button) override;
    void searchViewSearchTextChangedAndToSearch(const std::string& text) override;

    // The packages of the asking list: the course list's, else the search list's.
    const SketchList& packagesOf(const ui::TableView& tableView) const;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    BaseAllCoursePlayBackViewController();

    // Device differences.
    virtual ui::TableViewStyle courseListStyle() const = 0;
    virtual ui::Rect filterBarFrame() = 0;
    virtual ui::Float tipFontSize() const = 0;
    virtual void setBrowseBarItems(bool atLoad) = 0;
    virtual void clearBarItemsForSearch() = 0;
    virtual void addTopDecoration() {}
    virtual void layoutLists() = 0;
    // The package of a tapped row, opened in the device's detail screen.
    virtual void openSketchDetail(const std::shared_ptr<SketchTAVModel>& sketch) = 0;
    // The row index in its list of a table position.
    virtual long packageIndexAt(const ui::IndexPath& indexPath) const = 0;

    void setSearchItem();
    void setEmptyItem(bool left);

private:
    void loadListMenuData();
    void requestCourseListPage(std::int64_t page);
    void requestSearchListPage(std::int64_t page);
    void showEmptyPrompt();

    std::shared_ptr<RVRefreshTableView> courseListTB_;
    std::shared_ptr<RVRefreshTableView> searchlistTb_;
    SketchList dataSource_;
    SketchList searchSource_;
    std::vector<std::shared_ptr<NameValueModel>> subjectSectionList_;
    std::shared_ptr<JPullDownListMenu> jpullDownListMenu_;
    std::shared_ptr<AdminQueryCourseParam> param_;
    std::shared_ptr<AdminQueryCourseParam> searchParam_;
    std::shared_ptr<AllCoursePlayBackSearchView> searchView_;
    std::shared_ptr<ui::Label> tipLb_;
    std::int64_t pageNo_ = 0;
    std::int64_t searchPageNo_ = 0;
    bool searching_ = false;
};

}  // namespace kvr
