// links: KVRImagePicker Base PlatformUI PlatformFoundation kvr::turbojpeg
// A 5,000-photo album in the album picker's grid (4 columns, phone screen, scale 2).
// BM_AlbumGridFirstFrame: from handing the grid its album to its first frame drawn (goal
// under 100 ms); thumbnails are asked for off the main thread, placeholders show meanwhile.
// BM_AlbumGridScrollFrame: one scroll step of the grid, the thumbnails that have arrived
// put in place and the frame drawn as the window shell draws it (goal under 8 ms).
// BM_AlbumThumbnailDecodeAnchor: decoding the thumbnails of one screen of the grid directly
// with libjpeg-turbo at the same scale; the scroll frame reports its ratio to one
// screen's decodes ("vs_decode").
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "anchor.h"
#include "scratch.h"

#include "KVRImagePicker/Controllers/SelectImagesViewController.h"
#include "KVRImagePicker/Main/DataManager.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/FrameRenderer.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/Screen.h"

namespace {

// A check run's album is smaller and its own.
const int kAlbumPhotos = bench::scaled(5000, 200);
// Thumbnails a phone screen of the grid shows: 4 columns, 7 rows.
constexpr std::size_t kScreenThumbnails = 28;
const ui::Rect kAlbumScreen(0, 0, 375, 667);

// The album on disk and read once, as the picker's store has it after its load.
struct AlbumFixture {
    std::string folder;
    kvr::ImagePickerGroupModelPtr album;
    AlbumFixture() {
        // A check run's small album is its own and goes at the end; the full one is kept
        // for the next run.
        folder = bench::once() ? bench::scratchFolder("kvr-bench-album-check")
                               : (std::filesystem::temp_directory_path() / "kvr-bench-album").string();
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::path(folder) / ("IMG_" + std::to_string(kAlbumPhotos) + ".jpg"),
                                     ec)) {
            std::filesystem::remove_all(folder, ec);
            std::filesystem::create_directories(folder, ec);
            // Camera-like 640 x 480 photos, a day's worth of 84 each, oldest first.
            auto ctx = ui::GraphicsContext::createBitmap({640, 480}, 1, true);
            ctx->setFillColor(ui::Color::rgba(0.3, 0.6, 0.8));
            ctx->fillRect({0, 0, 640, 480});
            ctx->setFillColor(ui::Color::rgba(0.9, 0.5, 0.2));
            ctx->fillRect({120, 100, 300, 200});
            auto image = ui::Image::imageWithBitmap(ctx->makeBitmap(), 1);
            const pf::Date last = pf::Date::now();
            for (int i = 0; i < kAlbumPhotos; ++i) {
                const pf::Date taken = last.dateByAddingTimeInterval(-(kAlbumPhotos - i) * 1000.0);
                const auto bytes = ui::photoJPEGWithExif(*image, pf::DateFormatter::format(taken, "yyyy:MM:dd HH:mm:ss"));
                char name[32];
                std::snprintf(name, sizeof name, "IMG_%04d.jpg", i + 1);
                std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary);
                out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            }
        }
        ui::PhotoAlbum::setFolder(folder);
        pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
        ui::Screen::mainScreen().configureAsPhone();
        auto groups = ui::PhotoLibrary::loadGroups();
        album = kvr::ImagePickerGroupModel::create();
        album->setName("相机胶卷");
        kvr::ALAssetModelList models;
        for (const auto& a : groups.at(0).assets) models.push_back(kvr::ALAssetModel::create(a, album->name()));
        album->setAssetArray(std::move(models));
    }
};

AlbumFixture& albumFixture() {
    static AlbumFixture f;
    return f;
}

std::shared_ptr<kvr::SelectImagesViewController> openGrid(const kvr::ImagePickerGroupModelPtr& album) {
    auto grid = kvr::SelectImagesViewController::create();
    grid->view()->setFrame(kAlbumScreen);
    grid->setGroupModel(album);
    grid->view()->layoutIfNeeded();
    grid->collectionView()->layoutIfNeeded();
    return grid;
}

void BM_AlbumGridFirstFrame(benchmark::State& state) {
    auto& f = albumFixture();
    for (auto _ : state) {
        ui::PhotoLibrary::clearThumbnailCache();
        ui::FrameRenderer renderer;
        auto grid = openGrid(f.album);
        const std::vector<const ui::Layer*> roots = {grid->view()->layer().get()};
        benchmark::DoNotOptimize(renderer.drawFrame(roots, kAlbumScreen, 2).data());
        state.PauseTiming();
        grid.reset();
        // The decodes asked for land before the next round.
        pf::RunLoop::main().runFor(0.2);
        state.ResumeTiming();
    }
    state.counters["photos"] = kAlbumPhotos;
}
BENCHMARK(BM_AlbumGridFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(10));

double decodeScreenWithTurbo(const std::vector<std::vector<unsigned char>>& files) {
    tjhandle tj = tjInitDecompress();
    std::vector<unsigned char> out;
    const auto start = bench::Clock::now();
    for (const auto& data : files) {
        int w = 0, h = 0, sub = 0, space = 0;
        tjDecompressHeader3(tj, data.data(), static_cast<unsigned long>(data.size()), &w, &h, &sub, &space);
        // The scale the library picks for a 160-pixel thumbnail: the smallest that covers it.
        int count = 0;
        tjscalingfactor* factors = tjGetScalingFactors(&count);
        int sw = w, sh = h;
        for (int i = 0; i < count; ++i) {
            const int fw = TJSCALED(w, factors[i]), fh = TJSCALED(h, factors[i]);
            if (std::min(fw, fh) >= 160 && fw * fh < sw * sh) sw = fw, sh = fh;
        }
        out.resize(static_cast<std::size_t>(sw) * sh * 4);
        tjDecompress2(tj, data.data(), static_cast<unsigned long>(data.size()), out.data(), sw, sw * 4, sh, TJPF_BGRA, 0);
        benchmark::DoNotOptimize(out.data());
    }
    const double ns = bench::nanosSince(start);
    tjDestroy(tj);
    return ns;
}

std::vector<std::vector<unsigned char>> screenFiles(const AlbumFixture& f, std::size_t count) {
    std::vector<std::vector<unsigned char>> files;
    for (std::size_t i = 0; i < count && i < f.album->assetArray().size(); ++i) {
        std::ifstream in(f.album->assetArray()[i]->asset()->path(), std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

void BM_AlbumGridScrollFrame(benchmark::State& state) {
    auto& f = albumFixture();
    ui::PhotoLibrary::clearThumbnailCache();
    auto grid = openGrid(f.album);
    ui::FrameRenderer renderer;
    const std::vector<const ui::Layer*> roots = {grid->view()->layer().get()};
    renderer.drawFrame(roots, kAlbumScreen, 2);
    const std::size_t visible = grid->collectionView()->visibleCells().size();
    const auto files = screenFiles(f, kScreenThumbnails);
    const double anchor = decodeScreenWithTurbo(files);
    auto& cv = *grid->collectionView();
    ui::Float y = cv.contentOffset().y;
    bench::loopWithRatio(state, "vs_decode", anchor, [&] {
        y -= 24;
        if (y < 0) y = cv.collectionViewLayout()->collectionViewContentSize().height - kAlbumScreen.size.height;
        cv.setContentOffset({0, y});
        pf::RunLoop::main().runReady();
        grid->view()->layoutIfNeeded();
        cv.layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.drawFrame(roots, kAlbumScreen, 2).data());
    });
    state.counters["visible_cells"] = static_cast<double>(visible);
    state.counters["cached"] = static_cast<double>(ui::PhotoLibrary::thumbnailCacheCount());
}
BENCHMARK(BM_AlbumGridScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AlbumThumbnailDecodeAnchor(benchmark::State& state) {
    auto& f = albumFixture();
    const auto files = screenFiles(f, kScreenThumbnails);
    for (auto _ : state) benchmark::DoNotOptimize(decodeScreenWithTurbo(files));
}
BENCHMARK(BM_AlbumThumbnailDecodeAnchor)->Unit(benchmark::kMillisecond);

}  // namespace
