// A teacher's and a student's board, each over its own signalling session through the
// sandbox's relay, with the sample courseware: the student's board follows the teacher's
// page turns (and not the other way round), and a quiz runs from the teacher to the
// student and back: publish, answer, statistics, end, with a stale end ignored; and the
// same quiz with three students answering at different times.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../DataTransfer/SessionFixture.h"
#include "BaseDatas/DAL/DbValue.h"
#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Model/ExamRankUser.h"
#include "BaseDatas/Model/ExamResultItem.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "BaseDatas/Model/ReplyExamModel.h"
#include "BaseDatas/Model/ThirdLoginParam.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/ExamModuleData.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "BoardSampleFixture.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandSession.h"
#include "DataTransfer/SendOperator.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Signalling/SignalClient.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Quiz/CourseExamAnswerPeopleListView.h"
#include "TAVCourse/Quiz/CourseExamMainView.h"
#include "TAVCourse/Quiz/CourseExamOperationButtons.h"
#include "TAVCourse/Quiz/CourseExamOperationSelectKey.h"
#include "TAVCourse/Quiz/CourseExamOperationView.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Quiz/CourseWareViewExamFlow.h"
#include "TAVCourse/Board/CourseWareViewParts.h"
#include "sandbox/lib/RelayKeyStore.h"
#include "sandbox/lib/SignalRelay.h"

namespace boardtest {
namespace {

constexpr const char* kBoardRelayAppId = "0123456789abcdef0123456789abcdef";
constexpr const char* kBoardRelayTeacher = "10001_1_610001";
constexpr const char* kBoardRelayStudent = "40001_4_640001";

struct BoardRelaySide {
    std::shared_ptr<kvr::UserModel> user;
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::shared_ptr<kvr::LessonCommandSession> commands;
    std::shared_ptr<sessiontest::RecordingDelegate> channel = std::make_shared<sessiontest::RecordingDelegate>();
    std::shared_ptr<kvr::DoodleMainManager> board = kvr::DoodleMainManager::create();
    std::shared_ptr<kvr::CourseWareView> view;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> host;  // the classroom's area the quiz views open in
};

class BoardTwoClients : public kvr::testing::SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        relay_ = kvr::sandbox::SignalRelay::createForSandbox(*server_, kBoardRelayAppId);
        std::string error;
        ASSERT_TRUE(relay_->start(0, &error)) << error;
        ui::Screen::mainScreen().configureAsPad();
        student_ = side("student01");
        for (const auto& openId : socialStudents_) others_.push_back(side(socialSignIn(openId), true));
        // Last: the process's quiz database and signed-in user are the teacher's.
        teacher_ = side("teacher01");
        ASSERT_TRUE(student_ && teacher_);
        for (const auto& other : others_) ASSERT_TRUE(other);
        ASSERT_TRUE(pf::testing::runUntil([&] {
            for (const auto& other : others_)
                if (!knows(*teacher_, accountOf(*other))) return false;
            return knows(*teacher_, kBoardRelayStudent) && knows(*student_, kBoardRelayTeacher);
        }));
        pf::testing::runFor(3);
        ASSERT_EQ(teacher_->board->pageId(), 1);
        ASSERT_EQ(student_->board->pageId(), 1);
    }
    void TearDown() override {
        pf::testing::runFor(0.3);
        std::vector<BoardRelaySide*> sides = {teacher_.get(), student_.get()};
        for (auto& other : others_) sides.push_back(other.get());
        for (auto* s : sides)
            if (s) {
                if (s->session) s->session->channelEnded();
                s->board->setDoodleMainView(nullptr);  // the board state holds its view
            }
        pf::testing::runFor(0.3);
        teacher_.reset();
        student_.reset();
        others_.clear();
        if (relay_) relay_->stop();
        pf::RunLoop::main().reset();
        ui::Screen::mainScreen().configureAsPhone();
        SandboxClientFixture::TearDown();
    }

    // One participant as the pad classroom builds it: a session, its lesson commands and
    // a board that may send, holding the sample courseware.
    std::unique_ptr<BoardRelaySide> side(const std::string& account) { return side(signIn(account)); }
    // `ownKey`: a student the sample lesson does not hold gets its key of the lesson from
    // the test, as the app server gives one to each of a lesson's students.
    std::unique_ptr<BoardRelaySide> side(std::shared_ptr<kvr::UserModel> user, bool ownKey = false) {
        if (!user) return nullptr;
        auto s = std::make_unique<BoardRelaySide>();
        s->user = std::move(user);
        const std::string account = accountOf(*s);
        s->session = sessiontest::relaySession(
            [this] {
                pf::SignalClientOptions options;
                options.relayUrl = relay_->url();
                options.retryInterval = 0.05;
                options.maxRetries = 3;
                return pf::makeWebSocketSignalClient(options);
            },
            s->user, kBoardRelayAppId, kBoardSampleLesson,
            ownKey ? decltype(kvr::SignalSessionEnvironment::fetchSignalingKey)(
                         [path = server_->dataDirectory() + "/sandbox.db"](
                             const std::string& account, std::int64_t,
                             std::function<void(std::optional<std::string>)> done) {
                             done(kvr::sandbox::issueLessonSignalKey(path, account, kBoardSampleLesson));
                         })
                   : nullptr);
        s->session->setDelegate(s->channel);
        s->commands = kvr::LessonCommandSession::attach(s->session, sessiontest::openMuteStore());
        s->commands->setBoard(s->board);
        if (s->user->role() == 4) {
            // Every device stores the answers it hears, each in its own quiz database; here
            // one database serves all boards, so a student's board storing another
            // student's answer would leave the teacher's board nothing new to count.
            // Students' boards do not hear answers.
            s->session->setMessageReceiver([commands = s->commands](const std::string& text, const std::string& from) {
                if (text.find("\"answer_exam\"") == std::string::npos)
                    commands->doDetailActionWithMessageAndAccount(text, from);
            });
        }
        bool loggedIn = false;
        s->session->requestKeyAndLoginAgroaSucessFailed([&] { loggedIn = true; }, nullptr);
        EXPECT_TRUE(pf::testing::runUntil([&] { return loggedIn; })) << account;
        s->session->joinChannelWithChannelName(kBoardSampleLesson);
        auto* raw = s.get();
        EXPECT_TRUE(pf::testing::runUntil([&] { return raw->channel->has(std::string("joined ") + kBoardSampleLesson); }))
            << account;

        s->board->setCanTouch(true);
        s->view = kvr::CourseWareView::initCourseId(kBoardSampleLesson, {[u = s->user] { return u; }, s->board});
        s->view->setFrame(ui::Rect(0, 0, 512, 384));
        s->view->drawMainView()->sendOperator()->setDelegate(s->commands);
        s->view->setCanSendData(true);
        s->window = ui::Window::create(ui::Rect(0, 0, 1024, 768));
        s->host = ui::View::create(ui::Rect(0, 0, 1024, 768));
        s->window->addSubview(s->host);
        s->host->addSubview(s->view);
        s->window->layoutIfNeeded();
        s->view->resetTeacherDataAndAssistantAndCamera(boardSampleTeacherItems(server_->baseUrl()),
                                                       boardSampleAssistantItems(server_->baseUrl()), {});
        s->view->loadCacheData();  // nothing stored yet: the first teacher page
        s->view->setCanEdit(true);
        s->view->setReadyToSatrt(true);  // the launch cover fades
        return s;
    }
    // A new student account opened by a first social sign-in (named after its social
    // id), signed in with its one role and its database open.
    std::shared_ptr<kvr::UserModel> socialSignIn(const std::string& openId) {
        auto service = kvr::UserModuleData::sharedUserModuleData();
        auto param = kvr::ThirdLoginParam::create();
        param->setOpenId(openId);
        param->setNickname(openId);
        param->setType(1);
        kvr::VNTGlobal::UserList users;
        EXPECT_FALSE(kvr::testing::awaitValue(users, [&](auto deliver, auto fail) {
            service->requestLoginWithThirdInfoStartSuccessFailure(param, nullptr, deliver, fail);
        })) << openId;
        if (users.size() != 1) return nullptr;
        auto user = users[0];
        std::string token;
        EXPECT_FALSE(kvr::testing::awaitValue(token, [&](auto deliver, auto fail) {
            service->requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(
                user->uid().value_or(""), user->validToken().value_or(""), std::int64_t(user->role()), false, nullptr,
                deliver, fail);
        })) << openId;
        user->setAccess_token(token);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
        kvr::VNTGlobal::sharedVNTGlobal()->setUsers(users);
        EXPECT_TRUE(kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithRoleDb(user));
        return user;
    }
    // The account a side signs into the relay with.
    static std::string accountOf(const BoardRelaySide& s) {
        return kvr::ParticipantDisplayModel::accountTextOf(s.user->uid().value_or(""),
                                                           static_cast<std::int64_t>(s.user->role()),
                                                           s.user->agoraUId());
    }
    static bool knows(BoardRelaySide& s, const std::string& account) {
        for (auto& m : s.session->usersArray())
            if (m->userUri() == account && m->displayModel()) return true;
        return false;
    }
    // The online members of the teacher's quiz totals, as the classroom hands them over.
    void countMembers(BoardRelaySide& s) { s.view->setUserArrayAndNewUserAndIsLeave(s.session->usersArray(), nullptr, false); }

    // A stroke drawn on `from`'s board: once it is stored on `to`'s board for `pageId`,
    // every command `from` sent before it has been handled there.
    void strokeReaches(BoardRelaySide& from, BoardRelaySide& to, std::int32_t pageId) {
        from.window->makeKeyAndVisible();
        pf::testing::drag(*from.view->drawMainView(), {60, 60}, {200, 160}, 3);
        auto layer = to.view->drawMainView()->teaImageView();
        ASSERT_TRUE(pf::testing::runUntil([&] { return layer->cachedPage(pageId) != nullptr; })) << pageId;
    }

    static kvr::CourseWareViewExamSheet* sheetOf(BoardRelaySide& s) {
        return s.view->examFlow().courseExamOperationView().get();
    }
    static std::shared_ptr<kvr::CourseExamOperationView> realSheetOf(BoardRelaySide& s) {
        auto sheet = s.view->examFlow().courseExamOperationView();
        return sheet ? std::dynamic_pointer_cast<kvr::CourseExamOperationView>(sheet->view()) : nullptr;
    }
    static std::shared_ptr<kvr::ExamResultModel> panelResultOf(BoardRelaySide& s) {
        auto panel = s.view->examFlow().courseExamMainView();
        auto real = panel ? std::dynamic_pointer_cast<kvr::CourseExamMainView>(panel->view()) : nullptr;
        return real ? real->examResultModel() : nullptr;
    }
    static void pressKey(kvr::CourseExamOperationView& sheet, std::size_t index) {
        auto keys = sheet.courseExamOperationSelectKey();
        ASSERT_LT(index, keys->keyButtons().size());
        keys->keyClick(*keys->keyButtons()[index]);
    }

    // Social ids of more students than the first, signed in before the teacher.
    std::vector<std::string> socialStudents_;
    std::shared_ptr<kvr::sandbox::SignalRelay> relay_;
    std::unique_ptr<BoardRelaySide> teacher_, student_;
    std::vector<std::unique_ptr<BoardRelaySide>> others_;
};

TEST_F(BoardTwoClients, TheStudentFollowsTheTeachersTurnsButNotTheOtherWayRound) {
    // Ids: assistant page 0, teacher pages 1..4, paper 5..14.
    teacher_->view->nextPage();
    teacher_->view->nextPage();
    ASSERT_TRUE(pf::testing::runUntil([&] { return student_->board->pageId() == 3; }));
    EXPECT_EQ(student_->view->pageType(), 1);
    EXPECT_EQ(student_->view->nowPage(), 2);
    EXPECT_EQ(student_->view->nowPageLabel()->text(), "3");
    EXPECT_EQ(student_->view->receiveDoodlePage(), 3);

    // Into another kind: the student's board switches to paper with it.
    teacher_->view->changeToPaper(true);
    ASSERT_TRUE(pf::testing::runUntil([&] { return student_->board->pageId() == 5; }));
    EXPECT_EQ(student_->view->pageType(), 2);
    EXPECT_EQ(student_->view->nowPage(), 0);

    // The student turns on its own: the teacher's board stays where it is.
    student_->view->nextPage();
    EXPECT_EQ(student_->board->pageId(), 6);
    pf::testing::runFor(0.6);  // past the send delay
    strokeReaches(*student_, *teacher_, 6);
    EXPECT_EQ(teacher_->board->pageId(), 5);
    EXPECT_EQ(teacher_->view->pageType(), 2);
    EXPECT_EQ(teacher_->view->nowPage(), 0);

    // The teacher's next turn still reaches the student, who goes back in step.
    teacher_->view->changeToDefault();
    ASSERT_TRUE(pf::testing::runUntil([&] { return student_->board->pageId() == 3; }));
    EXPECT_EQ(student_->view->pageType(), 1);
}

TEST_F(BoardTwoClients, AQuizRunsFromTheTeacherToTheStudentAndBack) {
    countMembers(*teacher_);
    countMembers(*student_);
    auto exams = kvr::ExamModuleData::sharedExamModuleData();

    // The teacher composes a single-choice quiz with answer B and publishes it.
    teacher_->view->createCourseExamInView(1, teacher_->host);
    auto composing = realSheetOf(*teacher_);
    ASSERT_TRUE(composing);
    pressKey(*composing, 1);
    teacher_->view->examFlow().courseExamOperationViewClick(0);
    auto published = sheetOf(*teacher_)->publishExamModel();
    ASSERT_TRUE(published);
    const std::uint64_t order = published->examOrder();
    EXPECT_EQ(sheetOf(*teacher_)->buttonStyle(), 2);  // collecting

    // The student's board opens the answering sheet of that quiz, on the same page.
    ASSERT_TRUE(pf::testing::runUntil([&] {
        auto sheet = sheetOf(*student_);
        return sheet && sheet->publishExamModel() && sheet->publishExamModel()->examOrder() == order;
    }));
    EXPECT_EQ(sheetOf(*student_)->buttonStyle(), 4);
    EXPECT_EQ(sheetOf(*student_)->publishExamModel()->pageId(), 1u);

    // The student answers B after a while on the sheet's clock.
    pf::testing::runFor(3);
    auto answering = realSheetOf(*student_);
    ASSERT_TRUE(answering);
    pressKey(*answering, 1);
    student_->view->examFlow().courseExamOperationViewClick(2);
    EXPECT_EQ(sheetOf(*student_)->buttonStyle(), 3);  // done
    // One quiz database serves both boards here: the student's own row stands for the
    // student's device, so the teacher's device must not find it there.
    const std::string studentId = student_->user->getUserId();
    ASSERT_TRUE(exams->isExistReplyExamWithCourseIdExamOrderUserId(kBoardSampleLesson, order, studentId));
    ASSERT_TRUE(kvr::SQLiteMapper::deleteWhere(
        kvr::ReplyExamModel::schema(),
        kvr::DbCondition::columnsEqual({{"courseId", kvr::DbValue(std::string(kBoardSampleLesson))},
                                        {"examOrder", kvr::DbValue(order)},
                                        {"userId", kvr::DbValue(studentId)}})));

    // The teacher's panel counts the answer from the student's own identity.
    ASSERT_TRUE(pf::testing::runUntil([&] {
        auto result = panelResultOf(*teacher_);
        return result && result->attendCount() == 1;
    }));
    auto stats = panelResultOf(*teacher_);
    EXPECT_EQ(stats->examOrder(), order);
    EXPECT_EQ(stats->rightCount(), 1u);
    ASSERT_GE(stats->answerDetails().size(), 2u);
    EXPECT_EQ(stats->answerDetails()[1]->count(), 1u);
    EXPECT_EQ(stats->answerDetails()[0]->count(), 0u);
    ASSERT_EQ(stats->listUsers().size(), 1u);
    EXPECT_EQ(stats->listUsers()[0]->userId().value_or(""), studentId);

    // The teacher sends the statistics: the student's panel shows them.
    teacher_->view->examFlow().courseExamResultCount(1);
    teacher_->view->examFlow().courseExamOperationViewClick(4);
    EXPECT_EQ(sheetOf(*teacher_)->buttonStyle(), 3);
    ASSERT_TRUE(pf::testing::runUntil([&] {
        auto result = panelResultOf(*student_);
        return result && result->examOrder() == order;
    }));
    pf::testing::runFor(1.1);
    auto shown = panelResultOf(*student_);
    EXPECT_EQ(shown->attendCount(), 1u);
    ASSERT_GE(shown->answerDetails().size(), 2u);
    EXPECT_EQ(shown->answerDetails()[1]->count(), 1u);
    ASSERT_EQ(shown->listUsers().size(), 1u);
    EXPECT_FALSE(student_->view->examFlow().courseExamMainView()->view()->isHidden());

    // An end for another quiz is ignored; the turn sent after it shows it was handled.
    ASSERT_TRUE(teacher_->view->drawMainView()->exitExamWithCourseIdExamOrderOnlineUsersPageId(
        kBoardSampleLesson, order + 7, teacher_->view->userDictionary(), 1));
    teacher_->view->nextPage();
    ASSERT_TRUE(pf::testing::runUntil([&] { return student_->board->pageId() == 2; }));
    ASSERT_TRUE(sheetOf(*student_));
    EXPECT_EQ(sheetOf(*student_)->publishExamModel()->examOrder(), order);

    // The teacher ends the quiz: the student's quiz views close and the quiz is stored ended.
    teacher_->view->finishCourseExam();
    EXPECT_FALSE(sheetOf(*teacher_));
    ASSERT_TRUE(pf::testing::runUntil([&] { return !sheetOf(*student_); }));
    EXPECT_FALSE(student_->view->examFlow().courseExamMainView());
    auto stored = exams->getPublishExamWithCourseIdExamOrder(kBoardSampleLesson, order);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->examStatus(), kvr::ExamModuleData::kExamEnded);
}

class BoardQuizThreeStudents : public BoardTwoClients {
protected:
    BoardQuizThreeStudents() { socialStudents_ = {"wx-board-quiz-b", "wx-board-quiz-c"}; }

    // The student answers the key at `index` on its open sheet; its own stored row is
    // dropped so that the teacher's device stores the relayed one (one database here).
    void answer(BoardRelaySide& s, std::size_t index, std::uint64_t order) {
        auto sheet = realSheetOf(s);
        ASSERT_TRUE(sheet);
        pressKey(*sheet, index);
        // Through the sheet's own button: the sheet stops its clock for the time taken.
        sheet->courseExamOperationButtons()->buttonSumit()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        EXPECT_EQ(sheetOf(s)->buttonStyle(), 3);
        const std::string id = s.user->getUserId();
        ASSERT_TRUE(kvr::ExamModuleData::sharedExamModuleData()->isExistReplyExamWithCourseIdExamOrderUserId(
            kBoardSampleLesson, order, id));
        ASSERT_TRUE(kvr::SQLiteMapper::deleteWhere(
            kvr::ReplyExamModel::schema(),
            kvr::DbCondition::columnsEqual({{"courseId", kvr::DbValue(std::string(kBoardSampleLesson))},
                                            {"examOrder", kvr::DbValue(order)},
                                            {"userId", kvr::DbValue(id)}})));
    }
    static std::vector<std::string> rankedIds(const kvr::ExamResultModel& result) {
        std::vector<std::string> ids;
        for (const auto& row : result.listUsers()) ids.push_back(row ? row->userId().value_or("") : "");
        return ids;
    }
};

TEST_F(BoardQuizThreeStudents, EveryAnswerIsCountedAndTheRightOnesRankedByTime) {
    BoardRelaySide& first = *student_;
    BoardRelaySide& second = *others_[0];
    BoardRelaySide& third = *others_[1];
    for (BoardRelaySide* s : {teacher_.get(), &first, &second, &third}) countMembers(*s);
    for (BoardRelaySide* s : {&first, &second, &third})
        ASSERT_TRUE(teacher_->view->userDictionary().count(s->user->getUserId())) << s->user->getUserId();

    // A single-choice quiz with answer B.
    teacher_->view->createCourseExamInView(1, teacher_->host);
    auto composing = realSheetOf(*teacher_);
    ASSERT_TRUE(composing);
    pressKey(*composing, 1);
    teacher_->view->examFlow().courseExamOperationViewClick(0);
    auto published = sheetOf(*teacher_)->publishExamModel();
    ASSERT_TRUE(published);
    const std::uint64_t order = published->examOrder();
    ASSERT_TRUE(pf::testing::runUntil([&] {
        for (BoardRelaySide* s : {&first, &second, &third}) {
            auto sheet = sheetOf(*s);
            if (!sheet || !sheet->publishExamModel() || sheet->publishExamModel()->examOrder() != order) return false;
        }
        return true;
    }));

    // The third answers right first, the first wrong, the second right last: the ranking
    // follows the time taken, not the order of sign-in or of identities.
    pf::testing::runFor(2);
    answer(third, 1, order);
    pf::testing::runFor(2);
    answer(first, 0, order);
    pf::testing::runFor(2);
    answer(second, 1, order);
    ASSERT_TRUE(pf::testing::runUntil([&] {
        auto result = panelResultOf(*teacher_);
        return result && result->attendCount() == 3;
    }));
    auto stats = panelResultOf(*teacher_);
    EXPECT_EQ(stats->examOrder(), order);
    EXPECT_EQ(stats->rightCount(), 2u);
    ASSERT_GE(stats->answerDetails().size(), 2u);
    EXPECT_EQ(stats->answerDetails()[0]->count(), 1u);
    EXPECT_EQ(stats->answerDetails()[1]->count(), 2u);
    const std::vector<std::string> ranking = {third.user->getUserId(), second.user->getUserId()};
    EXPECT_EQ(rankedIds(*stats), ranking);
    ASSERT_EQ(stats->listUsers().size(), 2u);
    EXPECT_LT(stats->listUsers()[0]->time(), stats->listUsers()[1]->time());
    EXPECT_EQ(stats->listUsers()[0]->displayName().value_or(""), "wx-board-quiz-c");
    auto panel = std::dynamic_pointer_cast<kvr::CourseExamMainView>(teacher_->view->examFlow().courseExamMainView()->view());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->labelAnswerNum()->text(), "答题人数：3");
    EXPECT_EQ(panel->labelRightPercent()->text(), "正确率：66.67%");

    // The statistics go to all three; the teacher's ranking list shows the two right ones.
    teacher_->view->examFlow().courseExamOperationViewClick(4);
    EXPECT_EQ(sheetOf(*teacher_)->buttonStyle(), 3);
    ASSERT_TRUE(pf::testing::runUntil([&] {
        for (BoardRelaySide* s : {&first, &second, &third}) {
            auto result = panelResultOf(*s);
            if (!result || result->examOrder() != order) return false;
        }
        return true;
    }));
    // Each student's panel hides on the result and shows again a second later, and the
    // teacher's list refreshes a second after sending; a loaded machine runs those timers
    // late, so wait for them rather than for a fixed time.
    ASSERT_TRUE(pf::testing::runUntil([&] {
        if (panel->rightContainer()->rows().size() != 2u) return false;
        for (BoardRelaySide* s : {&first, &second, &third}) {
            auto main = s->view->examFlow().courseExamMainView();
            if (!main || !main->view() || main->view()->isHidden()) return false;
        }
        return true;
    }));
    EXPECT_EQ(panel->rightContainer()->rows()[0]->userId().value_or(""), ranking[0]);
    for (BoardRelaySide* s : {&first, &second, &third}) {
        auto shown = panelResultOf(*s);
        EXPECT_EQ(shown->attendCount(), 3u);
        EXPECT_EQ(rankedIds(*shown), ranking);
    }

    // The end reaches every student.
    teacher_->view->finishCourseExam();
    EXPECT_FALSE(sheetOf(*teacher_));
    ASSERT_TRUE(pf::testing::runUntil([&] { return !sheetOf(first) && !sheetOf(second) && !sheetOf(third); }));
    for (BoardRelaySide* s : {&first, &second, &third}) EXPECT_FALSE(s->view->examFlow().courseExamMainView());
}

}  // namespace
}  // namespace boardtest
