// The thumbnail strip: tabs by role, switching to the other courseware list and back,
// taps and programmatic selection, the photo row's add cell, how a thumbnail binds its
// picture (web addresses by prefix, files only by the local flag), the drawing overlays,
// and the strip plugged into the board through its seam.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Model/CoursewareItemModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "MiniStripFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "RVUtils/RVFileHelper.h"
#include "TAVCourse/Board/CourseWareCameraCell.h"
#include "TAVCourse/Board/CourseWareMiniTabItem.h"
#include "TAVCourse/Board/CourseWareView.h"

namespace ministriptest {
namespace {

// Each case builds its own strip, because makeStrip signs the role in first and creates the strip
// afterwards. Roles 1 and 3 get the two tabs, while roles 4 and 2 keep an empty tab view in the
// same place.
TEST_F(MiniStripTest, OnlyTeachersAndAssistantsGetTabsAndTheRowKeepsItsHeight) {
    struct Case {
        std::uint64_t role;
        bool tabs;
    };
    for (const Case c : {Case{1, true}, Case{3, true}, Case{4, false}, Case{2, false}}) {
        makeStrip(c.role, 1, miniStripPages(1, "t", 3));
        SCOPED_TRACE(c.role);
        ASSERT_EQ(strip_->arrayTabItems().size(), c.tabs ? 2u : 0u);
        EXPECT_EQ(strip_->teacherTabItem() != nullptr, c.tabs);
        EXPECT_EQ(strip_->tabView()->subviews().size(), c.tabs ? 2u : 0u);
        // The pages start below the 30 points of the tab row for every role tested, so a strip
        // without tabs does not move its thumbnails up. 30 + 130 gives the full height of 160 that
        // the board test below expects.
        EXPECT_EQ(strip_->container()->frame(), ui::Rect(0, 30, 1024, 130));
        if (c.tabs) {
            EXPECT_EQ(strip_->tabSelectedType(), 1);
            EXPECT_EQ(strip_->teacherTabItem()->name()->text(), "老师课件");
            EXPECT_EQ(strip_->assistantTabItem()->name()->text(), "辅导员课件");
            EXPECT_TRUE(strip_->teacherTabItem()->selected());
            EXPECT_EQ(strip_->teacherTabItem()->button()->frame(), ui::Rect(20, 0, 130, 35));
            // The second button starts where the first one ends: 20 + 130 = 150.
            EXPECT_EQ(strip_->assistantTabItem()->button()->frame(), ui::Rect(150, 0, 130, 35));
        }
        // Switching the kind may hide the tab row but must not shrink it. Kinds 2 and 3 hide it
        // even for roles that have tabs, and kinds 1 and 4 show it even when it is empty.
        for (std::int64_t kind : {1, 2, 3, 4}) {
            strip_->setPageType(kind);
            EXPECT_EQ(strip_->tabView()->frame().size.height, 30);
            EXPECT_EQ(strip_->tabView()->isHidden(), kind == 2 || kind == 3) << kind;
        }
        // The next round puts a new strip into strip_, and TearDown removes just the last one, so
        // each round takes its own off the window.
        strip_->removeFromSuperview();
    }
}

// The lists differ in length, 4 teacher pages and 3 assistant pages, so the size of dataSource()
// tells which one is shown. The assistant pages are created with type 1 as well, so the kind 4
// reported later has to come from the chosen tab and not from the page.
TEST_F(MiniStripTest, TheOtherCoursewareTabListsItsPagesWithoutHighlightAndReportsItsKind) {
    const auto teacher = miniStripPages(1, "t", 4), assistant = miniStripPages(1, "a", 3);
    makeStrip(1, 1, teacher);
    strip_->setTeacherDataAndAssistantData(teacher, assistant);
    strip_->selectItemAtIndexAndDoodlePage(1, 4);
    // Selecting from code reaches the delegate just as a tap does. The tab matches the board's
    // kind here, so the report is the short one without a kind.
    EXPECT_EQ(board_->lines, std::vector<std::string>{"select 1"});
    EXPECT_EQ(highlighted(), std::vector<long>{1});
    board_->lines.clear();

    pf::testing::tap(strip_->assistantTabItem()->button());
    // The new list needs its cells laid out before highlighted() and thumbAt() ask for them.
    window_->layoutIfNeeded();
    EXPECT_EQ(strip_->tabSelectedType(), 4);
    EXPECT_FALSE(strip_->teacherTabItem()->selected());
    ASSERT_EQ(strip_->dataSource().size(), 3u);
    EXPECT_EQ(strip_->dataSource()[0]->url(), assistant[0]->url());
    // Row 1 was marked in the teacher list. The mark belongs to that page and must not reappear on
    // row 1 of the other list, and looking at the other tab must not tell the board anything
    // either.
    EXPECT_TRUE(highlighted().empty());
    EXPECT_TRUE(board_->lines.empty());
    pf::testing::tap(thumbAt(2));
    // The tab's kind 4 differs from the board's kind 1, so the kind travels with the row. Without
    // it the board would take row 2 for one of its own pages.
    EXPECT_EQ(board_->lines, std::vector<std::string>{"select 2 kind 4"});

    // Opening or closing the strip brings back the board's own kind with its list.
    strip_->setHidden(true);
    EXPECT_EQ(strip_->tabSelectedType(), 1);
    EXPECT_TRUE(strip_->teacherTabItem()->selected());
    EXPECT_EQ(strip_->dataSource().size(), 4u);
}

TEST_F(MiniStripTest, ATabWithoutPagesShowsProhibitAndCannotBeSelected) {
    const auto teacher = miniStripPages(1, "t", 4);
    makeStrip(1, 1, teacher);
    strip_->setTeacherDataAndAssistantData(teacher, {});
    // The picture on a tab's icon is the mark for an empty list, so the tab with four pages must
    // have none.
    EXPECT_TRUE(strip_->assistantTabItem()->icon()->image());
    EXPECT_FALSE(strip_->teacherTabItem()->icon()->image());
    pf::testing::tap(strip_->assistantTabItem()->button());
    // The tap on the empty tab is refused as a whole: the kind, the selected tab and the list of
    // four pages stay together.
    EXPECT_EQ(strip_->tabSelectedType(), 1);
    EXPECT_TRUE(strip_->teacherTabItem()->selected());
    EXPECT_EQ(strip_->dataSource().size(), 4u);
    // The board on assistant courseware it does not have: the tabs stay as they are.
    strip_->setPageType(4);
    EXPECT_TRUE(strip_->teacherTabItem()->selected());
}

// Three pages make rows 0 to 2 valid, so 3 is the first row past the end and -1 the first one
// before the start. Both calls must leave the selection alone and send no report.
TEST_F(MiniStripTest, SelectionIgnoresRowsPastTheEndAndNumbersCountFromOne) {
    makeStrip(4, 2, miniStripPages(2, "p", 3));
    strip_->selectItemAtIndexAndDoodlePage(3, 0);
    strip_->selectItemAtIndexAndDoodlePage(-1, 0);
    EXPECT_TRUE(board_->lines.empty());
    EXPECT_EQ(strip_->selectIndex(), 0);
    EXPECT_EQ(thumbAt(0)->numberLabel()->text(), "1");
    EXPECT_EQ(thumbAt(2)->numberLabel()->text(), "3");
    // The first page is marked right after loading, although the board has received no selection.
    EXPECT_EQ(highlighted(), std::vector<long>{0});
    pf::testing::tap(thumbAt(2));
    EXPECT_EQ(board_->lines, std::vector<std::string>{"select 2"});
    EXPECT_EQ(highlighted(), std::vector<long>{2});
}

// The add cell takes the row after the last photo: row 3 with three photos, and row 0 when there
// are none, where it is the only cell.
TEST_F(MiniStripTest, ThePhotoRowEndsInOneAddCellWhoseButtonAsksForAPicture) {
    for (int photos : {3, 0}) {
        SCOPED_TRACE(photos);
        // board_ is shared by both rounds, and the first one ends with "pick" in its lines.
        // Clearing comes before makeStrip, so a report sent while the strip is being built would
        // also fail the check below.
        board_->lines.clear();
        makeStrip(1, 3, miniStripPages(3, "c", photos));
        ASSERT_EQ(strip_->mainCollectionView()->numberOfItemsInSection(0), photos + 1);
        auto add = std::dynamic_pointer_cast<kvr::CourseWareCameraCell>(
            strip_->mainCollectionView()->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(photos, 0)));
        ASSERT_TRUE(add);
        // The strip has already handed this cell out. Setting it up here must still leave one
        // subview, so buttons do not pile up on a cell that is configured more than once.
        add->setCamera();
        EXPECT_EQ(add->contentView()->subviews().size(), 1u);
        EXPECT_EQ(add->cameraButton()->frame(), ui::Rect(25, 0, 120, 104));
        // The button starts at x = 25, so x = 5 hits the cell but misses the button. The cell's
        // own area must not ask for a picture.
        pf::testing::tap(add, ui::Point(5, 50));  // beside the button
        EXPECT_TRUE(board_->lines.empty());
        pf::testing::tap(add->cameraButton());
        EXPECT_EQ(board_->lines, std::vector<std::string>{"pick"});
        strip_->removeFromSuperview();
    }
}

// Tests a single thumbnail directly on the window. No strip is made unless a test asks for one,
// and the base TearDown copes with an empty strip_.
class MiniStripCellTest : public MiniStripTest {
protected:
    void SetUp() override {
        // The base class creates the window that the cell is added to, so it has to run first.
        // TearDown goes the other way round and takes the cell off before the window is released.
        MiniStripTest::SetUp();
        cell_ = kvr::CourseWareMiniCell::create(ui::Rect(0, 0, 170, 104));
        window_->addSubview(cell_);
    }
    void TearDown() override {
        cell_->removeFromSuperview();
        MiniStripTest::TearDown();
    }
    // Writes a one-colour PNG below the temp folder and returns its full path. The image passes
    // through the cache because that helper builds the bitmap, and its key "mem:" + name differs
    // from the path, so a cell given the path cannot find the picture under that key.
    std::string writePicture(const std::string& name) {
        const std::string path = kvr::RVFileHelper::tempPath() + name;
        miniStripCachePicture("mem:" + name, ui::Color::red());
        auto image = ui::ImageCache::sharedImageCache().imageFromMemoryCacheForKey("mem:" + name);
        const auto data = image->pngData();
        // An output stream does not create folders, and the name may contain one, as
        // "ministrip/photo.png" does.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement, and
        // the file is complete before the path is returned. Binary mode keeps the PNG bytes
        // unchanged.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                     static_cast<std::streamsize>(data.size()));
        return path;
    }
    std::shared_ptr<kvr::CourseWareMiniCell> cell_;
};

TEST_F(MiniStripCellTest, PicturesComeFromWebAddressesOrFromFilesMadeOnThisDevice) {
    const std::string file = writePicture("ministrip/photo.png");
    miniStripCachePicture("https://img.kivora.test/photo.png", ui::Color::blue());
    miniStripCachePicture("https://img.kivora.test/page.png", ui::Color::green());
    struct Case {
        std::int64_t type;
        std::string url;
        bool local;
        bool picture;
    };
    // Each row gives the type, the address, the local flag and whether a picture is expected. The
    // same file appears with the flag on and off, so the flag alone decides those pairs. The last
    // row has a cached web address and still shows nothing, because type 2 takes no picture from
    // its address.
    const Case cases[] = {
        {3, "https://img.kivora.test/photo.png", false, true},
        {3, file, true, true},
        {3, file, false, false},                        // a path from outside is never read
        {3, file + "?http://img.kivora.test/x", false, false},  // "http://" inside, not at the start
        {1, "https://img.kivora.test/page.png", false, true},
        {1, file, true, true},                          // a replay page swapped for its file
        {1, file, false, false},
        {2, "https://img.kivora.test/page.png", false, false},
    };
    for (const auto& c : cases) {
        // A new cell for each case, so a picture left over from the case before cannot make a
        // later one pass.
        auto cell = kvr::CourseWareMiniCell::create(ui::Rect(0, 0, 170, 104));
        cell->setData(kvr::CourseWare::create(c.type, c.url, c.local));
        pf::testing::runFor(0.1);
        EXPECT_EQ(cell->imageView()->image() != nullptr, c.picture) << c.type << " " << c.url << " " << c.local;
    }
    // Paper shows its pattern and no picture.
    cell_->setData(kvr::CourseWare::create(2, ""));
    EXPECT_FALSE(cell_->imageView()->image());
    EXPECT_TRUE(cell_->imageView()->backgroundPatternImage());
}

TEST_F(MiniStripCellTest, RebindingKeepsThePictureOfTheSameAddressAndDropsAnother) {
    miniStripCachePicture("https://img.kivora.test/one.png", ui::Color::blue());
    auto page = kvr::CourseWare::create(1, "https://img.kivora.test/one.png");
    cell_->setData(page);
    pf::testing::runFor(0.1);
    ASSERT_TRUE(cell_->imageView()->image());
    // The cell must keep both the picture and the remembered address when it is given null.
    cell_->setData(nullptr);  // not a page: the bound one again
    EXPECT_TRUE(cell_->imageView()->image());
    EXPECT_EQ(cell_->lastImageUrl(), page->url());
    // An address that cannot be fetched leaves the thumbnail empty, not with the old one.
    cell_->setData(kvr::CourseWare::create(1, "https://127.0.0.1:9/missing.png"));
    // Checked twice: right after binding, the old picture must already be gone, and two seconds
    // later the failed request must not have brought anything back.
    EXPECT_FALSE(cell_->imageView()->image());
    pf::testing::runFor(2);
    EXPECT_FALSE(cell_->imageView()->image());
}

// The page number passed in names the drawing file, while the selected row decides which cell
// shows it. Here page 12 goes to row 2, so the two cannot be mixed up unnoticed.
TEST_F(MiniStripTest, OnlyTheHighlightedThumbnailGetsThePageDrawing) {
    makeStrip(4, 2, miniStripPages(2, "p", 4));
    strip_->selectItemAtIndexAndDoodlePage(2, 0);
    const std::string path = kvr::CourseWareMiniCell::doodlePathOfPage(12);
    // The test writes to this path itself, so it stops here if the path is not the expected one.
    ASSERT_EQ(path, kvr::RVFileHelper::tempPath() + "doodle/1/12.png");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    miniStripCachePicture("mem:doodle12", ui::Color::red(), 20, 20);
    const auto png = ui::ImageCache::sharedImageCache().imageFromMemoryCacheForKey("mem:doodle12")->pngData();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                 static_cast<std::streamsize>(png.size()));
    strip_->reloadCellDoodleWithPage(12);
    // Both overlays of the marked cell are filled from the one file, and the other three rows must
    // stay empty.
    for (long row = 0; row < 4; ++row) {
        EXPECT_EQ(thumbAt(row)->doodleStudert()->image() != nullptr, row == 2) << row;
        EXPECT_EQ(thumbAt(row)->doodleTeacher()->image() != nullptr, row == 2) << row;
    }
    // A page without a drawing file empties them.
    strip_->reloadCellDoodleWithPage(13);
    EXPECT_FALSE(thumbAt(2)->doodleTeacher()->image());
    // A cell bound to another page drops the previous page's drawing.
    strip_->reloadCellDoodleWithPage(12);
    // Page 12 was loaded again just before, so the overlay is full at this point and the empty
    // result below is due to the new binding.
    thumbAt(2)->setData(kvr::CourseWare::create(2, ""));
    EXPECT_FALSE(thumbAt(2)->doodleTeacher()->image());
    // The file would outlive the test and give a later one a drawing for page 12.
    std::filesystem::remove(path);
}

// Whole widths are counted and the remainder is dropped: 1023 / 1024 gives 0 and 2100 / 1024 gives
// 2. A width of zero or less gives 0, and so does 1e300, whose quotient does not fit into 64 bits.
TEST(MiniStripScroll, ThePageLineCountsWholeStripWidths) {
    struct Case {
        double offset, width;
        std::int64_t page;
    };
    for (const Case c : {Case{0, 1024, 0}, Case{1023, 1024, 0}, Case{2100, 1024, 2}, Case{500, 0, 0},
                         Case{500, -3, 0}, Case{1e300, 1, 0}}) {
        EXPECT_EQ(kvr::CourseWareMiniView::scrolledPages(c.offset, c.width), c.page) << c.offset << "/" << c.width;
    }
}

// --- Plugged into the board ---

struct MiniStripBoardOwner : kvr::CourseWareViewDelegate {
    void pickImageWithCameraOrAlbum(bool camera) override { picks.push_back(camera); }
    std::vector<bool> picks;
};

// The board takes item models with an address in place of finished pages. With count 3 and name
// "a" the addresses end in a0.png, a1.png and a2.png.
kvr::CourseWarePageModel::Items miniStripBoardItems(const std::string& name, int count) {
    kvr::CourseWarePageModel::Items items;
    for (int i = 0; i < count; ++i) {
        auto item = kvr::CoursewareItemModel::create();
        item->setOriginal("https://files.kivora.test/" + name + std::to_string(i) + ".png");
        items.push_back(item);
    }
    return items;
}

TEST_F(MiniStripTest, TheBoardMakesTheStripAndFollowsItsChoices) {
    auto user = kvr::UserModel::create();
    user->setUid("81001");
    user->setRole(1);
    auto state = kvr::DoodleMainManager::create();
    // The board gets its user through this function and not from the shared global, so signInAs is
    // not needed here. The lambda holds its own reference to the user.
    auto board = kvr::CourseWareView::initCourseId("CR8107", {[user] { return user; }, state});
    auto owner = std::make_shared<MiniStripBoardOwner>();
    board->setDelegate(owner);
    board->setFrame(ui::Rect(0, 0, 1024, 600));
    window_->addSubview(board);
    // Global ids count the assistant pages first: with 3 of them and 5 teacher pages, ids 0 to 2
    // are the assistant's and 3 to 7 the teacher's. The checks below rely on these counts.
    board->resetTeacherDataAndAssistantAndCamera(miniStripBoardItems("t", 5), miniStripBoardItems("a", 3), {});
    window_->layoutIfNeeded();

    std::shared_ptr<kvr::CourseWareMiniView> strip;
    // The strip is found by its type among the board's subviews. It sits at the bottom edge: 600 -
    // 160 = 440.
    for (auto& v : board->subviews()) {
        if (auto s = std::dynamic_pointer_cast<kvr::CourseWareMiniView>(v)) strip = s;
    }
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(strip->frame(), ui::Rect(0, 440, 1024, 160));
    EXPECT_EQ(strip->dataSource().size(), 5u);
    ASSERT_EQ(strip->arrayTabItems().size(), 2u);
    EXPECT_EQ(strip->assistantTabItem()->dataCount(), 3);
    // thumbAt() and highlighted() work on strip_, so the board's strip has to be stored there
    // before they are used.
    strip_ = strip;

    // Taps reach the strip once the launch cover is gone.
    board->setReadyToSatrt(true);
    pf::testing::runFor(3);
    strip->setHidden(false);
    window_->layoutIfNeeded();
    pf::testing::tap(thumbAt(3));
    EXPECT_EQ(board->nowPage(), 3);
    // Row 3 of the teacher list has the global id 3 + 3 = 6, while nowPage() stays the row within
    // the list.
    EXPECT_EQ(board->getNowPageForDoodle(), 6);  // after the three assistant pages
    EXPECT_EQ(highlighted(), std::vector<long>{3});

    // A page of the other list opens by its global id and switches the board's kind.
    pf::testing::tap(strip->assistantTabItem()->button());
    window_->layoutIfNeeded();
    pf::testing::tap(thumbAt(1));
    EXPECT_EQ(board->pageType(), 4);
    EXPECT_EQ(board->getNowPageForDoodle(), 1);
    EXPECT_EQ(strip->tabSelectedType(), 4);
    EXPECT_EQ(highlighted(), std::vector<long>{1});

    // Back to a teacher page from the teacher tab: its id is the row plus the assistant pages.
    pf::testing::tap(strip->teacherTabItem()->button());
    window_->layoutIfNeeded();
    pf::testing::tap(thumbAt(0));
    EXPECT_EQ(board->pageType(), 1);
    EXPECT_EQ(board->getNowPageForDoodle(), 3);

    // The add cell of the photo row asks the board's owner for an album picture.
    board->UpdateUIForHasImageURL("https://img.kivora.test/p0.png");
    window_->layoutIfNeeded();
    EXPECT_EQ(board->pageType(), 3);
    // One photo plus the add cell makes two items, so the add cell is at row 1.
    ASSERT_EQ(strip->mainCollectionView()->numberOfItemsInSection(0), 2);
    auto add = std::dynamic_pointer_cast<kvr::CourseWareCameraCell>(
        strip->mainCollectionView()->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(1, 0)));
    ASSERT_TRUE(add);
    pf::testing::tap(add->cameraButton());
    EXPECT_EQ(owner->picks, std::vector<bool>{false});
    board->removeFromSuperview();
    state->setDoodleMainView(nullptr);
    // This strip belongs to the board, which has left the window, so TearDown is given nothing to
    // remove.
    strip_.reset();
}

}  // namespace
}  // namespace ministriptest
