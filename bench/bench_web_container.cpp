// links: PlatformWeb PlatformUI PlatformFoundation
// The web view over the real engine: from opening a page to its first picture in the app
// (BM_WebOpenToFirstPaint), and while a long page scrolls, the time from a scroll to the
// page's new picture and the app's own cost of drawing that picture into its kept frame
// (BM_WebScrollFrame, counters latency_ms and app_frame_ms). Anchors: the same page in the
// engine with no web view around it (...Anchor). Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/Web/WebEngine.h"
#include "Platform/Web/WebView.h"
#include "anchor.h"

namespace {

// Builds 400 rows whose hue moves on by 7 degrees each, wrapping at 360 (row 52 gets 4), so
// neighbouring rows differ in colour and a scroll visibly changes the picture.
std::string longPage() {
    std::string html = "<!doctype html><html><head><title>bench</title><style>body{margin:0;font:16px sans-serif}"
                       "p{margin:0;padding:8px;border-bottom:1px solid #ddd}</style></head><body>";
    for (int i = 0; i < 400; ++i)
        html += "<p style='background:hsl(" + std::to_string(i * 7 % 360) + ",60%,85%)'>第 " + std::to_string(i) +
                " 行 lesson notes and homework</p>";
    return html + "</body></html>";
}

// Call this first in each benchmark and return at once when it gives false, as the benchmark is
// then already marked skipped. The main loop is bound to this thread because the waits below pump
// it from here.
bool ensureEngine(benchmark::State& state) {
    pf::RunLoop::main().bindToCurrentThread();
    const char* display = std::getenv("DISPLAY");
    std::string why = "no display";
    // An unset or empty DISPLAY ends the test before start is called, which leaves the reason at
    // "no display".
    if (!display || !*display || !ui::WebEngine::start(display, &why)) {
        state.SkipWithError(("no web engine (" + why + "): run under xvfb-run").c_str());
        return false;
    }
    return true;
}

// Pumps the main queue until `done` or 10 s.
template <class Done>
bool pumpUntil(Done done) {
    // The condition is tested before the deadline, so one that already holds returns without
    // pumping. Slices of 0.5 ms keep the polling from adding much to the measured times.
    auto until = bench::Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (bench::Clock::now() > until) return false;
        pf::RunLoop::main().runFor(0.0005);
    }
    return true;
}

// The engine with nothing of the app around it.
class BareClient : public ui::EnginePageClient {
public:
    long pictures = 0;
    bool finished = false;
    // Every navigation is allowed on the spot, so no decision time enters the anchor.
    void engineDecidePolicy(const std::string&, ui::NavigationType, std::function<void(bool)> answer) override {
        answer(true);
    }
    void engineLoadStarted(const std::string&) override {}
    void engineLoadCommitted(const std::string&, int) override {}
    void engineBridgeNavigation(const std::string&, const std::string&, const std::string&) override {}
    void engineLoadFinished(const std::string&) override { finished = true; }
    // A failed load also counts as finished, so the waits then depend only on a picture arriving.
    void engineLoadFailed(const std::string&, const ui::WebError&, bool) override { finished = true; }
    void engineScriptMessage(const std::string&, const nlohmann::json&, const std::string&, const std::string&) override {
    }
    void engineStateChanged(const std::string&, const std::string&, bool, bool, double) override {}
    // The picture is dropped and only counted; the benchmarks wait for the count to rise.
    void engineDrew(std::shared_ptr<ui::Image>) override { ++pictures; }
};

// Returns the nanoseconds from creating the page until its load has finished and a picture has
// arrived. Closing the page is left out of the time.
double openAnchor(const std::string& html) {
    auto client = std::make_shared<BareClient>();
    auto start = bench::Clock::now();
    auto page = ui::EnginePage::create(client, 375, 667);
    page->loadHTML(html, "http://bench.test/");
    pumpUntil([&] { return client->finished && client->pictures > 0; });
    double ns = bench::nanosSince(start);
    page->close();
    return ns;
}

double openWebView(const std::string& html) {
    // The clock starts before the view exists, as openAnchor's does before its page, so both times
    // include creation. The result is taken before the view is destroyed.
    auto start = bench::Clock::now();
    auto web = ui::WebView::create(ui::Rect(0, 0, 375, 667));
    web->loadHTMLStringBaseURL(html, "http://bench.test/");
    pumpUntil([&] { return !web->isLoading() && web->pagePictureCount() > 0; });
    return bench::nanosSince(start);
}

void BM_WebOpenToFirstPaintAnchor(benchmark::State& state) {
    if (!ensureEngine(state)) return;
    const std::string html = longPage();
    for (auto _ : state) state.SetIterationTime(openAnchor(html) * 1e-9);
}
BENCHMARK(BM_WebOpenToFirstPaintAnchor)->UseManualTime()->Iterations(bench::iterations(8))->Unit(benchmark::kMillisecond);

void BM_WebOpenToFirstPaint(benchmark::State& state) {
    if (!ensureEngine(state)) return;
    const std::string html = longPage();
    // Both sides open the same HTML, so the ratio shows what the web view adds to the engine.
    bench::loopInterleavedWithRatio(state, "vs_engine", [&] { return openAnchor(html); },
                                    [&] { return openWebView(html); });
}
BENCHMARK(BM_WebOpenToFirstPaint)->UseManualTime()->Iterations(bench::iterations(8))->Unit(benchmark::kMillisecond);

void BM_WebScrollFrameAnchor(benchmark::State& state) {
    if (!ensureEngine(state)) return;
    auto client = std::make_shared<BareClient>();
    auto page = ui::EnginePage::create(client, 375, 667);
    // The page is loaded once, outside the timed part, and every iteration scrolls it further.
    // Padding and border alone make each row 17 px, so 400 rows are over 6800 px high, far more
    // than the 1600 px that 40 scrolls cover.
    page->loadHTML(longPage(), "http://bench.test/");
    pumpUntil([&] { return client->finished && client->pictures > 0; });
    for (auto _ : state) {
        auto start = bench::Clock::now();
        // The count is noted before the scroll, so the next picture to arrive ends the wait.
        long before = client->pictures;
        page->scrollBy(0, 40);
        pumpUntil([&] { return client->pictures > before; });
        state.SetIterationTime(bench::nanosSince(start) * 1e-9);
    }
    page->close();
}
BENCHMARK(BM_WebScrollFrameAnchor)->UseManualTime()->Iterations(bench::iterations(40))->Unit(benchmark::kMillisecond);

void BM_WebScrollFrame(benchmark::State& state) {
    if (!ensureEngine(state)) return;
    auto web = ui::WebView::create(ui::Rect(0, 0, 375, 667));
    web->loadHTMLStringBaseURL(longPage(), "http://bench.test/");
    pumpUntil([&] { return !web->isLoading() && web->pagePictureCount() > 0; });
    // The app's kept frame, at the phone's scale.
    auto frame = ui::GraphicsContext::createBitmap({375, 667}, 2, true);
    double drawTotal = 0, latencyTotal = 0;
    for (auto _ : state) {
        auto start = bench::Clock::now();
        long before = web->pagePictureCount();
        web->scrollPageBy({0, 40});
        pumpUntil([&] { return web->pagePictureCount() > before; });
        // Latency is closed before the drawing starts, so the two totals do not overlap.
        latencyTotal += bench::nanosSince(start);
        auto drawStart = bench::Clock::now();
        web->drawRect(*frame, web->bounds());
        double drawNs = bench::nanosSince(drawStart);
        drawTotal += drawNs;
        // Only the drawing is reported as the benchmark's time, while the anchor reports scroll to
        // picture. The figure to compare with the anchor is therefore latency_ms.
        state.SetIterationTime(drawNs * 1e-9);
    }
    // The averages divide by the iteration count, hence the check for zero. A total of 4e8 ns over
    // 40 iterations comes out as 10 ms.
    if (state.iterations() > 0) {
        state.counters["latency_ms"] = latencyTotal / double(state.iterations()) * 1e-6;
        state.counters["app_frame_ms"] = drawTotal / double(state.iterations()) * 1e-6;
    }
}
BENCHMARK(BM_WebScrollFrame)->UseManualTime()->Iterations(bench::iterations(40))->Unit(benchmark::kMillisecond);

}  // namespace
