// A phone student types a line while its line to the relay is down, closes the classroom
// and enters again. Back in the same lesson (also after an entry that failed while the line
// was still down) the line reaches the teacher once and the new classroom shows it going;
// entering another lesson it is failed, sent neither there nor on the way back.

#include <string>

#include "DataTransfer/CourseChat.h"
#include "TAVCourse/Chat/KVRChatView.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"

namespace classroomtest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;
using State = kvr::CourseChat::SendState;

constexpr const char* kPendingTeacher = "10001_1_610001";
constexpr const char* kPendingStudent = "40001_4_640001";

class ClassroomPendingLine : public ClassroomSandboxTest {
protected:
    // The floating bubbles on the screen that hold `text`.
    static int bubblesWith(const kvr::CourseViewControllerCore& screen, const std::string& text) {
        int n = 0;
        if (auto layer = screen.chatView())
            for (const auto& row : layer->currentArr())
                n += row && row->line() && row->line()->content() == text;
        return n;
    }
    static std::shared_ptr<kvr::CourseChat> bubbleOf(const kvr::CourseViewControllerCore& screen,
                                                     const std::shared_ptr<kvr::CourseChat>& line) {
        if (auto layer = screen.chatView())
            for (const auto& row : layer->currentArr())
                if (row && row->line() == line) return row->line();
        return nullptr;
    }
    static void say(ClassroomSide& side, const std::string& text) {
        side.screen->contentTextView()->becomeFirstResponder();
        side.screen->contentTextView()->setText(text);
        side.screen->sendMsg();
    }
    void lineDown() {
        signalLine_->setCut([](int) { return true; });
        signalLine_->cutOpenConnections();
    }
    void lineUp() { signalLine_->setCut([](int) { return false; }); }
    static bool entered(ClassroomSide& side, const std::string& other) {
        return pf::testing::runUntil([&] {
            return side.screen->stage() == Stage::Entered && hasMember(*side.screen, other) &&
                   !side.screen->connectionLostMark();
        }, 30);
    }
};

TEST_F(ClassroomPendingLine, ALineTypedWhileCutGoesOnceInTheSameLessonEnteredAgainAndFailsInAnother) {
    struct Case {
        const char* name;
        const char* next;       // the lesson the student enters after closing CR1004
        bool upBeforeEntering;  // the line is back for the first entry (else that one fails)
    };
    const Case cases[] = {
        {"same lesson, line back first", "CR1004", true},
        {"same lesson, a failed entry first", "CR1004", false},
        {"another lesson", kClassroomNotStartedLesson, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signalLine_ = std::make_shared<pf::testing::LineProxy>(signalRelay_->port());
        signalLineAccount_ = "student01";
        auto& teacher = open("teacher01", "CR1004", true);
        ASSERT_TRUE(reaches(teacher, Stage::Entered));
        auto& student = open("student01", "CR1004", false);
        ASSERT_TRUE(entered(student, kPendingTeacher));
        ASSERT_TRUE(pf::testing::runUntil([&] { return hasMember(*teacher.screen, kPendingStudent); }));

        lineDown();
        ASSERT_TRUE(pf::testing::runUntil([&] { return student.screen->connectionLostMark() != nullptr; }, 20));
        const std::string text = std::string("掉线时说的 ") + c.name;
        say(student, text);
        auto layer = student.screen->chatView();
        ASSERT_TRUE(layer && !layer->currentArr().empty());
        const auto line = layer->currentArr().back()->line();
        ASSERT_TRUE(line);
        ASSERT_EQ(line->content(), text);
        // Refused for the lost connection: it waits.
        ASSERT_TRUE(pf::testing::runUntil([&] { return student.commands->waitingCommands() >= 1; }));
        EXPECT_EQ(line->sendState(), State::Pending);

        // ✕, 确定: the classroom closes with the line still waiting.
        student.screen->close();
        pf::testing::runFor(0.3);
        EXPECT_NE(line->sendState(), State::Sent);
        const bool same = std::string(c.next) == "CR1004";
        if (!c.upBeforeEntering) {
            // Entered while the line is still down: the entry fails; the line still waits.
            present(student, c.next, false);
            ASSERT_TRUE(settles(student));
            EXPECT_NE(student.screen->stage(), Stage::Entered);
            student.screen->close();
            pf::testing::runFor(0.3);
            EXPECT_EQ(line->sendState(), State::Pending);
        }
        lineUp();
        present(student, c.next, false);
        if (!same) {
            // Another lesson (the teacher is not there yet): the line is failed, and its
            // classroom does not take it up.
            ASSERT_TRUE(settles(student));
            ASSERT_EQ(student.screen->stage(), Stage::Entered);
            EXPECT_EQ(line->sendState(), State::Failed);
            EXPECT_EQ(bubblesWith(*student.screen, text), 0);
            // Nor does the first lesson's, entered again after it.
            student.screen->close();
            pf::testing::runFor(0.3);
            present(student, "CR1004", false);
        }
        ASSERT_TRUE(entered(student, kPendingTeacher)) << "stage " << int(student.screen->stage());
        ASSERT_TRUE(pf::testing::runUntil([&] { return hasMember(*teacher.screen, kPendingStudent); }, 20));

        // A later line is the mark that everything sent before it has arrived.
        const std::string after = std::string("回来了 ") + c.name;
        say(student, after);
        ASSERT_TRUE(pf::testing::runUntil([&] { return bubblesWith(*teacher.screen, after) == 1; }, 20));
        if (same) {
            ASSERT_TRUE(pf::testing::runUntil([&] { return line->sendState() == State::Sent; }, 20));
            EXPECT_EQ(bubblesWith(*teacher.screen, text), 1);
            // The classroom entered again shows the line, as its own.
            EXPECT_TRUE(bubbleOf(*student.screen, line));
            EXPECT_EQ(bubblesWith(*student.screen, text), 1);
        } else {
            EXPECT_EQ(line->sendState(), State::Failed);
            EXPECT_EQ(bubblesWith(*teacher.screen, text), 0);
            EXPECT_EQ(bubblesWith(*student.screen, text), 0);
        }
        EXPECT_EQ(bubblesWith(*teacher.screen, after), 1);

        for (auto& s : sides_) {
            if (s->screen) s->screen->close();
        }
        signOutAllSides();
        signalLine_.reset();
    }
}

}  // namespace
}  // namespace classroomtest
