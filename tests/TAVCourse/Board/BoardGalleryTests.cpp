// Pictures of the board at pad and phone sizes: a page of the sample courseware fetched
// from the sandbox, with a few strokes drawn on it by the teacher.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../../DataTransfer/SessionFixture.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "BoardSampleFixture.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Testing/Pixels.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Board/CourseWareCell.h"
#include "TAVCourse/Board/CourseWareImageView.h"
#include "TAVCourse/Board/CourseWareView.h"

namespace boardtest {
namespace {

struct BoardGalleryCase {
    const char* name;
    bool pad;
    ui::Size board;
};

class BoardGallery : public kvr::testing::SandboxClientFixture,
                     public ::testing::WithParamInterface<BoardGalleryCase> {
protected:
    void TearDown() override {
        if (board_) board_->setDoodleMainView(nullptr);
        view_.reset();
        window_.reset();
        pf::RunLoop::main().reset();
        ui::Screen::mainScreen().configureAsPhone();
        SandboxClientFixture::TearDown();
    }
    std::shared_ptr<kvr::DoodleMainManager> board_;
    std::shared_ptr<kvr::CourseWareView> view_;
    std::shared_ptr<ui::Window> window_;
};

// The colour of a pixel is near `want` (anti-aliasing and scaling move it a little).
bool boardGalleryNear(const pf::testing::Rgba& got, const pf::testing::Rgba& want, int tolerance = 24) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(int(got[k]) - int(want[k])) > tolerance) return false;
    return true;
}

TEST_P(BoardGallery, TheBoardWithACoursewarePageAndStrokes) {
    const auto& c = GetParam();
    if (c.pad)
        ui::Screen::mainScreen().configureAsPad();
    else
        ui::Screen::mainScreen().configureAsPhone();
    auto user = sessiontest::sampleUser("10001", 1, 610001);
    board_ = kvr::DoodleMainManager::create();
    board_->setCanTouch(true);
    view_ = kvr::CourseWareView::initCourseId(kBoardSampleLesson, {[user] { return user; }, board_});
    const ui::Rect frame(0, 0, c.board.width, c.board.height);
    view_->setFrame(frame);
    window_ = ui::Window::create(frame);
    window_->addSubview(view_);
    window_->makeKeyAndVisible();
    window_->layoutIfNeeded();
    view_->resetTeacherDataAndAssistantAndCamera(boardSampleTeacherItems(server_->baseUrl()),
                                                 boardSampleAssistantItems(server_->baseUrl()), {});
    view_->loadCacheData();
    view_->setCanEdit(true);
    view_->setReadyToSatrt(true);
    view_->nextPage();  // the second teacher page, "2 / 4"
    auto cell = std::dynamic_pointer_cast<kvr::CourseWareCell>(view_->currentCell());
    ASSERT_TRUE(cell);
    ASSERT_TRUE(pf::testing::runUntil([&] { return cell->imageView()->image() != nullptr; }));
    // The launch cover fades out 2 s after the board is ready, over 0.75 s.
    ASSERT_TRUE(pf::testing::runUntil([&] { return !view_->launchView(); }));

    // Three strokes: a thick horizontal line, a diagonal and a short tick.
    auto draw = view_->drawMainView();
    draw->selectlineWidthBiggest();
    const double w = c.board.width, h = c.board.height;
    pf::testing::drag(*draw, {w * 0.2, h * 0.7}, {w * 0.8, h * 0.7}, 12);
    pf::testing::drag(*draw, {w * 0.25, h * 0.2}, {w * 0.45, h * 0.5}, 8);
    pf::testing::drag(*draw, {w * 0.6, h * 0.45}, {w * 0.65, h * 0.52}, 4);
    ASSERT_EQ(draw->teaImageView()->shownStrokes().size(), 3u);

    const std::string file = pf::testing::outputDirectory() + "/board_courseware_" + c.name + ".png";
    ASSERT_TRUE(ui::render(*window_, file, 2));
    auto picture = ui::renderToImage(*window_, 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(view_->nowPageLabel()->text(), "2");
    EXPECT_EQ(view_->allPageLabel()->text(), "4");

    // On the line: the teacher's black ink; above it: the page's own pale blue-grey (not a
    // blank white board, not ink).
    EXPECT_TRUE(boardGalleryNear(picture->rgbaAtPixel(int(w * 0.5), int(h * 0.7)), pf::testing::kBlack)) << file;
    const auto page = picture->rgbaAtPixel(int(w * 0.5), int(h * 0.7) - 30);
    EXPECT_GT(page[0], 200) << file;
    EXPECT_GT(int(page[2]), int(page[0]) + 4) << file;
    // The page fills the board: no dark cover in the corners (the load-error and launch
    // covers are grey 80, 81, 76).
    for (auto [x, y] : {std::pair<int, int>{4, 4}, {int(w) - 5, 4}, {4, int(h) - 5}})
        EXPECT_FALSE(boardGalleryNear(picture->rgbaAtPixel(x, y), {80, 81, 76, 255}, 8)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardGallery,
                         ::testing::Values(BoardGalleryCase{"pad", true, {768, 576}},
                                           BoardGalleryCase{"phone", false, {667, 375}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace boardtest
