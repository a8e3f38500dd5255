// What the member still had waiting when it left the classroom: back in the same lesson its
// own lines and strokes go once, and the next classroom is handed its lines to show; in
// another lesson they are told failed and never sent there.

#include "CommandFixture.h"
#include "DataTransfer/CourseChat.h"
#include "Platform/Signalling/SignalClient.h"

namespace commandtest {
namespace {

using LessonLeftSends = CommandTest;
using State = kvr::CourseChat::SendState;

TEST_F(LessonLeftSends, BackInTheSameLessonTheWaitingLineAndStrokeGoOnceElsewhereTheyFailUnsent) {
    struct Case {
        const char* name;
        const char* next;  // the lesson entered after leaving CR1004
        bool sent;
    };
    for (const Case c : {Case{"the same lesson", "CR1004", true}, Case{"another lesson", "CR1005", false}}) {
        SCOPED_TRACE(c.name);
        inLesson();
        commands_->enterLesson("CR1004");
        client_->events().onChannelJoined("CR1004");
        const std::size_t before = sendCount();
        // Sent while the line is down: refused at once, both wait.
        auto line = commands_->sendMessageWithContent("我掉线了");
        commands_->keepOwnLine(line);
        auto stroke = kvr::DoodleAction::create();
        stroke->setPageId(0);
        stroke->setPointsArr(std::vector<kvr::PositionObject>{kvr::PositionObject{0.1, 0.1}, kvr::PositionObject{0.2, 0.2}});
        commands_->doDoodle(stroke);
        sent(before + 2);
        {
            std::lock_guard<std::mutex> lock(client_->sendMutex);
            for (std::size_t i = before; i < client_->sends.size(); ++i)
                client_->events().onMessageSendError(client_->sends[i].id, pf::kSignalSendNotOnline);
        }
        ASSERT_TRUE(pf::testing::runUntil([&] { return commands_->waitingCommands() == 2; }));
        EXPECT_EQ(line->sendState(), State::Pending);

        // The classroom closes with them waiting; the member enters a classroom again.
        commands_->enterLesson(c.next);
        const auto shown = commands_->ownLinesLeftIn(c.next);
        if (!c.sent) {
            // Told it did not go, and handed to no classroom of the other lesson.
            EXPECT_EQ(line->sendState(), State::Failed);
            EXPECT_EQ(commands_->waitingCommands(), 0u);
            EXPECT_TRUE(shown.empty());
            client_->events().onChannelJoined(c.next);
            pf::testing::runFor(0.2);
            EXPECT_EQ(sendCount(), before + 2);
            continue;
        }
        // The next classroom shows the line, still on its way.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front(), line);
        EXPECT_EQ(line->sendState(), State::Pending);
        EXPECT_EQ(sendCount(), before + 2);
        // Joined: each goes once more, in the order they were sent.
        client_->events().onChannelJoined("CR1004");
        const auto out = sent(before + 4);
        EXPECT_EQ(sendCount(), before + 4);
        EXPECT_EQ(out[before + 2].second.value("ActionTypeKey", ""), "chat");
        EXPECT_EQ(out[before + 3].second.value("ActionTypeKey", ""), "data_name_action");
        {
            std::lock_guard<std::mutex> lock(client_->sendMutex);
            for (std::size_t i = before + 2; i < client_->sends.size(); ++i)
                client_->events().onMessageSendSuccess(client_->sends[i].id);
        }
        ASSERT_TRUE(pf::testing::runUntil([&] { return line->sendState() == State::Sent; }));
        EXPECT_TRUE(commands_->ownLinesLeftIn("CR1004").empty());
        EXPECT_EQ(commands_->waitingCommands(), 0u);
    }
}

}  // namespace
}  // namespace commandtest
