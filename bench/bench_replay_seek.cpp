// links: TAVCourse DataTransfer PlatformMedia
// Ten seeks through the offline replay of a three-hour lesson, as a person makes them (the
// thumb let go), on the phone (argument 0) and the tablet (1), headless. The lesson is
// written by the recorder itself on the virtual clock, in the shape a long lesson has:
// 20,000 strokes of 10-60 points in bursts on 60 pages (50 of courseware with their
// pictures, 10 white boards) with clears, 357 chat lines and three hours of voice (silent
// 8 kHz PCM, a sparse file). Each seek is timed from the let-go until the board equals the
// recording at the moment the clock shows (its page, its picture in place, its strokes
// since the page's last clear) and a frame of the window is drawn: `worst_ms` (goal <= 300)
// and `mean_ms`. Memory: `peak_rss_mb` is the process's peak resident size from before
// the screen opens through the ten seeks (goal: tablet <= 150, phone <= 130), `open_mb`
// what the process held before; `closed_mb` the resident size once the screen is closed
// and let go, `kept_mb` that less `open_mb` (goal <= 10), and `trimmed_mb` the same after
// the allocator has returned its free memory (malloc_trim). `exact` counts the seeks that
// reached the recording's board (10 of 10). The phone's figures are of its second opening
// in the process: the first one warms it as the screens before the tap do on a device.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/TAVCourse/Replay/LongLessonRecording.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/AudioPlayer.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Board/CourseWareCell.h"
#include "TAVCourse/Board/CourseWareImageView.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Replay/CoursePlayerFiles.h"
#include "TAVCourse/Replay/CoursePlayerViewController.h"
#include "once.h"
#include "scratch.h"

namespace {

constexpr const char* kSeekLesson = "BENCHLONG";
constexpr const char* kSeekAudioUrl = "https://files.invalid/BENCHLONG/voice.wav";
// A check run's lesson has five courseware pages and one white board.
const int kSeekCoursewarePages = bench::scaled(50, 5);
const int kSeekWhiteBoards = bench::scaled(10, 1);
// A seek that has not reached the recording's board by then is counted as not exact.
constexpr double kSeekGiveUpSeconds = 20;

std::shared_ptr<kvr::PlaybackFileModel> seekRecord(std::uint64_t type, std::uint64_t page, const std::string& name) {
    auto r = kvr::PlaybackFileModel::create();
    r->setCourseId(std::string(kSeekLesson));
    r->setFileName(name);
    r->setType(type);
    r->setPageId(page);
    r->setUrl("https://files.invalid/" + name);
    return r;
}

// The lesson's files, all in its folder: fetches complete at once.
struct SeekFiles : kvr::CoursePlayerFiles {
    Records pages, data;
    std::shared_ptr<kvr::CourseVideoModel> video;
    Records onlineFiles(const std::string&, std::uint64_t) override { return data; }
    Records offlineCourseWares(const std::string& courseId) override {
        Records out;
        for (auto& p : pages) {
            auto local = std::make_shared<kvr::PlaybackFileModel>(*p);
            local->setUrl(localPath(courseId, p->fileName().value_or("")));
            out.push_back(local);
        }
        return out;
    }
    std::shared_ptr<kvr::PlaybackFileModel> seekFile(const std::string&, std::uint64_t pageId) override {
        for (auto& p : pages)
            if (p->pageId() == pageId) return p;
        return nullptr;
    }
    Records nearFiles(const std::string&, std::uint64_t) override { return {}; }
    std::shared_ptr<kvr::CourseVideoModel> courseVideo(const std::string&) override { return video; }
    bool updateCourseVideo(const std::shared_ptr<kvr::CourseVideoModel>&) override { return true; }
    void fastDownload(const Records&, Begin, Completion completion) override {
        pf::dispatchAsyncMain([completion] { completion(true, "全部下载完毕"); });
    }
    void asyncDownload(const Records&, Completion) override {}
    void downloadWithFiles(const Records&, Begin, Completion) override {}
    void cancelScreenTransfers() override {}
};

// Silence at 8 kHz, 16-bit mono, for `seconds`: the header, then a hole the file system
// keeps no blocks for.
bool writeSilentVoice(const std::string& path, double seconds) {
    const auto bytes = static_cast<std::uint32_t>(seconds * 8000) * 2;
    std::vector<std::uint8_t> head;
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) head.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { head.insert(head.end(), t, t + 4); };
    tag("RIFF");
    put(36 + bytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(bytes, 4);
    if (!pf::FileManager::writeAtomically(path, head)) return false;
    return ::truncate(path.c_str(), static_cast<off_t>(head.size() + bytes)) == 0;
}

struct SeekLesson {
    longlesson::Lesson lesson;
    double seconds = 0;
    std::shared_ptr<SeekFiles> files;
    bool ok = false;
};

// Written once per process, on the virtual clock.
const SeekLesson& seekLesson() {
    static const SeekLesson made = [] {
        SeekLesson out;
        const std::string home = bench::scratchFolder("kvr-bench-replay-seek");
        std::filesystem::remove_all(home);
        pf::AppFolders::setHome(home);
        longlesson::Shape shape;
        // A check run's lesson: ten minutes.
        shape.seconds = bench::scaled(3 * 3600.0, 600.0);
        const int pages = kSeekCoursewarePages + kSeekWhiteBoards;
        shape.pages.clear();
        // Courseware pages, and a white board every sixth turn.
        for (int i = 0; i < pages; ++i)
            shape.pages.push_back(i % 6 == 5 ? kSeekCoursewarePages + i / 6 : i - i / 6);
        shape.pageSeconds = shape.seconds / pages;
        // 20,000 strokes: bursts of 20 strokes 100 ms apart every 10.8 s.
        shape.burstSeconds = 2;
        shape.strokeGapMs = 100;
        shape.quietSeconds = 8.8;
        shape.clearEveryBursts = 4;
        shape.pointsMin = 10;
        shape.pointsMax = 60;
        shape.chatEverySeconds = shape.seconds / 357.5;
        pf::Clock::useVirtual(1797328800.0);
        out.lesson = longlesson::record(kSeekLesson, shape);
        pf::Clock::useReal();
        out.seconds = shape.seconds;
        auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId(kSeekLesson);
        if (!writeSilentVoice(paths->getAudioPathWithUrl(kSeekAudioUrl), shape.seconds)) return out;
        out.files = std::make_shared<SeekFiles>();
        // Courseware pictures of a page's size, each its own.
        for (int page = 0; page < kSeekCoursewarePages; ++page) {
            ui::Bitmap bitmap{1280, 720, {}};
            bitmap.pixels.resize(1280 * 720);
            for (int y = 0; y < 720; ++y)
                for (int x = 0; x < 1280; ++x)
                    bitmap.pixels[static_cast<std::size_t>(y * 1280 + x)] =
                        0xff000000u | static_cast<std::uint32_t>((page * 40 + y / 9) % 256) << 16 |
                        static_cast<std::uint32_t>((x / 5) % 256) << 8 | 0xe0u;
            auto picture = ui::Image::imageWithBitmap(bitmap);
            const std::string name = std::to_string(page) + ".png";
            if (!picture || !pf::FileManager::createFileAtPath(kvr::CoursePlayerFiles::localPath(kSeekLesson, name),
                                                               picture->pngData()))
                return out;
            out.files->pages.push_back(seekRecord(1, static_cast<std::uint64_t>(page), name));
        }
        out.files->data = {seekRecord(4, 0, "doodle_index"), seekRecord(6, 0, "im_index"), seekRecord(5, 0, "im_body"),
                           seekRecord(8, 0, "ver")};
        out.files->video = kvr::CourseVideoModel::create();
        out.files->video->setCourseId(std::string(kSeekLesson));
        out.files->video->setTitle(std::string("期末总复习"));
        out.files->video->setVideoURL(std::string(kSeekAudioUrl));
        out.files->video->setStatus(3);
        out.ok = true;
        return out;
    }();
    return made;
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
double statusMegabytes(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string want = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(want, 0) == 0) return std::stod(line.substr(want.size())) / 1024.0;
    return 0;
}
// From now on the peak counts from the present size.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

template <class Done>
bool seekRunUntil(Done done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        pf::RunLoop::main().drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        pf::RunLoop::main().waitForWork(0.002);
    }
}

// The board equals the recording at the clock's moment, or at most one read (0.2 s)
// behind it; a courseware page with its picture in place.
bool boardIsTheRecordings(kvr::CoursePlayerViewController& screen, const longlesson::Lesson& lesson) {
    if (screen.isSeekingPlayback() || !screen.player()) return false;
    const auto now = static_cast<std::uint64_t>(screen.player()->currentTime().seconds() * 1000);
    auto layer = screen.courseWareView()->drawMainView()->teaImageView();
    const auto page = lesson.at(now).page;
    if (layer->pageId() != page || screen.courseWareView()->board()->pageId() != page) return false;
    if (page < kSeekCoursewarePages) {
        auto cell = std::dynamic_pointer_cast<kvr::CourseWareCell>(screen.courseWareView()->currentCell());
        if (!cell || !cell->imageView() || !cell->imageView()->image()) return false;
    }
    const std::size_t shown = layer->shownStrokes().size();
    for (std::uint64_t back = 0; back <= 300 && back <= now; back += 50) {
        const auto want = lesson.at(now - back);
        if (want.page == page && want.strokes == shown) return true;
    }
    return false;
}

void BM_ReplayLongLessonSeeks(benchmark::State& state) {
    pf::RunLoop::main().bindToCurrentThread();
    const bool pad = state.range(0) != 0;
    const auto& made = seekLesson();
    if (!made.ok) {
        state.SkipWithError("the lesson could not be written");
        return;
    }
    if (pad) {
        ui::Screen::mainScreen().configureAsPad();
        pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        pf::Device::setBundleName("KVRTAV");
    } else {
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        pf::Device::setBundleName("KVRTAVPhone");
    }
    kvr::CoursePlayerFiles::setShared(made.files);
    // Ten seeks across the lesson, far both ways, as shares of its length.
    const double shares[] = {0.056, 0.5, 0.889, 0.778, 0.972, 0.167, 0.667, 0.278, 0.926, 0.417};
    double worst = 0, total = 0, peak = 0, open = 0, closed = 0, trimmed = 0, openAnon = 0, peakAnon = 0, trimmedAnon = 0;
    int exact = 0, seeks = 0;
    // A device has drawn screens before the tap: fonts, codecs and the board's first caches
    // are in place. The first opening in this process is such a warm-up, its memory after
    // closing reported apart (`first_kept_mb`); the second is measured.
    double firstKept = 0;
    bool warm = false;
    for (auto _ : state) {
      for (int pass = warm ? 1 : 0; pass < 2; ++pass) {
        malloc_trim(0);
        open = statusMegabytes("VmRSS");
        openAnon = statusMegabytes("RssAnon");
        resetPeak();
        {
            const ui::Rect b = ui::Screen::mainScreen().bounds();
            auto window = ui::Window::create(
                {0, 0, std::max(b.size.width, b.size.height), std::min(b.size.width, b.size.height)});
            window->makeKeyAndVisible();
            auto screen = kvr::CoursePlayerViewController::initWithCourseIsOfflinePlay(kSeekLesson, true);
            window->setRootViewController(screen);
            window->layoutIfNeeded();
            if (!seekRunUntil(
                    [&] {
                        auto player = screen->player();
                        return player && player->status() == pf::AudioPlayerItemStatus::ReadyToPlay &&
                               player->rate() > 0 && !screen->isAutoPlay();
                    },
                    60)) {
                state.SkipWithError("the replay did not start");
                return;
            }
            for (double share : shares) {
                const auto second = static_cast<float>(static_cast<int>(share * made.seconds));
                const auto start = std::chrono::steady_clock::now();
                screen->sliderTouchDown();
                screen->sliderVideo()->setValue(second);
                screen->videoSlierChangeValue();
                screen->videoSlierChangeValueEnd();
                const bool equal =
                    seekRunUntil([&] { return boardIsTheRecordings(*screen, made.lesson); }, kSeekGiveUpSeconds);
                window->layoutIfNeeded();
                auto frame = ui::renderToImage(*window, ui::Screen::mainScreen().scale(), true);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                benchmark::DoNotOptimize(frame);
                exact += equal && frame ? 1 : 0;
                ++seeks;
                total += ms;
                worst = std::max(worst, ms);
                peakAnon = std::max(peakAnon, statusMegabytes("RssAnon"));
                // Plays on a little, as a person looks at the page.
                seekRunUntil([] { return false; }, bench::scaled(0.5, 0.05));
            }
            peak = std::max(peak, statusMegabytes("VmHWM"));
            screen->close();
            window->setRootViewController(nullptr);
            if (screen->player()) screen->player()->invalidate();
            screen.reset();
            window.reset();
            // Past the screen's own trim a second after it goes.
            seekRunUntil([] { return false; }, 1.5);
        }
        closed = statusMegabytes("VmRSS");
        malloc_trim(0);
        trimmed = statusMegabytes("VmRSS");
        trimmedAnon = statusMegabytes("RssAnon");
        if (pass == 0) {
            firstKept = closed - open;
            worst = total = peak = peakAnon = 0;
            exact = seeks = 0;
        }
      }
      warm = true;
    }
    kvr::CoursePlayerFiles::setShared(nullptr);
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = seeks ? total / seeks : 0;
    state.counters["exact"] = exact;
    state.counters["peak_rss_mb"] = peak;
    state.counters["open_mb"] = open;
    state.counters["closed_mb"] = closed;
    state.counters["kept_mb"] = closed - open;
    state.counters["first_kept_mb"] = firstKept;
    state.counters["trimmed_mb"] = trimmed - open;
    state.counters["open_anon_mb"] = openAnon;
    state.counters["seek_anon_mb"] = peakAnon;
    state.counters["trimmed_anon_mb"] = trimmedAnon - openAnon;
    state.counters["strokes"] = static_cast<double>(made.lesson.strokes);
    if (exact != seeks) state.SkipWithError("a seek did not reach the recording's board");
}
BENCHMARK(BM_ReplayLongLessonSeeks)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
