// A student on a phone offers photos to a teacher on a tablet through the sandbox: the
// upload, the offer over the signalling relay, the teacher's panel and each answer, the
// confirmation on both boards, and a registration the server refuses.

#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "BoardPhotosFixture.h"
#include "Platform/UI/Render.h"

namespace boardphotostest {
namespace {

constexpr const char* kBoardPhotosStudent = "40001_4_640001";

class BoardPhotosOffers : public BoardPhotosTest {
protected:
    void SetUp() override {
        BoardPhotosTest::SetUp();
        teacher_ = &enter("teacher01", true);
        student_ = &enter("student01", false);
        ASSERT_TRUE(pf::testing::runUntil([&] {
            return hasMember(*teacher_->screen, kBoardPhotosStudent) && hasMember(*student_->screen, "10001_1_610001");
        }));
        teacherBase_ = photos(*teacher_);
        studentBase_ = photos(*student_);
    }
    // The student picks the album's picture; true once the teacher's panel shows it.
    bool offer() {
        auto panel = pad(*teacher_)->commonAlertView();
        if (!panel) return false;
        hold(*student_);
        phone(*student_)->openAlbum();
        auto picker = shownPicker(*student_);
        if (!picker || !picker->pickPicture()) return false;
        return pf::testing::runUntil([&] { return panel->isOpen() && !panel->imageUrl().empty(); });
    }
    std::size_t photos(classroomtest::ClassroomSide& side) {
        return side.screen->courseWareView()->pages().cameraArray().size();
    }

    classroomtest::ClassroomSide* teacher_ = nullptr;
    classroomtest::ClassroomSide* student_ = nullptr;
    // Photo pages before any offer (the staff's list starts with the add-photo cell).
    std::size_t teacherBase_ = 0, studentBase_ = 0;
    std::string panelUrlAccepted_;
};

TEST_F(BoardPhotosOffers, EachAnswerReachesTheOfferingStudent) {
    auto teacher = pad(*teacher_);
    auto panel = teacher->commonAlertView();
    struct Case {
        const char* answer;
        const char* tips;
        std::size_t photosAfter;
    };
    // The close button refuses too, so the student is not left waiting.
    for (const Case c : {Case{"refuse", "老师取消接收图片", 0}, Case{"close", "老师取消接收图片", 0},
                         Case{"accept", "老师已接收图片", 1}}) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(offer());
        EXPECT_EQ(boardPhotosWindowToast(), "图片上传成功，等待老师接收");
        EXPECT_EQ(teacher->account(), kBoardPhotosStudent);
        EXPECT_EQ(panel->imageUrl().rfind(std::string("https://") + kBoardPhotosHost + "/files/", 0), 0u);
        EXPECT_EQ(panel->labelTips()->text(), "学生给您传了一张图片，是否接收并加载？");
        if (std::string(c.answer) == "refuse") {
            pf::testing::runFor(0.5);
            teacher_->window->layoutIfNeeded();
            EXPECT_TRUE(ui::render(teacher_->window, pf::testing::outputDirectory() + "/board-photos-offer-pad.png", 1));
            EXPECT_GT(panel->frame().size.height, 100);
        }
        const std::string answer = c.answer;
        if (answer == "refuse") panel->actionLeft();
        if (answer == "close") panel->actionClose();
        if (answer == "accept") {
            panelUrlAccepted_ = panel->imageUrl();
            hold(*teacher_);
            panel->actionRight();
        }
        ASSERT_TRUE(pf::testing::runUntil([&] { return boardPhotosWindowToast() == c.tips; }));
        pf::testing::runFor(0.5);
        EXPECT_EQ(photos(*student_), studentBase_ + c.photosAfter);
        EXPECT_EQ(photos(*teacher_), teacherBase_ + c.photosAfter);
        EXPECT_FALSE(panel->isOpen());
    }
    // Both boards hold the same page.
    const std::string page = panelUrlAccepted_;
    EXPECT_NE(student_->screen->courseWareView()->getCameraImageUrls().find(page), std::string::npos);
    EXPECT_NE(teacher_->screen->courseWareView()->getCameraImageUrls().find(page), std::string::npos);
    EXPECT_EQ(server_->requestsTo("course/sync").size(), 1u);
    // The teacher never sees a confirmation tip (the entry's own tip may still show).
    EXPECT_EQ(boardPhotosTips(*teacher).find("接收图片"), std::string::npos) << boardPhotosTips(*teacher);

    // A confirmation for another member adds the page on every board but shows no tip (the
    // page after the last: the student's list starts at the first photo page).
    kvr::BaseHelper::hideProgressHud();
    pf::testing::runFor(0.5);
    const std::string other = std::string("https://") + kBoardPhotosHost + "/files/other.png";
    teacher_->screen->courseWareView()->drawMainView()->teacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(
        true, other, teacher_->screen->courseWareView()->board()->coursewareCount() + photos(*student_),
        "40002_4_640002");
    ASSERT_TRUE(pf::testing::runUntil([&] { return photos(*student_) == studentBase_ + 2; }));
    EXPECT_EQ(boardPhotosWindowToast(), "");
}

// The student leaves and enters again while the teacher shows the photo page made in
// class: the entering board has every page of the lesson, the class photo and the new one
// each under its own number, and follows the teacher onto the new one.
TEST_F(BoardPhotosOffers, AMemberEnteringLaterGetsThePhotoPageMadeInClass) {
    ASSERT_TRUE(offer());
    auto panel = pad(*teacher_)->commonAlertView();
    const std::string url = panel->imageUrl();
    hold(*teacher_);
    panel->actionRight();
    ASSERT_TRUE(pf::testing::runUntil([&] { return boardPhotosWindowToast() == "老师已接收图片"; }));
    auto teacherBoard = teacher_->screen->courseWareView();
    ASSERT_EQ(photos(*teacher_), teacherBase_ + 1);
    const std::int32_t page = teacherBoard->getNowPageForDoodle();
    ASSERT_TRUE(teacherBoard->currentPage());
    EXPECT_EQ(teacherBoard->currentPage()->url(), url);

    student_->screen->close();
    pf::testing::runFor(0.5);
    auto& again = enter("student01", false);
    auto board = again.screen->courseWareView();
    ASSERT_TRUE(pf::testing::runUntil([&] { return photos(again) == studentBase_ + 1; }))
        << photos(again) << " photo pages";
    // The teacher's answer to the entering member's page-sync request, with the page the
    // teacher's board shows: one process holds both boards, and the entering board's
    // construction reset the process's one board state the answer reads its page from.
    pf::testing::runFor(1);
    hold(*teacher_);
    teacherBoard->drawMainView()->tellSelectPage(page);
    ASSERT_TRUE(pf::testing::runUntil([&] { return board->getNowPageForDoodle() == page; }))
        << "on " << board->getNowPageForDoodle() << " with " << photos(again) << " photo pages";
    ASSERT_TRUE(board->currentPage());
    EXPECT_EQ(board->currentPage()->url(), url);
    EXPECT_EQ(board->pageType(), 3);
    EXPECT_EQ(board->getCameraImageUrls(), teacherBoard->getCameraImageUrls());
}

TEST_F(BoardPhotosOffers, ARefusedRegistrationSendsNoConfirmation) {
    kvr::sandbox::Fault fault;
    fault.httpStatus = 500;
    server_->setFault("course/sync", fault);
    ASSERT_TRUE(offer());
    hold(*teacher_);
    pad(*teacher_)->commonAlertView()->actionRight();
    ASSERT_TRUE(pf::testing::runUntil([&] { return !server_->requestsTo("course/sync").empty(); }));
    pf::testing::runFor(1);
    EXPECT_EQ(photos(*teacher_), teacherBase_);
    EXPECT_EQ(photos(*student_), studentBase_);
    EXPECT_NE(boardPhotosWindowToast(), "老师已接收图片");
    EXPECT_NE(boardPhotosWindowToast(), "老师取消接收图片");
    bool logged = false;
    for (auto& row : kvr::LogService::getLocalLogWithLevel(0))
        logged = logged || row->keyword().value_or("") == "requestSyncPicToServer_Error";
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace boardphotostest
