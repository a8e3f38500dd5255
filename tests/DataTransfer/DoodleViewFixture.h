/*
 * Both ends of the view under test are replaced by recorders: what it tells its host, and what its
 * send operator passes on, end up as plain text lines that a test compares with expected strings.
 * Strokes are the exception and are kept as objects. build() wires a board, view, two recorders
 * and a window together, and can run several times in one test. The board and the view refer to
 * each other, so that link is cut by hand before either is dropped.
 */
#pragma once
// A whiteboard view in a window over a board state of its own, a host that writes down
// what it was told, and a stand-in session that writes down what the sender passed on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Model/DrawModelList.h"
#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/DoodleMainViewHandleDelegate.h"
#include "DataTransfer/SDKInterface.h"
#include "DataTransfer/SendOperator.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Window.h"

namespace doodletest {

// Each call becomes one line, a word followed by its arguments with single blanks between, in the
// order the calls arrive.
class DoodleRecordingHost : public kvr::DoodleMainViewHandleDelegate {
public:
    void hideDoodleImage() override { add("hide"); }
    void showDoodleImage() override { add("show"); }
    void reloadDoodleImage() override { add("reload"); }
    void drawWithStatus(std::int32_t s) override { add("status " + std::to_string(s)); }
    void drawBoardClick() override { add("click"); }
    void receivePageId(std::int32_t p) override { add("page " + std::to_string(p)); }
    void receieveImageUrlAndPageId(const std::string& url, std::int32_t p) override {
        add("photo " + url + " " + std::to_string(p));
    }
    void cleanImages(std::int32_t p) override { add("clean " + std::to_string(p)); }
    // std::to_string writes a float with six decimals, so 0.5 is recorded as "scroll 0.500000".
    void recieveScroll(float f) override { add("scroll " + std::to_string(f)); }
    void recieveState(std::int32_t order) override { add("state " + std::to_string(order)); }
    void handleDelegateTeacherConfirmRecieveImageOrNotWithRecievedAndAccount(bool accepted,
                                                                           const std::string& account) override {
        add(std::string("confirm ") + (accepted ? "yes " : "no ") + account);
    }
    void add(std::string line) { lines.push_back(std::move(line)); }
    // Compares whole lines: "page 1" does not match a recorded "page 12". It tells neither how
    // often nor when a line came; compare lines itself for that.
    bool has(const std::string& line) const {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// Strokes and text lines go to separate lists, so the order between a stroke and, say, a page turn
// cannot be read back.
class DoodleRecordingSession : public kvr::SDKInterface {
public:
    // Keeps the shared object and not a copy, so a change made to the action after sending shows
    // here too.
    void doDoodle(const std::shared_ptr<kvr::DoodleAction>& stroke) override { strokes.push_back(stroke); }
    void clean(std::int32_t page) override { add("clean " + std::to_string(page)); }
    void cleanWithoutSend(std::int32_t page) override { add("cleanWithoutSend " + std::to_string(page)); }
    // The offset comes before the page: 0.25 on page 3 reads "scroll 0.250000 3".
    void scrollContentOffsetPageId(float f, std::int32_t page) override {
        add("scroll " + std::to_string(f) + " " + std::to_string(page));
    }
    void sendImageWithUrlPage(const std::string& url, std::int32_t page) override {
        add("photo " + url + " " + std::to_string(page));
    }
    void sendImageWithUrlsPageUserUri(const std::string&, std::int32_t, const std::string&) override { add("photos"); }
    void selectPage(std::int32_t page) override { add("select " + std::to_string(page)); }
    void selectPageNoSendCmd(std::int32_t page) override { add("selectNoSend " + std::to_string(page)); }
    void sendState(std::int32_t order) override { add("state " + std::to_string(order)); }
    // The addressee is dropped, so order 7 reads "stateFor 7" whoever it was meant for.
    void sendStateAndUserUri(std::int32_t order, const std::optional<std::string>&) override {
        add("stateFor " + std::to_string(order));
    }
    void delegateSendImageToTeacherWithImageUrl(const std::string&) override { add("offer"); }
    // None of the arguments is recorded: an acceptance and a refusal both read "confirm".
    void delegateTeacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(bool, const std::string&,
                                                                                   std::int64_t,
                                                                                   const std::string&) override {
        add("confirm");
    }
    void add(std::string line) { lines.push_back(std::move(line)); }
    std::vector<std::shared_ptr<kvr::DoodleAction>> strokes;
    std::vector<std::string> lines;
};

class DoodleViewTest : public ::testing::Test {
protected:
    // The default is a teacher's view; tests for other roles call build() again with their own
    // flags.
    void SetUp() override { build(true, false); }
    void TearDown() override {
        board_->setDoodleMainView(nullptr);  // the board state holds its view
        view_.reset();
        window_.reset();
        pf::RunLoop::main().reset();
    }

    // A fresh board, view and window; a table case calls it again.
    void build(bool teacher, bool student) {
        // Null on the first call. On a repeat the old board has to let go of its view before
        // board_ is overwritten, as it can no longer be reached afterwards.
        if (board_) board_->setDoodleMainView(nullptr);
        board_ = kvr::DoodleMainManager::create();
        board_->setCanTouch(true);
        view_ = kvr::DoodleMainView::initWithRoleCourseId(teacher, "CR1004", board_, student);
        view_->setFrame(ui::Rect(0, 0, 400, 300));
        // New recorders for each build, so lines from an earlier table case cannot satisfy a check
        // in the next one.
        host_ = std::make_shared<DoodleRecordingHost>();
        session_ = std::make_shared<DoodleRecordingSession>();
        // Both recorders are connected before the view joins the board and the window, so calls
        // caused by those steps are recorded as well.
        view_->setHandleDelegate(host_);
        view_->sendOperator()->setDelegate(session_);
        board_->setDoodleMainView(view_);
        window_ = ui::Window::create(ui::Rect(0, 0, 400, 300));
        window_->addSubview(view_);
        window_->makeKeyAndVisible();
        window_->layoutIfNeeded();
    }

    // Waits until the strokes stored from the view's queue are in the cache.
    void flushStores() { view_->saveImageQueue()->sync([] {}); }

    std::shared_ptr<kvr::DoodleMainManager> board_;
    std::shared_ptr<kvr::DoodleMainView> view_;
    std::shared_ptr<DoodleRecordingHost> host_;
    std::shared_ptr<DoodleRecordingSession> session_;
    std::shared_ptr<ui::Window> window_;
};

}  // namespace doodletest
