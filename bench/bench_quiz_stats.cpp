// links: TAVDatas BaseDatas
// The statistics the teacher's board computes for a quiz of 30 answers (counts per
// option, right answers, the ranking with online members), and the signed-in user's
// row in it.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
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

namespace {

using kvr::ExamModuleData;
using kvr::ReplyExamModel;

constexpr int kAnswers = 30;
const char* const kCourse = "bench-stats";

struct QuizFixture {
    std::shared_ptr<kvr::PublishExamModel> quiz;
    ExamModuleData::OnlineUsers online;
};

const QuizFixture& fixture() {
    static const QuizFixture f = [] {
        auto dir = std::filesystem::temp_directory_path() / ("kvr-bench-quiz-stats-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        kvr::GlobalDbHelper::setDocumentsDirectory(dir.string());
        kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb();
        kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithOutRoleDb();

        QuizFixture out;
        out.quiz = kvr::PublishExamModel::initWithCourseIdAndPageIdAndAnswer(std::string(kCourse), 3, "[0,2]");
        out.quiz->setItemCount(4);
        out.quiz->setExamType(2);
        out.quiz->setExamOrder(1);
        out.quiz->setCreateTime(pf::Date::now());
        auto& exams = *ExamModuleData::sharedExamModuleData();
        exams.insertPublishExam(out.quiz);
        for (int i = 0; i < kAnswers; ++i) {
            auto r = ReplyExamModel::create();
            r->setCourseId(std::string(kCourse));
            r->setExamOrder(1);
            r->setUserId(std::to_string(1000 + i) + "_4");
            r->setDisplayName("student " + std::to_string(i));
            r->setAnswer(i % 3 ? ReplyExamModel::AnswerList{0, 2} : ReplyExamModel::AnswerList{std::uint64_t(i) % 4});
            r->setConsumeTime(500 + (i * 7919) % 20000);
            exams.insertReplyExam(r);
            if (i % 2) {
                auto member = kvr::ParticipantModel::create();
                member->setDisplayName(std::to_string(1000 + i) + "_4_" + std::to_string(i));
                member->displayModel()->setName("online " + std::to_string(i));
                out.online[std::to_string(1000 + i) + "_4"] = member;
            }
        }
        auto user = kvr::UserModel::create();
        user->setUid(std::string("1029"));
        user->setRole(4);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
        return out;
    }();
    return f;
}

void BM_QuizStatistics(benchmark::State& state) {
    const auto& f = fixture();
    auto& exams = *ExamModuleData::sharedExamModuleData();
    for (auto _ : state) benchmark::DoNotOptimize(exams.getExamResultWithPublishExamModelOnlineUsers(f.quiz, f.online));
}
BENCHMARK(BM_QuizStatistics)->UseRealTime();

void BM_QuizStatisticsWithOwnRow(benchmark::State& state) {
    const auto& f = fixture();
    auto& exams = *ExamModuleData::sharedExamModuleData();
    for (auto _ : state) {
        auto result = exams.getExamResultWithCourseIdExamOrderOnlineUsers(kCourse, 1, f.online);
        exams.sortUserForExamResult(result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_QuizStatisticsWithOwnRow)->UseRealTime();

void BM_QuizStatisticsToJson(benchmark::State& state) {
    const auto& f = fixture();
    auto result = ExamModuleData::sharedExamModuleData()->getExamResultWithPublishExamModelOnlineUsers(f.quiz, f.online);
    for (auto _ : state) benchmark::DoNotOptimize(result->toJSONString());
}
BENCHMARK(BM_QuizStatisticsToJson)->UseRealTime();

}  // namespace
