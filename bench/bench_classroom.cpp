// links: TAVCourse Sandbox kvr::vpx kvr::yuv kvr::cairo
// The classroom against the loopback sandbox (app server, signalling relay, media relay),
// one process standing for a phone student:
// - BM_ClassroomEntry: from the tap (the classroom screen created and pushed) to both
//   channels joined (its entry overlay completes), every server reply and relay answer on
//   loopback; counters give the time to the signalling channel joined. The overlay's
//   animation runs on its own and holds nothing up, so no deliberate wait is inside.
// - BM_ClassroomFrameFourVideos: the entered classroom with four video windows at their
//   shown sizes (the classroom's own pair, the other side big and the own camera small, and
//   two more), each given a newly decoded 320x240 frame as the media engine hands one over,
//   then the frame drawn as the window shell draws it: the time of one such frame, against
//   BM_ClassroomFrameFourVideosAnchor (four VP8 decodes with libvpx and libyuv and four
//   Cairo blits of the pictures at the same sizes into a kept surface; counter vs_anchor,
//   goal <= 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>
#include <libyuv/convert_argb.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include "Base/Screens/BaseNavigationController.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "CourseBase/InCourseLoadingView.h"
#include "CourseBase/InCourseLoadingViewHelper.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaTestCard.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/FrameRenderer.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"
#include "TAVCourse/Classroom/KVRVideoCommonHotView.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"
#include "anchor.h"
#include "classroom_world.h"

namespace {

using Stage = kvr::CourseViewControllerCore::Stage;

// The sandbox, the relays and the signed-in student, made once for the process.
bench::ClassroomWorld& benchClassroomWorld() {
    static bench::ClassroomWorld world({
        .scratchName = "kvr-bench-classroom",
        .appId = "0123456789abcdef0123456789abcdef",
        .password = "bench-classroom-pass",
        .signPrefix = "bchpre",
        .appSecret = "b1e2n3c4h5c6l7a8s9s0r1o2o3m4k5e6",
        .aesKey = "BenchClassroom16",
        .aesIv = "1029384756102938",
        .smsCode = "246810",
    });
    return world;
}

// One phone classroom of the lesson in progress, pushed on a navigation stack of its own.
struct BenchClassroomScreen {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kvr::BaseNavigationController> nav;
    std::shared_ptr<kvr::CourseViewController_iPhone> screen;

    void open(const bench::ClassroomWorld& world) {
        kvr::InCourseLoadingViewHelper::sharedInCourseLoadingViewHelper()->setLoadingView(nullptr);
        window = ui::Window::create();
        window->makeKeyAndVisible();
        nav = kvr::BaseNavigationController::initWithRootViewController(kvr::BaseViewController::create());
        window->setRootViewController(nav);
        auto course = kvr::MyCourseModel::create();
        course->setCourseId(std::string("CR1004"));
        screen = kvr::CourseViewController_iPhone::initWithCourseAndHasComment(course, false);
        screen->setEnvironment(world.environment());
        nav->pushViewControllerAnimated(screen, false);
        screen->loadViewIfNeeded();
    }
    void close() {
        if (!screen) return;
        screen->close();
        bench::runLoopUntil([] { return false; }, 0.05);
        if (auto overlay = screen->loadingView()) overlay->removeFromSuperview();
        window->setRootViewController(nullptr);
        screen.reset();
        nav.reset();
        window.reset();
    }
};

void BM_ClassroomEntry(benchmark::State& state) {
    auto& world = benchClassroomWorld();
    if (!world.error.empty() || !world.user) {
        state.SkipWithError(("sandbox: " + world.error).c_str());
        return;
    }
    ui::Screen::mainScreen().configureAsPhone();
    // The first entry logs the session into the relay, as the sign-in does before a
    // person ever taps a lesson: not timed.
    {
        BenchClassroomScreen warm;
        warm.open(world);
        if (!bench::runLoopUntil([&] { return warm.screen->stage() == Stage::Entered; })) {
            state.SkipWithError("the classroom did not enter");
            return;
        }
        warm.close();
    }
    double channelMs = 0;
    for (auto _ : state) {
        BenchClassroomScreen room;
        const auto tap = std::chrono::steady_clock::now();
        room.open(world);
        bool signalled = false;
        const bool entered = bench::runLoopUntil([&] {
            if (!signalled && room.screen->stage() >= Stage::MediaChannel) {
                signalled = true;
                channelMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tap).count();
            }
            return room.screen->stage() == Stage::Entered || room.screen->stage() == Stage::Failed ||
                   room.screen->stage() == Stage::Closed;
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tap).count();
        state.SetIterationTime(seconds);
        if (!entered || room.screen->stage() != Stage::Entered) {
            state.SkipWithError("the classroom did not enter");
            room.close();
            return;
        }
        state.PauseTiming();
        room.close();
        state.ResumeTiming();
    }
    state.counters["signalling_channel_ms"] = channelMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ClassroomEntry)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench::iterations(10));

// A second of each of four senders' VP8 video, encoded as the media engine sends it.
struct BenchClassroomStreams {
    std::vector<std::vector<std::vector<std::uint8_t>>> packets;  // per sender, per frame
    BenchClassroomStreams() {
        for (int sender = 0; sender < 4; ++sender) {
            auto encoder = pf::Vp8Encoder::create(320, 240, 15, 400);
            packets.emplace_back();
            for (int i = 0; i < 15; ++i) {
                bool key = false;
                packets.back().push_back(
                    encoder->encode(pf::mediaTestCard(320, 240, "学生" + std::to_string(sender), i / 15.0), false, &key));
            }
        }
    }
};

// The anchor of a classroom frame: four decodes straight through libvpx and libyuv into
// kept pictures, and four Cairo blits of them, scaled to the windows' pixel sizes, into a
// kept surface of the screen's size.
struct BenchClassroomAnchor {
    std::vector<vpx_codec_ctx_t> decoders = std::vector<vpx_codec_ctx_t>(4);
    std::vector<std::vector<std::uint32_t>> pictures = std::vector<std::vector<std::uint32_t>>(4, std::vector<std::uint32_t>(320 * 240));
    std::vector<ui::Rect> targets;  // device pixels
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    BenchClassroomAnchor(std::vector<ui::Rect> pixelTargets, int width, int height) : targets(std::move(pixelTargets)) {
        for (auto& d : decoders) {
            vpx_codec_dec_cfg_t cfg{};
            cfg.threads = 1;
            vpx_codec_dec_init(&d, vpx_codec_vp8_dx(), &cfg, 0);
        }
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cr = cairo_create(surface);
    }
    BenchClassroomAnchor(const BenchClassroomAnchor&) = delete;
    BenchClassroomAnchor& operator=(const BenchClassroomAnchor&) = delete;
    ~BenchClassroomAnchor() {
        for (auto& d : decoders) vpx_codec_destroy(&d);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void frame(const BenchClassroomStreams& streams, std::size_t tick) {
        for (std::size_t v = 0; v < 4; ++v) {
            const auto& packet = streams.packets[v][tick % streams.packets[v].size()];
            vpx_codec_decode(&decoders[v], packet.data(), static_cast<unsigned>(packet.size()), nullptr, 0);
            vpx_codec_iter_t iter = nullptr;
            while (vpx_image_t* img = vpx_codec_get_frame(&decoders[v], &iter))
                libyuv::I420ToARGB(img->planes[0], img->stride[0], img->planes[1], img->stride[1], img->planes[2],
                                   img->stride[2], reinterpret_cast<std::uint8_t*>(pictures[v].data()), 320 * 4, 320,
                                   240);
            cairo_surface_t* picture = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(pictures[v].data()), CAIRO_FORMAT_ARGB32, 320, 240, 320 * 4);
            const ui::Rect& t = targets[v];
            cairo_save(cr);
            cairo_rectangle(cr, t.minX(), t.minY(), t.width(), t.height());
            cairo_clip(cr);
            cairo_translate(cr, t.minX(), t.minY());
            cairo_scale(cr, t.width() / 320, t.height() / 240);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(picture);
        }
        cairo_surface_flush(surface);
    }
};

// The entered classroom with its four video windows shown, each fed by its own decoder.
struct BenchClassroomVideoRoom {
    BenchClassroomScreen room;
    std::vector<std::shared_ptr<ui::View>> videoViews;
    std::vector<std::unique_ptr<pf::Vp8Decoder>> decoders;
    std::string error;

    explicit BenchClassroomVideoRoom(const bench::ClassroomWorld& world) {
        ui::Screen::mainScreen().configureAsPhone();
        room.open(world);
        if (!bench::runLoopUntil([&] { return room.screen->stage() == Stage::Entered; }) ||
            !bench::runLoopUntil(
                [&] { return !room.screen->loadingView() || !room.screen->loadingView()->superview(); })) {
            error = "the classroom did not enter";
            return;
        }
        bench::runLoopUntil([] { return false; }, 0.5);
        // The classroom's own window: the other side big, the own camera small in its corner.
        if (auto own = room.screen->videoSessionView()) {
            own->setHidden(false);
            own->smallScreenVideoHotView()->setHidden(false);
            videoViews.push_back(own->fullScreenVideoHotView());
            videoViews.push_back(own->smallScreenVideoHotView());
        }
        // Two more windows of the same kind, down the left of the board.
        const ui::Rect bounds = room.screen->view()->bounds();
        for (int n = 0; videoViews.size() < 4; ++n) {
            auto extra = kvr::KVRVideoSessionView::create();
            room.screen->view()->addSubview(extra);
            extra->setFrame({8, bounds.size.height * 0.35f + n * 110, 134, 100});
            videoViews.push_back(extra->fullScreenVideoHotView());
        }
        for (std::size_t v = 0; v < videoViews.size(); ++v) decoders.push_back(pf::Vp8Decoder::create());
        ui::View::layoutAllWindows();
        for (const auto& view : videoViews)
            if (!view || view->window() == nullptr || view->bounds().size.width < 40 || view->bounds().size.height < 30)
                error = "a video window is not shown at its size";
    }
    ~BenchClassroomVideoRoom() { room.close(); }

    // Each window's place on the screen, in pixels.
    std::vector<ui::Rect> pixelTargets() const {
        std::vector<ui::Rect> out;
        const ui::Float scale = ui::Screen::mainScreen().scale();
        for (const auto& view : videoViews) {
            const ui::Rect r = view->convertRectToView(view->bounds(), nullptr);
            out.push_back({r.minX() * scale, r.minY() * scale, r.width() * scale, r.height() * scale});
        }
        return out;
    }

    // What the engine does for each new picture, then the frame the window shell draws.
    void frame(const BenchClassroomStreams& streams, std::size_t tick, ui::FrameRenderer& renderer,
               std::vector<const ui::Layer*>& roots) {
        for (std::size_t v = 0; v < videoViews.size(); ++v) {
            const auto& packet = streams.packets[v][tick % streams.packets[v].size()];
            auto picture = decoders[v]->decodePicture(packet.data(), packet.size());
            if (!picture) continue;
            auto& layer = videoViews[v]->layer();
            layer->setContentsGravity(ui::ContentMode::ScaleAspectFill);
            layer->setContents(std::make_shared<ui::Image>(std::move(picture), 1));
            videoViews[v]->setNeedsDisplay();
        }
        ui::View::layoutAllWindows();
        roots.clear();
        for (auto& w : ui::Application::shared().windows()) roots.push_back(w->layer().get());
        const auto& drawn = renderer.drawFrame(roots, ui::Screen::mainScreen().bounds(), ui::Screen::mainScreen().scale());
        for (const auto& box : drawn) drawnPixels += static_cast<double>(box.width()) * box.height();
    }
    double drawnPixels = 0;
};

BenchClassroomAnchor benchClassroomAnchorFor(const BenchClassroomVideoRoom& video) {
    const ui::Float scale = ui::Screen::mainScreen().scale();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    return BenchClassroomAnchor(video.pixelTargets(), static_cast<int>(screen.width * scale),
                                static_cast<int>(screen.height * scale));
}

// The entered room with its four windows, or none (the benchmark skipped) when the sandbox
// or the room failed.
std::unique_ptr<BenchClassroomVideoRoom> benchClassroomVideoRoom(benchmark::State& state) {
    auto& world = benchClassroomWorld();
    if (!world.error.empty() || !world.user) {
        state.SkipWithError(("sandbox: " + world.error).c_str());
        return nullptr;
    }
    auto video = std::make_unique<BenchClassroomVideoRoom>(world);
    if (!video->error.empty()) {
        state.SkipWithError(video->error.c_str());
        return nullptr;
    }
    return video;
}

void BM_ClassroomFrameFourVideos(benchmark::State& state) {
    static const BenchClassroomStreams streams;
    auto video = benchClassroomVideoRoom(state);
    if (!video) return;
    BenchClassroomAnchor anchor = benchClassroomAnchorFor(*video);
    ui::FrameRenderer renderer;
    std::vector<const ui::Layer*> roots;
    std::size_t tick = 0, anchorTick = 0;
    video->frame(streams, tick++, renderer, roots);  // the first frame is drawn whole
    const double first = video->drawnPixels;
    bench::loopInterleavedWithRatio(
        state, "vs_anchor", [&] { anchor.frame(streams, anchorTick++); },
        [&] { video->frame(streams, tick++, renderer, roots); });
    double points = 0;
    for (const auto& view : video->videoViews) points += view->bounds().size.width * view->bounds().size.height;
    state.counters["video_windows"] = static_cast<double>(video->videoViews.size());
    if (tick > 1) state.counters["drawn_pixels_per_frame"] = (video->drawnPixels - first) / static_cast<double>(tick - 1);
    state.counters["video_points"] = points;
}
BENCHMARK(BM_ClassroomFrameFourVideos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(150));

void BM_ClassroomFrameFourVideosAnchor(benchmark::State& state) {
    static const BenchClassroomStreams streams;
    auto video = benchClassroomVideoRoom(state);
    if (!video) return;
    BenchClassroomAnchor anchor = benchClassroomAnchorFor(*video);
    std::size_t tick = 0;
    for (auto _ : state) anchor.frame(streams, tick++);
}
BENCHMARK(BM_ClassroomFrameFourVideosAnchor)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(150));

}  // namespace
