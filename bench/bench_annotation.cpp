// links: HomeWork DataTransfer CourseHandle BaseDatas PlatformUI PlatformFoundation kvr::cairo
// One move of the teacher's pen on an answer picture of 2048x1536 pixels shown at its
// displayed size (1024x768 points at scale 2), with 20 strokes saved earlier on it: the
// point added, the region asked for, the frame drawn over the picture by the frame
// renderer, as the window shell draws it.
// - BM_AnnotationStrokeMove: p50 and p99 of 500 moves of one stroke; alongside, the same
//   moves on the board's own layer over a page picture of the same size (vs_board_p50,
//   goal <= 1) and Cairo stroking only the new segment (vs_cairo_p50 and _p99).
// - BM_AnnotationStrokeMoveAnchor: Cairo stroking the same segments, clipped to the region
//   each asks for, on a kept 2048x1536 surface.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "BaseDatas/Model/LocalDrawModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "HomeWork/Annotation/HomeWorkCommentView.h"
#include "Platform/UI/FrameRenderer.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/ImageView.h"
#include "anchor.h"

namespace {

constexpr double kNoteW = 1024, kNoteH = 768, kNoteScale = 2;
// The pen: 4/1000 of the layer's width.
constexpr double kNotePen = 4.0 / 1000 * kNoteW;

ui::Point notePoint(int i) { return {150 + i * 1.4, 400 + 150 * std::sin(i * 0.02)}; }

// A scanned sheet: paper with ruled lines, 2048x1536 pixels.
std::shared_ptr<ui::Image> notePicture() {
    auto page = ui::GraphicsContext::createBitmap({kNoteW, kNoteH}, kNoteScale, true);
    page->setFillColor(ui::Color::rgb255(250, 246, 230));
    page->fillRect(ui::Rect(0, 0, kNoteW, kNoteH));
    page->setStrokeColor(ui::Color::rgb255(60, 80, 160));
    page->setLineWidth(1.5);
    for (int row = 1; row < 30; ++row) {
        page->beginPath();
        page->moveToPoint(30, row * 25.0);
        page->addLineToPoint(kNoteW - 30, row * 25.0);
        page->strokePath();
    }
    return page->makeImage();
}

// 20 earlier pen strokes of 40 points across the sheet.
void noteEarlierStrokes(kvr::DoodleDrawView& layer) {
    for (int s = 0; s < 20; ++s) {
        auto stroke = kvr::DrawPointModelList::createDrawPointModelListWithStartPoint({60, 40.0 + s * 35});
        stroke->setDrawType(4);
        stroke->setLineWidth(kNotePen);
        stroke->setLineColor(ui::Color::rgb255(241, 25, 25));
        for (int p = 1; p <= 40; ++p)
            stroke->points().push_back(
                kvr::LocalDrawModel::createLocalDrawModelWithPoint({60 + p * 22.0, 40 + s * 35 + 8 * std::sin(p * 0.7)}));
        layer.addShownStroke(stroke);
    }
}

// The picture under a drawing layer in a root view, drawn by the frame renderer.
struct NoteScene {
    std::shared_ptr<ui::View> root = ui::View::create(ui::Rect(0, 0, kNoteW, kNoteH));
    std::shared_ptr<kvr::DoodleDrawView> layer;
    ui::FrameRenderer renderer;
    std::vector<const ui::Layer*> roots{root->layer().get()};
    explicit NoteScene(std::shared_ptr<kvr::DoodleDrawView> drawing) : layer(std::move(drawing)) {
        root->setBackgroundColor(ui::Color::black());
        auto picture = ui::ImageView::createWithImage(notePicture());
        picture->setFrame(root->bounds());
        root->addSubview(picture);
        layer->setFrame(root->bounds());
        root->addSubview(layer);
        root->layoutIfNeeded();
        noteEarlierStrokes(*layer);
        frame();
    }
    void frame() { renderer.drawFrame(roots, root->bounds(), kNoteScale); }
};

struct NoteCairo {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kNoteW * kNoteScale), int(kNoteH * kNoteScale));
    cairo_t* cr = cairo_create(surface);
    NoteCairo() {
        cairo_scale(cr, kNoteScale, kNoteScale);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, kNotePen);
        cairo_set_source_rgb(cr, 241 / 255.0, 25 / 255.0, 25 / 255.0);
    }
    ~NoteCairo() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void segment(ui::Point a, ui::Point b) {
        const ui::Rect r = kvr::LocalDrawModel::brushRectForFirstPointSecondPointLineWidth(a, b, kNotePen);
        cairo_save(cr);
        cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
        cairo_clip(cr);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_surface_flush(surface);
    }
};

double noteMicros(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_AnnotationStrokeMove(benchmark::State& state) {
    std::vector<double> moves, boards, anchors;
    NoteCairo cairo;
    for (auto _ : state) {
        state.PauseTiming();
        auto note = kvr::HomeWorkCommentView::initWithDefaultTypeAndColor(kvr::HomeWorkCommentView::kPen,
                                                                         kvr::HomeWorkCommentView::penColor());
        NoteScene annotation(note);
        note->beginDrawWithPoint(notePoint(0));
        annotation.frame();
        NoteScene board(kvr::DoodleDrawView::create({}, kvr::DoodleMainManager::create()));
        auto stroke = kvr::DrawPointModelList::createDrawPointModelListWithStartPoint(notePoint(0));
        stroke->setDrawType(4);
        stroke->setLineWidth(kNotePen);
        stroke->setLineColor(ui::Color::rgb255(241, 25, 25));
        board.layer->addShownStroke(stroke);
        board.layer->beginDrawWithPointAndPointList(notePoint(0), stroke);
        board.frame();
        state.ResumeTiming();
        for (int i = 1; i <= 500; ++i) {
            const ui::Point p = notePoint(i);
            auto start = std::chrono::steady_clock::now();
            cairo.segment(notePoint(i - 1), p);
            anchors.push_back(noteMicros(start));
            start = std::chrono::steady_clock::now();
            stroke->points().push_back(kvr::LocalDrawModel::createLocalDrawModelWithPoint(p));
            board.layer->moveDrawWithPointAndPointList(p, stroke);
            board.frame();
            boards.push_back(noteMicros(start));
            start = std::chrono::steady_clock::now();
            note->moveDrawWithPoint(p);
            annotation.frame();
            moves.push_back(noteMicros(start));
        }
    }
    const double p50 = bench::percentileOf(moves, 0.5), p99 = bench::percentileOf(moves, 0.99);
    const double b50 = bench::percentileOf(boards, 0.5);
    const double a50 = bench::percentileOf(anchors, 0.5), a99 = bench::percentileOf(anchors, 0.99);
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["board_p50_us"] = b50;
    state.counters["anchor_p50_us"] = a50;
    if (b50 > 0) state.counters["vs_board_p50"] = p50 / b50;
    if (a50 > 0) state.counters["vs_cairo_p50"] = p50 / a50;
    if (a99 > 0) state.counters["vs_cairo_p99"] = p99 / a99;
}
BENCHMARK(BM_AnnotationStrokeMove)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_AnnotationStrokeMoveAnchor(benchmark::State& state) {
    std::vector<double> anchors;
    NoteCairo cairo;
    for (auto _ : state) {
        for (int i = 1; i <= 500; ++i) {
            const auto start = std::chrono::steady_clock::now();
            cairo.segment(notePoint(i - 1), notePoint(i));
            anchors.push_back(noteMicros(start));
        }
    }
    state.counters["p50_us"] = bench::percentileOf(anchors, 0.5);
    state.counters["p99_us"] = bench::percentileOf(anchors, 0.99);
}
BENCHMARK(BM_AnnotationStrokeMoveAnchor)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
