// The photo-offer panel, the photo-source menu, the tablet side bar by viewer role and the
// phone tool column, driven through the calls the classroom makes.

#include <memory>
#include <string>
#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Url.h"
#include "OverlaysFixture.h"
#include "Platform/Testing/ScrollTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Classroom/SideToolCell_iPhone.h"
#include "TAVCourse/Classroom/SidebarTableViewCell.h"
#include "TAVCourse/Classroom/SidebarToolTableViewCell.h"
#include "TAVCourse/Board/CourseCameraTool.h"
#include "TAVCourse/Board/CourseCommonAlertView.h"
#include "TAVCourse/Classroom/SideToolViewController.h"
#include "TAVCourse/Classroom/SidebarItem.h"
#include "TAVCourse/Classroom/SidebarViewController.h"

namespace overlaytest {
namespace {

// Records each answer together with the address the panel holds at that very moment. The test
// expects "left p.png" and an empty address afterwards, so the panel has to call its delegate
// before it clears the address.
struct ColumnsPanelClassroom : kvr::CourseCommonAlertViewDelegate {
    std::vector<std::string> calls;
    // Weak, so the recorder does not keep the panel alive. Once the panel is gone, note() writes
    // "?" for the address.
    std::weak_ptr<kvr::CourseCommonAlertView> panel;
    void note(const std::string& what) {
        auto p = panel.lock();
        calls.push_back(what + " " + (p ? p->imageUrl() : std::string("?")));
    }
    void courseCommonAlertViewActionLeft() override { note("left"); }
    void courseCommonAlertViewActionRight() override { note("right"); }
    void courseCommonAlertViewActionCloseWithResultPageId(const std::string& result, std::int64_t page) override {
        note("close " + result + " " + std::to_string(page));
    }
};

TEST_F(OverlayTest, PhotoPanelAnswersEachButtonAndTheCloseButtonRefuses) {
    auto root = ui::View::create({0, 0, 1024, 768});
    window_->addSubview(root);
    auto panel = kvr::CourseCommonAlertView::create();
    auto classroom = std::make_shared<ColumnsPanelClassroom>();
    classroom->panel = panel;
    panel->setDelegate(classroom);
    // Never placed: nothing opens.
    panel->setImageUrl("https://x.invalid/a.png");
    EXPECT_FALSE(panel->isOpen());
    panel->showIn(root);
    // Placed but closed, the panel is a strip of zero height on the lower edge of the root view,
    // at y = 768.
    EXPECT_EQ(panel->frame(), ui::Rect(90, 768, 300, 0));

    // The three ways to answer share one sequence: offer a picture, let the panel open, tap, let
    // it close. The close button differs by sending a result and a page, "10" and -1.
    const struct {
        const char* name;
        std::function<void()> tap;
        std::string call;
    } cases[] = {
        {"cancel", [&] { pf::testing::tap(panel->buttonLeft()); }, "left p.png"},
        {"accept", [&] { pf::testing::tap(panel->buttonRight()); }, "right p.png"},
        {"close", [&] { pf::testing::tap(panel->buttonClose()); }, "close 10 -1 p.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        classroom->calls.clear();
        panel->setImageUrlAndRole("p.png", 4);
        pf::testing::runFor(0.3);
        EXPECT_TRUE(panel->isOpen());
        // The panel grows upwards from the bottom edge: 768 - 188 = 580.
        EXPECT_EQ(panel->frame(), ui::Rect(90, 580, 300, 188));
        c.tap();
        EXPECT_EQ(classroom->calls, std::vector<std::string>{c.call});
        // The address is gone as soon as the button is tapped, while the panel needs the clock to
        // run before it counts as closed.
        EXPECT_EQ(panel->imageUrl(), "");
        pf::testing::runFor(0.3);
        EXPECT_FALSE(panel->isOpen());
        EXPECT_EQ(panel->frame().size.height, 0);
    }
    // Role 3 is the assistant's wording, every other role the student's.
    panel->setImageUrlAndRole("p.png", 3);
    EXPECT_EQ(panel->labelTips()->text(), "辅导员给您传了一张图片，是否接收并加载？");
    // The second offer arrives while the first is still open. It must replace both the wording and
    // the address.
    panel->setImageUrlAndRole("q.png", 1);
    EXPECT_EQ(panel->labelTips()->text(), "学生给您传了一张图片，是否接收并加载？");
    EXPECT_EQ(panel->imageUrl(), "q.png");
    // No delegate: the buttons just close.
    panel->setDelegate({});
    // The panel has to finish moving before its button can be tapped at its final place.
    pf::testing::runFor(0.3);
    pf::testing::tap(panel->buttonClose());
    pf::testing::runFor(0.3);
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(OverlayTest, PhotoPanelLoadsOnlyHttpsPicturesOfTheServiceHosts) {
    auto root = ui::View::create({0, 0, 1024, 768});
    window_->addSubview(root);
    auto panel = kvr::CourseCommonAlertView::create();
    panel->showIn(root);
    // The configuration is shared by the whole process, so the old value is kept and put back at
    // the end for the tests that follow.
    const std::string before = pf::Config::shared().string("picture.cdnBase");
    pf::Config::shared().setString("picture.cdnBase", "https://pic.kivora.invalid/");
    // The host is read back through the helper and not copied from the line above, so the
    // addresses below use the host the application code gets.
    const std::string cdn = kvr::BaseHelper::pictureCdnBase();
    const auto parsed = pf::Url::parse(cdn);
    ASSERT_TRUE(parsed) << cdn;
    const std::string host = parsed->host;
    auto picture = kvr::BaseHelper::getRoundRedColorImg();
    ASSERT_TRUE(picture);
    const std::string good = "https://" + host + "/offer.png";
    const std::string plain = "http://" + host + "/offer.png";
    const std::string other = "https://elsewhere.invalid/offer.png";
    // All three addresses have a picture in the cache, even those that must be refused. An empty
    // image view therefore means that the panel rejected the address, not that nothing could be
    // loaded.
    for (const auto& url : {good, plain, other}) ui::ImageCache::sharedImageCache().storeImageForKey(picture, url, false);
    const struct {
        std::string url;
        bool shown;
    } cases[] = {{good, true}, {plain, false}, {other, false}, {"not a url", false}};
    // The good address comes first, so the refused ones also show that the earlier picture is
    // taken away. The panel opens in each case, even for text that is no address; just the picture
    // is held back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        panel->setImageUrl(c.url);
        pf::testing::runFor(0.3);
        EXPECT_TRUE(panel->isOpen());
        EXPECT_EQ(panel->imageView()->image() != nullptr, c.shown);
    }
    pf::Config::shared().setString("picture.cdnBase", before);
}

struct ColumnsMenuClassroom : kvr::CourseCameraToolDelegate {
    std::vector<std::string> calls;
    void courseCameraToolSelect(std::uint64_t type) override { calls.push_back("select " + std::to_string(type)); }
    void courseCameraToolClose() override { calls.push_back("close"); }
};

TEST_F(OverlayTest, PhotoSourceMenuReportsAndCloses) {
    auto menu = kvr::CourseCameraTool::initWithFrame({100, 200, 40, 40});
    // The menu is placed beside the given frame, 5 points to the right of it and centred on its
    // height: 100 + 40 + 5 = 145, and 200 + 20 - 101 / 2 = 169.5.
    EXPECT_EQ(menu->frame(), ui::Rect(145, 169.5, 158, 101));
    auto classroom = std::make_shared<ColumnsMenuClassroom>();
    menu->setDelegate(classroom);
    menu->show();
    ASSERT_EQ(menu->buttons().size(), 2u);
    pf::testing::tap(menu->buttons()[1]);
    // One tap gives one report. Choosing a source also takes the menu down, but must not add a
    // "close".
    EXPECT_EQ(classroom->calls, std::vector<std::string>{"select 1"});
    EXPECT_EQ(menu->superview(), nullptr);

    // The same menu object can be shown again after it has closed.
    menu->show();
    pf::testing::tap(menu->btnBackground());
    // The list was not cleared, so the first report is still in it. A tap on the background
    // reports "close" and no choice.
    EXPECT_EQ(classroom->calls, (std::vector<std::string>{"select 1", "close"}));
    EXPECT_EQ(menu->superview(), nullptr);
    EXPECT_EQ(menu->btnBackground(), nullptr);
}

// --- Side bar ---

struct ColumnsTaps {
    // The actions of the items write here through a reference, so this object has to outlive the
    // bar or column that holds them. The tests declare it first for that reason.
    std::vector<std::string> log;
};

// Builds the rows in the order each viewer sees them. The position matters, because the bar finds
// people by row: a teacher's own row is 3 and the assistant's is 2, while for role 3 the own row
// is 2 and the teacher comes last at 5.
std::vector<std::shared_ptr<kvr::SidebarItem>> columnsSidebarItems(long role, ColumnsTaps& taps) {
    using kvr::SidebarItem;
    auto act = [&taps](const std::string& name) {
        // The name is copied, since it is a parameter that ends when act returns; the log is
        // shared by reference. The flag passed to the action becomes " on" or " off".
        return [&taps, name](bool on) { taps.log.push_back(name + (on ? " on" : " off")); };
    };
    auto person = [&](const char* desc, const char* name) {
        return SidebarItem::initWithAvatarImageAndDescAndAction(SidebarItem::Avatar{}, desc, act(name));
    };
    auto tool = [&](const char* name) {
        return SidebarItem::initWithNomalImageAndSelectedImageAndAction(kvr::BaseHelper::getRoundRedColorImg(),
                                                                       kvr::BaseHelper::getRoundRedColorImg(), act(name));
    };
    auto exit = SidebarItem::initWithAvatarImageAndDescAndAction(kvr::BaseHelper::themeImageWithImageName("exist"),
                                                                 "退出", act("exit"));
    if (role == 1)
        return {exit, person("学生未加入", "student"), person("辅导员", "assistant"), person("", "own"), tool("camera"),
                tool("chat")};
    if (role == 4)
        return {exit, person("老师未加入", "teacher"), person("辅导员", "assistant"), person("", "own"), tool("chat")};
    return {exit, person("学生未加入", "student"),
            SidebarItem::initWithNomalImageAndSelectedImageAndAction(nullptr, nullptr, act("assistant")),
            tool("visibility"), tool("chat"), person("老师未加入", "teacher")};
}

class Sidebar : public OverlayTest {
protected:
    // Signs the role in before the controller is created, then gives the view the height that
    // belongs to the role: 569 for roles 1 and 4, 601 for the others.
    std::shared_ptr<kvr::SidebarViewController> build(long role, ColumnsTaps& taps) {
        signIn(static_cast<std::uint64_t>(role));
        auto bar = kvr::SidebarViewController::create();
        bar->view()->setFrame({0, 20, 90, role == 1 || role == 4 ? 569.0 : 601.0});
        window_->addSubview(bar->view());
        bar->setItems(columnsSidebarItems(role, taps));
        // The outer view is laid out first and the table after it, so the cells the tests ask for
        // exist when this returns.
        bar->view()->layoutIfNeeded();
        bar->itemsTableView()->layoutIfNeeded();
        return bar;
    }
};

// The expected rows follow the order of columnsSidebarItems. Member role 2 is found in the
// student's row like role 4, and viewer role 2 sees the same order as role 3. For example, a
// teacher looking for role 4 among 6 rows gets row 1.
TEST_F(Sidebar, RowIndexesByViewerAndMemberRole) {
    const struct {
        long viewer, member, count, row;
    } cases[] = {{1, 1, 6, 3}, {1, 3, 6, 2}, {1, 4, 6, 1}, {1, 2, 6, 1}, {4, 1, 5, 1}, {4, 3, 5, 2},
                 {4, 4, 5, 3}, {3, 1, 6, 5}, {3, 3, 6, 2}, {3, 4, 6, 1}, {2, 1, 6, 5}, {2, 4, 6, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(kvr::SidebarViewController::rowIndexForMemberRoleViewerRoleCount(c.member, c.viewer, c.count), c.row)
            << c.viewer << " sees " << c.member;
    // The own row must agree with looking up one's own role in the table above: 3 for roles 1 and
    // 4, and 2 for role 3.
    EXPECT_EQ(kvr::SidebarViewController::ownRowIndexForViewerRoleCount(1, 6), 3);
    EXPECT_EQ(kvr::SidebarViewController::ownRowIndexForViewerRoleCount(4, 5), 3);
    EXPECT_EQ(kvr::SidebarViewController::ownRowIndexForViewerRoleCount(3, 6), 2);
}

// Person rows are 75 high and tool rows 24. For role 1 that is 4 * 75 + 2 * 24 = 348, so 221 of
// the 569 points lie outside the cells. Role 4 has one tool row less, 324 in all, and must still
// fill the same 569.
TEST_F(Sidebar, CellKindsAndHeightsAddUpToTheSlotPerRole) {
    const struct {
        long role;
        std::vector<bool> tool;
        double height;
    } cases[] = {{1, {false, false, false, false, true, true}, 569},
                 {4, {false, false, false, false, true}, 569},
                 {3, {false, false, false, true, true, false}, 601},
                 {2, {false, false, false, true, true, false}, 601}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        ColumnsTaps taps;
        auto bar = build(c.role, taps);
        auto& table = *bar->itemsTableView();
        for (std::size_t s = 0; s < c.tool.size(); ++s) {
            // Each item is a section of its own with a single row, so the item index goes into the
            // section and the row is 0.
            auto cell = table.cellForRowAtIndexPath({long(s), 0});
            ASSERT_TRUE(cell) << s;
            EXPECT_EQ(std::dynamic_pointer_cast<kvr::SidebarToolTableViewCell>(cell) != nullptr, c.tool[s]) << s;
            EXPECT_EQ(cell->frame().size.height, c.tool[s] ? 24 : 75) << s;
        }
        // The small tolerance leaves room for spacing that is not a whole number of points.
        EXPECT_NEAR(table.contentSize().height, c.height, 0.2);
        bar->view()->removeFromSuperview();
    }
}

TEST_F(Sidebar, TapsFlipTheItemAndTheOwnRowShowsTheClosedMicrophone) {
    ColumnsTaps taps;
    auto bar = build(4, taps);
    auto& table = *bar->itemsTableView();
    pf::testing::tapCell(table, {0, 0});
    pf::testing::tapCell(table, {0, 0});
    // The exit row does not stay selected. Each tap therefore reports "exit on" again, as the log
    // below shows, where an ordinary row would alternate.
    EXPECT_FALSE(bar->items()[0]->isSelected());
    pf::testing::tapCell(table, {3, 0});
    // On the own row, selected means that the microphone is closed: the first tap selects it and
    // ends the speaking state, and the second one brings it back.
    EXPECT_TRUE(bar->items()[3]->isSelected());
    EXPECT_FALSE(bar->getIsSpeakerAtIndex(3));
    pf::testing::tapCell(table, {3, 0});
    EXPECT_TRUE(bar->getIsSpeakerAtIndex(3));
    EXPECT_EQ(taps.log, (std::vector<std::string>{"exit on", "exit on", "own on", "own off"}));
    // A tool row's icon changes only when the classroom says so; a person row ignores it.
    bar->reloadSelectToolImgAtIndexAndSelected(3, true);
    EXPECT_FALSE(bar->items()[3]->isSelected());
    // An empty caption replaces the previous one.
    bar->reloadDescWithDescAtIndex("张老师", 1);
    bar->reloadDescWithDescAtIndex("", 1);
    // The cell is fetched once and kept. The later checks read the same object, so the reload
    // calls have to change the visible cell and not just stored data.
    auto teacher = std::dynamic_pointer_cast<kvr::SidebarTableViewCell>(table.cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(teacher);
    EXPECT_EQ(teacher->descLabel()->text(), "");
    // A hidden indicator keeps running, and a restart skips it.
    bar->reloadMicroPhoneVisableAtIndex(false, 1);
    bar->reloadMicroPhoneWithIsSpeakerAtIndex(true, 1);
    // The indicator was hidden first and then told that the person speaks. The speaking state must
    // not make it visible again, and the restart below must not either.
    EXPECT_TRUE(teacher->microphone()->isHidden());
    EXPECT_TRUE(teacher->microphone()->isAnimating());
    bar->reStartMicroAnimtion();
    EXPECT_TRUE(teacher->microphone()->isHidden());
    // Out of range: nothing, and no speaking state.
    bar->reloadDescWithDescAtIndex("x", 9);
    EXPECT_FALSE(bar->getIsSpeakerAtIndex(9));
}

// For role 1 the assistant is in section 2. The row has two covers, and showing the assistant
// uncovers the caption, shows the first cover and hides the other.
TEST_F(Sidebar, TheAssistantRowStartsBlankForTeachersUntilShown) {
    ColumnsTaps taps;
    auto bar = build(1, taps);
    auto row = std::dynamic_pointer_cast<kvr::SidebarTableViewCell>(bar->itemsTableView()->cellForRowAtIndexPath({2, 0}));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->descLabel()->isHidden());
    bar->setAssitantVisable(true);
    EXPECT_FALSE(row->descLabel()->isHidden());
    EXPECT_FALSE(row->assitantMongoliaView()->isHidden());
    EXPECT_TRUE(row->noAssitantMongoliaView()->isHidden());
    bar->setAssitantVisable(false);
    EXPECT_TRUE(row->descLabel()->isHidden());
    // Hiding the assistant again also takes away the avatar, so the row does not keep half of its
    // content.
    EXPECT_TRUE(row->assitantAvatar()->isHidden());
}

// Everything is set before the reload and read after it. A cell may be replaced by then, so what a
// row shows has to be applied again from what the bar remembers.
TEST_F(Sidebar, ARowKeepsWhatItShowsWhenTheTableIsReloaded) {
    ColumnsTaps taps;
    auto bar = build(1, taps);
    bar->reloadDescWithDescAtIndex("王同学", 1);
    bar->reloadMicroPhoneVisableAtIndex(true, 1);
    bar->reloadMicroPhoneWithIsSpeakerAtIndex(false, 1);
    bar->setAssitantVisable(true);
    bar->reloadDescWithDescAtIndex("李辅导", 2);
    auto& table = *bar->itemsTableView();
    // Taken before the reload and compared afterwards. The test asks that the cover stays as it
    // was, without fixing whether it is shown.
    const bool coverShown =
        !std::dynamic_pointer_cast<kvr::SidebarTableViewCell>(table.cellForRowAtIndexPath({1, 0}))
             ->noAssitantMongoliaView()
             ->isHidden();
    table.reloadData();
    table.layoutIfNeeded();
    // Fetched again after the reload, since the table may hand out other cell objects than before.
    auto student = std::dynamic_pointer_cast<kvr::SidebarTableViewCell>(table.cellForRowAtIndexPath({1, 0}));
    auto assistant = std::dynamic_pointer_cast<kvr::SidebarTableViewCell>(table.cellForRowAtIndexPath({2, 0}));
    ASSERT_TRUE(student && assistant);
    EXPECT_EQ(student->descLabel()->text(), "王同学");
    EXPECT_FALSE(student->microphone()->isHidden());
    EXPECT_FALSE(student->isSpeaker());
    EXPECT_FALSE(bar->getIsSpeakerAtIndex(1));
    EXPECT_EQ(!student->noAssitantMongoliaView()->isHidden(), coverShown);
    EXPECT_EQ(assistant->descLabel()->text(), "李辅导");
    EXPECT_FALSE(assistant->descLabel()->isHidden());
    // A tool row never reads as speaking.
    EXPECT_FALSE(bar->getIsSpeakerAtIndex(4));
}

TEST_F(OverlayTest, PhoneToolColumnMirrorsItsItems) {
    // Done before the controller is created, so the column is built for a phone.
    ui::Screen::mainScreen().configureAsPhone();
    ColumnsTaps taps;
    std::vector<std::shared_ptr<kvr::SidebarItem>> items;
    std::vector<std::shared_ptr<ui::Image>> normal, selected;
    // Each item gets its own pair of images. The checks compare pointers, so they tell exactly
    // which item and which state an icon comes from.
    for (int i = 0; i < 5; ++i) {
        normal.push_back(kvr::BaseHelper::getRoundColorImgWithColor(ui::Color::rgb255(10 * i, 0, 0)));
        selected.push_back(kvr::BaseHelper::getRoundColorImgWithColor(ui::Color::rgb255(0, 10 * i, 200)));
        const std::string name = "tool" + std::to_string(i);
        items.push_back(kvr::SidebarItem::initWithNomalImageAndSelectedImageAndAction(
            normal.back(), selected.back(), [&taps, name](bool on) { taps.log.push_back(name + (on ? " on" : " off")); }));
    }
    auto column = kvr::SideToolViewController::create();
    column->view()->setFrame({276, 174, 44, 220});
    window_->addSubview(column->view());
    column->setItems(items);
    column->itemsTableView()->layoutIfNeeded();
    auto icon = [&](long row) {
        // All tools share section 0 here and the row counts the items, unlike the side bar with
        // its one section per item.
        auto cell = std::dynamic_pointer_cast<kvr::SideToolCell_iPhone>(column->itemsTableView()->cellForRowAtIndexPath({0, row}));
        return cell ? cell->toolImageView()->image() : nullptr;
    };
    // Row 2 starts with its selected image although nobody has tapped it; the others start with
    // the normal one.
    for (long r = 0; r < 5; ++r) EXPECT_EQ(icon(r), r == 2 ? selected[2] : normal[size_t(r)]) << r;
    pf::testing::tapCell(*column->itemsTableView(), {0, 0});
    EXPECT_EQ(icon(0), selected[0]);
    pf::testing::tapCell(*column->itemsTableView(), {0, 0});
    EXPECT_EQ(icon(0), normal[0]);
    pf::testing::tapCell(*column->itemsTableView(), {0, 1});
    // Sets the icon back from outside without running the item's action, which is why the log
    // below has "tool1 on" but no "tool1 off".
    column->reloadDataWithSelectedAtIndex(false, 1);
    EXPECT_EQ(icon(1), normal[1]);
    pf::testing::tapCell(*column->itemsTableView(), {0, 3});
    EXPECT_EQ(icon(3), selected[3]);
    EXPECT_EQ(taps.log, (std::vector<std::string>{"tool0 on", "tool0 off", "tool1 on", "tool3 on"}));
    // A short list is kept without a microphone mark.
    column->setItems({items[0]});
    // With one item in the list, index 4 lies past the end. The test passes when both calls simply
    // return.
    column->reloadDataWithSelectedAtIndex(true, 4);
    SUCCEED();
}

}  // namespace
}  // namespace overlaytest
