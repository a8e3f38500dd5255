// links: BaseDatas Base RVUtils PlatformUI PlatformFoundation
// Quiz statistics over the 30 answers of one quiz: each query the teacher's device runs
// when the quiz closes, and storing the 30 answers.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "BaseDatas/Adapter/ReplyExamDataAdapter.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "scratch.h"

namespace {

using kvr::ReplyExamDataAdapter;
using kvr::ReplyExamModel;

constexpr int kAnswers = 30;
constexpr std::uint64_t kOptions = 4;
// Two of the four options, so a right answer is a set and a single pick of 0 or 2 matches it only
// in part.
const ReplyExamModel::AnswerList kRight{0, 2};

// Runs once per process, before the first insert or query. The old folder is removed before the
// helper opens its databases, and no user is needed here.
void openFreshDatabases() {
    static bool done = false;
    if (done) return;
    done = true;
    auto dir = std::filesystem::path(bench::scratchFolder("kvr-bench-quiz"));
    std::filesystem::remove_all(dir);
    kvr::GlobalDbHelper::setDocumentsDirectory(dir.string());
    kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb();
    kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithOutRoleDb();
}

std::shared_ptr<ReplyExamModel> answer(const std::string& course, std::uint64_t examOrder, int i) {
    auto r = ReplyExamModel::create();
    r->setCourseId(course);
    r->setExamOrder(examOrder);
    // Student 7 becomes "1007_4". BM_QuizIsAnswerRight builds the same string, so the two have to
    // change together.
    r->setUserId(std::to_string(1000 + i) + "_4");
    r->setDisplayName("student " + std::to_string(i));
    r->setExamType(2);
    // Two of three students are right, 20 of 30. The ten whose i is a multiple of three pick one
    // option, i % 4: student 3 picks 3, student 6 picks 2 and student 9 picks 1.
    r->setAnswer(i % 3 ? kRight : ReplyExamModel::AnswerList{std::uint64_t(i) % kOptions});
    // Spreads the times over 500 to 20,499 without repeats and out of insertion order: students 1,
    // 2 and 3 get 8419, 16338 and 4257. Finding the fastest therefore needs real sorting.
    r->setConsumeTime(500 + (i * 7919) % 20000);
    r->setCreateTime(pf::Date::now());
    return r;
}

// One quiz of 30 answers, stored once per process.
const std::string& quizWithAnswers() {
    // The databases are opened inside the initialiser, so the inserts find them ready whichever
    // benchmark runs first. Callers fetch the course before their loop, which keeps this setup out
    // of the measured time.
    static const std::string course = [] {
        openFreshDatabases();
        std::string id = "bench-course";
        for (int i = 0; i < kAnswers; ++i) ReplyExamDataAdapter::insertWithReplyExamModel(answer(id, 1, i));
        return id;
    }();
    return course;
}

// Answers go under a course id of their own, so they don't enter the counts of the quiz the query
// benchmarks read. Building each model is timed along with storing it.
void BM_QuizStoreAnswers(benchmark::State& state) {
    openFreshDatabases();
    std::uint64_t quiz = 100;
    for (auto _ : state) {
        ++quiz;
        for (int i = 0; i < kAnswers; ++i)
            benchmark::DoNotOptimize(ReplyExamDataAdapter::insertWithReplyExamModel(answer("store", quiz, i)));
    }
    state.SetItemsProcessed(state.iterations() * kAnswers);
}
BENCHMARK(BM_QuizStoreAnswers)->UseRealTime();

void BM_QuizAnswerCount(benchmark::State& state) {
    const auto& course = quizWithAnswers();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrder(course, 1));
}
BENCHMARK(BM_QuizAnswerCount)->UseRealTime();

void BM_QuizOptionCount(benchmark::State& state) {
    const auto& course = quizWithAnswers();
    // Cycles through options 0 to 3, so the time averages frequent and rare ones: 0 and 2 are in
    // all 20 right answers, while 1 is picked by two students and 3 by three.
    std::uint64_t option = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrderAnswer(course, 1, option++ % kOptions));
}
BENCHMARK(BM_QuizOptionCount)->UseRealTime();

// Looks for the full set {0, 2}, which 20 of the stored answers hold.
void BM_QuizRightCount(benchmark::State& state) {
    const auto& course = quizWithAnswers();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrderAnswers(course, 1, kRight));
}
BENCHMARK(BM_QuizRightCount)->UseRealTime();

void BM_QuizIsAnswerRight(benchmark::State& state) {
    const auto& course = quizWithAnswers();
    // Walks through all 30 students, so right and wrong answers are both checked: of every three
    // in a row, the first is wrong and the next two are right.
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReplyExamDataAdapter::isAnswerRightWithCourseIdExamOrderUserIdAnswers(
            course, 1, std::to_string(1000 + i++ % kAnswers) + "_4", kRight));
}
BENCHMARK(BM_QuizIsAnswerRight)->UseRealTime();

// Among the right answers the five shortest times belong to students 28, 23, 13, 8 and 26, from
// 2232 to 6394. They were stored in another order, so taking the first rows wouldn't do.
void BM_QuizFastestFive(benchmark::State& state) {
    const auto& course = quizWithAnswers();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ReplyExamDataAdapter::getFastReplyExamModelsWithCourseIdExamOrderAnswerLimit(course, 1, kRight, 0));
}
BENCHMARK(BM_QuizFastestFive)->UseRealTime();

// The whole summary: total, each option, right answers and the five fastest right ones.
void BM_QuizStatistics(benchmark::State& state) {
    // One iteration makes seven queries: the total, four options, the right answers and the
    // fastest. The reported time is for all of them together and can be set against the single
    // benchmarks above.
    const auto& course = quizWithAnswers();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrder(course, 1));
        for (std::uint64_t option = 0; option < kOptions; ++option)
            benchmark::DoNotOptimize(
                ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrderAnswer(course, 1, option));
        benchmark::DoNotOptimize(
            ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrderAnswers(course, 1, kRight));
        benchmark::DoNotOptimize(
            ReplyExamDataAdapter::getFastReplyExamModelsWithCourseIdExamOrderAnswerLimit(course, 1, kRight, 0));
    }
}
BENCHMARK(BM_QuizStatistics)->UseRealTime();

}  // namespace
