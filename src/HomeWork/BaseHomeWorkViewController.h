#pragma once
// The homework list: a paged list of the signed-in user's homework under a bar of
// drop-down filters whose headers depend on the role. Students see their own homework,
// teachers, assistants and parents the homework they follow. One screen for phone and pad.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Lists/BaseTableViewLogicViewController.h"
#include "Platform/UI/TableView.h"
#include "PublicUIClass/Menus/JPullDownListMenu.h"

namespace kvr {

class HomeWorkModel;
class HomeWorkParam;
class NameValueModel;
class RVRefreshTableView;

class BaseHomeWorkViewController : public BaseTableViewLogicViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static std::shared_ptr<BaseHomeWorkViewController> create() { return ui::make<BaseHomeWorkViewController>(); }
    KVR_CLASS_NAME(BaseHomeWorkViewController)

    using NameValueList = std::vector<std::shared_ptr<NameValueModel>>;
    // Which request field a header sets.
    enum class FilterField { None, Grade, Subject, State };

    // Made on first use: page 1 of 20, every filter at "all".
    const std::shared_ptr<HomeWorkParam>& param();
    const std::vector<std::shared_ptr<HomeWorkModel>>& dataSource() const { return dataSource_; }
    const NameValueList& subjectSectionList() const { return subjectSectionList_; }
    const std::shared_ptr<JPullDownListMenu>& jpullDownListMenu();
    const std::shared_ptr<RVRefreshTableView>& mainTableView();

    void viewDidLoad() override;
    void initViews();
    void loadListMenuData();
    // The option lists in header order; a list that is not given adds no header list.
    static std::vector<JPullDownMenuOptionList> menuListParametricAssemblyWithGrades(
        const std::optional<NameValueList>& subjects, const std::optional<NameValueList>& grades);
    void requestHomework();
    void refreshHomeworkList();
    void refreshHomeworkListByStatu(bool changed);
    void showNoDataView();
    void removeNoDataView();
    // A filter choice of the bar, by header index.
    void selectFilterOption(const std::shared_ptr<NameValueModel>& option, std::int64_t headerIndex);

    // The headers of the signed-in user's role, left to right, and what each one sets.
    static std::vector<std::string> headerTitlesForRole();
    static FilterField filterFieldAt(std::int64_t headerIndex);

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    BaseHomeWorkViewController() = default;

private:
    void addNotification();
    void layoutListViews();

    std::shared_ptr<HomeWorkParam> param_;
    std::vector<std::shared_ptr<HomeWorkModel>> dataSource_;
    NameValueList subjectSectionList_;
    std::shared_ptr<JPullDownListMenu> jpullDownListMenu_;
    std::shared_ptr<RVRefreshTableView> mainTableView_;
};

}  // namespace kvr
