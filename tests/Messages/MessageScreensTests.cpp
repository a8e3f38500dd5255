// The message tab against the sandbox: the conversation list with its fixed senders,
// badges and times, selection, refresh rules and a failed download; one conversation's
// pages, headers and links; the tablet's split view; pictures of each on phone and pad.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Web/BaseWebViewController.h"
#include "Base/Refresh/RefreshDrive.h"
#include "Platform/Foundation/Config.h"
#include "Platform/UI/RefreshFooter.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Model/MessageModel.h"
#include "BaseDatas/Model/MessageSessionModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "Messages/MessagesFixture.h"
#include "Messages/MessageDetailCell.h"
#include "Messages/MessageDetailViewController.h"
#include "Messages/MessageMasterCell.h"
#include "Messages/MessageMasterViewController.h"
#include "Messages/MessageSplitViewControllerForPad.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"

namespace kvr::testing {
namespace {

class MessageScreens : public MessagesFixture {
protected:
    std::shared_ptr<MessageMasterViewController> showList() {
        auto list = MessageMasterViewController::create();
        list->setHideLeftNav(true);  // the tab's root, as the application delegate makes it
        nav_ = BaseNavigationController::initWithRootViewController(list);
        window_->setRootViewController(nav_);
        waitForDownloads(1);
        return list;
    }
    std::shared_ptr<MessageMasterCell> listCell(MessageMasterViewController& list, long section) {
        list.mainTableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<MessageMasterCell>(list.mainTableView()->cellForRowAtIndexPath({section, 0}));
    }
    // `count` messages of one sender into the cache, one minute apart, the newest `newestAgo` seconds ago.
    static void storeMessages(const std::string& sender, int count, double newestAgo = 60, double spacing = 60) {
        std::vector<std::shared_ptr<MessageModel>> list;
        const double now = pf::Clock::now();
        for (int i = 0; i < count; ++i) {
            auto m = MessageModel::create();
            m->setMsgId("T" + sender + "-" + std::to_string(i));
            m->setSenderId(sender);
            m->setSenderName(std::string("老师") + sender);
            m->setMessage("第" + std::to_string(i) + "条");
            m->setTs(pf::Date::dateWithTimeIntervalSince1970(now - newestAgo - spacing * (count - 1 - i)));
            list.push_back(m);
        }
        MessageModuleData::batchInserMessageList(list);
    }
    static std::vector<std::string> texts(const std::vector<std::shared_ptr<MessageModel>>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r->message());
        return out;
    }
};

TEST_F(MessageScreens, ListShowsEverySenderWithBadgesAndTimes) {
    ASSERT_TRUE(signIn("13800000004"));
    auto list = showList();
    std::vector<std::string> senders, names;
    for (const auto& row : list->dataSource()) senders.push_back(row->senderId()), names.push_back(row->senderName());
    // The three fixed conversations lead; the others follow, newest first, so that paging
    // back by time reaches every one.
    EXPECT_EQ(senders, (std::vector<std::string>{"0", "1", "2", "30001", "10001"}));
    EXPECT_EQ(names[0], "系统通知");
    auto reminders = listCell(*list, 2);
    ASSERT_TRUE(reminders);
    EXPECT_EQ(reminders->titleLabel()->text(), "上课提醒");
    EXPECT_FALSE(reminders->badgeLabel()->isHidden());
    EXPECT_EQ(reminders->badgeLabel()->text(), "2");
    EXPECT_EQ(reminders->timeLabel()->text().size(), 5u) << "today: HH:mm";
    EXPECT_NE(reminders->timeLabel()->text().find(':'), std::string::npos);
    auto system = listCell(*list, 0);
    EXPECT_NE(system->timeLabel()->text().find('-'), std::string::npos) << "a day ago: MM-dd";
    EXPECT_TRUE(listCell(*list, 4)->underLine()->isHidden()) << "the last row has no separator";
    EXPECT_FALSE(listCell(*list, 0)->underLine()->isHidden());
    EXPECT_EQ(listCell(*list, 0)->underLine()->frame().origin.x, 15);
    picture("list-phone");

    // A tap clears the badge at once and opens the conversation.
    list->tableViewDidSelectRowAtIndexPath(*list->mainTableView(), {2, 0});
    EXPECT_TRUE(reminders->badgeLabel()->isHidden());
    pf::testing::runFor(1);
    auto detail = std::dynamic_pointer_cast<MessageDetailViewController>(nav_->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->senderId(), "2");
    EXPECT_EQ(detail->title(), "上课提醒");
    EXPECT_EQ(MessageModuleData::getUnReadCountBySendId("2"), 0);
    list->tableViewDidSelectRowAtIndexPath(*list->mainTableView(), {9, 0});  // outside the list: nothing
    picture("conversation-phone");
}

TEST_F(MessageScreens, BadgeShowsEveryDigit) {
    auto cell = MessageMasterCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "x");
    for (auto [count, shown] : {std::pair{0, ""}, {5, "5"}, {1234, "1234"}}) {
        cell->setUnReadCount(count);
        EXPECT_EQ(cell->badgeLabel()->isHidden(), count == 0);
        if (count) EXPECT_EQ(cell->badgeLabel()->text(), shown);
        EXPECT_EQ(cell->badgeLabel()->frame().size.width, cell->badgeLabel()->frame().size.height);
    }
}

TEST_F(MessageScreens, AccountWithoutMessagesShowsTheThreeFixedSenders) {
    ASSERT_TRUE(signIn("13800000002"));
    auto list = showList();
    ASSERT_EQ(list->dataSource().size(), 3u);
    const char* names[] = {"系统通知", "课程安排", "上课提醒"};
    for (long s = 0; s < 3; ++s) {
        auto cell = listCell(*list, s);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), names[s]);
        EXPECT_EQ(cell->contentLabel()->text(), "暂无消息");
        EXPECT_EQ(cell->timeLabel()->text(), "");
        EXPECT_TRUE(cell->badgeLabel()->isHidden());
    }
}

TEST_F(MessageScreens, RefreshRulesAndAFailedDownload) {
    ASSERT_TRUE(signIn("13800000004"));
    auto list = showList();
    const auto before = server_->requestsTo("message/list").size();
    ASSERT_EQ(before, 1u);
    auto& center = pf::NotificationCenter::defaultCenter();
    center.postNotificationName(MessageModuleData::kMessageRedPointChangeNotification, std::int64_t(0));
    settle();
    EXPECT_EQ(server_->requestsTo("message/list").size(), before) << "0 does not refresh";
    center.postNotificationName(MessageModuleData::kMessageRedPointChangeNotification, std::int64_t(3));
    waitForDownloads(before + 1);
    EXPECT_EQ(server_->requestsTo("message/list").size(), before + 1);
    const auto sent = nlohmann::json::parse(server_->requestsTo("message/list").back().fieldsJson);
    EXPECT_EQ(sent.value("pullType", nlohmann::json()), 1);
    EXPECT_EQ(sent.value("size", nlohmann::json()), 100);
    EXPECT_TRUE(sent.contains("dt")) << "from the newest stored message";
    EXPECT_EQ(list->dataSource().size(), 5u) << "a second download shows no conversation twice";

    kvr::sandbox::Fault fault;
    fault.httpStatus = 500;
    server_->setFault("message/list", fault);
    list->mainTableView()->headerBeginRefreshing();
    waitForDownloads(before + 2);
    EXPECT_EQ(list->dataSource().size(), 5u) << "the stored conversations stay";
}

// More conversations than a page: pulling up at the end of the list brings the older
// ones, each once, until none is left (without it the 21st sender could never be opened).
TEST_F(MessageScreens, ListPullsUpForOlderConversations) {
    ASSERT_TRUE(signIn("13800000002"));
    for (int i = 0; i < 30; ++i) storeMessages(std::to_string(100 + i), 1, 60 + 60 * i);
    auto list = showList();
    ASSERT_EQ(list->dataSource().size(), 3u + 20u) << "the fixed senders and the newest page";
    list->mainTableView()->footerBeginRefreshing();
    settle(0.5);
    ASSERT_EQ(list->dataSource().size(), 33u);
    std::set<std::string> senders;
    for (const auto& row : list->dataSource()) senders.insert(row->senderId());
    EXPECT_EQ(senders.size(), 33u);
    EXPECT_EQ(list->dataSource().back()->senderId(), "129") << "the oldest last";
    auto footer = RefreshDrive::footer(*list->mainTableView());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->state(), ui::RefreshState::NoMoreData);
    // A pull-down starts again from the first page, and the end can be pulled up again.
    list->mainTableView()->headerBeginRefreshing();
    waitForDownloads(2);
    EXPECT_EQ(list->dataSource().size(), 23u);
    EXPECT_NE(footer->state(), ui::RefreshState::NoMoreData);
}

// Pulling up to the end reaches every conversation once, newest first, whatever the
// page boundaries: a fixed sender's own latest lies among a later page (it is shown on
// the first and left out of that page), or many conversations share one time.
TEST_F(MessageScreens, PullingUpToTheEndReachesEveryConversationOnce) {
    struct Case {
        const char* name;
        int others;
        double spacing;           // seconds between the others' latest messages
        double fixedAgo;          // the fixed sender "1"'s latest, 0 for none
        std::size_t pagesToEnd;   // pull-ups until the footer says no more
    };
    const Case cases[] = {
        {"no conversation", 0, 60, 0, 1},
        {"exactly a page", 20, 60, 0, 1},
        {"one past a page", 21, 60, 0, 1},
        {"a fixed sender among the second page", 45, 60, 60 * 30 + 30, 2},
        {"one time for all", 25, 0, 0, 1},
    };
    ASSERT_TRUE(signIn("13800000002"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SQLiteMapper::deleteWhere(MessageModel::schema(), DbCondition::none());
        SQLiteMapper::deleteWhere(MessageSessionModel::schema(), DbCondition::none());
        for (int i = 0; i < c.others; ++i) storeMessages(std::to_string(100 + i), 1, 60 + c.spacing * i);
        if (c.fixedAgo > 0) storeMessages("1", 1, c.fixedAgo);
        const auto downloads = server_->requestsTo("message/list").size();
        auto list = showList();
        waitForDownloads(downloads + 1);  // its own first refresh has ended
        auto footer = RefreshDrive::footer(*list->mainTableView());
        ASSERT_TRUE(footer);
        std::size_t pulls = 0;
        while (footer->state() != ui::RefreshState::NoMoreData && pulls < 10) {
            list->mainTableView()->footerBeginRefreshing();
            settle(0.5);
            ++pulls;
        }
        EXPECT_EQ(pulls, c.pagesToEnd);
        std::vector<std::string> others;
        std::set<std::string> senders;
        for (const auto& row : list->dataSource()) {
            EXPECT_TRUE(senders.insert(row->senderId()).second) << "twice: " << row->senderId();
            if (row->senderId().size() == 3) others.push_back(row->senderId());
        }
        EXPECT_EQ(senders.size(), 3u + c.others);
        ASSERT_EQ(others.size(), static_cast<std::size_t>(c.others));
        EXPECT_TRUE(std::is_sorted(others.begin(), others.end())) << "newest first, then by sender";
    }
}

TEST_F(MessageScreens, ConversationPagesOfTwentyNewestFirst) {
    ASSERT_TRUE(signIn("13800000002"));
    struct Case {
        int stored;
        std::vector<std::size_t> pages;  // rows shown after the first page and each pull-up
        double spacing = 60;             // seconds between two messages
    };
    // 21 messages of one second: the 21st shares the boundary second of the first page.
    const Case cases[] = {{0, {0}}, {20, {20, 20}}, {45, {20, 40, 45}}, {21, {20, 21, 21}, 0}};
    int sender = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string id = std::to_string(++sender);
        storeMessages(id, c.stored, 60, c.spacing);
        auto detail = MessageDetailViewController::create();
        nav_ = BaseNavigationController::initWithRootViewController(detail);
        window_->setRootViewController(nav_);
        detail->setName("老师");
        detail->setSenderId(id);
        settle();
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            if (p > 0) {
                detail->mainTableView()->footerBeginRefreshing();
                settle(0.5);
            }
            // The page is read from the store on a worker: a slow machine overruns the pause.
            pf::testing::runUntil([&] { return detail->dataSource().size() >= c.pages[p]; });
            ASSERT_EQ(detail->dataSource().size(), c.pages[p]) << "page " << p;
        }
        // Newest first, no message twice.
        const auto shown = texts(detail->dataSource());
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size());
        if (c.spacing > 0)
            for (std::size_t i = 0; i < shown.size(); ++i)
                EXPECT_EQ(shown[i], "第" + std::to_string(c.stored - 1 - static_cast<int>(i)) + "条");
        // A last page shorter than twenty, or an empty pull-up, ends the paging.
        if (c.stored > 0) {
            auto footer = RefreshDrive::footer(*detail->mainTableView());
            ASSERT_TRUE(footer);
            EXPECT_EQ(footer->state(), ui::RefreshState::NoMoreData);
        }
        const bool prompt = detail->mainTableView()->viewWithTag(-11111) != nullptr;
        EXPECT_EQ(prompt, c.stored == 0);
        if (c.stored == 0) {
            EXPECT_EQ(detail->mainTableView()->viewWithTag(-11111)->frame().origin.y, 35);
            picture("conversation-empty-phone");
        }
    }
}

TEST_F(MessageScreens, HeadersHeightsAndLinks) {
    ASSERT_TRUE(signIn("13800000004"));
    const double now = pf::Clock::now();
    auto message = [](const std::string& text, std::optional<double> at) {
        auto m = MessageModel::create();
        m->setSenderId("2");
        m->setMessage(text);
        if (at) m->setTs(pf::Date::dateWithTimeIntervalSince1970(*at));
        return m;
    };
    auto detail = MessageDetailViewController::create();
    detail->loadViewIfNeeded();
    // Times as the headers write them.
    const std::string today = NSDateCategory::formatDate(pf::Date::dateWithTimeIntervalSince1970(now - 60));
    EXPECT_EQ(today.size(), 5u);
    const std::string yesterday = NSDateCategory::formatDate(pf::Date::dateWithTimeIntervalSince1970(now - 86400));
    EXPECT_EQ(yesterday.rfind("昨天 ", 0), 0u) << yesterday;
    const std::string older = NSDateCategory::formatDate(pf::Date::dateWithTimeIntervalSince1970(now - 5 * 86400));
    EXPECT_NE(older.find("月"), std::string::npos) << older;
    EXPECT_EQ(NSDateCategory::formatDate(std::nullopt), "");

    // One line stays near the avatar's height; a long text grows with its lines.
    const ui::Float oneLine = MessageDetailCell::getHeightWith(message("短", now));
    EXPECT_GE(oneLine, 40);
    EXPECT_LT(oneLine, 45);
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "今天的课程安排已经更新，请查看。";
    EXPECT_GT(MessageDetailCell::getHeightWith(message(longText, now)), 5 * oneLine);

    // Only a web address opens the web screen; the user's id goes, after "?" or "&", to
    // the service's own hosts alone.
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"web": {"trustedHosts": ["kivora.test"]}})"));
    nav_ = BaseNavigationController::initWithRootViewController(detail);
    window_->setRootViewController(nav_);
    pf::testing::runFor(1);
    auto cell = MessageDetailCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "cell");
    cell->setDelegate(detail);
    cell->setModel(message("看 https://kivora.test/a", now));
    for (std::uint64_t type : {1u, 2u, 3u, 4u, 9u}) cell->glyphetDidSelectLinkWithType(*cell->contentLabel(), "x", type);
    EXPECT_FALSE(detail->openedWebScreen());
    const std::string uid = VNTGlobal::sharedVNTGlobal()->userModel()->uid().value_or("");
    struct Link {
        const char* link;
        std::string opened;  // "": nothing opens
    };
    for (const Link& l : {Link{"https://kivora.test/a", "https://kivora.test/a?UserId=" + uid},
                          Link{"https://www.kivora.test/a?b=1", "https://www.kivora.test/a?b=1&UserId=" + uid},
                          Link{"https://kivora.test.evil.example/a", "https://kivora.test.evil.example/a"},
                          Link{"https://evil.example/a?b=1", "https://evil.example/a?b=1"},
                          Link{"http://kivora.test/a", "http://kivora.test/a"},
                          Link{"javascript:alert(document.cookie)", ""},
                          Link{"file:///etc/passwd", ""},
                          Link{"ftp://kivora.test/a", ""},
                          Link{" JavaScript:alert(1)//https://kivora.test/", ""}}) {
        SCOPED_TRACE(l.link);
        cell->glyphetDidSelectLinkWithType(*cell->contentLabel(), l.link, GlyphetLinkTypeURL);
        auto web = std::dynamic_pointer_cast<BaseWebViewController>(detail->openedWebScreen());
        if (l.opened.empty()) {
            pf::testing::runFor(0.5);
            EXPECT_EQ(nav_->viewControllers().size(), 1u);
            continue;
        }
        ASSERT_TRUE(web);
        EXPECT_EQ(web->urlString().value_or(""), l.opened);
        EXPECT_EQ(web->adjustSize(), (ui::Size{})) << "full screen on a phone";
        pf::testing::runFor(1);
        nav_->popToRootViewControllerAnimated(false);
        pf::testing::runFor(0.1);
    }
    // A tapped link, and the page it opens, reach the log by host and path: the query can
    // carry the user's identity.
    ::testing::internal::CaptureStderr();
    cell->glyphetDidSelectLinkWithType(*cell->contentLabel(), "https://kivora.test/p?token=s3cr3t#k", GlyphetLinkTypeURL);
    pf::testing::runFor(1);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("kivora.test/p"), std::string::npos) << log;
    EXPECT_EQ(log.find("s3cr3t"), std::string::npos) << log;
    EXPECT_EQ(log.find("UserId"), std::string::npos) << log;
}

TEST_F(MessageScreens, PadSplitShowsTheSelectedConversation) {
    usePad();
    ASSERT_TRUE(signIn("13800000004"));
    auto split = MessageSplitViewControllerForPad::create();
    window_->setRootViewController(split);
    waitForDownloads(1);
    auto list = split->masterViewController();
    ASSERT_EQ(list->dataSource().size(), 5u);
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(split->viewControllers().back());
    ASSERT_TRUE(nav);
    auto detail = std::dynamic_pointer_cast<MessageDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->senderId(), "0") << "the first conversation opens after a refresh";
    EXPECT_EQ(detail->title(), "系统通知");
    auto first = listCell(*list, 0);
    EXPECT_EQ(first->bgView()->backgroundColor(), ui::Color::fromHex("f7f7f7"));
    EXPECT_TRUE(first->badgeLabel()->isHidden());
    ASSERT_FALSE(detail->dataSource().empty());
    EXPECT_EQ(MessageDetailCell::getHeightWith(detail->dataSource().front()), 50) << "the tablet's minimum";
    // The conversation spans the detail column, with no strip of background at its right.
    const ui::Rect column = nav->view()->convertRectToView(nav->view()->bounds(), nullptr);
    const ui::Rect table = detail->mainTableView()->convertRectToView(detail->mainTableView()->bounds(), nullptr);
    EXPECT_NEAR(table.maxX(), column.maxX(), 1);
    picture("split-pad");

    list->tableViewDidSelectRowAtIndexPath(*list->mainTableView(), {4, 0});
    settle();
    EXPECT_EQ(detail->senderId(), "10001");
    EXPECT_EQ(detail->title(), "王建国");
    ASSERT_EQ(detail->dataSource().size(), 1u);
    EXPECT_EQ(listCell(*list, 4)->bgView()->backgroundColor(), ui::Color::fromHex("f7f7f7"));
    EXPECT_EQ(listCell(*list, 0)->bgView()->backgroundColor(), ui::Color::whiteColor());
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "no back item in the detail column";

    // The cover: one for two empty rebuilds, gone with rows.
    split->loadMessageChatListDataSourse(false);
    split->loadMessageChatListDataSourse(false);
    long covers = 0;
    for (const auto& sub : split->view()->subviews()) covers += sub->tag() == MessageSplitViewControllerForPad::kEmptyCoverTag;
    EXPECT_EQ(covers, 1);
    picture("split-pad-empty");
    split->loadMessageChatListDataSourse(true);
    EXPECT_FALSE(split->view()->viewWithTag(MessageSplitViewControllerForPad::kEmptyCoverTag));

    // A link on a tablet takes the detail column's width.
    detail->selectLink("https://kivora.test/x");
    auto web = std::dynamic_pointer_cast<BaseWebViewController>(detail->openedWebScreen());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->adjustSize().width, column.size.width);
}

}  // namespace
}  // namespace kvr::testing
