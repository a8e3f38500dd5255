// An assistant holding a student's photo offer while no teacher is in hands it on to the
// teacher who arrives; any other member's board just loses its waiting screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Model/ParticipantModel.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/SendOperator.h"
#include "TAVCourse/ClassOrders/ClassOrdersFixture.h"
#include "TAVCourse/Board/CourseCommonAlertView.h"
#include "TAVCourse/Board/CourseWaittingView.h"

namespace classorderstest {
namespace {

struct BoardPhotosForwardSends : ClassOrdersSends {
    std::vector<std::string> offered;
    void delegateSendImageToTeacherWithImageUrl(const std::string& url) override { offered.push_back(url); }
};

std::shared_ptr<kvr::ParticipantModel> boardPhotosForwardTeacher() {
    auto teacher = kvr::ParticipantModel::create();
    teacher->setDisplayName("10001_1_610001");
    teacher->setUserUri(std::string("10001_1_610001"));
    return teacher;
}

class BoardPhotosForward : public ClassOrdersTest {};

TEST_F(BoardPhotosForward, TheTeachersArrivalTakesTheAssistantsWaitingOffer) {
    const std::string url = "https://files.example.com/files/photo-1.jpg";
    struct Case {
        std::uint64_t viewer;
        bool offerWaiting;
        bool forwarded, waitingHidden;
    } cases[] = {
        {3, true, true, false},    // assistant with an offer: forwarded, the panel closes
        {3, false, false, false},  // assistant without one: nothing to forward
        {4, false, false, true},   // student: the waiting screen goes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewer);
        auto pad = open<ClassOrdersPad>(c.viewer);
        auto sends = std::make_shared<BoardPhotosForwardSends>();
        pad->courseWareView()->drawMainView()->sendOperator()->setDelegate(sends);
        pad->courseWareView()->showWaitToClass();
        if (c.offerWaiting) pad->commonAlertView()->setImageUrlAndRole(url, 4);
        auto teacher = boardPhotosForwardTeacher();
        pad->meetingMemberChangeAndUserIsLeave({teacher}, teacher, false);
        EXPECT_EQ(sends->offered, c.forwarded ? std::vector<std::string>{url} : std::vector<std::string>{});
        if (c.forwarded) {
            EXPECT_FALSE(pad->commonAlertView()->isOpen());
        }
        EXPECT_EQ(pad->courseWareView()->waittingContainer()->isHidden(), c.waitingHidden);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace classorderstest
