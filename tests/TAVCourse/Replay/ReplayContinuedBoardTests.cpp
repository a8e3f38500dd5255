// What a teacher's board records for the replay when the teacher continues a class under
// way: each page's clear where the page is first shown again, the page on screen at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Model/CoursewareItemModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/SDKInterface.h"
#include "DataTransfer/SendOperator.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Board/CourseWareView.h"

namespace replaytest {
namespace {

// The board's side of the lesson commands, as lines in the order they were asked.
class ContinuedBoardSession : public kvr::SDKInterface {
public:
    void doDoodle(const std::shared_ptr<kvr::DoodleAction>& s) override {
        lines.push_back("stroke " + std::to_string(s ? s->pageId() : -1));
    }
    void clean(std::int32_t p) override { lines.push_back("clean " + std::to_string(p)); }
    void cleanWithoutSend(std::int32_t p) override { lines.push_back("recorded clean " + std::to_string(p)); }
    void scrollContentOffsetPageId(float, std::int32_t) override {}
    void sendImageWithUrlPage(const std::string&, std::int32_t) override {}
    void sendImageWithUrlsPageUserUri(const std::string&, std::int32_t, const std::string&) override {}
    void selectPage(std::int32_t p) override { lines.push_back("select " + std::to_string(p)); }
    void selectPageNoSendCmd(std::int32_t) override {}
    void sendState(std::int32_t) override {}
    void sendStateAndUserUri(std::int32_t, const std::optional<std::string>&) override {}
    void delegateSendImageToTeacherWithImageUrl(const std::string&) override {}
    void delegateTeacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(bool, const std::string&,
                                                                                   std::int64_t,
                                                                                   const std::string&) override {}
    std::vector<std::string> lines;
};

class ReplayContinuedBoard : public ::testing::Test {
protected:
    void SetUp() override {
        pf::UserDefaults::standardUserDefaults().removeAllObjects();
        user_ = kvr::UserModel::create();
        user_->setUid("10001");
        user_->setRole(1);
        board_ = kvr::DoodleMainManager::create();
        board_->setCanTouch(true);
        auto user = user_;
        view_ = kvr::CourseWareView::initCourseId("CR2002", {[user] { return user; }, board_});
        view_->setFrame(ui::Rect(0, 0, 400, 300));
        session_ = std::make_shared<ContinuedBoardSession>();
        view_->drawMainView()->sendOperator()->setDelegate(session_);
        view_->setCanSendData(true);
        window_ = ui::Window::create(ui::Rect(0, 0, 400, 300));
        window_->addSubview(view_);
        window_->layoutIfNeeded();
        kvr::CourseWarePageModel::Items teacher;
        for (int i = 0; i < 3; ++i) {
            auto item = kvr::CoursewareItemModel::create();
            item->setOriginal("https://files.invalid/continued" + std::to_string(i) + ".png");
            teacher.push_back(item);
        }
        view_->resetTeacherDataAndAssistantAndCamera(teacher, {}, {});
        pf::testing::runFor(1);
    }
    void TearDown() override {
        board_->setDoodleMainView(nullptr);
        view_.reset();
        window_.reset();
        pf::RunLoop::main().reset();
    }
    // A one-finger stroke handed straight to the drawing view.
    void stroke() {
        auto draw = view_->drawMainView();
        auto finger = ui::Touch::create(draw->convertPointToView({100, 100}, nullptr));
        const ui::TouchSet one{finger};
        draw->touchesBeganWithEvent(one, nullptr);
        for (int i = 1; i <= 3; ++i) {
            finger->moveTo(draw->convertPointToView({100.0 + 30 * i, 100.0 + 20 * i}, nullptr));
            draw->touchesMovedWithEvent(one, nullptr);
        }
        draw->touchesEndedWithEvent(one, nullptr);
    }
    std::shared_ptr<kvr::UserModel> user_;
    std::shared_ptr<kvr::DoodleMainManager> board_;
    std::shared_ptr<kvr::CourseWareView> view_;
    std::shared_ptr<ContinuedBoardSession> session_;
    std::shared_ptr<ui::Window> window_;
};

// The teacher continues on page 0, draws on it, turns to page 1, draws, and turns back:
// page 0's clear is recorded as the class continues, before its new stroke, and not again
// on the way back, which wiped the stroke from the replay; page 1's where it is first shown.
TEST_F(ReplayContinuedBoard, ThePageOnScreenIsClearedAsTheClassContinuesNotOnTheWayBack) {
    ASSERT_EQ(view_->getNowPageForDoodle(), 0);
    session_->lines.clear();
    view_->setNeedInsertCleanCommand(true);
    stroke();
    view_->nextPage();
    pf::testing::runFor(0.6);
    stroke();
    view_->prevPage();
    pf::testing::runFor(0.6);
    stroke();
    EXPECT_EQ(session_->lines, (std::vector<std::string>{"recorded clean 0", "stroke 0", "recorded clean 1", "select 1",
                                                         "stroke 1", "select 0", "stroke 0"}));
}

}  // namespace
}  // namespace replaytest
