// The tablet member list and the phone member grid: who a tap may mute, muting one member
// and everyone, the list as a snapshot, search, and updates during a search.

#include "MemberFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/MenuController.h"
#include "Platform/UI/NavigationController.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/Members/CourseMemberViewController.h"
#include "TAVCourse/Members/CourseMemberViewController_iPhone.h"

namespace membertest {
namespace {

using kvr::CourseMemberViewController;
using kvr::CourseMemberViewController_iPhone;

class MemberLists : public MemberTest {
protected:
    // Builds the list in the order a classroom would need: lesson, course and one-to-one flag
    // first, then the view, then the members. The final layout creates the rows, so a test can
    // select one right away.
    std::shared_ptr<CourseMemberViewController> tabletList(const CourseMemberLesson::Members& members,
                                                           bool oneForOne = false) {
        auto list = CourseMemberViewController::create();
        list->setLesson(lesson_);
        list->setCourseId("CR1004");
        list->setIsOneForOne(oneForOne);
        list->view()->setFrame({0, 0, 216, 600});
        window_->addSubview(list->view());
        list->loadViewIfNeeded();
        list->reloadWithData(members);
        list->mainTableView()->layoutIfNeeded();
        return list;
    }
    std::shared_ptr<CourseMemberViewController_iPhone> phoneGrid(const CourseMemberLesson::Members& members) {
        // The phone size must be set before the grid exists. It stays in force afterwards, so a
        // test that goes on with the tablet list has to switch back itself.
        useScreen(320, 568, false);
        auto grid = CourseMemberViewController_iPhone::create();
        grid->setLesson(lesson_);
        grid->setCourseId("CR1004");
        // Kept in the fixture so that the navigation stack around the grid lives as long as the
        // test.
        nav_ = ui::NavigationController::initWithRootViewController(grid);
        window_->setRootViewController(nav_);
        grid->reloadWithData(members);
        grid->mainCollectionView()->layoutIfNeeded();
        return grid;
    }
    static void tapOK(const std::shared_ptr<kvr::KVRAlertView>& alert) {
        ASSERT_TRUE(alert);
        // Checked before the first button is taken, since indexing an empty list would be
        // undefined. Failed assertions here end the helper and not the calling test.
        ASSERT_FALSE(alert->otherButtons().empty());
        pf::testing::tap(alert->otherButtons()[0]);
        // Half a second for the alert to close, so that the next one is not opened on top of it.
        pf::testing::runFor(0.5);
    }
    static void tapCancel(const std::shared_ptr<kvr::KVRAlertView>& alert) {
        ASSERT_TRUE(alert);
        pf::testing::tap(alert->btnCancel());
        pf::testing::runFor(0.5);
    }
    std::vector<std::string> names(const CourseMemberLesson::Members& members) {
        std::vector<std::string> out;
        for (auto& m : members) out.push_back(m->getUName());
        return out;
    }
    std::shared_ptr<ui::NavigationController> nav_;
};

TEST_F(MemberLists, WhoATapMayMute) {
    // Two cases are allowed; each of the others brings in something that forbids the mute: the
    // viewer's rights, the lesson's state, or who the target is. A new rule should get its own row
    // here, so that a failure names the rule that broke.
    struct {
        const char* what;
        std::uint64_t viewerRole;
        std::int64_t viewerLevel;
        bool everyoneMuted;
        bool oneForOne;
        std::shared_ptr<kvr::ParticipantModel> target;
        bool allowed;
    } cases[] = {
        {"a teacher taps a student", 1, 1, false, false, member("40001", 4, "学生甲"), true},
        {"a level-2 assistant taps a student", 3, 2, false, false, member("40001", 4, "学生甲"), true},
        {"a level-1 student taps a student", 4, 1, false, false, member("40001", 4, "学生甲"), false},
        {"while everyone is muted", 1, 1, true, false, member("40001", 4, "学生甲"), false},
        {"one's own row", 1, 1, false, false, member("20001", 1, "我"), false},
        {"a teacher's row", 3, 2, false, false, member("10002", 1, "老师"), false},
        {"a level-3 member", 1, 1, false, false, member("40002", 4, "管理员", 3), false},
        {"a one-to-one lesson", 1, 1, false, true, member("40001", 4, "学生甲"), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The viewer is 20001 in each case, which is what makes the target 20001 in the fifth case
        // the viewer's own row.
        signInAs("20001", c.viewerRole, c.viewerLevel);
        blockAll_ = c.everyoneMuted;
        // The menu controller is shared, so a menu left visible by one case would count as a
        // result of the next.
        ui::MenuController::sharedMenuController().reset();
        // The tablet row's menu.
        auto list = tabletList({c.target}, c.oneForOne);
        list->tableViewDidSelectRowAtIndexPath(*list->mainTableView(), {0, 0});
        EXPECT_EQ(ui::MenuController::sharedMenuController().isMenuVisible(), c.allowed);
        if (c.allowed) {
            ASSERT_EQ(ui::MenuController::sharedMenuController().menuItems().size(), 1u);
            EXPECT_EQ(ui::MenuController::sharedMenuController().menuItems()[0].title, "禁言");
        }
        ui::MenuController::sharedMenuController().reset();
        list->view()->removeFromSuperview();
        // The phone grid's confirmation (it has no one-to-one flag).
        if (c.oneForOne) continue;
        auto grid = phoneGrid({c.target});
        // Counted after the grid is in place, so the difference comes from the tap alone.
        // Comparing before with after also tolerates an alert that an earlier case left open.
        const auto windowsBefore = kvr::KVRAlertView::windowForShowing(false)->subviews().size();
        grid->collectionViewDidSelectItemAtIndexPath(*grid->mainCollectionView(), {0, 0});
        const auto windowsAfter = kvr::KVRAlertView::windowForShowing(false)->subviews().size();
        // An alert is added as a subview of this window, so a higher count means that the
        // confirmation was asked for.
        EXPECT_EQ(windowsAfter > windowsBefore, c.allowed);
        pf::testing::runFor(0.5);
        // The next case starts with the tablet list and needs the pad again.
        useScreen(1024, 768, true);
    }
}

TEST_F(MemberLists, MutingAMemberFromTheRowMenu) {
    auto student = member("40001", 4, "学生甲");
    auto list = tabletList({student});
    // Calls the table's delegate method directly, as a tap on the first row would; the menu it
    // opens is then used by title.
    list->tableViewDidSelectRowAtIndexPath(*list->mainTableView(), {0, 0});
    ASSERT_TRUE(ui::MenuController::sharedMenuController().performItemWithTitle("禁言"));
    EXPECT_TRUE(student->isBlocked());
    // The entry reads member, course and state. It and the notice are both there as soon as the
    // menu action returns, so neither needs a wait.
    EXPECT_EQ(stored_, std::vector<std::string>{"40001_4 CR1004 on"});
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_FALSE(posted_[0]->forAll());
    EXPECT_TRUE(posted_[0]->block());
    EXPECT_EQ(posted_[0]->uidArray(), std::vector<std::string>{"40001_4"});
    // The mute command went out, compressed, to the channel.
    EXPECT_TRUE(pf::testing::runUntil([&] {
        std::lock_guard<std::mutex> lock(client_->sendMutex);
        return client_->sends.size() == 1;
    }));

    // The next menu offers the unmute.
    list->reloadWithData({student});
    // The menu's title follows the member's present state: the same row now offers the opposite
    // action, because the first pass left isBlocked true.
    list->tableViewDidSelectRowAtIndexPath(*list->mainTableView(), {0, 0});
    ASSERT_TRUE(ui::MenuController::sharedMenuController().performItemWithTitle("解除禁言"));
    EXPECT_FALSE(student->isBlocked());
    // The log now holds two entries, on and then off, so the newest is taken from the back.
    EXPECT_EQ(stored_.back(), "40001_4 CR1004 off");
    EXPECT_FALSE(posted_.back()->block());
}

TEST_F(MemberLists, MuteAllIsConfirmedAndCancelChangesNothing) {
    // Runs the same steps on both devices. The flag and the two logs live in the fixture and would
    // carry over, so each pass clears them first.
    for (bool tablet : {true, false}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        blockAll_ = false;
        stored_.clear();
        posted_.clear();
        std::shared_ptr<ui::Button> button;
        // Hides which screen is being tested: ask opens that screen's confirmation, and the checks
        // below are written once for both.
        std::function<std::shared_ptr<kvr::KVRAlertView>()> ask;
        // Declared outside the branches so that the chosen screen is still at hand when the pass
        // ends.
        std::shared_ptr<CourseMemberViewController> list;
        std::shared_ptr<CourseMemberViewController_iPhone> grid;
        if (tablet) {
            list = tabletList({member("40001", 4, "学生甲")});
            button = list->blockTalkBtn();
            ask = [list] { return list->showAlertViewForBlockUserAll(); };
        } else {
            grid = phoneGrid({member("40001", 4, "学生甲")});
            button = grid->blockBtn();
            ask = [grid] { return grid->showAlertViewForBlockUserAll(); };
        }
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->isHidden());
        auto alert = ask();
        EXPECT_EQ(alert->lblMsg()->text(), "确认开启全体禁言？");
        tapCancel(alert);
        // Opening and cancelling the question must leave no trace in the store, in the notices or
        // on the button.
        EXPECT_TRUE(stored_.empty());
        EXPECT_TRUE(posted_.empty());
        EXPECT_FALSE(button->isSelected());

        tapOK(ask());
        EXPECT_EQ(stored_, std::vector<std::string>{"all CR1004 on"});
        ASSERT_EQ(posted_.size(), 1u);
        // A notice for everyone is recognised by forAll with an empty list of uids, whereas a
        // single mute carries one uid and forAll false.
        EXPECT_TRUE(posted_[0]->forAll() && posted_[0]->block() && posted_[0]->uidArray().empty());
        EXPECT_TRUE(button->isSelected());

        // Confirming made the store set blockAll, and the screen reads it back through the lesson.
        // The same call therefore asks about lifting the mute this time.
        alert = ask();
        EXPECT_EQ(alert->lblMsg()->text(), "确认解除全体禁言？");
        tapOK(alert);
        EXPECT_EQ(stored_.back(), "all CR1004 off");
        EXPECT_FALSE(posted_.back()->block());
        EXPECT_FALSE(button->isSelected());
        if (list) list->view()->removeFromSuperview();
        useScreen(1024, 768, true);
    }
}

TEST_F(MemberLists, NoMuteAllForOneToOneOrWithoutTheRight) {
    auto list = tabletList({member("40001", 4, "学生甲")}, true);
    EXPECT_TRUE(list->blockTalkBtn()->isHidden());
    // Setting the flag decides the button's visibility anew, without a reload of the members.
    list->setIsOneForOne(false);
    EXPECT_FALSE(list->blockTalkBtn()->isHidden());
    signInAs("40009", 4, 1);
    // The value does not change; it is set again so that the button is judged by the rights of the
    // newly signed-in student.
    list->setIsOneForOne(false);
    EXPECT_TRUE(list->blockTalkBtn()->isHidden());
    // The phone grid does it differently: without the right it has no button at all, so the
    // pointer is null and not a hidden button.
    EXPECT_FALSE(phoneGrid({})->blockBtn());
}

TEST_F(MemberLists, TheTabletListKeepsASnapshotAndSearchesByName) {
    CourseMemberLesson::Members members{member("40001", 4, "Amy"), member("40002", 4, "Bob"),
                                        member("40003", 4, "amanda")};
    auto list = tabletList(members);
    EXPECT_EQ(list->headerLabel()->text(), "在线(3)");
    // The classroom's own list changes later; the rows do not.
    members.pop_back();
    members.push_back(member("40004", 4, "Zed"));
    EXPECT_EQ(names(list->dataSource()), (std::vector<std::string>{"Amy", "Bob", "amanda"}));
    EXPECT_EQ(list->mainTableView()->numberOfRowsInSection(0), 3);

    list->searchMemberBtnClicked();
    EXPECT_TRUE(list->isShow());
    list->searchBar()->setText("AM");
    // Setting the text is followed by an explicit call of the delegate method, which is what
    // starts the search. Case is ignored: AM finds both Amy and amanda, but not Bob.
    list->searchBarTextDidChange(*list->searchBar(), "AM");
    ASSERT_TRUE(settle([&] { return list->searchSource().size() == 2; }));
    EXPECT_EQ(names(list->searchSource()), (std::vector<std::string>{"Amy", "amanda"}));
    EXPECT_EQ(list->mainTableView()->numberOfRowsInSection(0), 2);

    // An update while searching is applied; the rows of the search stay until the text changes.
    list->reloadWithData({members[1]});
    EXPECT_EQ(list->headerLabel()->text(), "在线(1)");
    EXPECT_EQ(names(list->searchSource()), (std::vector<std::string>{"Amy", "amanda"}));
    // An empty result first makes the next wait meaningful: the count then has to go from zero to
    // one through a new search.
    list->searchBarTextDidChange(*list->searchBar(), "zz");
    ASSERT_TRUE(settle([&] { return list->searchSource().empty(); }));
    list->searchBarTextDidChange(*list->searchBar(), "");
    // With no text the result is the whole current list. It has one entry, Bob, which shows that
    // the update made during the search was taken in.
    ASSERT_TRUE(settle([&] { return list->searchSource().size() == 1; }));
    EXPECT_FALSE(list->isSearching());
}

TEST_F(MemberLists, ThePhoneGridKeepsUpdatesThatArriveDuringASearch) {
    auto amy = member("40001", 4, "Amy");
    auto bob = member("40002", 4, "Bob");
    auto grid = phoneGrid({amy, bob});
    // The phone title has a space before the bracket, unlike the tablet's header.
    EXPECT_EQ(grid->titleLabel()->attributedText()->string(), "在线 (2)");
    grid->searchBar()->setText("bo");
    grid->searchBarTextDidChange(*grid->searchBar(), "bo");
    ASSERT_TRUE(settle([&] { return grid->searchSource().size() == 1; }));
    EXPECT_EQ(grid->mainCollectionView()->numberOfItemsInSection(0), 1);

    // Two members join while the search shows: nothing is lost, the last list wins.
    auto cy = member("40003", 4, "Cy");
    // Both lists arrive while "bo" is being searched. They are held back and the second replaces
    // the first, so dataSource keeps its two members and the result keeps Bob.
    grid->reloadWithData({amy, bob, cy});
    grid->reloadWithData({amy, bob, cy, member("40004", 4, "Di")});
    EXPECT_TRUE(grid->hasPendingUpdate());
    EXPECT_EQ(grid->dataSource().size(), 2u);
    EXPECT_EQ(names(grid->searchSource()), std::vector<std::string>{"Bob"});

    // Clearing the text ends the search and shows them.
    grid->searchBar()->setText("");
    // Ending the search applies the waiting list directly, so the checks follow without a wait:
    // four members, four tiles and a new title.
    grid->searchBarTextDidChange(*grid->searchBar(), "");
    EXPECT_FALSE(grid->hasPendingUpdate());
    EXPECT_EQ(names(grid->dataSource()), (std::vector<std::string>{"Amy", "Bob", "Cy", "Di"}));
    EXPECT_EQ(grid->mainCollectionView()->numberOfItemsInSection(0), 4);
    EXPECT_EQ(grid->titleLabel()->attributedText()->string(), "在线 (4)");

    // A mute notice marks the members; one that arrives during a search shows after it.
    grid->searchBar()->setText("a");
    // A search is started again so that the notice below finds the grid busy; its result is not
    // needed and not waited for.
    grid->searchBarTextDidChange(*grid->searchBar(), "a");
    auto notice = kvr::BlockUserNotificationModel::create();
    notice->setBlock(true);
    // The uid is written as 40003_4, member and role, which is Cy.
    notice->setUidArray({"40003_4"});
    CourseMemberLesson::postNotification(notice);
    // The member itself is marked at once, because the test and the grid share the same objects;
    // only the redrawing waits for the end of the search.
    EXPECT_TRUE(cy->isBlocked());
    EXPECT_FALSE(amy->isBlocked());
    EXPECT_TRUE(grid->hasPendingUpdate());
    // Coming back to the screen is the second way to end a search: it empties the text, leaves the
    // searching state and applies what was waiting.
    grid->viewWillAppear(false);
    EXPECT_FALSE(grid->isSearching());
    EXPECT_FALSE(grid->hasPendingUpdate());
    EXPECT_EQ(grid->searchBar()->text(), "");
}

TEST_F(MemberLists, ConfirmingAMemberOnThePhoneMarksItsTile) {
    auto bob = member("40002", 4, "Bob");
    auto grid = phoneGrid({bob});
    grid->collectionViewDidSelectItemAtIndexPath(*grid->mainCollectionView(), {0, 0});
    auto window = kvr::KVRAlertView::windowForShowing(false);
    // The tap does not hand back the alert, so it is looked up among the window's subviews. If
    // there are several, the last one found wins.
    std::shared_ptr<kvr::KVRAlertView> alert;
    for (auto& v : window->subviews())
        if (auto a = std::dynamic_pointer_cast<kvr::KVRAlertView>(v)) alert = a;
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->lblMsg()->text(), "确定禁言: Bob");
    tapOK(alert);
    // Confirming marks the shared member object, which the test holds as well, and sends a notice
    // that names him by uid and role.
    EXPECT_TRUE(bob->isBlocked());
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0]->uidArray(), std::vector<std::string>{"40002_4"});
    // The tile is fetched only after a fresh layout, so that it reflects the new state and not the
    // one before the confirmation.
    grid->mainCollectionView()->layoutIfNeeded();
    auto tile = std::dynamic_pointer_cast<kvr::CourseMemberCell_iPhone>(
        grid->mainCollectionView()->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(tile);
    EXPECT_FALSE(tile->blockFlagView()->isHidden());
    // Four tiles of 72 pt fill a 320 pt row.
    EXPECT_EQ(tile->frame().size, ui::Size(72, 72));
}

}  // namespace
}  // namespace membertest
