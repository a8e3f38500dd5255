/*
 * Shows one sender's conversation from the message cache and opens the web links tapped in it.
 * Setting the sender starts the first read, whose answer replaces the list; pulling up reads the
 * next older page and appends it. Both reads carry the generation number current when they began,
 * and an answer whose number is out of date is ignored. The table is made on first use, because
 * the sender can be set before the view loads. Each message fills a section of its own, so a
 * section number is also an index into the list.
 */
#include "Messages/MessageDetailViewController.h"

#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Web/BaseWebViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Overlays/RVUIViewHelper.h"
#include "BaseDatas/Helper/UserInfoHelper.h"
#include "BaseDatas/Model/MessageModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "RVUtils/NSCategory/NSDateCategory.h"

namespace kvr {

namespace {
constexpr long kDetailHeaderLabelTag = 301;
}

// Made on first call, from whichever of setSenderId or viewDidLoad comes first. It registers this
// screen as data source and delegate through a shared pointer, so it can't be called from the
// constructor, when no shared owner exists yet.
const std::shared_ptr<RVRefreshTableView>& MessageDetailViewController::mainTableView() {
    if (!mainTableView_) {
        const ui::Size screen = ui::Screen::mainScreen().bounds().size;
        const ui::Float width = isPadDevice() ? BaseSplitViewController::detailColumnWidth() : screen.width;
        mainTableView_ = RVRefreshTableView::create({0, 0, width, screen.height - 64}, ui::TableViewStyle::Grouped);
        mainTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        mainTableView_->setBackgroundColor(ui::Color::fromHex("f8f8f8"));
        auto self = sharedAs<MessageDetailViewController>();
        mainTableView_->setDataSource(self);
        mainTableView_->setDelegate(self);
    }
    return mainTableView_;
}

void MessageDetailViewController::setSenderId(const std::string& senderId) {
    senderId_ = senderId;
    mainTableView()->headerBeginRefreshing();
    // Choosing sender A and then B gives their reads generations 1 and 2; if A's answer comes
    // last, its 1 no longer matches 2 and B's messages stay on screen.
    const std::uint64_t generation = ++readGeneration_;
    std::weak_ptr<MessageDetailViewController> weak = sharedAs<MessageDetailViewController>();
    MessageModuleData::getLoacalMessageWithDateSendIdSuccess(
        std::nullopt, senderId, [weak, generation](const std::vector<std::shared_ptr<MessageModel>>& messages) {
            auto self = weak.lock();
            // The weak pointer lets the screen close during the read; the answer then finds no
            // owner and does nothing.
            if (!self || generation != self->readGeneration_) return;
            // The list is replaced before the reload, since the table takes its section count and
            // cells from it.
            self->dataSource_ = messages;
            self->mainTableView()->reloadData();
            self->mainTableView()->headerEndRefreshing();
            self->handleNoMassageUI(!self->dataSource_.empty());
        });
}

void MessageDetailViewController::setName(const std::string& name) {
    name_ = name;
    setTitle(name);
}

void MessageDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The name may have been set before the view loaded, so the title is applied again here.
    setTitle(name_);
    if (isPadDevice())
        navItemIsLeftAndNavTextAndViewBlockAndAction(true, std::string(), [](ui::Button& b) { b.setHidden(true); },
                                                     [] {});
    view()->addSubview(mainTableView());
    initRefresh();
}

void MessageDetailViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Clears the end-of-list mark, so that pulling up can read again when the screen comes back.
    mainTableView()->resetNoMoreData();
}

void MessageDetailViewController::initRefresh() {
    // The screen owns the table and the table keeps these blocks, so a strong pointer in them
    // would form a cycle and neither would be freed.
    std::weak_ptr<MessageDetailViewController> weak = sharedAs<MessageDetailViewController>();
    // Pulling down only shows the indicator: the list is the cache, already shown.
    mainTableView()->initDownPullRefreshWithBlock([weak] {
        if (auto self = weak.lock()) self->mainTableView()->headerEndRefreshing();
    });
    mainTableView()->initUpPullRefreshWithBlock([weak] {
        if (auto self = weak.lock()) self->getAndShowOlderData();
    });
}

// Appends the page that follows the last row shown. The generation is read but not raised: this
// read belongs to the current sender and becomes stale only if setSenderId runs before the answer.
// With an empty list there is no last row, and a null message is passed.
void MessageDetailViewController::getAndShowOlderData() {
    // Paged by the last row's time and id: messages that share its second still come.
    std::shared_ptr<MessageModel> last = dataSource_.empty() ? nullptr : dataSource_.back();
    const std::uint64_t generation = readGeneration_;
    std::weak_ptr<MessageDetailViewController> weak = sharedAs<MessageDetailViewController>();
    MessageModuleData::getLoacalMessageOlderThanMessageSendIdSuccess(
        last, senderId_, [weak, generation](const std::vector<std::shared_ptr<MessageModel>>& older) {
            auto self = weak.lock();
            if (!self || generation != self->readGeneration_) return;
            self->dataSource_.insert(self->dataSource_.end(), older.begin(), older.end());
            self->mainTableView()->reloadData();
            self->mainTableView()->footerEndRefreshing();
            // A page of fewer than 20 is the last one: 45 messages arrive as 20, 20 and 5. With
            // exactly 40, one more pull returns an empty page and ends the list. The mark is set
            // after the footer stops, so it is the footer's final state.
            if (older.size() < kPageSize) self->mainTableView()->noticeNoMoreData();
        });
}

// Called after a first page only. Having messages removes the prompt that an earlier, empty sender
// may have left on the table.
void MessageDetailViewController::handleNoMassageUI(bool hasMessages) {
    if (hasMessages) {
        RVUIViewHelper::removePromptViewInView(mainTableView());
        return;
    }
    const ui::Float y = isPadDevice() ? 100 : 35;
    RVUIViewHelper::showPromptViewInViewFrameIconTextTextLabelBlock(
        mainTableView(), {0, y, mainTableView()->frame().size.width, 182},
        BaseHelper::themeImageWithImageName("emptyDataIcon.pics/emptyDataIcon_defoliation"), "暂无消息",
        [](const std::shared_ptr<ui::Label>& label) { label->setTextColor(ui::Color::fromHex("bbbbbb")); });
}

void MessageDetailViewController::selectLink(const std::string& link) {
    // Web pages only; the user id goes to the service's own hosts alone.
    auto address = UserInfoHelper::openableLink(link, true);
    // No address means that the link may not be opened here, and the tap has no further effect.
    if (!address) return;
    auto web = BaseWebViewController::create();
    web->setUrlString(*address);
    if (isPadDevice()) web->setAdjustSize({BaseSplitViewController::detailColumnWidth(), view()->frame().size.height});
    // Held weakly: the navigation stack owns the web screen, and openedWebScreen() gives nullptr
    // once it is gone.
    openedWeb_ = web;
    if (navigationController()) navigationController()->pushViewControllerAnimated(web, true);
}

void MessageDetailViewController::initHeadView() {
    const ui::Float width = mainTableView()->frame().size.width;
    auto header = ui::View::create({0, 0, width, 60});
    // headLabel() is null until this has run, and the label starts without text.
    headLabel_ = ui::Label::create({(width - 200) / 2, 20, 200, 20});
    headLabel_->setFont(ui::Font::systemFontOfSize(18));
    headLabel_->setTextAlignment(ui::TextAlignment::Center);
    header->addSubview(headLabel_);
    mainTableView()->setTableHeaderView(header);
}

long MessageDetailViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(dataSource_.size());
}

long MessageDetailViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 1; }

ui::TableViewCellPtr MessageDetailViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MessageDetailCell>(
        tableView.dequeueReusableCellWithIdentifier(MessageDetailCell::kReuseIdentifier));
    if (!cell)
        cell = MessageDetailCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                               MessageDetailCell::kReuseIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setDelegate(sharedAs<MessageDetailViewController>());
    // A section outside the list gets a cell whose model isn't set, so a reused cell keeps what it
    // showed before.
    if (indexPath.section >= 0 && indexPath.section < static_cast<long>(dataSource_.size()))
        cell->setModel(dataSource_[indexPath.section]);
    return cell;
}

std::optional<ui::Float> MessageDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath& indexPath) {
    // The range check comes before the indexing; 40 is also the smallest row height on a phone.
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(dataSource_.size())) return 40.0;
    return MessageDetailCell::getHeightWith(dataSource_[indexPath.section]);
}

std::optional<ui::Float> MessageDetailViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return 65.0;
}

std::optional<ui::Float> MessageDetailViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    // Almost zero rather than 0, because UIKit's grouped style can take 0 as a request for its
    // default gap.
    return 0.000001;
}

std::shared_ptr<ui::View> MessageDetailViewController::tableViewViewForHeaderInSection(ui::TableView& tableView,
                                                                                     long section) {
    const ui::Float width = tableView.frame().size.width;
    // The 65 must equal the height returned by tableViewHeightForHeaderInSection. The label covers
    // 30 to 50 of it, which leaves 15 above the bubble, and on a table 320 wide it starts at (320
    // - 200) / 2 = 60.
    auto header = ui::View::create({0, 0, width, 65});
    auto label = ui::Label::create({(width - 200) / 2, 30, 200, 20});
    label->setTag(kDetailHeaderLabelTag);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextColor(ui::Color::fromHex("bbbbbb"));
    // A null message or a section outside the list leaves the time blank but still gives a header.
    if (section >= 0 && section < static_cast<long>(dataSource_.size()) && dataSource_[section])
        label->setText(NSDateCategory::formatDate(dataSource_[section]->ts()));
    header->addSubview(label);
    return header;
}

}  // namespace kvr
