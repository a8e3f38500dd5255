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

#include <cmath>
#include <memory>
#include <vector>

#include "BaseDatas/Model/LocalDrawModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "HomeWork/Annotation/HomeWorkCommentView.h"
#include "anchor.h"
#include "stroke_frames.h"

namespace {

constexpr double kNoteW = 1024, kNoteH = 768, kNoteScale = 2;
// The pen: 4/1000 of the layer's width.
constexpr double kNotePen = 4.0 / 1000 * kNoteW;

ui::Point notePoint(int i) { return {150 + i * 1.4, 400 + 150 * std::sin(i * 0.02)}; }

// A scanned sheet: paper with ruled lines, 2048x1536 pixels.
std::shared_ptr<ui::Image> notePicture() {
    return bench::ruledPagePicture({kNoteW, kNoteH, kNoteScale, ui::Color::rgb255(250, 246, 230),
                                    ui::Color::rgb255(60, 80, 160), 1.5, 30, 25, 30});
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
struct NoteScene : bench::PictureUnderLayer<kvr::DoodleDrawView> {
    explicit NoteScene(std::shared_ptr<kvr::DoodleDrawView> drawing)
        : PictureUnderLayer({kNoteW, kNoteH}, kNoteScale, ui::Color::black(), notePicture(), std::move(drawing)) {
        noteEarlierStrokes(*layer);
        frame();
    }
};

bench::SegmentAnchor noteAnchor() { return {{kNoteW, kNoteH}, kNoteScale, kNotePen, ui::Color::rgb255(241, 25, 25)}; }

void BM_AnnotationStrokeMove(benchmark::State& state) {
    std::vector<double> moves, boards, anchors;
    auto cairo = noteAnchor();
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
        bench::timeStrokeMoves(500, notePoint, cairo, anchors,
                               {{[&](ui::Point p) {
                                     stroke->points().push_back(kvr::LocalDrawModel::createLocalDrawModelWithPoint(p));
                                     board.layer->moveDrawWithPointAndPointList(p, stroke);
                                     board.frame();
                                 },
                                 &boards},
                                {[&](ui::Point p) {
                                     note->moveDrawWithPoint(p);
                                     annotation.frame();
                                 },
                                 &moves}});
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
BENCHMARK(BM_AnnotationStrokeMove)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(4));

void BM_AnnotationStrokeMoveAnchor(benchmark::State& state) {
    std::vector<double> anchors;
    auto cairo = noteAnchor();
    for (auto _ : state) bench::timeAnchorMoves(500, notePoint, cairo, anchors);
    state.counters["p50_us"] = bench::percentileOf(anchors, 0.5);
    state.counters["p99_us"] = bench::percentileOf(anchors, 0.99);
}
BENCHMARK(BM_AnnotationStrokeMoveAnchor)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(4));

}  // namespace
