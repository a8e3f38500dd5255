/*
 * Lists the conversations, downloads new messages and opens the chosen conversation. A refresh
 * finds the newest stored message, asks the server for what follows it, stores the answer and then
 * rebuilds the list from the database, so the rows shown come from storage and not straight from
 * the network. Pulling up appends older conversations from the database alone. On a phone a tap
 * pushes a detail screen; on a tablet the delegate is told, and the selected section is remembered
 * to keep its row highlighted. As there is one section per conversation, a section number is an
 * index into the list.
 */
#include "Messages/MessageMasterViewController.h"

#include "BaseDatas/Model/MessageModel.h"
#include "BaseDatas/Model/MessageParam.h"
#include "BaseDatas/Model/MessageSessionModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "Messages/MessageDetailViewController.h"
#include "Messages/MessageMasterCell.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"

namespace kvr {

const std::shared_ptr<RVRefreshTableView>& MessageMasterViewController::mainTableView() {
    if (!mainTableView_) {
        const bool pad = isPadDevice();
        const ui::Size screen = ui::Screen::mainScreen().bounds().size;
        // The tablet list is a column 360 wide, as tall as the view. On a phone 113 is taken off
        // the screen height, so 568 leaves 455.
        const ui::Rect frame =
            pad ? ui::Rect{0, 0, 360, view()->bounds().size.height}
                : ui::Rect{0, 0, screen.width, screen.height - 20 - 44 - 49};
        mainTableView_ = RVRefreshTableView::create(frame, ui::TableViewStyle::Grouped);
        mainTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        mainTableView_->setShowsVerticalScrollIndicator(false);
        mainTableView_->setEstimatedRowHeight(MessageMasterCell::kRowHeight);
        mainTableView_->setBackgroundColor(pad ? ui::Color::whiteColor() : view()->backgroundColor());
        // The height was read from the view when the table was made; the flexible mask lets it
        // follow later changes of the view's height.
        if (pad) mainTableView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleHeight);
        auto self = sharedAs<MessageMasterViewController>();
        mainTableView_->setDataSource(self);
        mainTableView_->setDelegate(self);
    }
    return mainTableView_;
}

void MessageMasterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    std::weak_ptr<MessageMasterViewController> weak = sharedAs<MessageMasterViewController>();
    // Registered under this object's address, which dealloc uses to remove it. The block holds a
    // weak pointer, so the notification center doesn't keep the screen alive.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, MessageModuleData::kMessageRedPointChangeNotification, [weak](const pf::Notification& n) {
            if (auto self = weak.lock()) self->refreshMessage(n.objectAs<std::int64_t>(0));
        });
    view()->addSubview(mainTableView());
    // The refresh blocks must be in place before the first refresh is started on the next line.
    initRefresh();
    mainTableView()->headerBeginRefreshing();
}

void MessageMasterViewController::dealloc() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    BaseViewController::dealloc();
}

void MessageMasterViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Clears the end-of-list mark, so older conversations can be asked for again on return.
    mainTableView()->resetNoMoreData();
}

void MessageMasterViewController::initRefresh() {
    std::weak_ptr<MessageMasterViewController> weak = sharedAs<MessageMasterViewController>();
    mainTableView()->initDownPullRefreshWithBlock([weak] {
        auto self = weak.lock();
        if (!self) return;
        // A refresh can reorder the rows, so the selection goes back to the top; on a tablet the
        // reload then highlights and opens the first conversation.
        self->selectedIndexPath_ = {0, 0};
        self->requestMessage();
    });
    // The list holds a page of conversations: the older ones come with a pull-up, else a
    // sender past the first page could never be opened.
    mainTableView()->initUpPullRefreshWithBlock([weak] {
        if (auto self = weak.lock()) self->loadNextPageMessageChatListDataSourseFromDB();
    });
}

void MessageMasterViewController::refreshMessage(std::int64_t count) {
    // A count of 0 starts no download. Starting through the header shows the indicator, which
    // requestMessage's final step stops.
    if (count > 0) mainTableView()->headerBeginRefreshing();
}

// Runs as a chain: read the stored messages, request those after the newest, store them, reload
// the list. Each step holds the screen weakly, so closing it midway is harmless to the steps that
// remain.
void MessageMasterViewController::requestMessage() {
    std::weak_ptr<MessageMasterViewController> weak = sharedAs<MessageMasterViewController>();
    MessageModuleData::getLoacalMessageWithDateSendIdSuccess(
        std::nullopt, std::nullopt, [weak](const std::vector<std::shared_ptr<MessageModel>>& stored) {
            auto self = weak.lock();
            if (!self) return;
            auto param = MessageParam::create();
            param->setPullType(1);
            // With nothing stored, the time and id stay unset and the request carries no starting
            // point.
            param->setSize(kDownloadSize);
            // The newest stored message, by time and id: the download goes on after it.
            if (!stored.empty() && stored.front()) {
                param->setDt(stored.front()->ts());
                param->setMsgId(stored.front()->msgId());
            }
            // Shared by success and failure, so that without a connection the stored conversations
            // still appear and the indicator still stops.
            auto done = [weak] {
                if (auto screen = weak.lock()) {
                    screen->loadMessageChatListDataSourseFromDB();
                    screen->mainTableView()->headerEndRefreshing();
                }
            };
            MessageModuleData::sharedMessageModuleData()->requestMessageWithParam(
                param, nullptr,
                [done](const std::vector<std::shared_ptr<MessageModel>>& messages) {
                    // Storing comes before done(), which reads the list back from the database. It
                    // needs no screen, so messages that arrive after the screen has closed are
                    // kept.
                    if (!messages.empty()) MessageModuleData::batchInserMessageList(messages);
                    done();
                },
                [done](const std::string&) { done(); });
        });
}

// Starts again from the first page, dropping any older pages loaded by pulling up. The end-of-list
// mark is cleared for the same reason. On a tablet the delegate also learns whether there is any
// conversation to show.
void MessageMasterViewController::loadMessageChatListDataSourseFromDB() {
    dataSource_.clear();
    for (const auto& row : MessageModuleData::getMessageChatListWithDT(std::nullopt)) dataSource_.push_back(row);
    mainTableView()->reloadData();
    mainTableView()->resetNoMoreData();
    if (isPadDevice())
        if (auto d = delegate()) d->loadMessageChatListDataSourse(!dataSource_.empty());
}

void MessageMasterViewController::loadNextPageMessageChatListDataSourseFromDB() {
    // Paged by the last row's time and sender; the fixed rows have no time and are
    // only on the first page.
    std::optional<pf::Date> before;
    std::optional<std::string> after;
    // Walks back from the end to the last row that has a time, and takes both values from that one
    // row. With a fixed row, A at 10:00 and B at 09:00, the next page starts after 09:00 and B.
    for (auto it = dataSource_.rbegin(); it != dataSource_.rend(); ++it)
        if (*it && (*it)->ts()) {
            before = (*it)->ts(), after = (*it)->senderId();
            break;
        }
    // Rows without a single time give no point to continue from, and reading without one would
    // append the first page again. An empty list does go on, and reads the first page.
    if (!before && !dataSource_.empty()) {
        mainTableView()->footerEndRefreshing();
        mainTableView()->noticeNoMoreData();
        return;
    }
    const auto page = MessageModuleData::getMessageChatListWithDT(before, after);
    for (const auto& row : page) dataSource_.push_back(row);
    mainTableView()->reloadData();
    mainTableView()->footerEndRefreshing();
    // A later page leaves out the fixed senders shown on the first, so a short page is not
    // yet the end: the end is when nothing older is left past it.
    bool end = page.empty();
    // The extra query is made only for a short page that isn't empty, so page.back() is valid. A
    // full page leaves the question to the next pull.
    if (!end && static_cast<std::int64_t>(page.size()) < kPageSize)
        end = MessageModuleData::getMessageChatListWithDT(page.back()->ts(), page.back()->senderId()).empty();
    if (end) mainTableView()->noticeNoMoreData();
}

long MessageMasterViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(dataSource_.size());
}

long MessageMasterViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 1; }

// Filling a cell has side effects on a tablet: the selected section's conversation is marked read
// and reported to the delegate. That is how a reload opens the first conversation without a tap.
ui::TableViewCellPtr MessageMasterViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MessageMasterCell>(
        tableView.dequeueReusableCellWithIdentifier(MessageMasterCell::kReuseIdentifier));
    if (!cell)
        cell = MessageMasterCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                               MessageMasterCell::kReuseIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // An index outside the list returns the cell before any row is read.
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(dataSource_.size())) return cell;
    const auto& row = dataSource_[indexPath.section];
    cell->setModel(row);
    cell->setUnReadCount(row ? MessageModuleData::getUnReadCountBySendId(row->senderId()) : 0);
    if (!isPadDevice()) {
        // The last row has no separator: with three conversations, section 2 hides it. It is set
        // both ways because a reused cell may come from another position.
        if (cell->underLine()) cell->underLine()->setHidden(indexPath.section == static_cast<long>(dataSource_.size()) - 1);
    } else if (indexPath.section == selectedIndexPath_.section) {
        cell->bgView()->setBackgroundColor(ui::Color::fromHex("f7f7f7"));
        if (row) MessageModuleData::markMessageToReadBySendId(row->senderId());
        // Replaces the count set above, which was read before the conversation was marked.
        cell->setUnReadCount(0);
        if (auto d = delegate()) d->didSelectRowAtIndexPathMessageModel(indexPath, row);
    } else {
        // A reused cell may still have the selected row's grey, so white is set explicitly.
        cell->bgView()->setBackgroundColor(ui::Color::whiteColor());
    }
    return cell;
}

std::optional<ui::Float> MessageMasterViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
    return MessageMasterCell::kRowHeight;
}

std::optional<ui::Float> MessageMasterViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    // With one section per conversation, the header is the gap between the cards on a tablet. A
    // phone gets almost zero and not 0, which UIKit's grouped style can take as its default gap.
    return isPadDevice() ? 20.0 : 0.000001;
}

std::optional<ui::Float> MessageMasterViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    return 0.000001;
}

void MessageMasterViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                  const ui::IndexPath& indexPath) {
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(dataSource_.size())) return;
    // A copy and not a reference, so the row stays valid here even if the list is rebuilt during
    // the calls below.
    const auto row = dataSource_[indexPath.section];
    if (!row) return;
    MessageModuleData::markMessageToReadBySendId(row->senderId());
    if (!isPadDevice()) {
        selectedIndexPath_ = indexPath;
        // The lookup may find no cell, for example for a row off screen; the cast then gives null
        // and the badge is left alone.
        if (auto cell = std::dynamic_pointer_cast<MessageMasterCell>(tableView.cellForRowAtIndexPath(indexPath)))
            cell->setUnReadCount(0);
        auto detail = MessageDetailViewController::create();
        // The sender and name are set before the push, so the read is already under way and the
        // title is known when the view loads.
        detail->setSenderId(row->senderId());
        detail->setName(row->senderName());
        if (navigationController()) navigationController()->pushViewControllerAnimated(detail, true);
        return;
    }
    // The old row is whitened before the new one is greyed, so a tap on the row already selected
    // leaves it grey. selectedIndexPath_ must keep its old value until this is done.
    if (auto previous = std::dynamic_pointer_cast<MessageMasterCell>(tableView.cellForRowAtIndexPath(selectedIndexPath_)))
        previous->bgView()->setBackgroundColor(ui::Color::whiteColor());
    if (auto cell = std::dynamic_pointer_cast<MessageMasterCell>(tableView.cellForRowAtIndexPath(indexPath))) {
        cell->bgView()->setBackgroundColor(ui::Color::fromHex("f7f7f7"));
        cell->setUnReadCount(0);
    }
    selectedIndexPath_ = indexPath;
    if (auto d = delegate()) d->didSelectRowAtIndexPathMessageModel(indexPath, row);
}

}  // namespace kvr
