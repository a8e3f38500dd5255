// The board's page model and board view on their own: global page ids of the four page
// lists, photo placement with duplicates and gaps, page turns sent once per turn after
// the delay, following without echo, clears of another page and the per-lesson cache.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Model/CoursewareItemModel.h"
#include "BaseDatas/Model/CoursewareModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "BaseDatas/Model/UserModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "BaseDatas/Model/DrawPointModelList.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/SDKInterface.h"
#include "DataTransfer/SendOperator.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Board/CourseWareCell.h"
#include "TAVCourse/Board/CourseWare.h"
#include "TAVCourse/Board/CourseWareCache.h"
#include "TAVCourse/Board/CourseWarePageModel.h"
#include "TAVCourse/Quiz/CourseExamMainView.h"
#include "TAVCourse/Quiz/CourseExamOperationView.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Quiz/CourseWareViewExamFlow.h"

namespace boardtest {
namespace {

// Checks how the lesson board numbers, turns, sends and remembers its pages, first on the plain
// page model and then on a whole board view whose outgoing commands land in a list of text lines.
// The helper below builds the page lists for both. The view tests start from five teacher pages,
// three assistant pages and no photos, so ids 0 to 2 are assistant pages, 3 to 7 teacher pages, 8
// to 17 paper pages, and photos start at 18. Page turns leave through the run loop after a delay,
// so a test about sending lets the loop run and empties the list before it acts. The last test
// asks the sandbox server for the sample pictures.
kvr::CourseWarePageModel::Items boardPagesItems(const std::string& name, int count) {
    kvr::CourseWarePageModel::Items items;
    for (int i = 0; i < count; ++i) {
        auto item = kvr::CoursewareItemModel::create();
        item->setOriginal("https://files.kivora.test/" + name + std::to_string(i) + ".png");
        items.push_back(item);
    }
    return items;
}

// Ids run through the assistant pages, the teacher pages, ten paper pages and then the photos. The
// kinds in the expected pairs are 4, 1, 2 and 3 in that order, so the kind number does not follow
// the id order.
TEST(BoardPageIds, TheFourListsShareOneIdSpace) {
    struct Case {
        int assistant, teacher, photos;
        std::int64_t id;
        // Empty when the id names no page.
        std::optional<std::pair<std::int64_t, std::int64_t>> where;  // kind, index
    };
    // With 3 assistant and 5 teacher pages the paper starts at 8, so id 17 is paper index 17 - 8 =
    // 9, the last one, and id 18 is photo index 0. With two photos the ids end at 19, so 20 finds
    // nothing. With all lists empty the paper moves down to id 0.
    const Case cases[] = {
        {3, 5, 2, 0, {{4, 0}}},   {3, 5, 2, 2, {{4, 2}}},  {3, 5, 2, 3, {{1, 0}}}, {3, 5, 2, 17, {{2, 9}}},
        {3, 5, 2, 18, {{3, 0}}},  {3, 5, 2, 19, {{3, 1}}}, {3, 5, 2, 20, {}},      {3, 5, 2, -1, {}},
        {0, 5, 0, 0, {{1, 0}}},   {0, 5, 0, 5, {{2, 0}}},  {0, 0, 0, 0, {{2, 0}}},
    };
    for (const auto& c : cases) {
        kvr::CourseWarePageModel pages;
        pages.resetTeacherDataAndAssistantAndCamera(boardPagesItems("t", c.teacher), boardPagesItems("a", c.assistant),
                                                    boardPagesItems("p", c.photos));
        auto where = pages.locate(c.id);
        // Stops the test on a mismatch, because the lines below read the expected pair and may do
        // so only when both sides hold a value.
        ASSERT_EQ(where.has_value(), c.where.has_value()) << c.id;
        if (where) {
            EXPECT_EQ(where->kind, c.where->first) << c.id;
            EXPECT_EQ(where->index, c.where->second) << c.id;
        }
    }
    kvr::CourseWarePageModel pages;
    pages.resetTeacherDataAndAssistantAndCamera(boardPagesItems("t", 5), boardPagesItems("a", 3), {});
    // 3 assistant + 5 teacher + 10 paper pages, with no photos.
    EXPECT_EQ(pages.getSumPage(), 18);
    ASSERT_TRUE(pages.configData());
    EXPECT_EQ(pages.pageType(), 1);
    // The argument is an index within the current kind: teacher index 0 lies behind the three
    // assistant pages and so has id 3.
    EXPECT_EQ(pages.getNowPageForDoodleWithPage(0), 3);
    // Assistant pages are courseware pages like the teacher's.
    EXPECT_EQ(pages.assistantArray()[0]->type(), kvr::CourseWare::kTypeCourseware);
    // An empty photo kind shows no page and names id 0.
    pages.setPageType(3);
    // Succeeds although the kind has no pages; the -1 below is what tells a caller that nothing is
    // shown.
    ASSERT_TRUE(pages.configData());
    EXPECT_EQ(pages.nowPage(), -1);
    EXPECT_EQ(pages.getNowPageForDoodle(), 0);
}

// The classroom counts the pages before the photos for the server's photo ids; the board
// must keep every page it counts, and no more.
TEST(BoardPageIds, TheBoardKeepsThePagesTheClassroomCounts) {
    // One count below the limit of 10000 teacher pages and one above it, so that both the plain
    // and the capped count are compared.
    for (int teacher : {1500, 10005}) {
        SCOPED_TRACE(teacher);
        auto lists = kvr::CoursewareModels::create();
        auto list = kvr::CoursewareModel::create();
        list->setCoursewares(boardPagesItems("t", teacher));
        lists->setTeacher(list);
        auto assistant = kvr::CoursewareModel::create();
        assistant->setCoursewares(boardPagesItems("a", 1));
        lists->setAssistant(assistant);
        kvr::CourseWarePageModel pages;
        // The model gets the same lists that the classroom's count reads, so a difference between
        // the two results can come only from how they count.
        pages.resetTeacherDataAndAssistantAndCamera(list->coursewares(), assistant->coursewares(), {});
        const int kept = std::min(teacher, 10000);
        EXPECT_EQ(pages.imageArray().size(), static_cast<std::size_t>(kept));
        // One assistant page, the kept teacher pages and ten paper pages: 1 + 1500 + 10 = 1511 in
        // the first round, 1 + 10000 + 10 = 10011 in the second.
        EXPECT_EQ(pages.photoBase(), 1 + kept + 10);
        // The classroom has to apply the same limit. Counting all 10005 pages would give 10016 and
        // put a photo five ids away from where the board looks for it.
        EXPECT_EQ(static_cast<std::uint64_t>(pages.photoBase()), kvr::CoursewareModels::photoBaseWithWhiteBoardCount(lists, 10));
    }
}

TEST(BoardPageIds, ARememberedIndexIsClampedWhenAReloadShortensTheList) {
    kvr::CourseWarePageModel pages;
    pages.resetTeacherDataAndAssistantAndCamera(boardPagesItems("t", 5), {}, {});
    ASSERT_TRUE(pages.configData());
    // Index 4 is the last of five pages, so it lies outside the list once the reload leaves two.
    pages.setNowPageIndex(4);
    pages.setNowPage();
    pages.resetData(boardPagesItems("t", 2));
    ASSERT_TRUE(pages.configData());
    // The index is pulled back to the last page that exists, 1 of 0 and 1, and does not restart at
    // 0.
    EXPECT_EQ(pages.nowPage(), 1);
    EXPECT_TRUE(pages.nowPageIsValid());
}

TEST(BoardPageIds, CourseWareAddressesMustBeWebAddresses) {
    auto bad = kvr::CoursewareItemModel::create();
    bad->setOriginal("/etc/passwd");
    kvr::CourseWarePageModel pages;
    pages.resetData({bad});
    // Dropping the entry would move the ids of all pages after it, and strokes and page commands
    // name pages by id.
    ASSERT_EQ(pages.imageArray().size(), 1u);  // keeps its id
    EXPECT_EQ(pages.imageArray()[0]->url(), "");
}

TEST(BoardPhotoPages, PlacementWithDuplicatesAndGaps) {
    kvr::CourseWarePageModel pages;
    pages.resetTeacherDataAndAssistantAndCamera(boardPagesItems("t", 5), boardPagesItems("a", 3), {});
    // 18 pages come before the photos.
    pages.receieveImageUrls("19,https://img.test/b.png");
    // Id 19 is photo index 19 - 18 = 1, so a filler entry is put at index 0 to keep the photo at
    // its own id.
    ASSERT_EQ(pages.cameraArray().size(), 2u);
    EXPECT_EQ(pages.cameraArray()[0]->url(), "");
    EXPECT_EQ(pages.cameraArray()[1]->url(), "https://img.test/b.png");

    // The text is a flat list of id and address pairs. Here 18 fills the gap, 19 repeats what is
    // already there, and the 20 at the end has no address and adds nothing.
    pages.receieveImageUrls("18,https://img.test/a.png,19,https://img.test/b.png,20");  // last part unpaired
    ASSERT_EQ(pages.cameraArray().size(), 2u);
    EXPECT_EQ(pages.cameraArray()[0]->url(), "https://img.test/a.png");
    // Written in the form that was read, ids included, so the photo list can be handed on as one
    // text.
    EXPECT_EQ(pages.getCameraImageUrls(), "18,https://img.test/a.png,19,https://img.test/b.png");
    // A photo carries its id across all lists, not its index among the photos.
    EXPECT_EQ(pages.cameraArray()[1]->pageIndex(), 19);

    using P = kvr::CourseWarePageModel::PhotoPlacement;
    // A repeat has its own result, apart from a refusal, so a caller can tell a photo it already
    // has from one it cannot take.
    EXPECT_EQ(pages.placePhoto(19, "https://img.test/b.png"), P::Duplicate);
    EXPECT_EQ(pages.placePhoto(17, "https://img.test/c.png"), P::Refused);       // a paper page
    EXPECT_EQ(pages.placePhoto(1000000, "https://img.test/c.png"), P::Refused);  // far beyond: no padding
    // Id 20 is the next free photo place, so these two are refused for their address and not for
    // their id.
    EXPECT_EQ(pages.placePhoto(20, "file:///tmp/x.png"), P::Refused);
    EXPECT_EQ(pages.placePhoto(20, "/tmp/x.png"), P::Refused);
    // A refused photo leaves no filler entry behind either.
    EXPECT_EQ(pages.cameraArray().size(), 2u);
}

// A board over its own board state, as a teacher on the pad, whose whiteboard sends to a
// recording session.
class BoardRecordingSession : public kvr::SDKInterface {
public:
    // The methods with empty bodies leave no trace, so an empty list says nothing about strokes,
    // scrolling or states; it speaks for page turns, photos and clears without sending.
    void doDoodle(const std::shared_ptr<kvr::DoodleAction>&) override {}
    void clean(std::int32_t) override {}
    void cleanWithoutSend(std::int32_t p) override { lines.push_back("cleanWithoutSend " + std::to_string(p)); }
    void scrollContentOffsetPageId(float, std::int32_t) override {}
    void sendImageWithUrlPage(const std::string& url, std::int32_t) override { lines.push_back("photo " + url); }
    void sendImageWithUrlsPageUserUri(const std::string&, std::int32_t, const std::string&) override {}
    void selectPage(std::int32_t p) override { lines.push_back("select " + std::to_string(p)); }
    void selectPageNoSendCmd(std::int32_t) override {}
    void sendState(std::int32_t) override {}
    void sendStateAndUserUri(std::int32_t, const std::optional<std::string>&) override {}
    void delegateSendImageToTeacherWithImageUrl(const std::string&) override {}
    void delegateTeacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(bool, const std::string&,
                                                                                   std::int64_t,
                                                                                   const std::string&) override {}
    // In order of arrival, so comparing the whole list checks order and number of the commands as
    // well as their text.
    std::vector<std::string> lines;
};

// Builds a teacher's board that may send. A test that needs another role calls build again, which
// replaces the board, the view, the session and the stored settings.
class BoardViewTest : public ::testing::Test {
protected:
    void SetUp() override { build(1, true); }
    void TearDown() override {
        // The board state is told to let go of the view before the view is released.
        if (board_) board_->setDoodleMainView(nullptr);
        view_.reset();
        window_.reset();
        pf::RunLoop::main().reset();
    }
    void build(std::uint64_t role, bool canSend) {
        // On a second call the former board still holds the former view, and both are about to be
        // replaced.
        if (board_) board_->setDoodleMainView(nullptr);
        // Page records are kept in these defaults, so a record from an earlier board would
        // otherwise change the page a test starts on. A test that wants a record has to store it
        // after this call.
        pf::UserDefaults::standardUserDefaults().removeAllObjects();
        user_ = kvr::UserModel::create();
        // The cache identity is made of uid and role, 10001_1 for the teacher here, and some tests
        // write it out as text.
        user_->setUid(role == 1 ? "10001" : "40001");
        user_->setRole(role);
        board_ = kvr::DoodleMainManager::create();
        board_->setCanTouch(true);
        // The view asks for its user through a function. Capturing a local copy of the pointer
        // ties that function to this user, even after a later build replaces the member.
        auto user = user_;
        view_ = kvr::CourseWareView::initCourseId("CR1004", {[user] { return user; }, board_});
        view_->setFrame(ui::Rect(0, 0, 400, 300));
        session_ = std::make_shared<BoardRecordingSession>();
        // Set before the pages arrive, so that commands sent from then on are recorded.
        view_->drawMainView()->sendOperator()->setDelegate(session_);
        view_->setCanSendData(canSend);
        window_ = ui::Window::create(ui::Rect(0, 0, 400, 300));
        window_->addSubview(view_);
        window_->layoutIfNeeded();
        view_->resetTeacherDataAndAssistantAndCamera(boardPagesItems("t", 5), boardPagesItems("a", 3), {});
    }
    // A one-finger stroke handed straight to the drawing view (the page pictures of these
    // boards never load, so their error cover takes the window's touches).
    void stroke(ui::Point from, ui::Point to) {
        auto draw = view_->drawMainView();
        // Touches are placed in window coordinates while the strokes are given in the drawing
        // view's own, hence the conversion here and at each move.
        auto finger = ui::Touch::create(draw->convertPointToView(from, nullptr));
        const ui::TouchSet one{finger};
        draw->touchesBeganWithEvent(one, nullptr);
        for (int i = 1; i <= 3; ++i) {
            // Three equal steps, the last exactly on the end point: from x 60 to 200 the finger
            // passes about 106.7 and 153.3 and stops at 200.
            const ui::Point p{from.x + (to.x - from.x) * i / 3, from.y + (to.y - from.y) * i / 3};
            finger->moveTo(draw->convertPointToView(p, nullptr));
            draw->touchesMovedWithEvent(one, nullptr);
        }
        draw->touchesEndedWithEvent(one, nullptr);
    }
    std::shared_ptr<kvr::UserModel> user_;
    std::shared_ptr<kvr::DoodleMainManager> board_;
    std::shared_ptr<kvr::CourseWareView> view_;
    std::shared_ptr<BoardRecordingSession> session_;
    std::shared_ptr<ui::Window> window_;
};

// Two quick turns must not melt into one: both ids go out, in order, and the second must not
// replace the first while it waits.
TEST_F(BoardViewTest, EveryTurnIsSentOnceWithItsOwnIdAfterTheDelay) {
    pf::testing::runFor(1);
    // Whatever the start of the board has sent by now is dropped, so the comparison below sees the
    // two turns alone.
    session_->lines.clear();
    view_->nextPage();
    view_->nextPage();
    EXPECT_EQ(view_->nowPageLabel()->text(), "3");
    // Three assistant pages plus teacher index 2. The label counts from 1 and so shows 3 for the
    // same page.
    EXPECT_EQ(view_->lastDoodlePage(), 5);
    EXPECT_TRUE(session_->lines.empty());
    pf::testing::runFor(0.6);
    EXPECT_EQ(session_->lines, (std::vector<std::string>{"select 4", "select 5"}));
    // A turn is also stored for the lesson, under its id across all lists.
    EXPECT_EQ(kvr::CourseWareCache::getCache("CR1004", view_->cacheIdentity())->page(), 5);
}

TEST_F(BoardViewTest, AFollowedTurnIsNotEchoedButALocalTurnBackIs) {
    pf::testing::runFor(1);
    session_->lines.clear();
    // 3 assistant pages + 5 teacher pages + index 4 = 12.
    view_->receivePageId(12);  // paper index 4
    EXPECT_EQ(view_->pageType(), 2);
    EXPECT_EQ(view_->nowPage(), 4);
    EXPECT_EQ(board_->pageId(), 12);
    view_->receivePageId(99);  // names no page
    EXPECT_EQ(board_->pageId(), 12);
    // Longer than the sending delay, so an echo of the followed page would be in the list by now.
    pf::testing::runFor(1);
    EXPECT_TRUE(session_->lines.empty());
    view_->nextPage();
    view_->prevPage();
    pf::testing::runFor(1);
    // Page 12 is sent although it came from the other side earlier: holding back the echo covers
    // the followed turn itself, not later local turns to the same id.
    EXPECT_EQ(session_->lines, (std::vector<std::string>{"select 13", "select 12"}));
}

TEST_F(BoardViewTest, StudentsAndPhoneBoardsFollowButNeverSend) {
    // Each pair lacks one condition: a student who may send, and a teacher whose board may not.
    // Either one alone has to stop the sending.
    for (auto [role, canSend] : {std::pair<std::uint64_t, bool>{4, true}, {1, false}}) {
        build(role, canSend);
        pf::testing::runFor(1);
        view_->nextPage();
        pf::testing::runFor(1);
        EXPECT_TRUE(session_->lines.empty()) << role;
        // A board that does not send does not store its page either.
        EXPECT_FALSE(kvr::CourseWareCache::getCache("CR1004", view_->cacheIdentity())) << role;
    }
}

TEST_F(BoardViewTest, RestoreFromTheCache) {
    build(1, true);
    // Stored after build, which empties the defaults. Id 14 is paper index 14 - 8 = 6, so the
    // restore has to change the kind of page too.
    kvr::CourseWareCache::setCacheCourseIdAndPage("CR1004", 14, "10001_1");
    pf::testing::runFor(1);
    session_->lines.clear();
    view_->loadCacheData();
    EXPECT_EQ(board_->pageId(), 14);
    EXPECT_EQ(view_->pageType(), 2);
    pf::testing::runFor(1);
    EXPECT_TRUE(session_->lines.empty());  // the classroom announces it
}

TEST_F(BoardViewTest, AFirstEntryShowsTheFirstTeacherPage) {
    // Nothing stored for the lesson: the default teacher page (id A = 3), not id 0.
    ASSERT_FALSE(kvr::CourseWareCache::getCache("CR1004", view_->cacheIdentity()));
    // A new record starts at -1 because 0 is a real page id, that of the first assistant page;
    // with 0 the board could not tell a first entry from a stored page.
    EXPECT_EQ(kvr::CourseWareCache::initWithCourseId("CR1004", view_->cacheIdentity())->page(), -1);
    pf::testing::runFor(1);
    view_->loadCacheData();
    EXPECT_EQ(board_->pageId(), 3);
    EXPECT_EQ(view_->pageType(), 1);
    EXPECT_EQ(view_->nowPage(), 0);
    // The drawing layer keeps a page id of its own, which has to move together with the board's.
    EXPECT_EQ(view_->drawMainView()->teaImageView()->pageId(), 3);
}

// Without a stored page (a teacher who meets the student, whose join asks for the page
// instead of loading the cache): the page shown is the page the strokes and the page
// syncs name, not id 0 (an assistant page here).
TEST_F(BoardViewTest, TheShownPageIsTheBoardsPageFromTheStart) {
    EXPECT_EQ(view_->pageType(), 1);
    EXPECT_EQ(board_->pageId(), 3);
    EXPECT_EQ(view_->drawMainView()->teaImageView()->pageId(), 3);
    stroke({60, 60}, {200, 160});
    auto layer = view_->drawMainView()->teaImageView();
    // A finished stroke reaches the page cache a little later, so the test waits for it.
    ASSERT_TRUE(pf::testing::runUntil([&] { return layer->cachedPage(3) != nullptr; }));
    // The stroke must not be filed under the first assistant page, where it would come up on a
    // page it was not drawn on.
    EXPECT_FALSE(layer->cachedPage(0));
    session_->lines.clear();
    // Sends at once, without the delay of a page turn, so the loop need not run before the
    // comparison.
    view_->sendSelectPage();
    EXPECT_EQ(session_->lines, (std::vector<std::string>{"select 3"}));
}

// Turning away and back shows each page's own strokes again at once, on the board that turns.
TEST_F(BoardViewTest, OwnStrokesComeBackWithTheirPage) {
    auto layer = view_->drawMainView()->teaImageView();
    view_->nextPage();  // id 4
    stroke({60, 60}, {200, 160});
    // Wait for the stroke to be stored before turning away, since the later return to page 4 is
    // meant to find it.
    ASSERT_TRUE(pf::testing::runUntil([&] { return layer->cachedPage(4) != nullptr; }));
    view_->prevPage();  // id 3
    EXPECT_TRUE(layer->shownStrokes().empty());
    stroke({80, 200}, {300, 220});
    stroke({80, 240}, {300, 260});
    // Two strokes here against one on page 4, so the counts below also show whether the pages were
    // mixed up.
    ASSERT_TRUE(pf::testing::runUntil([&] {
        auto page = layer->cachedPage(3);
        return page && page->startPoints().size() == 2;
    }));
    view_->nextPage();
    ASSERT_EQ(board_->pageId(), 4);
    // Checked without running the loop: the strokes have to be there as soon as the turn returns.
    ASSERT_EQ(layer->shownStrokes().size(), 1u);
    EXPECT_EQ(layer->shownStrokes()[0]->pageId(), 4u);
    view_->prevPage();
    ASSERT_EQ(layer->shownStrokes().size(), 2u);
    EXPECT_EQ(layer->shownStrokes()[1]->pageId(), 3u);
    // The same page shown again (a reloaded cell) keeps its strokes too.
    view_->updateSelectItemWithPage(view_->nowPage());
    EXPECT_EQ(layer->shownStrokes().size(), 2u);
}

TEST_F(BoardViewTest, TheCacheKeyCarriesTheUserAndOldRecordsArePruned) {
    kvr::CourseWareCache::setCacheCourseIdAndPage("CR1004", 6, "10001_1");
    EXPECT_EQ(kvr::CourseWareCache::getKey("CR1004", "10001_1"), "kvr.courseWare5.cache_10001_1_CR1004");
    // The lesson is the same, but uid and role differ, so the teacher's page is not handed to the
    // student.
    EXPECT_FALSE(kvr::CourseWareCache::getCache("CR1004", "40001_4"));  // another account of the device
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // A record for another lesson with a saved time of 0, far older than anything stored now.
    defaults.setObjectForKey({{"page", 2}, {"offsetX", 0}, {"offsetY", 0}, {"savedAt", 0}},
                             std::string(kvr::CourseWareCache::kKeyPrefix) + "_10001_1_OLD");
    // Storing anything for a lesson also clears out old records of other lessons, so no separate
    // cleanup call is made.
    kvr::CourseWareCache::setCacheCourseIdAndUrls("CR1004", "", "10001_1");
    EXPECT_FALSE(defaults.hasKey(std::string(kvr::CourseWareCache::kKeyPrefix) + "_10001_1_OLD"));
    auto record = kvr::CourseWareCache::getCache("CR1004", view_->cacheIdentity());
    ASSERT_TRUE(record);
    // Storing the photo addresses keeps the page stored earlier: the record is updated, not
    // replaced.
    EXPECT_EQ(record->page(), 6);
    EXPECT_EQ(record->urls().value_or("none"), "");
}

// With no photos before, id 18 is photo index 0. The repeat adds no second entry, and the last
// call is refused for its address, so neither the list nor the shown page moves to 19.
TEST_F(BoardViewTest, AReceivedPhotoLandsAtItsIdAndADuplicateIsIgnored) {
    view_->receieveImageUrlAndPageId("https://img.test/a.png", 18);
    view_->receieveImageUrlAndPageId("https://img.test/a.png", 18);
    view_->receieveImageUrlAndPageId("/etc/hosts", 19);
    ASSERT_EQ(view_->pages().cameraArray().size(), 1u);
    EXPECT_EQ(view_->pageType(), 3);
    EXPECT_EQ(board_->pageId(), 18);
}

TEST_F(BoardViewTest, AClearOfAnotherPageLeavesTheShownDrawing) {
    auto layer = view_->drawMainView()->teaImageView();
    board_->setPageId(3);
    // The layer is moved to page 7 just long enough to store a stroke there, then back to 3, so
    // that one page has a stored drawing and the other a shown one.
    layer->setPageId(7);
    auto stroke = kvr::DrawPointModelList::createDrawPointModelListWithStartPoint({1, 1});
    stroke->setPageId(7);
    layer->saveDrawDataWithRoleTypeAndPointList(1, stroke);
    ASSERT_TRUE(layer->cachedPage(7));
    layer->setPageId(3);
    auto shown = kvr::DrawPointModelList::createDrawPointModelListWithStartPoint({2, 2});
    shown->setPageId(3);
    layer->addShownStroke(shown);
    // Clearing a page that is not shown drops its stored strokes and leaves the screen alone;
    // clearing the shown page, further down, empties the screen.
    view_->cleanImages(7);
    EXPECT_FALSE(layer->cachedPage(7));
    EXPECT_EQ(layer->shownStrokes().size(), 1u);
    view_->cleanImages(3);
    EXPECT_TRUE(layer->shownStrokes().empty());
}

TEST_F(BoardViewTest, TheBoardHostsThePageCellAndTheQuizViews) {
    auto cell = std::dynamic_pointer_cast<kvr::CourseWareCell>(view_->currentCell());
    ASSERT_TRUE(cell);
    // The cell has to hold the very page object of the model, not an equal copy.
    EXPECT_EQ(cell->dataModel(), view_->currentPage());
    auto parent = ui::View::create(ui::Rect(0, 0, 400, 300));
    window_->addSubview(parent);
    view_->createCourseExamInView(1, parent);
    auto sheet = view_->examFlow().courseExamOperationView();
    ASSERT_TRUE(sheet);
    // The exam flow hands out its sheet through a wrapper, and the cast shows that the real quiz
    // view stands behind it.
    auto real = std::dynamic_pointer_cast<kvr::CourseExamOperationView>(sheet->view());
    ASSERT_TRUE(real);
    EXPECT_EQ(real->superview(), parent);
    // The quiz belongs to the page shown when it opens, here the first teacher page with id 3.
    EXPECT_EQ(real->pageId(), 3u);
    EXPECT_EQ(sheet->buttonStyle(), 0);
    ASSERT_TRUE(view_->examFlow().courseExamMainView());
    EXPECT_TRUE(std::dynamic_pointer_cast<kvr::CourseExamMainView>(view_->examFlow().courseExamMainView()->view()));
    // The sheet's own cancel reaches the board's controller, which closes it.
    real->courseExamOperationAction(1);
    EXPECT_FALSE(view_->examFlow().courseExamOperationView());
    // The local pointer keeps the view alive after the flow has dropped it, so it can still be
    // asked whether it left its parent.
    EXPECT_FALSE(real->superview());
}

// Takes the running sandbox server from its base and needs no board, since the pictures are
// fetched directly over HTTP.
class BoardSampleCoursewareTest : public kvr::testing::SandboxClientFixture {};

TEST_F(BoardSampleCoursewareTest, TheSandboxServesTheSampleCoursewarePages) {
    auto client = pf::HttpClient::create();
    const std::string base = server_->baseUrl() + "/static/courseware/CR1004/";
    for (const char* name : {"0.png", "3.png", "0_thumb.png", "assistant_0.png", "photo_0.png"}) {
        auto res = client->sendSync(pf::HttpRequest::get(base + name));
        ASSERT_EQ(res.statusCode, 200) << name;
        EXPECT_EQ(res.header("Content-Type"), "image/png") << name;
        // Decoding the body shows that it is a real picture; status and content type alone would
        // also pass for a broken file.
        auto image = ui::Image::imageWithData(res.body);
        ASSERT_TRUE(image) << name;
        EXPECT_GT(image->size().width, 0) << name;
    }
    // Only the generated pages: no other file of the resources, no path out of the folder.
    for (const char* name : {"9.png", "..%2F..%2Ffaces.txt", "%2E%2E/0.png", "0.jpg", "0@2x.png"}) {
        // The names are joined to the address as they stand, so the percent signs reach the server
        // still encoded and it has to refuse them in that form.
        auto res = client->sendSync(pf::HttpRequest::get(base + name));
        EXPECT_EQ(res.statusCode, 404) << name;
    }
}

}  // namespace
}  // namespace boardtest
