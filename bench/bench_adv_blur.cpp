// links: KVRAdvBanner
// The banner's Gaussian blur of a 750 x 300 picture (radius 4) against a direct separable
// blur over the same premultiplied pixels (the anchor; goal: within 2x).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "KVRAdvBanner/View/UIImageAdvExtension.h"
#include "Platform/UI/Image.h"
#include "anchor.h"

namespace {

// The generator has a fixed seed, so both benchmarks blur the same pixels in each run. Alpha is
// 0xFF throughout, which makes premultiplied and plain colour values equal.
std::shared_ptr<ui::Image> benchPicture() {
    ui::Bitmap b;
    b.width = 750;
    b.height = 300;
    std::mt19937 random(3);
    for (int i = 0; i < b.width * b.height; ++i) b.pixels.push_back(0xFF000000u | (random() & 0xFFFFFFu));
    return ui::Image::imageWithBitmap(b, 1);
}

// Two passes of a normalised kernel over 8-bit channels, with the same padding.
void directSeparableBlur(const ui::Bitmap& src, double sigma, std::vector<std::uint32_t>& out) {
    // The kernel is cut off at three sigmas and the result grows by that reach on each side: sigma
    // 4 gives a reach of 12 and an output of 774 x 324.
    const int reach = int(std::ceil(3 * sigma)), w = src.width, h = src.height, W = w + 2 * reach, H = h + 2 * reach;
    std::vector<float> k(2 * reach + 1);
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) sum += k[i + reach] = float(std::exp(-i * i / (2 * sigma * sigma)));
    // Weights that sum to 1 keep a flat area at its value and hold the later sums to about 255.
    for (auto& v : k) v /= sum;
    std::vector<float> tmp(std::size_t(W) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = src.pixels[std::size_t(y) * w + x];
            float c[4] = {float(p >> 24), float((p >> 16) & 255), float((p >> 8) & 255), float(p & 255)};
            for (int j = 0; j <= 2 * reach; ++j) {
                // Each pixel is spread over 2 * reach + 1 columns starting at its own x, so its
                // centre weight lands at x + reach, which is the padding shift. The last column
                // touched is w - 1 + 2 * reach = W - 1, inside the row.
                float* t = &tmp[(std::size_t(y) * W + x + j) * 4];
                for (int ch = 0; ch < 4; ++ch) t[ch] += k[j] * c[ch];
            }
        }
    out.assign(std::size_t(W) * H, 0);
    std::vector<float> acc(std::size_t(W) * H * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int j = 0; j <= 2 * reach; ++j) {
            const float* t = &tmp[std::size_t(y) * W * 4];
            float* a = &acc[std::size_t(y + j) * W * 4];
            for (int i = 0; i < W * 4; ++i) a[i] += k[j] * t[i];
        }
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Float sums can fall a little short: 254.9999 rounds to 255, where a plain cast would
        // give 254.
        auto q = [&](int ch) { return std::uint32_t(std::lround(acc[i * 4 + ch])) & 255; };
        out[i] = (q(0) << 24) | (q(1) << 16) | (q(2) << 8) | q(3);
    }
}

void BM_BannerBlurAnchor(benchmark::State& state) {
    auto picture = benchPicture();
    std::vector<std::uint32_t> out;
    for (auto _ : state) {
        directSeparableBlur(picture->bitmap(), 4, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BannerBlurAnchor)->Unit(benchmark::kMillisecond);

void BM_BannerBlur(benchmark::State& state) {
    auto picture = benchPicture();
    std::vector<std::uint32_t> out;
    // The warm-up call inside nanosPerCall also sizes `out`, so the timed calls reuse its memory.
    const double anchor = bench::nanosPerCall([&] { directSeparableBlur(picture->bitmap(), 4, out); });
    bench::loopWithRatio(state, "vs_direct", anchor, [&] {
        auto blurred = kvr::UIImageAdv::Adv_filterGaussianBlur(picture, 4);
        benchmark::DoNotOptimize(blurred.get());
    });
}
BENCHMARK(BM_BannerBlur)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
