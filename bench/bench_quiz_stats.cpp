// links: TAVDatas BaseDatas
// The statistics the teacher's board computes for a quiz (counts per option, right
// answers, the ranking with online members), and the signed-in user's row in it. The
// benchmark argument is the number of stored answers: a class of 30 and a hall of 500.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "BaseDatas/Adapter/ReplyExamDataAdapter.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "BaseDatas/Model/ReplyExamModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/ExamModuleData.h"
#include "scratch.h"

namespace {

using kvr::ExamModuleData;
using kvr::ReplyExamModel;

// One prepared quiz: the lesson it was stored under, the published question and the members
// counted as online. The stored answers themselves are not held here; they go into the database
// when the fixture is built, so the struct is only useful while that database is open.
struct QuizFixture {
    std::string course;
    std::shared_ptr<kvr::PublishExamModel> quiz;
    ExamModuleData::OnlineUsers online;
};

// One database for the process; each answer count gets its own lesson in it.
void openBenchDatabase() {
    // The static's initialiser runs once, so later calls cost nothing. Leftovers of an earlier run
    // are deleted and the folder set before the databases open, because old answers for the same
    // lesson would otherwise mix with the new ones. The signed-in user is 1029 in role 4, which
    // matches the answer stored for i = 29 ("1029_4"), so both sizes, 30 and 500, contain the
    // user's own row.
    static const bool opened = [] {
        auto dir = std::filesystem::path(bench::scratchFolder("kvr-bench-quiz-stats"));
        std::filesystem::remove_all(dir);
        kvr::GlobalDbHelper::setDocumentsDirectory(dir.string());
        kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb();
        kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithOutRoleDb();
        auto user = kvr::UserModel::create();
        user->setUid(std::string("1029"));
        user->setRole(4);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
        return true;
    }();
    (void)opened;
}

// Builds the lesson for one answer count on first request and returns the kept one afterwards. A
// std::map never moves its elements, so a returned reference stays valid when another count is
// added.
const QuizFixture& fixture(int answers) {
    static std::map<int, QuizFixture> made;
    auto found = made.find(answers);
    if (found != made.end()) return found->second;
    openBenchDatabase();
    QuizFixture out;
    out.course = "bench-stats-" + std::to_string(answers);
    out.quiz = kvr::PublishExamModel::initWithCourseIdAndPageIdAndAnswer(out.course, 3, "[0,2]");
    out.quiz->setItemCount(4);
    out.quiz->setExamType(2);
    out.quiz->setExamOrder(1);
    out.quiz->setCreateTime(pf::Date::now());
    auto& exams = *ExamModuleData::sharedExamModuleData();
    exams.insertPublishExam(out.quiz);
    for (int i = 0; i < answers; ++i) {
        auto r = ReplyExamModel::create();
        r->setCourseId(out.course);
        r->setExamOrder(1);
        r->setUserId(std::to_string(1000 + i) + "_4");
        r->setDisplayName("student " + std::to_string(i));
        // Two in three answers equal the quiz's [0,2]; every third is a single option: i = 0 gives
        // {0}, 3 gives {3}, 6 gives {2}, 9 gives {1}. With 30 answers, 20 match and 10 don't.
        r->setAnswer(i % 3 ? ReplyExamModel::AnswerList{0, 2} : ReplyExamModel::AnswerList{std::uint64_t(i) % 4});
        // Spreads the times over 500 to 20499 without random numbers, so the ranking's input is
        // unsorted yet the same on each run: i = 1 gives 8419, i = 2 gives 16338, i = 3 gives
        // 4257.
        r->setConsumeTime(500 + (i * 7919) % 20000);
        exams.insertReplyExam(r);
        // Odd i only, so half of those who answered are online. The map key must equal the
        // answer's user id, "1001_4" for i = 1.
        if (i % 2) {
            auto member = kvr::ParticipantModel::create();
            member->setDisplayName(std::to_string(1000 + i) + "_4_" + std::to_string(i));
            member->displayModel()->setName("online " + std::to_string(i));
            out.online[std::to_string(1000 + i) + "_4"] = member;
        }
    }
    return made.emplace(answers, std::move(out)).first->second;
}

void BM_QuizStatistics(benchmark::State& state) {
    const auto& f = fixture(int(state.range(0)));
    auto& exams = *ExamModuleData::sharedExamModuleData();
    for (auto _ : state) benchmark::DoNotOptimize(exams.getExamResultWithPublishExamModelOnlineUsers(f.quiz, f.online));
}
BENCHMARK(BM_QuizStatistics)->Arg(30)->Arg(500)->UseRealTime();

void BM_QuizStatisticsWithOwnRow(benchmark::State& state) {
    const auto& f = fixture(int(state.range(0)));
    auto& exams = *ExamModuleData::sharedExamModuleData();
    for (auto _ : state) {
        // Starts from the lesson and exam order instead of the quiz object; the 1 must match the
        // order set on the quiz and its answers.
        auto result = exams.getExamResultWithCourseIdExamOrderOnlineUsers(f.course, 1, f.online);
        exams.sortUserForExamResult(result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_QuizStatisticsWithOwnRow)->Arg(30)->Arg(500)->UseRealTime();

void BM_QuizStatisticsToJson(benchmark::State& state) {
    const auto& f = fixture(int(state.range(0)));
    // Computed once outside the loop, so only the serialisation is timed.
    auto result = ExamModuleData::sharedExamModuleData()->getExamResultWithPublishExamModelOnlineUsers(f.quiz, f.online);
    for (auto _ : state) benchmark::DoNotOptimize(result->toJSONString());
}
BENCHMARK(BM_QuizStatisticsToJson)->Arg(30)->Arg(500)->UseRealTime();

}  // namespace
