// The message tab of the launched app on a tablet: the split view with the conversation
// list on the left, and a tap on a conversation shows its messages on the right.

#include <gtest/gtest.h>

#include "BaseDatas/Model/MessageModel.h"
#include "KVRTAVPhone/AppLaunchFixture.h"
#include "Messages/MessageDetailViewController.h"
#include "Messages/MessageMasterViewController.h"
#include "Messages/MessageSplitViewControllerForPad.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableView.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"

namespace kvr::testing {
namespace {

// Launches the app in its tablet layout with a stored account, waits for the conversation list to
// fill, selects one conversation and checks both sides of the split view. Both tests run the same
// walk, one with a student's account and one with a teacher's. The detail screen is fetched once,
// before the selection, so the later checks also require that this same screen is refilled and not
// replaced by a new one.
class PadMessageTab : public AppLaunchFixture {
protected:
    // Animations and timers run on the virtual clock: a pause after a tap still lets the
    // sandbox's replies in flight land, without its idle seconds.
    pf::testing::VirtualClockScope clock_;
    SandboxWorkScope sandboxWork_{server_};

    // Returns void because the fatal ASSERT macros leave the function with a plain return. The
    // name goes into the picture's file name, so the two walks don't overwrite each other's
    // output.
    void walk(const std::string& account, const std::string& name, const std::string& senderId,
              const std::string& senderName) {
        ui::configureScreenForDevice(ui::ShellDevice::Pad);
        markInstalled();
        storeSignedIn(account);
        launch();
        ASSERT_TRUE(pf::testing::runUntil([&] { return tabs() != nullptr; }, 20));
        tabs()->setSelectedIndex(1);
        auto centre = std::dynamic_pointer_cast<MessageSplitViewControllerForPad>(tabs()->viewControllers().at(1));
        ASSERT_TRUE(centre) << "the tablet's message tab is the split-view message centre";
        EXPECT_EQ(centre->tabBarItem()->title(), "消息");
        auto list = centre->masterViewController();
        ASSERT_TRUE(pf::testing::runUntil([&] { return list->dataSource().size() > 3; }, 20));
        pf::testing::runUntil([this] { return server_->requestsInFlight() == 0; }, 10);
        pf::testing::runFor(2);
        auto pane = std::dynamic_pointer_cast<ui::NavigationController>(centre->viewControllers().back());
        ASSERT_TRUE(pane);
        auto detail = std::dynamic_pointer_cast<MessageDetailViewController>(pane->topViewController());
        ASSERT_TRUE(detail);
        EXPECT_TRUE(detail->view()->window()) << "the conversation is on screen beside the list";
        EXPECT_EQ(detail->senderId(), "0") << "a refresh opens the first conversation";

        // Each conversation is a section of its own, so the position in the data source is the
        // section number. If no sender matches, the loop stops at the size and the assertion below
        // ends the walk before that index is used.
        long section = 0;
        while (section < static_cast<long>(list->dataSource().size()) &&
               list->dataSource()[section]->senderId() != senderId)
            ++section;
        ASSERT_LT(section, static_cast<long>(list->dataSource().size())) << senderId << " is listed";
        // Selects through the table's delegate method, with no touch involved. The sender ids
        // passed in differ from the "0" opened by the refresh, so the checks below can't pass on
        // the old conversation.
        list->tableViewDidSelectRowAtIndexPath(*list->mainTableView(), {section, 0});
        pf::testing::runFor(2);
        EXPECT_EQ(detail->senderId(), senderId);
        EXPECT_EQ(detail->title(), senderName);
        EXPECT_FALSE(detail->dataSource().empty()) << "the tapped conversation's messages are shown";
        EXPECT_TRUE(list->view()->window()) << "the list stays beside the conversation";
        EXPECT_TRUE(tabs()->tabBar()->window());
        ui::render(delegate_->window(), pf::testing::outputDirectory() + "/pad-messages-" + name + ".png", 1);
    }
};

TEST_F(PadMessageTab, StudentTapsATeachersConversation) { walk("13800000004", "student", "10001", "王建国"); }

TEST_F(PadMessageTab, TeacherTapsAStudentsConversation) { walk("13800000001", "teacher", "40001", "张小明"); }

}  // namespace
}  // namespace kvr::testing
