#include "TAVCourse/Members/CourseMemberViewController.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/MenuController.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"

namespace kvr {

namespace {

constexpr const char* kCourseMemberCellId = "CourseMemberCell";
constexpr ui::Float kCourseMemberHeaderWidth = 216;

std::shared_ptr<ui::Button> courseMemberHeaderButton(ui::Float x, const char* image) {
    auto button = ui::Button::create({x, 5, 30, 30});
    button->layer()->setCornerRadius(5);
    button->setClipsToBounds(true);
    auto picture = BaseHelper::themeImageWithImageName(image);
    button->setImageForState(picture, ui::ControlStateNormal);
    button->setImageForState(picture, ui::ControlStateSelected);
    button->setBackgroundImageForState(UIImageCategory::imageWithColor(ui::Color::clear()), ui::ControlStateNormal);
    return button;
}

}  // namespace

void CourseMemberViewController::setIsOneForOne(bool value) {
    isOneForOne_ = value;
    if (headerView_) applyMuteAllVisibility();
}

void CourseMemberViewController::applyMuteAllVisibility() {
    if (blockTalkBtn_) blockTalkBtn_->setHidden(isOneForOne_ || !CourseMemberLesson::mayMute());
}

std::shared_ptr<ui::View> CourseMemberViewController::headerView() {
    if (!headerView_) {
        headerView_ = ui::View::create({0, 0, kCourseMemberHeaderWidth, 40});
        headerView_->setBackgroundColor(ui::Color::rgb255(91, 91, 91, 0.8));
    }
    return headerView_;
}

std::shared_ptr<ui::SearchBar> CourseMemberViewController::searchBar() {
    if (!searchBar_) {
        searchBar_ = ui::SearchBar::create({0, 0, kCourseMemberHeaderWidth, 44});
        searchBar_->setPlaceholder("搜索在线成员");
        searchBar_->setDelegate(sharedAs<CourseMemberViewController>());
    }
    return searchBar_;
}

void CourseMemberViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("学员");
    initUI();
}

void CourseMemberViewController::initUI() {
    auto root = view();
    const ui::Rect b = root->bounds();
    auto header = headerView();
    // The standard spacing below the top edge.
    header->setFrame({0, 8, b.size.width, 40});
    header->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
    root->addSubview(header);
    mainTableView_ = ui::TableView::create({0, 48, b.size.width, std::max<ui::Float>(0, b.size.height - 48)});
    mainTableView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    auto self = sharedAs<CourseMemberViewController>();
    mainTableView_->setDataSource(self);
    mainTableView_->setDelegate(self);
    mainTableView_->setBackgroundColor(ui::Color::clear());
    mainTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    root->addSubview(mainTableView_);
    configHeaderView();
}

void CourseMemberViewController::configHeaderView() {
    // Placed from the bar's first width; they keep these frames when the bar stretches.
    const ui::Float width = kCourseMemberHeaderWidth;
    headerLabel_ = ui::Label::create({10, 0, width - 10, 40});
    headerLabel_->setBackgroundColor(ui::Color::clear());
    headerLabel_->setTextColor(ui::Color::whiteColor());
    headerView_->addSubview(headerLabel_);
    blockTalkBtn_ = courseMemberHeaderButton(width - 80, "blockFlagForAll");
    blockTalkBtn_->setBackgroundImageForState(UIImageCategory::imageWithColor(ui::Color::fromHex("e52e3c")),
                                              ui::ControlStateSelected);
    blockTalkBtn_->setSelected(lesson_.blockAll(courseId_));
    std::weak_ptr<CourseMemberViewController> weak = sharedAs<CourseMemberViewController>();
    blockTalkBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->blockTalkBtnClicked();
        },
        ui::ControlEventTouchUpInside);
    applyMuteAllVisibility();
    headerView_->addSubview(blockTalkBtn_);
    searchMemberBtn_ = courseMemberHeaderButton(width - 40, "searchMember");
    searchMemberBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->searchMemberBtnClicked();
        },
        ui::ControlEventTouchUpInside);
    headerView_->addSubview(searchMemberBtn_);
    headerLabel_->setText("在线(" + std::to_string(dataSource_.size()) + ")");
}

void CourseMemberViewController::reloadWithData(const Members& members) {
    dataSource_ = members;
    personDataSource_ = CourseMemberLesson::indexOf(dataSource_);
    reloadAll();
    if (blockTalkBtn_) blockTalkBtn_->setSelected(lesson_.blockAll(courseId_));
}

void CourseMemberViewController::reloadAll() {
    if (mainTableView_) mainTableView_->reloadData();
    if (headerLabel_) headerLabel_->setText("在线(" + std::to_string(dataSource_.size()) + ")");
}

std::shared_ptr<ParticipantModel> CourseMemberViewController::memberAt(long row) const {
    const Members& rows = isSearching_ ? searchSource_ : dataSource_;
    return row >= 0 && static_cast<std::size_t>(row) < rows.size() ? rows[static_cast<std::size_t>(row)] : nullptr;
}

long CourseMemberViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(isSearching_ ? searchSource_.size() : dataSource_.size());
}

ui::TableViewCellPtr CourseMemberViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<CourseMemberCell>(tableView.dequeueReusableCellWithIdentifier(kCourseMemberCellId));
    if (!cell) {
        cell = CourseMemberCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, kCourseMemberCellId);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setDelegate(sharedAs<CourseMemberViewController>());
    }
    cell->setModel(memberAt(path.row));
    return cell;
}

std::optional<ui::Float> CourseMemberViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return isSearching_ || isShow_ ? searchBar()->frame().size.height : 0;
}

std::shared_ptr<ui::View> CourseMemberViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    return isSearching_ || isShow_ ? std::static_pointer_cast<ui::View>(searchBar()) : nullptr;
}

void CourseMemberViewController::searchMemberBtnClicked() {
    isFirstRespone_ = !isFirstRespone_;
    isShow_ = !isShow_;
    isSearching_ = false;
    if (mainTableView_) mainTableView_->reloadData();
    if (isFirstRespone_)
        searchBar()->becomeFirstResponder();
    else
        searchBar()->endEditing(true);
}

void CourseMemberViewController::reloaUIScrolling() {
    searchBar()->endEditing(true);
    isSearching_ = !searchBar()->text().empty();
}

void CourseMemberViewController::scrollViewDidScroll(ui::ScrollView&) { reloaUIScrolling(); }
void CourseMemberViewController::scrollViewWillBeginDragging(ui::ScrollView&) { reloaUIScrolling(); }

void CourseMemberViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& searchText) {
    isSearching_ = !searchText.empty();
    std::weak_ptr<CourseMemberViewController> weak = sharedAs<CourseMemberViewController>();
    CourseMemberLesson::search(personDataSource_, searchText, [weak](CourseMemberLesson::Index matches) {
        auto self = weak.lock();
        if (!self) return;
        self->searchSource_ = CourseMemberLesson::membersOfMatches(self->dataSource_, matches);
        if (self->mainTableView_) self->mainTableView_->reloadSectionsWithRowAnimation({0}, ui::TableViewRowAnimation::None);
    });
}

void CourseMemberViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
    searchBar()->resignFirstResponder();
    if (isOneForOne_) return;
    auto member = memberAt(path.row);
    if (!member || !lesson_.tapMayMute(courseId_, *member)) return;
    auto cell = std::dynamic_pointer_cast<CourseMemberCell>(tableView.cellForRowAtIndexPath(path));
    if (!cell) return;
    cell->becomeFirstResponder();
    auto& menu = ui::MenuController::sharedMenuController();
    menu.setMenuItems({{member->isBlocked() ? "解除禁言" : "禁言", CourseMemberCell::kBlockUserAction}});
    menu.setTargetRectInView(cell->rectForShowUIMenuController(), cell);
    menu.setMenuVisibleAnimated(true, true);
}

void CourseMemberViewController::blockUserCell(ui::Object*, CourseMemberCell& cell) {
    std::fprintf(stderr, "%s[行号:%d] 禁言按钮回调\n", __func__, __LINE__);
    if (auto member = cell.model()) lesson_.toggleMember(courseId_, *member);
}

void CourseMemberViewController::blockTalkBtnClicked() {
    searchBar()->resignFirstResponder();
    showAlertViewForBlockUserAll();
}

std::shared_ptr<KVRAlertView> CourseMemberViewController::showAlertViewForBlockUserAll() {
    auto self = sharedAs<CourseMemberViewController>();
    return lesson_.confirmMuteAll(courseId_, [self] {
        if (self->blockTalkBtn_) self->blockTalkBtn_->setSelected(!self->blockTalkBtn_->isSelected());
    });
}

}  // namespace kvr
