/*
 * Runs the replay screen shared by phone and tablet: a filtered browse list and a keyword search
 * list, each with its own query, rows and page number. Pulling a list, choosing a filter or
 * changing the search text leads to a page request, whose reply goes through applyReplyPage() into
 * that list's rows. Filter and text changes reach the server by starting the list's header
 * refresh, which asks for page 1. Searching hides the browse views without discarding them, so
 * cancelling brings back the loaded rows and filters. Subclasses supply layout, bar items and
 * cells through virtual hooks.
 */
#include "TAVUCenter/Replay/BaseAllCoursePlayBackViewController.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Overlays/RVUIViewHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Model/NameValueModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextField.h"
#include "PublicUIClass/Menus/JPullDownListMenu.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVDatas/Model/AdminQueryCourseParam.h"
#include "TAVDatas/Model/CommonGradeAndSubject.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"
#include "TAVUCenter/Replay/AllCoursePlayBackSearchView.h"

namespace kvr {

namespace {

// The base screen's item of the themed search icon.
constexpr NavItemType kReplaySearchItem = 14;
constexpr const char* kReplaySearchTip = "没有找到相关课程";

using NameValueList = std::vector<std::shared_ptr<NameValueModel>>;

// Each option carries its model as the attached object, and the menu's select block casts it back
// to exactly shared_ptr<NameValueModel>, so the stored type must not change. Null entries are
// dropped.
JPullDownMenuOptionList replayOptions(const NameValueList& items) {
    JPullDownMenuOptionList options;
    for (const auto& item : items)
        if (item) options.push_back({item->name(), item});
    return options;
}

// Puts an entry with id 0 in front, which is how a filter is lifted again: two grades give three
// options, and choosing the first sends grade id "0".
JPullDownMenuOptionList replayOptionsAfterAll(const char* all, const NameValueList& items) {
    NameValueList list{NameValueModel::initWithIdName(0, all)};
    list.insert(list.end(), items.begin(), items.end());
    return replayOptions(list);
}

// Called once for browsing and once for searching, so filters never reach the search query and a
// keyword never reaches the browse query.
std::shared_ptr<AdminQueryCourseParam> replayQuery() {
    auto param = AdminQueryCourseParam::create();
    param->setPageSize(BaseAllCoursePlayBackViewController::kPageSize);
    return param;
}

// One page of a paged reply into its rows and list: the first page starts the rows afresh;
// an empty later page means there is no more.
void applyReplyPage(RVRefreshTableView& list, BaseAllCoursePlayBackViewController::SketchList& rows,
                    const BaseAllCoursePlayBackViewController::SketchList& packages, std::int64_t page) {
    // Rows are cleared before the emptiness test, so an empty first page leaves an empty list and
    // not the old rows. If page 1 brings 20 packages and page 2 brings 5, the list holds 25; an
    // empty page 3 keeps those 25 and marks the end. That mark is reset here, on the next first
    // page.
    if (page == 1) {
        list.resetNoMoreData();
        rows.clear();
    }
    if (!packages.empty()) {
        rows.insert(rows.end(), packages.begin(), packages.end());
        list.reloadData();
        page == 1 ? list.headerEndRefreshing() : list.footerEndRefreshing();
    } else if (page != 1) {
        // No rows changed on this path, so the table is not reloaded.
        list.noticeNoMoreData();
    } else {
        // The rows were just cleared, so the table must be told even though nothing arrived.
        list.reloadData();
        list.headerEndRefreshing();
    }
}

}  // namespace

BaseAllCoursePlayBackViewController::BaseAllCoursePlayBackViewController() = default;

// Built on first use, not in the constructor, because it needs the subclass's courseListStyle()
// and a shared pointer to this screen; neither is available during base construction.
const std::shared_ptr<RVRefreshTableView>& BaseAllCoursePlayBackViewController::courseListTB() {
    if (!courseListTB_) {
        courseListTB_ = RVRefreshTableView::create({}, courseListStyle());
        courseListTB_->setDataSource(sharedAs<BaseAllCoursePlayBackViewController>());
        courseListTB_->setDelegate(sharedAs<BaseAllCoursePlayBackViewController>());
        courseListTB_->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
        courseListTB_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        courseListTB_->setShowsVerticalScrollIndicator(false);
        auto footer = ui::View::create();
        footer->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
        courseListTB_->setTableFooterView(footer);
    }
    return courseListTB_;
}

// Shares its data source and delegate with the browse list, which is why the table methods must
// ask packagesOf() which rows are meant. Starts hidden, as the screen opens in browse mode.
const std::shared_ptr<RVRefreshTableView>& BaseAllCoursePlayBackViewController::searchlistTb() {
    if (!searchlistTb_) {
        searchlistTb_ = RVRefreshTableView::create({}, ui::TableViewStyle::Plain);
        searchlistTb_->setDataSource(sharedAs<BaseAllCoursePlayBackViewController>());
        searchlistTb_->setDelegate(sharedAs<BaseAllCoursePlayBackViewController>());
        searchlistTb_->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
        searchlistTb_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        searchlistTb_->setShowsVerticalScrollIndicator(false);
        auto footer = ui::View::create();
        footer->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
        searchlistTb_->setTableFooterView(footer);
        searchlistTb_->setHidden(true);
    }
    return searchlistTb_;
}

// The order of the three menus is a contract: positions 0, 1 and 2 are the indexes
// selectFilterOption() switches on, and loadListMenuData() must fill them in the same order.
const std::shared_ptr<JPullDownListMenu>& BaseAllCoursePlayBackViewController::jpullDownListMenu() {
    if (!jpullDownListMenu_) {
        // Each menu starts with its header entry alone; the options arrive with the reply.
        std::vector<JPullDownMenuOptionList> headers = {
            replayOptions({NameValueModel::initWithIdName(0, "年级")}),
            replayOptions({NameValueModel::initWithIdName(0, "科目")}),
            replayOptions({NameValueModel::initWithIdName(-1, "类型")}),
        };
        jpullDownListMenu_ = JPullDownListMenu::initWithFrameMenuTitleArray(filterBarFrame(), headers);
        // The screen owns the menu and the menu keeps this block, so a strong capture would tie
        // the two into a cycle that never frees.
        std::weak_ptr<BaseAllCoursePlayBackViewController> weak = sharedAs<BaseAllCoursePlayBackViewController>();
        jpullDownListMenu_->setHandleSelectDataBlock([weak](const JPullDownMenuOption& option, std::int64_t index) {
            auto self = weak.lock();
            if (!self) return;
            // The pointer form of any_cast yields null on a type mismatch instead of throwing; the
            // selection then counts as no option.
            auto model = std::any_cast<std::shared_ptr<NameValueModel>>(&option.object);
            self->selectFilterOption(model ? *model : nullptr, index);
        });
    }
    return jpullDownListMenu_;
}

const std::shared_ptr<AdminQueryCourseParam>& BaseAllCoursePlayBackViewController::param() {
    if (!param_) param_ = replayQuery();
    return param_;
}

const std::shared_ptr<AdminQueryCourseParam>& BaseAllCoursePlayBackViewController::searchParam() {
    if (!searchParam_) searchParam_ = replayQuery();
    return searchParam_;
}

const std::shared_ptr<AllCoursePlayBackSearchView>& BaseAllCoursePlayBackViewController::searchView() {
    if (!searchView_) {
        searchView_ = AllCoursePlayBackSearchView::create(
            ui::Rect(20, 0, ui::Screen::mainScreen().bounds().size.width - 40, 30));
        searchView_->setDelegate(sharedAs<BaseAllCoursePlayBackViewController>());
    }
    return searchView_;
}

// Stays hidden until a search reply leaves no rows to show.
const std::shared_ptr<ui::Label>& BaseAllCoursePlayBackViewController::tipLb() {
    if (!tipLb_) {
        tipLb_ = ui::Label::create();
        tipLb_->setText(kReplaySearchTip);
        tipLb_->setTextColor(ui::Color::rgb255(187, 187, 187));
        tipLb_->setFont(ui::Font::systemFontOfSize(tipFontSize()));
        tipLb_->setNumberOfLines(1);
        tipLb_->setTextAlignment(ui::TextAlignment::Center);
        tipLb_->setBackgroundColor(ui::Color::clear());
        tipLb_->setHidden(true);
    }
    return tipLb_;
}

// Views are added before layoutLists(), since the constraints refer to view() as their ancestor.
// The menu is added after both lists so that it lies above them, and the tip comes last.
void BaseAllCoursePlayBackViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    setBrowseBarItems(true);
    setTitle(kTitle);
    addTopDecoration();
    loadListMenuData();
    view()->addSubview(courseListTB());
    view()->addSubview(searchlistTb());
    view()->addSubview(jpullDownListMenu());
    view()->addSubview(tipLb());
    layoutLists();

    std::weak_ptr<BaseAllCoursePlayBackViewController> weak = sharedAs<BaseAllCoursePlayBackViewController>();
    // The refresh blocks must be in place before headerBeginRefreshing() below, because that call
    // is what loads the first page. They hold the screen weakly, as the screen owns the lists that
    // keep them.
    courseListTB_->initUpPullRefreshWithBlock([weak] {
        std::fprintf(stderr, "%s[行号:%d] up\n", __func__, __LINE__);
        // The number is raised before the request: with page 1 loaded, a pull-up asks for page 2.
        // The failure handler takes the step back.
        if (auto self = weak.lock()) self->requestCourseListPage(++self->pageNo_);
    });
    courseListTB_->initDownPullRefreshWithBlock([weak] {
        std::fprintf(stderr, "%s[行号:%d] down\n", __func__, __LINE__);
        if (auto self = weak.lock()) self->requestCourseListPage(self->pageNo_ = 1);
    });
    courseListTB_->headerBeginRefreshing();
    // No refresh is started for this list at load; its first request follows the first search
    // text.
    searchlistTb_->initUpPullRefreshWithBlock([weak] {
        std::fprintf(stderr, "%s[行号:%d] up\n", __func__, __LINE__);
        if (auto self = weak.lock()) self->requestSearchListPage(++self->searchPageNo_);
    });
    searchlistTb_->initDownPullRefreshWithBlock([weak] {
        std::fprintf(stderr, "%s[行号:%d] down\n", __func__, __LINE__);
        if (auto self = weak.lock()) self->requestSearchListPage(self->searchPageNo_ = 1);
    });
}

void BaseAllCoursePlayBackViewController::setSearchItem() {
    std::weak_ptr<BaseAllCoursePlayBackViewController> weak = sharedAs<BaseAllCoursePlayBackViewController>();
    navItemTypeAndIsLeftAndViewBlockAndAction(kReplaySearchItem, false, nullptr, [weak] {
        if (auto self = weak.lock()) self->searchAction();
    });
}

// An item with an empty view takes the place of whatever stood on that side, so nothing visible
// remains there.
void BaseAllCoursePlayBackViewController::setEmptyItem(bool left) {
    auto item = ui::BarButtonItem::initWithCustomView(ui::View::create());
    if (left)
        navigationItem()->setLeftBarButtonItem(item);
    else
        navigationItem()->setRightBarButtonItem(item);
}

// Fills the three filter menus once the grades and subjects arrive. Until then, and after a
// failure, the menus keep their single header entries.
void BaseAllCoursePlayBackViewController::loadListMenuData() {
    subjectSectionList_.clear();
    std::weak_ptr<BaseAllCoursePlayBackViewController> weak = sharedAs<BaseAllCoursePlayBackViewController>();
    TAVCommonModuleData::sharedTAVCommonModuleData()->requestCommonGradeAndSubjectStartSuccessFailure(
        nullptr,
        [weak](const std::shared_ptr<CommonGradeAndSubject>& reply) {
            auto self = weak.lock();
            if (!self) return;
            NameValueList grades;
            // A null reply still builds the menus: grade and subject then offer just their "全部"
            // entry.
            if (reply) {
                grades = reply->grades();
                const auto& subjects = reply->subjects();
                self->subjectSectionList_.insert(self->subjectSectionList_.end(), subjects.begin(), subjects.end());
            }
            // Same order as the menu headers: grade, subject, type. The type options come from
            // local module data and get no extra entry here.
            std::vector<JPullDownMenuOptionList> lists = {
                replayOptionsAfterAll("全部年级", grades),
                replayOptionsAfterAll("全部科目", self->subjectSectionList_),
                replayOptions(CommonalityModuleData::sharedCommonalityModuleData()->getAllBackPlayMenuListSketychType()),
            };
            self->jpullDownListMenu()->setMenuDataArray(std::move(lists));
        },
        [weak](const std::string& failure) {
            if (auto self = weak.lock()) BaseHelper::showProgressHudInViewFailTextResponseType(self->view(), failure, 0);
        });
}

// Stores the chosen id in the browse query and reloads from page 1. Choosing the subject with id 3
// arrives as index 1 and sets the subject id to "3"; grade and subject travel as text, the type as
// a number. A null option counts as id 0.
void BaseAllCoursePlayBackViewController::selectFilterOption(const std::shared_ptr<NameValueModel>& option,
                                                             std::int64_t menuIndex) {
    std::fprintf(stderr, "%s[行号:%d] selectedModel==%s....%d\n", __func__, __LINE__,
                 option ? option->name().c_str() : "(null)", static_cast<int>(menuIndex));
    const std::int64_t id = option ? option->modelId() : 0;
    switch (menuIndex) {
        case 0: param()->setGradeId(std::to_string(id)); break;
        case 1: param()->setSubjectId(std::to_string(id)); break;
        case 2: param()->setSketchType(id); break;
        default: std::fprintf(stderr, "%s[行号:%d] 不符合\n", __func__, __LINE__); break;
    }
    // Goes through the header refresh and not a direct request, so pageNo_ is set back to 1 and
    // the pull-down indicator shows.
    courseListTB()->headerBeginRefreshing();
}

// The page is captured by value, so the reply is handled by the page that was asked for, even if
// pageNo_ has moved on meanwhile.
void BaseAllCoursePlayBackViewController::requestCourseListPage(std::int64_t page) {
    param()->setPageNo(page);
    std::weak_ptr<BaseAllCoursePlayBackViewController> weak = sharedAs<BaseAllCoursePlayBackViewController>();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestAdminAllSketchListWithParamStartSuccessFailure(
        param(), [] {},
        [weak, page](const SketchList& packages) {
            auto self = weak.lock();
            if (!self) return;
            std::fprintf(stderr, "%s[行号:%d] 全部回放数据请求成功\n", __func__, __LINE__);
            auto& list = *self->courseListTB_;
            // Removed ahead of the new rows, so a prompt from an earlier empty reply does not
            // cover them or get stacked with another.
            RVUIViewHelper::removePromptViewInView(self->courseListTB_);
            applyReplyPage(list, self->dataSource_, packages, page);
            if (self->dataSource_.empty()) self->showEmptyPrompt();
        },
        [weak, page](const std::string&) {
            auto self = weak.lock();
            if (!self) return;
            std::fprintf(stderr, "%s[行号:%d] 全部回放数据请求失败\n", __func__, __LINE__);
            // The page never came: the next pull-up asks for it again.
            if (page > 1 && self->pageNo_ == page) self->pageNo_ = page - 1;
            // Ends whichever indicator started this request; the rows already loaded stay as they
            // were.
            page == 1 ? self->courseListTB_->headerEndRefreshing() : self->courseListTB_->footerEndRefreshing();
        });
}

// The prompt is placed inside the list, so it is hidden along with it in search mode. Its origin
// is fixed at 0, 0 because the bounds origin of a scrolling view follows the scroll offset.
void BaseAllCoursePlayBackViewController::showEmptyPrompt() {
    auto list = courseListTB();
    const ui::Rect b = list->bounds();
    RVUIViewHelper::showPromptViewInViewFrameIconTextTextLabelBlock(
        list, ui::Rect(0, 0, b.size.width, b.size.height),
        BaseHelper::themeImageWithImageName("emptyDataIcon.pics/emptyDataIcon_defoliation"), "暂无数据",
        [](const std::shared_ptr<ui::Label>& label) { label->setTextColor(ui::Color::rgb255(187, 187, 187)); });
}

// The search counterpart of requestCourseListPage(), with its own query, rows and page number; an
// empty result shows the tip label instead of the prompt view.
void BaseAllCoursePlayBackViewController::requestSearchListPage(std::int64_t page) {
    searchParam()->setPageNo(page);
    std::weak_ptr<BaseAllCoursePlayBackViewController> weak = sharedAs<BaseAllCoursePlayBackViewController>();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestAdminAllSketchListWithParamStartSuccessFailure(
        searchParam(), nullptr,
        [weak, page](const SketchList& packages) {
            auto self = weak.lock();
            if (!self) return;
            auto& list = *self->searchlistTb_;
            applyReplyPage(list, self->searchSource_, packages, page);
            self->tipLb()->setHidden(!self->searchSource_.empty());
        },
        [weak, page](const std::string&) {
            auto self = weak.lock();
            if (!self) return;
            // Steps back just when no other pull has changed the number. If page 3 fails while
            // searchPageNo_ is 3, it returns to 2 and the next pull-up asks for 3 again; if a
            // pull-down has already set it to 1, it is left alone.
            if (page > 1 && self->searchPageNo_ == page) self->searchPageNo_ = page - 1;
            page == 1 ? self->searchlistTb_->headerEndRefreshing() : self->searchlistTb_->footerEndRefreshing();
            self->tipLb()->setHidden(!self->searchSource_.empty());
        });
}

// Enters search mode by hiding the browse views, which keeps their rows, filters and page number
// for the return.
void BaseAllCoursePlayBackViewController::searchAction() {
    searching_ = true;
    jpullDownListMenu()->setHidden(true);
    courseListTB()->setHidden(true);
    searchlistTb()->setHidden(false);
    setTitle("");
    clearBarItemsForSearch();
    navigationItem()->setTitleView(searchView());
    // Comes after the title view is set, since a text field has to be on screen to take the
    // keyboard focus.
    searchView()->searchTextField()->becomeFirstResponder();
}

// Leaves search mode and reverses searchAction(). The browse list is not requested again; it
// reappears with the rows it had.
void BaseAllCoursePlayBackViewController::searchCancel() {
    searching_ = false;
    if (!searchSource_.empty()) {
        // Clearing and reloading belong together: the table must not go on asking for rows that
        // are gone.
        searchSource_.clear();
        searchlistTb()->reloadData();
    }
    if (!tipLb()->isHidden()) tipLb()->setHidden(true);
    jpullDownListMenu()->setHidden(false);
    courseListTB()->setHidden(false);
    searchlistTb()->setHidden(true);
    setTitle(kTitle);
    // The title view takes precedence over the title text, so it has to go for the title to show
    // again.
    navigationItem()->setTitleView(nullptr);
    setBrowseBarItems(false);
}

void BaseAllCoursePlayBackViewController::searchViewCancelClick(ui::Button&) { searchCancel(); }

// The keyword is stored first because the refresh started next sends searchParam() with page 1.
void BaseAllCoursePlayBackViewController::searchViewSearchTextChangedAndToSearch(const std::string& text) {
    searchParam()->setKeyword(text);
    searchlistTb()->headerBeginRefreshing();
}

// Tells the lists apart by address; a table other than the browse list gets the search rows. The
// result refers to the live vector, so it must not be kept past a reply that changes the rows.
const BaseAllCoursePlayBackViewController::SketchList& BaseAllCoursePlayBackViewController::packagesOf(
    const ui::TableView& tableView) const {
    return &tableView == courseListTB_.get() ? dataSource_ : searchSource_;
}

void BaseAllCoursePlayBackViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
    const auto& packages = packagesOf(tableView);
    // The subclass decides which part of the path counts: for section 2, row 0 the phone yields 2,
    // while the tablet reads the row.
    const long index = packageIndexAt(indexPath);
    // A tap that no longer matches a loaded package is ignored.
    if (index < 0 || index >= static_cast<long>(packages.size())) return;
    openSketchDetail(packages[static_cast<std::size_t>(index)]);
}

}  // namespace kvr
