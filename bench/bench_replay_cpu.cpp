// links: TAVCourse DataTransfer Sandbox PlatformMedia
// A replay playing at normal speed, headless (no frame is drawn to a screen): the process's
// CPU time per second of lesson while the audio's clock drives the timeline's reads (every
// 0.2 s), chat lines every 5 s and, in the second form, a stroke every half second on a
// whiteboard page. Goal: under 5 % of one core without strokes. No anchor applies: the
// figure is a share of one core (`cpu_percent`), beside the lesson seconds played.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "../sandbox/lib/SampleVideos.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/PlaybackManager.h"
#include "DataTransfer/PlaybackRecordFormat.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/AudioPlayer.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Replay/CoursePlayerFiles.h"
#include "TAVCourse/Replay/CoursePlayerViewController.h"
#include "once.h"

namespace {

constexpr const char* kCpuLesson = "BENCHCPU";
// The invalid domain is reserved and never resolves. The sound is written to the path derived from
// this URL, and the course video carries the same URL, so both uses must stay equal for the player
// to find the file.
constexpr const char* kCpuAudioUrl = "https://files.invalid/BENCHCPU/voice.mp4";
// Has to outlast the start-up, the settling second and all measured rounds: three windows of 4 s
// take 12 s of it. If the sound ended during a window, the CPU time would be divided by too few
// lesson seconds.
constexpr double kCpuLessonSeconds = 90;
const double kCpuMeasureSeconds = bench::scaled(4.0, 0.5);

// Runs the main loop on the calling thread until the condition holds or the time is up, and
// returns which it was. The condition is tested after each drain and before the deadline, so work
// finished by the last drain still counts. A condition that is never true turns this into "keep
// running for this long".
template <class Done>
bool cpuRunUntil(Done done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        pf::RunLoop::main().drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        // Sleeps for 5 ms at most when idle, so the deadline is noticed soon without a busy loop,
        // whose own CPU time would swamp the figure being measured.
        pf::RunLoop::main().waitForWork(0.005);
    }
}

// CPU time of all the process's threads together, not just the caller's, so work on background
// queues and in the audio decoder counts too. With several busy threads it can grow faster than
// the wall clock.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::shared_ptr<kvr::PlaybackFileModel> cpuRecord(std::uint64_t type, std::uint64_t page, const std::string& name) {
    auto r = kvr::PlaybackFileModel::create();
    r->setCourseId(std::string(kCpuLesson));
    r->setFileName(name);
    r->setType(type);
    r->setPageId(page);
    r->setUrl("https://files.invalid/" + name);
    return r;
}

// The lesson's files, all in its folder already: fetches complete at once.
struct CpuReplayFiles : kvr::CoursePlayerFiles {
    // Returned for whatever course is asked; the benchmark fills it, and the video below, before
    // the screen is created.
    Records data;
    std::shared_ptr<kvr::CourseVideoModel> video;
    Records onlineFiles(const std::string&, std::uint64_t) override { return data; }
    Records offlineCourseWares(const std::string&) override { return {}; }
    std::shared_ptr<kvr::PlaybackFileModel> seekFile(const std::string&, std::uint64_t) override { return nullptr; }
    Records nearFiles(const std::string&, std::uint64_t) override { return {}; }
    std::shared_ptr<kvr::CourseVideoModel> courseVideo(const std::string&) override { return video; }
    bool updateCourseVideo(const std::shared_ptr<kvr::CourseVideoModel>&) override { return true; }
    void fastDownload(const Records&, Begin, Completion completion) override {
        // Reports success through the main queue and not inside the call, so the caller gets its
        // completion on a later drain, after fastDownload has returned, as with a real transfer.
        pf::dispatchAsyncMain([completion] { completion(true, "全部下载完毕"); });
    }
    void asyncDownload(const Records&, Completion) override {}
    void downloadWithFiles(const Records&, Begin, Completion) override {}
    void cancelScreenTransfers() override {}
};

// A zigzag of 12 points, x from -0.4 to 0.26 and y between -0.15 and about 0.11. The stroke number
// s shifts the pattern, so neighbouring strokes differ, and the shape repeats every seven.
nlohmann::json cpuStroke(int page, int s) {
    nlohmann::json points = nlohmann::json::array();
    for (int p = 0; p < 12; ++p) points.push_back({{"x", -0.4 + 0.06 * p}, {"y", 0.3 * ((s + p) % 7) / 7.0 - 0.15}});
    return {{"ActionTypeKey", "data_name_action"},
            {"data", {{"actionType", 0}, {"width", 0.006}, {"pageId", page}, {"type", 4 | 2048}, {"pointsArr", points}}}};
}

// Writes the lesson as the recorder lays it out: one page selection onto whiteboard page
// 0, strokes every 500 ms when asked, chat lines every 5 s, version 2 and the sound.
void writeCpuLesson(bool strokes, const std::string& sound) {
    auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId(kCpuLesson);
    // Clears the previous form's files, so strokes can't carry over into a lesson written without
    // them.
    std::filesystem::remove_all(paths->playbackFolderPath());
    std::filesystem::create_directories(paths->playbackFolderPath());
    kvr::PlaybackRecordFormat::Bytes index, body, imIndex, imBody;
    // Appends one command: its JSON to the body and a fixed record pointing at it to the index.
    // The offset must be read before the text is appended: the first record has offset 0, the
    // second the length of the first text. Calls have to come in time order, since nothing sorts
    // the index afterwards.
    auto addBoard = [&](std::uint64_t ms, int kind, const nlohmann::json& envelope) {
        const std::string text = envelope.dump();
        kvr::PlaybackDoodleIndexRecord r;
        r.ts = ms;
        r.offset = body.size();
        r.size = text.size();
        // Offsets count within one page's body file, so this page must agree with the page 0 used
        // for the body's path below.
        r.pageId = 0;
        r.cmdType = static_cast<std::uint16_t>(kind);
        auto bytes = kvr::PlaybackRecordFormat::encodeDoodleIndex(r);
        index.insert(index.end(), bytes.begin(), bytes.end());
        body.insert(body.end(), text.begin(), text.end());
    };
    addBoard(10, 3, {{"ActionTypeKey", "data_name_select"}, {"data", {{"PageIdKey", 0}}}});
    const auto lessonMs = static_cast<std::uint64_t>(kCpuLessonSeconds * 1000);
    // One stroke at 500, 1000 and so on up to 89500 ms: 179 in the 90 s lesson.
    if (strokes)
        for (std::uint64_t ms = 500, s = 0; ms < lessonMs; ms += 500, ++s) addBoard(ms, 1, cpuStroke(0, int(s)));
    // Chat lines at 2500, 7500 and so on up to 87500 ms, 18 in all. The seconds in the text are
    // cut to whole numbers, so the first says 2.
    for (std::uint64_t ms = 2500; ms < lessonMs; ms += 5000) {
        const std::string text =
            nlohmann::json{{"userid", "10002"}, {"role", 1}, {"content", "第" + std::to_string(ms / 1000) + "秒的话"},
                           {"msgtype", 1}, {"username", "老师"}}
                .dump();
        // As for the board, the offset is the chat body's size before this text is added.
        kvr::PlaybackIMIndexRecord r{ms, imBody.size(), text.size()};
        auto bytes = kvr::PlaybackRecordFormat::encodeIMIndex(r);
        imIndex.insert(imIndex.end(), bytes.begin(), bytes.end());
        imBody.insert(imBody.end(), text.begin(), text.end());
    }
    pf::FileManager::writeAtomically(paths->doodelIndexFilePath(), index);
    pf::FileManager::writeAtomically(paths->getDoodleBodyPathWithPageId(0), body);
    pf::FileManager::writeAtomically(paths->imIndexFilePath(), imIndex);
    pf::FileManager::writeAtomically(paths->imbodyFilePath(), imBody);
    pf::FileManager::writeAtomically(paths->verFilePath(), kvr::PlaybackRecordFormat::encodeVersion(2));
    pf::FileManager::writeAtomically(paths->getAudioPathWithUrl(kCpuAudioUrl),
                                     std::vector<std::uint8_t>(sound.begin(), sound.end()));
}

// Encoded once per process and shared by both forms. The picture is tiny and slow because only the
// sound matters here. An empty result means that encoding failed, which the benchmark checks for.
const std::string& cpuLessonSound() {
    static const std::string bytes = [] {
        kvr::sandbox::SampleVideoShape shape;
        shape.width = 64;
        shape.height = 48;
        shape.framesPerSecond = 5;
        shape.keyFrameInterval = 5;
        shape.seconds = kCpuLessonSeconds;
        return kvr::sandbox::makeSampleVideo(shape);
    }();
    return bytes;
}

void BM_ReplayPlayCpu(benchmark::State& state) {
    pf::RunLoop::main().bindToCurrentThread();
    const auto home = std::filesystem::temp_directory_path() / ("kvr-bench-replay-cpu-" + std::to_string(::getpid()));
    // Comes before the lesson is written and the screen is made, so that both work in this
    // temporary home.
    pf::AppFolders::setHome(home.string());
    ui::Screen::mainScreen().configureAsPhone();
    pf::Device::setIdiom(pf::DeviceIdiom::Phone);
    const std::string& sound = cpuLessonSound();
    if (sound.empty()) {
        state.SkipWithError("no audio encoder");
        return;
    }
    const bool strokes = state.range(0) != 0;
    writeCpuLesson(strokes, sound);
    auto files = std::make_shared<CpuReplayFiles>();
    // The names and types listed here describe the files that writeCpuLesson has just put in the
    // folder; a change to one needs the same change in the other.
    files->data = {cpuRecord(4, 0, "doodle_index"), cpuRecord(3, 0, "doodle_body_0"), cpuRecord(6, 0, "im_index"),
                   cpuRecord(5, 0, "im_body"), cpuRecord(8, 0, "ver")};
    files->video = kvr::CourseVideoModel::create();
    files->video->setCourseId(std::string(kCpuLesson));
    files->video->setTitle(std::string("回放"));
    files->video->setVideoURL(std::string(kCpuAudioUrl));
    kvr::CoursePlayerFiles::setShared(files);

    auto window = ui::Window::create({0, 0, 667, 375});
    window->makeKeyAndVisible();
    auto screen = kvr::CoursePlayerViewController::initWithCourseIsOfflinePlay(kCpuLesson, true);
    window->setRootViewController(screen);
    // Laid out as on a screen, so the board's layer has its size and strokes are drawn
    // into it; nothing is shown.
    window->layoutIfNeeded();
    // Waits up to 30 s for the player to be ready and the pending automatic start to be over. The
    // player may still be null on the first checks, hence the test before its status is read.
    const bool playing = cpuRunUntil(
        [&] {
            auto player = screen->player();
            return player && player->status() == pf::AudioPlayerItemStatus::ReadyToPlay && !screen->isAutoPlay();
        },
        30);
    if (!playing) {
        state.SkipWithError("the replay did not start");
        return;
    }
    // Loading and the first reads would otherwise be charged to the first round.
    cpuRunUntil([] { return false; }, 1);  // past the start-up reads
    double cpu = 0, lesson = 0;
    for (auto _ : state) {
        // Lesson time is read from the player's own clock, so if playback stalls the cost is still
        // set against the seconds really played.
        const double from = screen->player()->currentTime().seconds();
        const double cpu0 = processCpuSeconds();
        cpuRunUntil([] { return false; }, kCpuMeasureSeconds);
        cpu += processCpuSeconds() - cpu0;
        lesson += screen->player()->currentTime().seconds() - from;
    }
    // Totals over all rounds, not a mean of each round's share: 0.6 s of CPU over 12 s of lesson
    // gives 5. If the lesson did not advance, it reports 0 instead of dividing by zero.
    state.counters["cpu_percent"] = lesson > 0 ? 100 * cpu / lesson : 0;
    state.counters["lesson_s"] = lesson;
    // Shows that the second form really drew: a low CPU figure means little if no stroke reached
    // the board.
    state.counters["strokes_shown"] =
        static_cast<double>(screen->courseWareView()->drawMainView()->teaImageView()->shownStrokes().size());
    // The screen is closed and detached first, then the loop runs for half a second so that work
    // already queued can finish while the file source and the home folder still exist. Only then
    // are those two removed.
    screen->close();
    window->setRootViewController(nullptr);
    cpuRunUntil([] { return false; }, 0.5);
    kvr::CoursePlayerFiles::setShared(nullptr);
    std::filesystem::remove_all(home);
}
// Arg 0 plays without strokes, Arg 1 with them. The time per iteration is roughly the fixed
// measuring window, so the counters carry the result.
BENCHMARK(BM_ReplayPlayCpu)->Arg(0)->Arg(1)->Iterations(bench::iterations(3))->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
