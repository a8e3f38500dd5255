/*
 * Drives a filterable, paged homework table from one shared request object. Filter choices, pull
 * gestures and notifications change that object's fields and call requestHomework, whose reply
 * replaces or extends the rows, moves the page number on and reloads the table. The signed-in role
 * decides which filters exist, and three places must agree on their order: the header titles, the
 * option lists and the index-to-field mapping. The menu options load through a separate request,
 * so the two replies may arrive in either order.
 */
#include "HomeWork/BaseHomeWorkViewController.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Overlays/RVUIViewHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Base/Images/UIImageCategory.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/NameValueModel.h"
#include "HomeWork/Detail/HomeworkDetailViewController.h"
#include "HomeWork/HomeworkTableCell.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ShapeLayer.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVDatas/Model/CommonGradeAndSubject.h"
#include "TAVDatas/Model/HomeWorkModel.h"
#include "TAVDatas/Model/HomeWorkParam.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"

namespace kvr {

namespace {

constexpr const char* kHomeworkCellId = "HomeworkTableCell";
constexpr const char* kHomeworkUploadSuc = "cn.brelo.kvr.HomeworkAnswerUploadSuc";
constexpr const char* kHomeworkStateChange = "cn.brelo.kvr.ReceiveHomewrokStateChangeByGTMessage";
// Also the yardstick for paging: a reply holding exactly this many items means another page may
// follow.
constexpr std::int64_t kHomeworkPageSize = 20;

bool homeworkListIsPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }

// Other covers everyone who is neither assistant nor teacher, students included.
enum class HomeworkListRole { Teacher, Assistant, Other };

// The assistant flag is tested first, so an account carrying both flags gets the assistant's three
// headers, not the teacher's two.
HomeworkListRole homeworkListRole() {
    auto global = VNTGlobal::sharedVNTGlobal();
    if (global->getIsAssiant()) return HomeworkListRole::Assistant;
    if (global->getIsTeacher()) return HomeworkListRole::Teacher;
    return HomeworkListRole::Other;
}

// Pairs each name with its model and drops null entries. The model travels in the option as a
// shared_ptr<NameValueModel>, and the menu's select handler casts back to exactly that type, so
// both ends must change together.
JPullDownMenuOptionList homeworkOptions(const BaseHomeWorkViewController::NameValueList& items) {
    JPullDownMenuOptionList options;
    for (const auto& item : items)
        if (item) options.push_back({item->name(), item});
    return options;
}

// Puts an entry with id 0 in front of the items. Choosing it runs through selectFilterOption like
// any other entry and sends "0" for that field.
JPullDownMenuOptionList homeworkOptionsAfterAll(const char* all, const BaseHomeWorkViewController::NameValueList& items) {
    BaseHomeWorkViewController::NameValueList list{NameValueModel::initWithIdName(0, all)};
    list.insert(list.end(), items.begin(), items.end());
    return homeworkOptions(list);
}

}  // namespace

// The one request object of this screen, reused for each request. Its page number is the paging
// cursor: it names the page to ask for next, while the filter fields keep their values until
// another choice overwrites them.
const std::shared_ptr<HomeWorkParam>& BaseHomeWorkViewController::param() {
    if (!param_) {
        param_ = HomeWorkParam::create();
        param_->setPageNo(1);
        param_->setPageSize(kHomeworkPageSize);
        param_->setHomeworkType(0);
    }
    return param_;
}

// The order here must match filterFieldAt and menuListParametricAssemblyWithGrades, since the menu
// reports a choice by header index alone.
std::vector<std::string> BaseHomeWorkViewController::headerTitlesForRole() {
    switch (homeworkListRole()) {
        case HomeworkListRole::Assistant: return {"年级", "科目", "类型"};
        case HomeworkListRole::Teacher: return {"年级", "类型"};
        case HomeworkListRole::Other: break;
    }
    return {"科目", "类型"};
}

// The same index means different fields by role: index 1 is Subject for an assistant but State for
// a teacher or anyone else.
BaseHomeWorkViewController::FilterField BaseHomeWorkViewController::filterFieldAt(std::int64_t headerIndex) {
    static const std::vector<FilterField> teacher{FilterField::Grade, FilterField::State};
    static const std::vector<FilterField> assistant{FilterField::Grade, FilterField::Subject, FilterField::State};
    static const std::vector<FilterField> other{FilterField::Subject, FilterField::State};
    const auto role = homeworkListRole();
    const auto& fields = role == HomeworkListRole::Teacher     ? teacher
                         : role == HomeworkListRole::Assistant ? assistant
                                                               : other;
    // The range test comes before the cast to size_t, which would turn a negative index into a
    // huge one.
    if (headerIndex < 0 || headerIndex >= static_cast<std::int64_t>(fields.size())) return FilterField::None;
    return fields[static_cast<std::size_t>(headerIndex)];
}

// Built on first use and sized from the view's bounds, so it belongs after the view exists. The
// handler it installs forwards each choice to selectFilterOption.
const std::shared_ptr<JPullDownListMenu>& BaseHomeWorkViewController::jpullDownListMenu() {
    if (!jpullDownListMenu_) {
        // Each header starts with its title item alone; the options arrive with the reply.
        std::vector<JPullDownMenuOptionList> titles;
        for (const auto& title : headerTitlesForRole()) {
            const std::int64_t id = title == std::string("类型") ? -1 : 0;
            titles.push_back(homeworkOptions({NameValueModel::initWithIdName(id, title)}));
        }
        const ui::Float W = view()->bounds().size.width;
        // On a screen 1024 wide the pad bar starts at 534 (1024 - 490). This frame is provisional:
        // layoutListViews switches the bar to constraints.
        const ui::Rect frame = homeworkListIsPad()
                                   ? ui::Rect(30, 30, ui::Screen::mainScreen().bounds().size.width - 490, 44)
                                   : ui::Rect(0, 0, W, 44);
        jpullDownListMenu_ = JPullDownListMenu::initWithFrameMenuTitleArray(frame, titles);
        // Stays hidden until the first list request is answered, whether by success or by failure.
        jpullDownListMenu_->setHidden(true);
        // The screen owns the menu and the menu owns this handler, so a strong capture would form
        // a cycle and neither would be freed.
        std::weak_ptr<BaseHomeWorkViewController> weak = sharedAs<BaseHomeWorkViewController>();
        jpullDownListMenu_->setHandleSelectDataBlock([weak](const JPullDownMenuOption& option, std::int64_t index) {
            auto self = weak.lock();
            if (!self) return;
            // The pointer form of any_cast gives null on a type mismatch instead of throwing; the
            // choice then counts as one without a model.
            auto model = std::any_cast<std::shared_ptr<NameValueModel>>(&option.object);
            self->selectFilterOption(model ? *model : nullptr, index);
        });
    }
    return jpullDownListMenu_;
}

// Built on first use with this screen as both data source and delegate, then handed to the base
// screen through setTableView. Call it before anything that relies on the base's table.
const std::shared_ptr<RVRefreshTableView>& BaseHomeWorkViewController::mainTableView() {
    if (!mainTableView_) {
        mainTableView_ = RVRefreshTableView::create(view()->bounds());
        mainTableView_->setDataSource(sharedAs<BaseHomeWorkViewController>());
        mainTableView_->setDelegate(sharedAs<BaseHomeWorkViewController>());
        mainTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        mainTableView_->setEstimatedRowHeight(90);
        setTableView(mainTableView_);
    }
    return mainTableView_;
}

// The order matters: initViews creates the table that the pull gestures attach to, and both pull
// blocks are set before headerBeginRefreshing starts the first refresh, which is what loads page
// 1.
void BaseHomeWorkViewController::viewDidLoad() {
    BaseTableViewLogicViewController::viewDidLoad();
    initViews();
    setTitle(VNTGlobal::sharedVNTGlobal()->getIsStudent() ? "我的作业" : "作业检查");
    if (homeworkListIsPad()) {
        if (auto nav = navigationController())
            nav->navigationBar()->setShadowImage(
                UIImageCategory::imageWithColorFrame(UIColorCategory::colorWithHexadecimal("cccccc"), ui::Rect(0, 0, 1, 1)));
        // No way back on the pad: the user centre's menu stays beside the list.
        navigationItem()->setLeftBarButtonItem(
            ui::BarButtonItem::initWithTitleStyleTargetAction("", ui::BarButtonItemStyle::Plain, this, nullptr));
    }
    addNotification();
    loadListMenuData();
    std::weak_ptr<BaseHomeWorkViewController> weak = sharedAs<BaseHomeWorkViewController>();
    // Pulling down restarts at page 1. The block holds the screen weakly because the screen's own
    // table outlives no one else and would otherwise keep its owner alive.
    initDownPullRefreshWithBlock([weak] {
        if (auto self = weak.lock()) {
            self->param()->setPageNo(1);
            self->requestHomework();
        }
    });
    // Pulling up leaves the page number alone: the previous successful reply has already moved it
    // to the next page.
    initUpPullRefreshWithBlock([weak] {
        if (auto self = weak.lock()) self->requestHomework();
    });
    headerBeginRefreshing();
}

// Both views must be in the hierarchy before layoutListViews runs, because its constraints tie
// them to the host view and to each other.
void BaseHomeWorkViewController::initViews() {
    view()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    auto table = mainTableView();
    table->setBackgroundColor(view()->backgroundColor());
    BaseHelper::setExtraCellLineHidden(table);
    view()->addSubview(table);
    view()->addSubview(jpullDownListMenu());
    layoutListViews();
}

// Reads the two view fields directly instead of through their getters, so both must have been
// created by then. The table hangs from the bar's bottom edge and fills the rest of the host.
void BaseHomeWorkViewController::layoutListViews() {
    const bool pad = homeworkListIsPad();
    auto& bar = *jpullDownListMenu_;
    auto& table = *mainTableView_;
    auto& host = *view();
    bar.setTranslatesAutoresizingMaskIntoConstraints(false);
    table.setTranslatesAutoresizingMaskIntoConstraints(false);
    const ui::Float side = pad ? 30 : 0;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> all;
    all.push_back(bar.leftAnchor().constraintEqualToAnchorConstant(host.leftAnchor(), side));
    all.push_back(bar.topAnchor().constraintEqualToAnchorConstant(host.topAnchor(), pad ? 20 : 0));
    // On the pad the side is 30, so the bar is 60 narrower than the host and leaves 30 free at
    // each edge; on the phone it spans the full width.
    all.push_back(bar.widthAnchor().constraintEqualToAnchorConstant(host.widthAnchor(), -2 * side));
    all.push_back(bar.heightAnchor().constraintEqualToConstant(44));
    all.push_back(table.leftAnchor().constraintEqualToAnchorConstant(host.leftAnchor(), side));
    all.push_back(table.topAnchor().constraintEqualToAnchorConstant(bar.bottomAnchor(), pad ? 20 : 0));
    all.push_back(table.widthAnchor().constraintEqualToAnchorConstant(host.widthAnchor(), -2 * side));
    all.push_back(table.bottomAnchor().constraintEqualToAnchor(host.bottomAnchor()));
    ui::LayoutConstraint::activateConstraints(all);
}

void BaseHomeWorkViewController::addNotification() {
    auto& center = pf::NotificationCenter::defaultCenter();
    std::weak_ptr<BaseHomeWorkViewController> weak = sharedAs<BaseHomeWorkViewController>();
    // Owned by the screen: the base screen removes them when it goes.
    center.addObserver(this, kHomeworkUploadSuc, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->refreshHomeworkList();
    });
    // The payload is read as a bool with false as the fallback, and refreshHomeworkListByStatu
    // ignores false.
    center.addObserver(this, kHomeworkStateChange, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->refreshHomeworkListByStatu(n.objectAs<bool>(false));
    });
}

// Fetches grades and subjects and turns them into the menu's option lists. The callbacks hold the
// screen strongly, so it stays alive for as long as they are kept.
void BaseHomeWorkViewController::loadListMenuData() {
    subjectSectionList_.clear();
    auto self = sharedAs<BaseHomeWorkViewController>();
    TAVCommonModuleData::sharedTAVCommonModuleData()->requestCommonGradeAndSubjectStartSuccessFailure(
        [] {},
        [self](const std::shared_ptr<CommonGradeAndSubject>& reply) {
            // A null reply leaves both lists empty, and the menu still gets its "all" entries and
            // the states.
            NameValueList grades, subjects;
            if (reply) {
                grades = reply->grades();
                subjects = reply->subjects();
            }
            self->subjectSectionList_.insert(self->subjectSectionList_.end(), subjects.begin(), subjects.end());
            std::vector<JPullDownMenuOptionList> lists;
            // nullopt and an empty list differ: nullopt leaves the header's list out, while an
            // empty list still yields one holding just the "all" entry. Passing an empty list for
            // a teacher's subjects would add a list and shift the states to the wrong header.
            switch (homeworkListRole()) {
                case HomeworkListRole::Teacher: lists = menuListParametricAssemblyWithGrades(std::nullopt, grades); break;
                case HomeworkListRole::Assistant:
                    lists = menuListParametricAssemblyWithGrades(self->subjectSectionList_, grades);
                    break;
                case HomeworkListRole::Other:
                    lists = menuListParametricAssemblyWithGrades(self->subjectSectionList_, std::nullopt);
                    break;
            }
            self->jpullDownListMenu()->setMenuDataArray(std::move(lists));
        },
        [self](const std::string& failure) {
            BaseHelper::showProgressHudInViewFailTextResponseType(self->view(), failure, 0);
        });
}

// Grades come first, then subjects, then states, whatever the parameter order. With three grades
// and no subjects the result is two lists: one of four entries, "all" included, and the state
// list, which gets no added entry.
std::vector<JPullDownMenuOptionList> BaseHomeWorkViewController::menuListParametricAssemblyWithGrades(
    const std::optional<NameValueList>& subjects, const std::optional<NameValueList>& grades) {
    std::vector<JPullDownMenuOptionList> lists;
    if (grades) lists.push_back(homeworkOptionsAfterAll("全部年级", *grades));
    if (subjects) lists.push_back(homeworkOptionsAfterAll("全部科目", *subjects));
    lists.push_back(homeworkOptions(TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->getAllHomeworkStatusList()));
    return lists;
}

// Asks for the page named by the shared request object. The reply handler reads the page number
// when the reply arrives, not when the request left, so code that resets the number must send a
// new request right away to supersede the pending one.
void BaseHomeWorkViewController::requestHomework() {
    auto self = sharedAs<BaseHomeWorkViewController>();
    // Only the newest list request's reply is delivered by the client, so an earlier,
    // overlapping page cannot land over a refresh.
    TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->requestMyHomeWorkListStartSuccessFailure(
        param(), [] {},
        [self](const std::vector<std::shared_ptr<HomeWorkModel>>& items, std::size_t sent) {
            // Both indicators are ended because the handler doesn't know whether a pull down, a
            // pull up, a filter or a notification started the request.
            self->headerEndRefreshing();
            self->footerEndRefreshing();
            auto& p = *self->param();
            // Page 1 replaces the rows and later pages append. Clearing here, not when the request
            // is sent, keeps the old rows on screen while a refresh is under way or if it fails.
            if (p.pageNo() == 1) {
                self->dataSource_.clear();
                self->jpullDownListMenu()->setHidden(false);
            }
            // Full by what the server sent: an item the client cannot read still filled it.
            if (static_cast<std::int64_t>(sent) == p.pageSize()) {
                // With 20 sent and 18 readable, 18 rows are added and the page still moves on. If
                // the server holds exactly 20 items, the next request brings 0, which ends the
                // paging and leaves the rows as they are.
                self->resetNoMoreData();
                p.setPageNo(p.pageNo() + 1);
            } else {
                // A short page leaves the page number where it is.
                self->noticeNoMoreData();
            }
            self->dataSource_.insert(self->dataSource_.end(), items.begin(), items.end());
            // Tested after the insert and on the whole list, so an empty later page doesn't bring
            // up the prompt over existing rows.
            if (self->dataSource_.empty())
                self->showNoDataView();
            else
                self->removeNoDataView();
            // Must follow the changes to dataSource_, from which the table takes its row count and
            // models.
            self->mainTableView()->reloadData();
        },
        [self](const std::string&) {
            // A failure keeps the rows and the page number, so the next pull up asks for the same
            // page again. The bar is shown here too, so filters stay reachable when the first
            // request fails.
            self->jpullDownListMenu()->setHidden(false);
            if (self->dataSource_.empty())
                self->showNoDataView();
            else
                self->removeNoDataView();
            self->headerEndRefreshing();
            self->footerEndRefreshing();
        });
}

// Keeps the chosen filters and restarts only the paging; the rows are replaced once the reply
// arrives.
void BaseHomeWorkViewController::refreshHomeworkList() {
    param()->setPageNo(1);
    requestHomework();
}

// On false nothing happens: no request is sent and the stored red-point flag keeps its value.
void BaseHomeWorkViewController::refreshHomeworkListByStatu(bool changed) {
    if (!changed) return;
    KeyValueService::saveWithKeyBoolVal("homeworkRedPoint", false);
    refreshHomeworkList();
}

// Removes an earlier prompt first, so repeated empty replies don't stack several on the table.
void BaseHomeWorkViewController::showNoDataView() {
    auto table = mainTableView();
    RVUIViewHelper::removePromptViewInView(table);
    RVUIViewHelper::showPromptViewInViewFrameTextTextLabelBlock(
        table, ui::Rect(0, homeworkListIsPad() ? 200 : 160, table->bounds().size.width, 30), "暂时还没有作业哦~");
}

void BaseHomeWorkViewController::removeNoDataView() { RVUIViewHelper::removePromptViewInView(mainTableView()); }

// Writes the choice into one field and leaves the others, so filters combine. An assistant picking
// id 3 under header 1 sets the subject to "3" and keeps the grade and state. A null option counts
// as id 0, the id of the "all" entries.
void BaseHomeWorkViewController::selectFilterOption(const std::shared_ptr<NameValueModel>& option,
                                                    std::int64_t headerIndex) {
    auto& p = *param();
    // The old page number counted pages of the previous selection, so a new one starts over; page
    // 1 also makes the reply replace the rows.
    p.setPageNo(1);
    const std::int64_t id = option ? option->modelId() : 0;
    switch (filterFieldAt(headerIndex)) {
        case FilterField::Grade: p.setGradeId(std::to_string(id)); break;
        case FilterField::Subject: p.setSubjectId(std::to_string(id)); break;
        case FilterField::State: p.setHomeworkType(id); break;
        case FilterField::None: std::fprintf(stderr, "%s[行号:%d] 不符合\n", __func__, __LINE__); break;
    }
    requestHomework();
}

long BaseHomeWorkViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataSource_.size());
}

ui::TableViewCellPtr BaseHomeWorkViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<HomeworkTableCell>(tableView.dequeueReusableCellWithIdentifier(kHomeworkCellId));
    // Reached when the table has no cell to reuse, or when the one it returns is of another type
    // and the cast gives null.
    if (!cell) cell = HomeworkTableCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, kHomeworkCellId);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    if (!homeworkListIsPad()) cell->setBackgroundColor(view()->backgroundColor());
    // The check keeps an index outside the current list from reading past its end.
    if (indexPath.row >= 0 && indexPath.row < static_cast<long>(dataSource_.size()))
        cell->setHomeWorkModel(dataSource_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::optional<ui::Float> BaseHomeWorkViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                      const ui::IndexPath&) {
    return homeworkListIsPad() ? 80 : 90;
}

// Done at display time, when the cell's bounds give the size to draw. A new background is built
// each time because a reused cell may have had other corners. A lone row is first and last and
// gets all four corners; the middle one of three gets none and a plain rectangle.
void BaseHomeWorkViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView,
                                                                           ui::TableViewCell& cell,
                                                                           const ui::IndexPath& indexPath) {
    // Phone cells keep the plain background set when the cell was made.
    if (!homeworkListIsPad()) return;
    // The pad's rows make one rounded card: rounded top on the first, bottom on the last.
    cell.setBackgroundColor(ui::Color::clear());
    const long count = tableViewNumberOfRowsInSection(tableView, indexPath.section);
    const long row = indexPath.row;
    const ui::Rect bounds(0, 0, cell.bounds().size.width, cell.bounds().size.height);
    unsigned corners = 0;
    if (row == 0) corners |= ui::RectCornerTopLeft | ui::RectCornerTopRight;
    if (row == count - 1) corners |= ui::RectCornerBottomLeft | ui::RectCornerBottomRight;
    auto path = corners ? ui::BezierPath::bezierPathWithRoundedRectByRoundingCornersCornerRadii(bounds, corners, {8, 8})
                        : ui::BezierPath::bezierPathWithRect(bounds);
    auto shape = ui::ShapeLayer::create();
    shape->setPath(path);
    shape->setFillColor(ui::Color::rgb255(255, 255, 255, 0.8));
    auto background = ui::View::create(bounds);
    background->layer()->addSublayer(shape);
    if (count > 1 && row != count - 1) {
        // For a cell 600 wide and 80 high the line starts at x 15, y 79 and is 570 long, leaving
        // 15 free on both sides.
        auto line = BaseHelper::drawOnePointLineWithOriginWidth({15, bounds.size.height - 1}, bounds.size.width - 30);
        line->setBackgroundColor(tableView.separatorColor());
        background->addSubview(line);
    }
    cell.setBackgroundView(background);
}

void BaseHomeWorkViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                  const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
    // Follows the deselect, so the row's highlight is cleared even when the index no longer fits
    // the list.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(dataSource_.size())) return;
    const auto& homework = dataSource_[static_cast<std::size_t>(indexPath.row)];
    auto detail = HomeworkDetailViewController::create();
    // A null entry or one without an id still opens the detail screen, with an empty id.
    detail->setHomeworkId(homework ? homework->homeworkId().value_or("") : std::string());
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(detail, true);
}

}  // namespace kvr
