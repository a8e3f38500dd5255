// The board's page cells (addresses by the local flag, late results, paper) and the
// waiting-for-class cover (texts, tip look, sizes by device kind); with gallery pictures
// of the tool bar, the pen picker and the waiting cover.

#include <memory>
#include <string>

#include "BaseDatas/Model/MyCourseModel.h"
#include "BoardToolsFixture.h"
#include "Platform/Foundation/Date.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "TAVCourse/Board/CourseWareCell.h"
#include "TAVCourse/Board/CourseWareCellPage.h"
#include "TAVCourse/Board/CourseWareImageView.h"
#include "TAVCourse/Board/CourseTool.h"
#include "TAVCourse/Board/CourseWaittingView.h"
#include "TAVCourse/Board/CourseWareLoadingView.h"
#include "TAVCourse/Board/PaintingBrushView.h"

namespace boardtoolstest {
namespace {

// Drives a courseware page cell and a waiting cover directly, with no server or classroom behind
// them, and checks what they show. The page tests hand the cell a small in-memory page record;
// binding it picks paper, a network load or an immediate failure, and failures come back as error
// texts collected in the fixture. The waiting tests build a cover from a lesson, lay it out in the
// fixture's window and read its labels and frames. The cover's sizes depend on the main screen's
// device kind, so that is set before a cover is created. Several tests also write rendered
// pictures to the test output directory.
struct BoardPageRecord : kvr::CourseWareCellPage {
    BoardPageRecord(std::int64_t t, std::string u, bool local = false) : type_(t), url_(std::move(u)), local_(local) {}
    std::int64_t type() const override { return type_; }
    std::string url() const override { return url_; }
    bool isLocalFile() const override { return local_; }
    bool hiddenDoodleImage() const override { return hidden_; }
    // The cell writes the drawing layers' hidden state back through this setter, so a test can
    // read hidden_ to see whether the model followed the cell.
    void setHiddenDoodleImage(bool hidden) override { hidden_ = hidden; }
    std::int64_t type_;
    std::string url_;
    bool local_;
    bool hidden_ = false;
};

// One cell serves a whole test and is bound again and again, which is what lets a result from an
// earlier binding arrive after a later one.
class BoardPageCellTest : public BoardToolsTest {
protected:
    // Each call makes a fresh record, always as page 7 at 400 by 300 with no offset, so only the
    // type, address and local flag differ between bindings.
    std::shared_ptr<kvr::CourseWareCell> bind(std::int64_t type, const std::string& url, bool local = false) {
        cell_->setDataAndNewSizeAndPageAndOffSetPoint(std::make_shared<BoardPageRecord>(type, url, local),
                                                      {400, 300}, 7, {0, 0});
        return cell_;
    }
    void SetUp() override {
        BoardToolsTest::SetUp();
        cell_ = kvr::CourseWareCell::create({0, 0, 400, 300});
        // The block is set before any binding because a failure can be reported while the binding
        // call is still running.
        cell_->setLoadImageBlock([this](const std::string& error) { errors_.push_back(error); });
        window_->addSubview(cell_);
    }
    std::shared_ptr<kvr::CourseWareCell> cell_;
    std::vector<std::string> errors_;
};

TEST_F(BoardPageCellTest, AddressesAreRemoteOnlyByPrefixAndLocalOnlyByFlag) {
    struct Case {
        std::string url;
        bool remote;
    };
    for (const Case& c : {Case{"https://files.example/p1.png", true}, Case{"HTTP://files.example/p1.png", true},
                          Case{"/var/p1.png?x=http://a", false}, Case{"ftp://files.example/p1.png", false},
                          Case{"https://", false}, Case{"", false}}) {
        EXPECT_EQ(kvr::CourseWareCellPage::isRemoteAddress(c.url), c.remote) << c.url;
    }
    // A courseware path without the local flag is neither read nor fetched: a failure.
    bind(1, "/etc/hostname");
    EXPECT_FALSE(cell_->imageView()->image());
    EXPECT_TRUE(cell_->loadingView()->isHidden());
    // No time is run between the binding and this check, so the failure has to be reported during
    // the binding itself, and exactly once.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_FALSE(errors_[0].empty());
}

TEST_F(BoardPageCellTest, NetworkCoursewareLoadsThenReportsItsFailure) {
    std::vector<std::string> preloaded;
    // The hook belongs to the cell class, not to one cell, and holds a reference to a local
    // vector; it has to be cleared before the test returns or a later load would write to a dead
    // object.
    kvr::CourseWareCell::setPreloadHook([&preloaded](const std::string& url) { preloaded.push_back(url); });
    bind(1, "http://127.0.0.1:9/page1.png");
    EXPECT_FALSE(cell_->loadingView()->isHidden());
    EXPECT_EQ(cell_->imageView()->backgroundColor(), ui::Color::rgb255(80, 81, 76));
    EXPECT_EQ(preloaded, std::vector<std::string>{"http://127.0.0.1:9/page1.png"});
    // Unlike the path without a local flag, a network failure arrives later, so the loading view
    // is visible first and goes only once the error is in.
    EXPECT_TRUE(pf::testing::runUntil([this] { return !errors_.empty(); }, 10));
    EXPECT_TRUE(cell_->loadingView()->isHidden());
    EXPECT_FALSE(errors_[0].empty());
    kvr::CourseWareCell::setPreloadHook(nullptr);

    // Rebound to paper before the next failure arrives: the late result is dropped.
    errors_.clear();
    bind(1, "http://127.0.0.1:9/page2.png");
    // The same cell now holds paper, so the failure of page2 belongs to a binding that is over: it
    // must neither reach errors_ nor disturb the paper and logo.
    bind(2, "");
    pf::testing::runFor(3);
    // The condition never holds, so this uses up its whole limit, giving the dropped result more
    // time to show up; the return value has no meaning here.
    pf::testing::runUntil([] { return false; }, 1);
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(cell_->loadingView()->isHidden());
    EXPECT_FALSE(cell_->logoView()->isHidden());
    EXPECT_TRUE(cell_->imageView()->backgroundPatternImage());
}

TEST_F(BoardPageCellTest, ReplayShowsNoLoadingAndDrawingLayersFollowTheModel) {
    // Playback is switched on before the first binding, so the network page below is bound as a
    // replay page and its loading view stays hidden with no text.
    cell_->setIsPlayback(true);
    auto page = std::make_shared<BoardPageRecord>(1, "http://127.0.0.1:9/page3.png");
    // Hidden is set on the record beforehand, so the binding has to carry the model's state to the
    // drawing layers. The call further down goes the other way, from the cell to the model.
    page->hidden_ = true;
    cell_->setDataAndNewSizeAndPageAndOffSetPoint(page, {400, 300}, 12, {0, 0});
    EXPECT_TRUE(cell_->loadingView()->isHidden());
    EXPECT_EQ(cell_->loadingView()->contentLabel()->text(), "");
    EXPECT_EQ(cell_->imageView()->page(), 12);
    EXPECT_TRUE(cell_->imageView()->doodleTeacher()->isHidden());
    cell_->setDoodleImageHidden(false);
    EXPECT_FALSE(page->hidden_);
    EXPECT_FALSE(cell_->imageView()->doodleStudert()->isHidden());
    // Blank paper in a replay: the paper texture, but no logo under the replay's top bar.
    bind(2, "");
    EXPECT_TRUE(cell_->imageView()->backgroundPatternImage());
    EXPECT_TRUE(cell_->logoView()->isHidden());
}

class BoardWaitingTest : public BoardToolsTest {};

TEST_F(BoardWaitingTest, TextsTipAndSizes) {
    auto lesson = kvr::MyCourseModel::create();
    lesson->setCourseId("CR2001");
    lesson->setTitle(std::string("二次函数"));
    lesson->setTeaName(std::string("王老师"));
    const pf::Date start = pf::Date::dateWithTimeIntervalSinceNow(3600);
    const pf::Date end = pf::Date::dateWithTimeIntervalSinceNow(3600 + 45 * 60);
    lesson->setStartTime(start);
    lesson->setEndTime(end);
    auto wait = kvr::CourseWaittingView::initWithCourseModelIsPlayback(lesson, true);
    wait->setFrame({0, 0, 1024, 700});
    wait->setBackgroundColor(ui::Color::whiteColor());
    window_->addSubview(wait);
    wait->layoutIfNeeded();
    EXPECT_EQ(wait->labelTitle()->text(), "二次函数");
    EXPECT_EQ(wait->labelName()->text(), "王老师");
    const std::string hhmm = kvr::NSDateCategory::stringFromDateFormat(start, 10);
    EXPECT_EQ(wait->labelTime()->text(), "今天 " + hhmm + "-" + kvr::NSDateCategory::stringFromDateFormat(end, 10));
    EXPECT_EQ(wait->imageViewAvatar()->frame().size, ui::Size(50, 50));
    EXPECT_EQ(wait->labelTitle()->font()->pointSize(), 30);
    EXPECT_TRUE(wait->imageViewRing()->isHidden());
    ASSERT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/boardtools-waiting-pad.png", 1));
    // A lesson without an avatar leaves the disc empty, not black.
    {
        auto shot = ui::renderToImage(*window_, 1, true);
        ASSERT_TRUE(shot);
        // The avatar is 50 by 50, so (12, 25) lies 13 points left of its centre, well inside the
        // disc's radius of 25. The picture is rendered at scale 1, so the converted window point
        // serves directly as a pixel position.
        const ui::Point inDisc = wait->imageViewAvatar()->convertPointToView({12, 25}, nullptr);
        EXPECT_GT(shot->rgbaAtPixel(int(inDisc.x), int(inDisc.y))[0], 200);
    }

    wait->setTimeLabel(ui::Label::create());
    // A replaced time label has to be filled again at once. In UTF-8 the two characters take three
    // bytes each and the space one, so the prefix is 7 bytes.
    EXPECT_EQ(wait->labelTime()->text().substr(0, 7), "今天 ");
    // Setting a tip swaps the lesson's block for the ring with the tip text inside it.
    wait->setTips("课件还未准备好");
    wait->layoutIfNeeded();
    EXPECT_TRUE(wait->container()->isHidden());
    EXPECT_FALSE(wait->imageViewRing()->isHidden());
    EXPECT_FALSE(wait->labelTips()->isHidden());
    EXPECT_NEAR(wait->labelTips()->frame().midX(), wait->imageViewRing()->frame().midX(), 1);
    EXPECT_LE(wait->labelTips()->frame().size.width, wait->imageViewRing()->frame().size.width * 0.8 + 0.5);
    // The tip is laid out inside its frame, and the frame inside the ring's opening.
    const ui::Rect tip = wait->labelTips()->frame(), ring = wait->imageViewRing()->frame();
    // The height limit is in effect unbounded, so this measures how tall the text grows when
    // wrapped at the label's own width; a result taller than the frame would mean clipped text.
    const ui::Size laid = wait->labelTips()->sizeThatFits({tip.size.width, 1e6});
    EXPECT_LE(laid.width, tip.size.width + 0.5);
    EXPECT_LE(laid.height, tip.size.height + 0.5);
    EXPECT_LE(tip.size.width, ring.size.width * 0.6);
    EXPECT_LE(tip.size.height, ring.size.width * 0.6);
    ASSERT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/boardtools-waiting-tip.png", 1));
    wait->removeFromSuperview();

    // A phone, with no start time: "-" and the end.
    ui::Screen::mainScreen().configureAsPhone();
    ui::Screen::mainScreen().setBounds(ui::Rect(0, 0, 568, 320));
    // Without a start there is no day prefix either: the text begins with the dash and goes on
    // with the end time.
    lesson->setStartTime(std::nullopt);
    auto phone = kvr::CourseWaittingView::initWithCourseModelIsPlayback(lesson, true);
    phone->setFrame({0, 0, 568, 320});
    phone->setBackgroundColor(ui::Color::whiteColor());
    window_->addSubview(phone);
    phone->layoutIfNeeded();
    EXPECT_EQ(phone->imageViewAvatar()->frame().size, ui::Size(30, 30));
    EXPECT_EQ(phone->labelTitle()->font()->pointSize(), 16);
    EXPECT_EQ(phone->labelTime()->text(), "-" + kvr::NSDateCategory::stringFromDateFormat(end, 10));
    ASSERT_TRUE(ui::render(*phone, pf::testing::outputDirectory() + "/boardtools-waiting-phone.png", 1));
}

// On a board too short for the centred block and the band below it, the band's edge cut
// through the lesson's time: the block stays clear of the band on every board.
TEST_F(BoardWaitingTest, TheLessonsBlockStaysAboveTheBackgroundBand) {
    struct Case {
        bool pad;
        ui::Size board;
    };
    // Heights shrink from a board with ample room to ones where a centred block would run into the
    // band, for both device kinds.
    for (const Case& c : {Case{true, {862, 700}}, Case{true, {862, 400}}, Case{true, {862, 240}},
                          Case{false, {568, 320}}, Case{false, {355, 200}}}) {
        if (c.pad)
            ui::Screen::mainScreen().configureAsPad();
        else
            ui::Screen::mainScreen().configureAsPhone();
        auto lesson = kvr::MyCourseModel::create();
        lesson->setCourseId("CR2002");
        lesson->setTitle(std::string("二元一次方程组"));
        lesson->setTeaName(std::string("王建国"));
        lesson->setStartTime(pf::Date::dateWithTimeIntervalSinceNow(3600));
        lesson->setEndTime(pf::Date::dateWithTimeIntervalSinceNow(7200));
        auto wait = kvr::CourseWaittingView::initWithCourseModelIsPlayback(lesson, true);
        wait->setFrame({0, 0, c.board.width, c.board.height});
        window_->addSubview(wait);
        wait->layoutIfNeeded();
        const std::string what = (c.pad ? "pad " : "phone ") + std::to_string(int(c.board.height));
        // Without its picture the band could have an empty frame, and the comparisons below would
        // say nothing.
        ASSERT_TRUE(wait->imageViewClassBg()->image()) << what;
        const ui::Rect band = wait->imageViewClassBg()->frame();
        // The labels' rectangles are converted to the cover's coordinates, where y grows
        // downwards, so the block is clear when the time's bottom is no lower than the band's top.
        const ui::Rect time = wait->labelTime()->convertRectToView(wait->labelTime()->bounds(), wait.get());
        const ui::Rect title = wait->labelTitle()->convertRectToView(wait->labelTitle()->bounds(), wait.get());
        EXPECT_LE(time.maxY(), band.minY()) << what;
        EXPECT_GE(title.minY(), 0) << what;
        EXPECT_NEAR(band.maxY(), c.board.height, 0.5) << what;
        // Centring is required only of the 862 by 700 board; on shorter ones the block may move to
        // keep clear.
        if (c.board.height >= 700) EXPECT_NEAR(time.midX(), c.board.width / 2, 1) << what;
        if (!c.pad && c.board.height == 200)
            ASSERT_TRUE(ui::render(*wait, pf::testing::outputDirectory() + "/boardtools-waiting-short.png", 1));
        wait->removeFromSuperview();
    }
}

TEST_F(BoardWaitingTest, GalleryOfTheToolBarAndPenPicker) {
    auto bar = kvr::CourseTool::create(board_);
    // Centres the row in a width of 1024: a row 600 wide would start at 212.
    bar->setFrame({(1024 - bar->rowWidth()) / 2, 700, bar->rowWidth(), 50});
    window_->addSubview(bar);
    bar->setPageWithNowPageAndAllPage(2, 12);
    bar->layoutIfNeeded();
    pf::testing::tap(*bar->penButton());
    window_->layoutIfNeeded();
    auto shot = ui::renderToImage(*window_, 1, true);
    ASSERT_TRUE(shot);
    ASSERT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/boardtools-toolbar-pen.png", 1));
    // The light container under the row, and the picker's white balloon above the pen.
    const ui::Rect pen = bar->penButton()->convertRectToView(bar->penButton()->bounds(), window_.get());
    // Samples a point 12 to the right of one pen width left of the button, and 65 above the
    // button's top (125 up, 60 back down), where the open picker's balloon should be nearly white.
    const auto balloon = shot->rgbaAtPixel(int(pen.origin.x - pen.size.width + 12), int(pen.origin.y - 125 + 60));
    EXPECT_GT(balloon[0], 240);
    EXPECT_GT(balloon[2], 240);
    pf::testing::runFor(0.5);
    pf::testing::tap(*window_, ui::Point(20, 20));
    pf::testing::tap(*bar->graphButton());
    window_->layoutIfNeeded();
    ASSERT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/boardtools-toolbar-shape.png", 1));
    bar->setStyleWithFullScreen(true);
    // Renders the bar alone, not the window, so this picture shows just the full-screen style.
    ASSERT_TRUE(ui::render(*bar, pf::testing::outputDirectory() + "/boardtools-toolbar-dark.png", 1));
}

}  // namespace
}  // namespace boardtoolstest
