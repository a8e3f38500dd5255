// What the command operations and the board's send side hand to the client: envelopes,
// frames, targets, the drawing gate and recording; and chat lines with their answers.

#include <set>

#include "CommandFixture.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "DataTransfer/CourseChatHandler.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/SendOperator.h"

namespace commandtest {
namespace {

using LessonSend = CommandTest;

// The cases run one after another on the same command session, so the send of case i stands at
// index i of everything sent so far. A case that sends nothing, or sends twice, shifts the
// positions and fails the size check at its own name.
TEST_F(LessonSend, EnvelopesOfEachOperation) {
    struct Case {
        const char* what;
        std::function<void(kvr::LessonCommandSession&)> run;
        std::string target;
        std::string name;
        // A null body skips the comparison of the data. The quiz result and the mutes use that;
        // the result and the one-member mute are looked at member by member after the loop.
        json data;
        bool gzip = false;
    };
    auto stroke = kvr::DoodleAction::initWithDictionary(sampleStrokeData(12, 2));
    auto exam = kvr::PublishExamModel::create();
    exam->setCourseId("CR1004");
    exam->setExamOrder(2);
    exam->setPageId(5);
    exam->setExamType(1);
    exam->setItemCount(4);
    // The answer is set as text, while the envelope of the quiz case is expected to hold a real
    // array: "[1,2]" goes in and [1, 2] comes out.
    exam->setAnswer("[1,2]");
    exam->setExamStatus(1);
    // The course id set here must not show up in the report. The checks after the loop look for it
    // by name.
    auto result = kvr::ExamResultModel::create();
    result->setCourseId("CR1004");
    result->setExamOrder(2);
    result->setPageId(5);
    result->setTotal(3);
    result->setAttendCount(2);
    // The order matters: positions 9 (quiz result) and 13 (one-member mute) are read again by
    // number below, so a new case belongs at the end or those numbers must move. The scroll offset
    // 0.25 is exact in both float and double, which lets the body be compared for equality.
    const std::vector<Case> cases = {
        {"stroke", [&](auto& c) { c.doDoodle(stroke); }, "CR1004", "data_name_action", stroke->toDictionary()},
        {"clear", [](auto& c) { c.clean(3); }, "CR1004", "data_name_clean", {{"PageIdKey", 3}}},
        {"scroll", [](auto& c) { c.scrollContentOffsetPageId(0.25f, 3); }, "CR1004", "data_name_scroll",
         {{"OffSetYKey", 0.25}}},
        {"page turn", [](auto& c) { c.selectPage(4); }, "CR1004", "data_name_select", {{"PageIdKey", 4}}},
        {"order as text", [](auto& c) { c.sendState(6); }, "CR1004", "data_name_coursestate", {{"StateKey", "6"}}},
        {"order with no account", [](auto& c) { c.sendStateAndUserUri(7, std::nullopt); }, "CR1004",
         "data_name_coursestate_uri", {{"StateKey", 7}, {"ImageUriKey", ""}}},
        {"photo list to one", [](auto& c) { c.sendImageWithUrlsPageUserUri("30,u", 30, kCmdStudent); }, kCmdStudent,
         "send_conf_page_image_urls",
         {{"PageIdKey", 30}, {"ImageUriKey", "30,u"}, {"UserUriKey", kCmdStudent}, {"ImageNameKey", "wee"}}},
        {"photo refused", [](auto& c) { c.delegateTeacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(
                                            false, "u", -1, kCmdStudent); },
         "CR1004", "send_conf_image_url_confirm",
         {{"result", "10"}, {"ImageUriKey", "u"}, {"PageIdKey", -1}, {"AccountKey", kCmdStudent}}},
        {"quiz", [&](auto& c) { c.republishExamWithUserUriPublishExamModel(std::nullopt, exam); }, "CR1004", "send_exam",
         {{"id", 2}, {"pageId", 5}, {"type", 1}, {"itemCount", 4}, {"answer", json::array({1, 2})}}},
        {"quiz result", [&](auto& c) { c.publishExamResultWithExamResult(result); }, "CR1004", "report_exam",
         json(), true},
        {"resend answers", [](auto& c) { c.requireStudentResendAnswerWithExamOrder(3); }, "CR1004",
         "require_exam_result", {{"id", 3}}},
        {"quiz end", [](auto& c) { c.exitExamWithCourseIdExamOrderOnlineUsersPageId("CR1004", 3, {}, 9); }, "CR1004",
         "complete_exam", {{"id", 3}, {"pageId", 9}}},
        {"mute everyone", [](auto& c) { c.blockAllUserWithCourseIdIsBlock("CR1004", true); }, "CR1004", "send_mute",
         json()},
        {"mute one", [](auto& c) { c.blockUserWithCourseIdUserId("CR1004", "40001_4"); }, "CR1004", "send_mute",
         json(), true},
        {"visible to a newcomer", [](auto& c) {
             // The last argument names the receiver, so the target is the student's account
             // instead of the channel CR1004. Both callbacks are null, so this send has to work
             // without anyone to tell.
             c.sendAssitantVisableStatusAndIsFirstJoinSuccessFail(1, 1, nullptr, nullptr, std::string(kCmdStudent));
         },
         kCmdStudent, "send_assistant_visible", {{"status", 1}, {"model", 1}}},
        {"microphone", [](auto& c) { c.sendMicroPhoneStutusIsOnAndUserTypeSuccessFail(true, 4, nullptr, nullptr); },
         "CR1004", "send_microphone_status", {{"status", 1}, {"roleType", 4}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        c.run(*commands_);
        auto all = sent(i + 1);
        // An assertion, not an expectation, because all[i] below would read past the end if the
        // send were missing.
        ASSERT_EQ(all.size(), i + 1) << c.what;
        EXPECT_EQ(all[i].first, c.target) << c.what;
        EXPECT_EQ(all[i].second.value("ActionTypeKey", ""), c.name) << c.what;
        if (!c.data.is_null()) {
            EXPECT_EQ(all[i].second["data"], c.data) << c.what;
        }
        // The client's list of sends is read under its mutex here. The lock is taken afresh in
        // each round and released at its end, before the next case sends.
        std::lock_guard<std::mutex> lock(client_->sendMutex);
        // Searching backwards from position 0 can match at the very start alone, so this asks
        // whether the text begins with the gzip mark and compares that with what the case expects.
        EXPECT_EQ(client_->sends[i].text.rfind("gzip|", 0) == 0, c.gzip) << c.what;
    }
    // Each send has its own id.
    std::set<std::string> ids;
    // The set drops duplicates, so its size equals the number of sends exactly when no id was used
    // twice.
    for (auto& s : client_->sends) ids.insert(s.id);
    EXPECT_EQ(ids.size(), client_->sends.size());

    // The one-member mute carries the list as the chat line's content.
    // The result goes compressed, restricted to the members a result carries.
    auto report = sent(cases.size())[9].second["data"];
    // The report was built with order 2, total 3 and attendance 2. The order travels under the key
    // id, and the course id is left out.
    EXPECT_EQ(report.value("id", 0), 2);
    EXPECT_EQ(report.value("total", 0), 3);
    EXPECT_EQ(report.value("attendCount", 0), 2);
    EXPECT_FALSE(report.contains("courseId"));
    auto mute = sent(cases.size())[13].second["data"];
    EXPECT_EQ(mute["msgtype"], 5);
    // The content is itself JSON held in a string, so it needs a second parse before the list can
    // be read.
    auto list = json::parse(mute["content"].get<std::string>());
    EXPECT_EQ(list["isAll"], false);
    EXPECT_EQ(list["users"][0]["userId"], "40001_4");
    // Both mutes are also written to the store, in the order of the cases: first the whole lesson,
    // then the one member.
    EXPECT_EQ(stored_, (std::vector<std::string>{"all CR1004 on", "40001_4 CR1004 on"}));

    // Refused before anything goes out.
    EXPECT_FALSE(commands_->requireStudentResendAnswerWithExamOrder(0));
    EXPECT_FALSE(commands_->exitExamWithCourseIdExamOrderOnlineUsersPageId("", 3, {}, 9));
    EXPECT_FALSE(commands_->exitExamWithCourseIdExamOrderOnlineUsersPageId("CR1004", 0, {}, 9));
    EXPECT_FALSE(commands_->publishExamWithPublishExamModel(nullptr));
    EXPECT_FALSE(commands_->sendMyExamAnswerToTeacherWithReplyExamModel(nullptr));
    // The refused calls must leave the count at one send per case. Running the loop for a moment
    // first lets a send that was merely delayed show up in that count.
    pf::testing::runFor(0.1);
    EXPECT_EQ(sendCount(), cases.size());
}

// The recorder is attached from the start, and the same kinds of calls are made before and after
// the class status becomes 1. Before it, the stroke and the page change leave no line.
TEST_F(LessonSend, SendsAreRecordedInClassOnly) {
    commands_->setPlaybackManager(recorder_);
    auto stroke = kvr::DoodleAction::initWithDictionary(sampleStrokeData(12, 2));
    commands_->doDoodle(stroke);
    commands_->selectPageNoSendCmd(5);
    commands_->cleanWithoutSend(6);  // onto the page's file even outside class
    EXPECT_EQ(recorder_->lines, std::vector<std::string>{"cleanOnFile 6"});

    board_->setClassStatus(1);
    // Drops the line from before class, so the list compared at the end holds what was recorded in
    // class and nothing else.
    recorder_->lines.clear();
    commands_->doDoodle(stroke);
    commands_->clean(3);
    commands_->selectPage(4);
    // A page change that is not sent is still recorded in class, under the same command name as
    // one that is.
    commands_->selectPageNoSendCmd(5);
    commands_->scrollContentOffsetPageId(0.5f, 4);
    commands_->sendImageWithUrlPage("u", 30);
    commands_->sendState(6);
    commands_->sendMessageWithContent("hello");
    // A board line reads as a number, the page and the command name, so clean(3) becomes "2 3
    // data_name_clean". Eight calls give seven lines: sendState(6) leaves none.
    EXPECT_EQ(recorder_->lines,
              (std::vector<std::string>{"1 12 data_name_action", "2 3 data_name_clean", "3 4 data_name_select",
                                        "3 5 data_name_select", "5 4 data_name_scroll", "351 30 send_conf_image_url",
                                        "chat hello"}));
}

// The view reaches the recorder through its send operator and that operator's delegate, the
// command session. The test adds these links one at a time and stops at each stage, so every
// missing link is met once.
TEST_F(LessonSend, TheBoardsStopEndsTheLentRecordingAndSendsNothing) {
    auto view = kvr::DoodleMainView::initWithRoleCourseId(true, "CR1004", board_, false);
    // Without a session, and then without a recorder, the stop is harmless.
    view->stopRecord();
    // Now a session is there but still no recorder. The list checked below holds a single stop,
    // the one made after the recorder was set.
    view->sendOperator()->setDelegate(commands_);
    view->stopRecord();
    commands_->setPlaybackManager(recorder_);
    // Stopping is no board command: it needs no drawing permission.
    board_->setCanTouch(false);
    view->stopRecord();
    EXPECT_EQ(recorder_->lines, std::vector<std::string>{"stop"});
    pf::testing::runFor(0.05);
    EXPECT_EQ(sendCount(), 0u);
}

// Two ways to send chat behave differently for a muted user. The plain line still returns its chat
// object and is recorded; the line with a type and a callback is answered no and is not recorded.
TEST_F(LessonSend, ChatLinesOfAMutedUserAreRecordedButNotSent) {
    commands_->setPlaybackManager(recorder_);
    board_->setClassStatus(1);
    muted_ = true;
    // The returned line is filled in although it is not sent: it carries the user's own id and
    // role, and message type 1.
    auto chat = commands_->sendMessageWithContent("hello");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->userid(), "49999");
    EXPECT_EQ(chat->role(), 4);
    EXPECT_EQ(chat->msgtype(), 1);
    // The flags start at the opposite of the expected outcome, so accepted can become false only
    // through the callback. The answer is checked before the loop runs again, which means the
    // refusal comes within the call itself.
    bool answered = false, accepted = true;
    commands_->sendMessageWithTypeAndContent(3, "notice", [&](bool ok) { answered = true, accepted = ok; });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(accepted);
    pf::testing::runFor(0.1);
    EXPECT_EQ(sendCount(), 0u);
    EXPECT_EQ(recorder_->lines, std::vector<std::string>{"chat hello"});
}

// One listener tries the stroke, chat, order, page, microphone and photo calls in turn. None may
// reach the client, but a caller who passed a callback must still hear that the call failed.
TEST_F(LessonSend, AParentByClassCodeSendsNoLessonCommand) {
    // The class-code listener "0_2_<media id>" joined the channel.
    user_ = kvr::UserModel::initParentWithAgoraUid(690001);
    auto stroke = kvr::DoodleAction::initWithDictionary(sampleStrokeData(3, 2));
    ASSERT_TRUE(stroke);
    int failures = 0;
    commands_->doDoodle(stroke);
    // The line is handed back even though it does not go out, as it is for a muted user.
    EXPECT_TRUE(commands_->sendMessageWithContent("hello"));
    bool answered = false, accepted = true;
    commands_->sendMessageWithTypeAndContent(1, "hi", [&](bool ok) { answered = true, accepted = ok; });
    // Order 6 is held back even with the user's own account attached. Order 7 in this same form is
    // the one that goes through, as the next test shows.
    commands_->sendStateAndUserUri(6, session_->currentAccountText());
    commands_->sendState(7);
    commands_->selectPage(2);
    commands_->sendMicroPhoneStutusIsOnAndUserTypeSuccessFail(true, 2, nullptr, [&] { ++failures; });
    // The same microphone report addressed to one account instead of the lesson. Both forms have
    // to call their failure callback, hence the count of 2 below.
    commands_->sendMicroPhoneStutusIsOnAndUserTypeSuccessFail(true, 2, nullptr, [&] { ++failures; }, kCmdTeacher);
    commands_->delegateSendImageToTeacherWithImageUrl(std::string("https://") + kCmdImageHost + "/p/1.png");
    pf::testing::runFor(0.2);
    EXPECT_EQ(sendCount(), 0u);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(failures, 2);
}

TEST_F(LessonSend, AParentEnteringLateStillAsksForTheCurrentPage) {
    // Its only command: without it the parent's board stays on its first page until the
    // teacher next turns one.
    user_ = kvr::UserModel::initParentWithAgoraUid(690001);
    // The account sent along is the parent's own. It comes back in ImageUriKey, and the order
    // stays the number 7 here, unlike the text used by sendState.
    commands_->sendStateAndUserUri(7, session_->currentAccountText());
    const auto out = sent(1);
    // Stops the test when the order was held back, since out[0] would not exist.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].second["ActionTypeKey"], "data_name_coursestate_uri");
    EXPECT_EQ(out[0].second["data"]["StateKey"], 7);
    EXPECT_EQ(out[0].second["data"]["ImageUriKey"], session_->currentAccountText());
}

TEST_F(LessonSend, ASignedInParentStillChatsAndReportsItsMicrophone) {
    // Only the class-code listener is held to listening; a parent signed in on the tablet
    // has its chat tool.
    user_ = sessiontest::sampleUser("20001", 2, 620001);
    EXPECT_TRUE(commands_->sendMessageWithContent("hello"));
    bool refused = false;
    commands_->sendMessageWithTypeAndContent(1, "hi", [&](bool ok) { refused = !ok; });
    commands_->sendMicroPhoneStutusIsOnAndUserTypeSuccessFail(true, 2, nullptr, [&] { refused = true; });
    // Three calls, three sends: the plain line, the typed line and the microphone report, checked
    // in that order.
    const auto out = sent(3);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].second["ActionTypeKey"], "chat");
    EXPECT_EQ(out[0].second["data"]["content"], "hello");
    EXPECT_EQ(out[0].second["data"]["userid"], "20001");
    EXPECT_EQ(out[0].second["data"]["role"], 2);
    EXPECT_EQ(out[1].second["data"]["content"], "hi");
    EXPECT_EQ(out[2].second["ActionTypeKey"], "send_microphone_status");
    EXPECT_FALSE(refused);
}

// The cut is judged by rebuilding the line: the pieces are joined again and compared point by
// point with the 500 points of the original.
TEST(LessonStrokePieces, AStrokePastTheFrameLimitIsCutIntoRunsThatDrawTheSameLine) {
    constexpr std::size_t kLimit = 4000;
    auto pen = kvr::DoodleAction::initWithDictionary(sampleStrokeData(3, 500));
    auto shape = kvr::DoodleAction::initWithDictionary(sampleStrokeData(3, 500));
    // The type is a set of bits, a form combined with a colour. The same points thus serve once as
    // a freehand stroke and once as a rectangle.
    shape->setType(kvr::DoodleAction::kTypeRect | kvr::DoodleAction::kTypeRed);
    auto small = kvr::DoodleAction::initWithDictionary(sampleStrokeData(3, 20));
    // Measures the whole command text, envelope included, because the limit applies to the frame
    // and not to the points alone.
    auto frameBytes = [](const kvr::DoodleAction& s) {
        return commandText("data_name_action", s.toDictionary()).size();
    };
    // If the stroke already fitted the limit it would not be cut, and the checks on the pieces
    // would prove nothing.
    ASSERT_GT(frameBytes(*pen), kLimit);

    const auto pieces = kvr::LessonCommandSession::strokePiecesWithinFrame(pen, kLimit);
    ASSERT_GT(pieces.size(), 1u);
    std::vector<kvr::PositionObject> joined;
    for (const auto& piece : pieces) {
        EXPECT_LE(frameBytes(*piece), kLimit);
        EXPECT_EQ(piece->type(), pen->type());
        EXPECT_EQ(piece->pageId(), pen->pageId());
        EXPECT_EQ(piece->width(), pen->width());
        const auto& points = *piece->pointsArr();
        // A run of one point has no line to draw, and an empty one would break the front() below.
        ASSERT_GE(points.size(), 2u);
        // Runs share their end points.
        if (!joined.empty()) EXPECT_EQ(points.front().x, joined.back().x);
        // The first run is taken whole and later ones without their first point, which repeats the
        // end of the run before. Runs p0 p1 p2 and p2 p3 join to p0 p1 p2 p3.
        joined.insert(joined.end(), points.begin() + (joined.empty() ? 0 : 1), points.end());
    }
    // The counts must agree before the loop, which uses positions in the joined list to read the
    // original points.
    ASSERT_EQ(joined.size(), pen->pointsArr()->size());
    for (std::size_t i = 0; i < joined.size(); ++i) EXPECT_EQ(joined[i].x, (*pen->pointsArr())[i].x) << i;

    // A shape needs only its two ends; a stroke within the limit goes as it is.
    const auto rect = kvr::LessonCommandSession::strokePiecesWithinFrame(shape, kLimit);
    ASSERT_EQ(rect.size(), 1u);
    ASSERT_EQ(rect[0]->pointsArr()->size(), 2u);
    EXPECT_EQ(rect[0]->pointsArr()->back().x, shape->pointsArr()->back().x);
    // The vectors hold pointers, so equality here means the very same stroke object is returned,
    // not an equal copy.
    EXPECT_EQ(kvr::LessonCommandSession::strokePiecesWithinFrame(small, kLimit), (std::vector{small}));
}

// The exact length of the uncut frame is measured first and then used as the limit, with one byte
// more and one byte less. That pins the limit as inclusive: a frame of exactly that many bytes is
// not cut.
TEST(LessonStrokePieces, AtTheLimitAStrokeGoesWholeAndOneByteOverItIsCut) {
    // Points whose numbers differ in length, as a finger writes them.
    std::vector<kvr::PositionObject> points;
    // A fixed seed gives the same points on each run, so a failure can be repeated. The unsigned
    // multiplication wraps around by definition, and the generator relies on that.
    std::uint64_t seed = 12345;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the upper 53 bits, and the divisor is 2 to the power 53, so the quotient
        // lies in [0, 1) and x in [-0.5, 0.5).
        const double x = static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5;
        // Every seventh x and every third y is a short number, the others mostly long ones. Point
        // 0 is (0.25, -0.125), while point 1 has two generated values. A cut that reckoned with
        // one fixed size per point would miss the limit.
        points.push_back({i % 7 == 0 ? 0.25 : x, i % 3 == 0 ? -0.125 : x / 3});
    }
    auto frameBytes = [](const kvr::DoodleAction& s) {
        return commandText("data_name_action", s.toDictionary()).size();
    };
    for (const std::int64_t type : {kvr::DoodleAction::kTypePen | kvr::DoodleAction::kTypeRed,
                                    kvr::DoodleAction::kTypeEraser, kvr::DoodleAction::kTypeLine,
                                    kvr::DoodleAction::kTypeEllipse | kvr::DoodleAction::kTypeBlue}) {
        // Starts from a valid two-point stroke for its page, width and other members, then
        // replaces type and points. The length is measured after that, as both are part of the
        // text.
        auto stroke = kvr::DoodleAction::initWithDictionary(sampleStrokeData(3, 2));
        stroke->setType(type);
        stroke->setPointsArr(points);
        const std::size_t whole = frameBytes(*stroke);
        for (const std::size_t limit : {whole + 1, whole, whole - 1}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", limit " << limit << " for " << whole);
            const auto pieces = kvr::LessonCommandSession::strokePiecesWithinFrame(stroke, limit);
            if (limit >= whole) {
                // At or under the limit the same object comes back, again compared by pointer.
                EXPECT_EQ(pieces, (std::vector{stroke}));
                continue;
            }
            // One piece is allowed here, unlike in the test above: a shape reduced to its two ends
            // fits in a single frame.
            ASSERT_FALSE(pieces.empty());
            std::vector<kvr::PositionObject> joined;
            for (const auto& piece : pieces) {
                EXPECT_LE(frameBytes(*piece), limit);
                EXPECT_EQ(piece->type(), type);
                const auto& run = *piece->pointsArr();
                ASSERT_GE(run.size(), 2u);
                if (!joined.empty()) {
                    EXPECT_EQ(run.front().x, joined.back().x);
                    EXPECT_EQ(run.front().y, joined.back().y);
                }
                joined.insert(joined.end(), run.begin() + (joined.empty() ? 0 : 1), run.end());
            }
            // Shapes and freehand strokes are told apart by the mask. A shape must come back as 2
            // points, a freehand stroke as all 300.
            const bool shape = (type & kvr::DoodleAction::kShapeMask) != 0;
            ASSERT_EQ(joined.size(), shape ? 2u : points.size());
            EXPECT_EQ(joined.front().x, points.front().x);
            EXPECT_EQ(joined.back().x, points.back().x);
            EXPECT_EQ(joined.back().y, points.back().y);
            // The point by point comparison is for freehand strokes; a shape has dropped the
            // points between its ends, so positions no longer match.
            if (!shape)
                for (std::size_t i = 0; i < joined.size(); ++i)
                    EXPECT_TRUE(joined[i].x == points[i].x && joined[i].y == points[i].y) << i;
        }
    }
}

TEST_F(LessonSend, AStrokeTooLargeForOneFrameIsSentAndRecordedAsFramesTheReceiversTake) {
    commands_->setPlaybackManager(recorder_);
    board_->setClassStatus(1);
    // Past the receivers' limit as the pretty envelope text.
    auto pen = kvr::DoodleAction::initWithDictionary(sampleStrokeData(3, 2));
    ASSERT_TRUE(pen);
    std::vector<kvr::PositionObject> points;
    // The x values run from -0.5 to 0.29999 in steps of 0.00001 at a constant height.
    for (int i = 0; i < 80000; ++i) points.push_back({-0.5 + i * 1e-5, 0.25});
    pen->setPointsArr(std::move(points));
    commands_->doDoodle(pen);
    // Waits for the second frame, which shows that the stroke was cut. The limit is then checked
    // on every frame in the list.
    ASSERT_TRUE(pf::testing::runUntil([&] { return sendCount() >= 2; }));
    std::lock_guard<std::mutex> lock(client_->sendMutex);
    for (const auto& s : client_->sends) EXPECT_LE(s.text.size(), kvr::LessonCommandFrame::kMaxFrameBytes);
    // The recording takes the pieces and not the uncut stroke: as many lines as there were frames.
    EXPECT_EQ(recorder_->lines.size(), client_->sends.size());
}

// Two posts are under way at once and are answered in reverse order, so an answer can find its
// callback by the message id alone.
TEST_F(LessonSend, AChatPostAnswersWithItsOwnResult) {
    std::vector<std::string> answers;
    commands_->sendMessageWithTypeAndContent(3, "first", [&](bool ok) { answers.push_back(ok ? "first ok" : "first no"); });
    commands_->sendMessageWithTypeAndContent(3, "second",
                                             [&](bool ok) { answers.push_back(ok ? "second ok" : "second no"); });
    auto all = sent(2);
    EXPECT_EQ(all[0].second["data"]["msgtype"], 3);
    EXPECT_TRUE(answers.empty());  // nothing before the service answers
    std::string firstId, secondId;
    {
        std::lock_guard<std::mutex> lock(client_->sendMutex);
        // The ids are matched to the posts by the text of the frame, so the test does not depend
        // on which one the client received first.
        for (auto& s : client_->sends)
            (s.text.find("first") != std::string::npos ? firstId : secondId) = s.id;
    }
    // The second post fails before the first succeeds. The expected list keeps that order: "second
    // no", then "first ok".
    client_->events().onMessageSendError(secondId, 5);
    client_->events().onMessageSendSuccess(firstId);
    client_->events().onMessageSendSuccess(firstId);  // a repeated answer changes nothing
    EXPECT_EQ(answers, (std::vector<std::string>{"second no", "first ok"}));

    // The handler posts through a poster; without one it answers no at once.
    kvr::CourseChatHandler handler;
    // Starts as true, so that the no has to come from the handler.
    bool answer = true;
    handler.sendMessageWithTypeAndContent(3, "x", [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    // This poster answers within the call, and says yes only if the chat it was given carries the
    // type and content passed to the handler.
    handler.setPoster([](const std::shared_ptr<kvr::CourseChat>& chat, kvr::CourseChatHandler::Posted done) {
        done(chat->msgtype() == 3 && chat->content() == "x");
    });
    handler.sendMessageWithTypeAndContent(3, "x", [&](bool ok) { answer = ok; });
    EXPECT_TRUE(answer);
}

// The operator reads permission and page from the board and passes commands to its delegate. The
// whole table runs first with drawing forbidden and then with it allowed.
TEST_F(LessonSend, TheDrawingGateOfTheBoardsSendSide) {
    auto sender = kvr::SendOperator::create(board_);
    sender->setDelegate(commands_);
    board_->setPageId(9);
    auto stroke = kvr::DoodleAction::initWithDictionary(sampleStrokeData(9, 2));
    struct Case {
        const char* what;
        std::function<void()> run;
        // True for an operation that needs drawing permission. Orders with an account and photo
        // answers go out without it.
        bool gated;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"stroke", [&] { sender->doDoodle(stroke); }, true, "data_name_action"},
        {"clear", [&] { sender->clean(2); }, true, "data_name_clean"},
        {"scroll", [&] { sender->scrollContentOffsetPageId(0.5f, 9); }, true, "data_name_scroll"},
        {"photo", [&] { sender->sendImageUrl("u"); }, true, "send_conf_image_url"},
        {"photo list", [&] { sender->sendImageWithUrlsPageUserUri("l", 2, kCmdStudent); }, true,
         "send_conf_page_image_urls"},
        {"order", [&] { sender->sendState(6); }, true, "data_name_coursestate"},
        {"page turn", [&] { sender->selectPage(10); }, true, "data_name_select"},
        {"order with account", [&] { sender->sendStateAndUserUri(7, std::string(kCmdStudent)); }, false,
         "data_name_coursestate_uri"},
        {"order 8 to everyone", [&] { sender->sendStateAndUserUri(8, std::string(kCmdStudent)); }, false,
         "data_name_coursestate"},
        {"photo answer",
         [&] { sender->teacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(true, "u", 3, kCmdStudent); },
         false, "send_conf_image_url_confirm"},
    };
    // With drawing forbidden 3 of the 10 cases send, with drawing allowed all 10 do, so 13
    // envelopes are there for the checks after the loops.
    for (bool canTouch : {false, true}) {
        board_->setCanTouch(canTouch);
        for (const auto& c : cases) {
            // Counted anew for every case, because how many sends came before depends on the gate.
            const std::size_t before = sendCount();
            c.run();
            const bool expectSend = canTouch || !c.gated;
            if (expectSend) {
                auto all = sent(before + 1);
                EXPECT_EQ(all.back().second.value("ActionTypeKey", ""), c.name) << c.what;
            } else {
                pf::testing::runFor(0.05);
                EXPECT_EQ(sendCount(), before) << c.what << " went out without drawing permission";
            }
        }
    }
    // Clears and photos take the current page, whatever page they were given.
    auto all = sent(sendCount());
    for (auto& [target, envelope] : all)
        if (envelope["ActionTypeKey"] == "data_name_clean" || envelope["ActionTypeKey"] == "send_conf_image_url" ||
            envelope["ActionTypeKey"] == "send_conf_page_image_urls") {
            // The clear and the photo list were both given page 2, yet carry the board's page 9.
            EXPECT_EQ(envelope["data"]["PageIdKey"], 9);
        }

    // The state of order 8 is text, as every order to everyone.
    bool sawEight = false;
    // JSON text "8" does not equal the number 8, so this finds the order only in its text form.
    // The missing key falls back to null, which does not match either.
    for (auto& [target, envelope] : all)
        if (envelope["data"].value("StateKey", json()) == "8") sawEight = true;
    EXPECT_TRUE(sawEight);

    // Without a session nothing happens.
    sender->setDelegate({});
    const std::size_t before = sendCount();
    // Order 7 with an account form is not held by the gate, so the silence here comes from the
    // removed session.
    sender->sendStateAndUserUri(7, std::nullopt);
    pf::testing::runFor(0.05);
    EXPECT_EQ(sendCount(), before);
}

// The receiver is picked from the session's member list at the time of the call. With only a
// student there, the offer is dropped.
TEST_F(LessonSend, APhotoOfferGoesToTheTeacherElseTheAssistant) {
    session_->userLists() = {kCmdStudent};
    commands_->delegateSendImageToTeacherWithImageUrl("u1");
    pf::testing::runFor(0.05);
    EXPECT_EQ(sendCount(), 0u);
    // The student still stands first in the list, so the assistant is chosen by who it is and not
    // by position. The first send being the assistant's also shows that "u1" was not kept for
    // later.
    session_->userLists() = {kCmdStudent, kCmdAssistant};
    commands_->delegateSendImageToTeacherWithImageUrl("u2");
    EXPECT_EQ(sent(1)[0].first, kCmdAssistant);
}

}  // namespace
}  // namespace commandtest
