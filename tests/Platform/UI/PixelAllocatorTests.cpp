#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

#include <unistd.h>

#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/PixelAllocator.h"

namespace {

namespace pm = ui::pixel_memory;

// Growing past the size where buffers get their own mapping frees each old buffer the way
// it was allocated, and keeps every pixel.
TEST(PixelAllocator, GrowingAcrossTheOwnMappingSizeKeepsPixels) {
    ui::PixelVector pixels;
    const std::size_t count = pm::kOwnMappingBytes / sizeof(std::uint32_t) * 3 + 17;
    for (std::size_t i = 0; i < count; ++i) pixels.push_back(static_cast<std::uint32_t>(i * 2654435761u));
    for (std::size_t i = 0; i < count; i += 4093) ASSERT_EQ(pixels[i], static_cast<std::uint32_t>(i * 2654435761u));
    ui::PixelVector copy = pixels;
    pixels.clear();
    pixels.shrink_to_fit();
    EXPECT_EQ(copy.back(), static_cast<std::uint32_t>((count - 1) * 2654435761u));
}

// Large buffers start on a huge-page boundary (what lets the kernel back them with huge
// pages) and come zeroed; a length within an eighth of whole huge pages is mapped as
// those, a larger gap stays in small pages, and every length is freed as it was mapped.
TEST(PixelAllocator, LargeBuffersAreAlignedAndRoundedToHugePagesWhenCheap) {
    constexpr std::size_t MiB = std::size_t(1) << 20;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    struct Case {
        std::size_t bytes, mapped;
    } cases[] = {
        {750 * 1334 * 4, 4 * MiB},                        // a phone screen: 4.8% more
        {2048 * 1536 * 4, 12 * MiB},                      // a tablet screen: whole already
        {MiB + MiB / 4, MiB + MiB / 4},                   // 1.25 MiB: 60% would be added
        {2 * MiB + 1, (2 * MiB + page) / page * page},    // past a boundary by one byte
        {15 * MiB + MiB / 2, 16 * MiB},                   // 3% short of 16 MiB
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pm::mappedLength(c.bytes), c.mapped) << c.bytes;
        void* p = pm::allocate(c.bytes);
        // Under AddressSanitizer they come from its heap, neither aligned nor zeroed.
        if (pm::kOwnMappings) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % pm::kHugePage, 0u);
            const auto* bytesAt = static_cast<const unsigned char*>(p);
            EXPECT_EQ(bytesAt[0], 0);
            EXPECT_EQ(bytesAt[c.bytes - 1], 0);
        }
        std::memset(p, 0xAB, c.bytes);
        pm::release(p, c.bytes);
    }
    EXPECT_EQ(pm::mappedLength(SIZE_MAX - 1), 0u);
    if (pm::kOwnMappings) EXPECT_THROW(pm::allocate(SIZE_MAX - 1), std::bad_alloc);
    // A count whose bytes overflow is refused, not wrapped to a small buffer.
    EXPECT_THROW(ui::PixelAllocator<std::uint32_t>().allocate(SIZE_MAX / 4 + 2), std::bad_array_new_length);
}

// takeImage gives the pixels makeImage copies, for a context of heap pixels and one of
// its own mapping, and leaves an empty context that may still be drawn into.
TEST(PixelAllocator, ContextHandsItsPixelsToItsImage) {
    for (ui::Size size : {ui::Size{20, 10}, ui::Size{375, 667}}) {
        auto ctx = ui::GraphicsContext::createBitmap(size, 2);
        ctx->setFillColor(ui::Color::red());
        ctx->fillRect(ui::Rect(1, 1, 5, 5));
        auto copied = ctx->makeImage();
        auto taken = ctx->takeImage();
        ASSERT_TRUE(copied && taken);
        EXPECT_EQ(taken->scale(), 2);
        EXPECT_EQ(taken->size(), size);
        EXPECT_EQ(taken->bitmap().pixels, copied->bitmap().pixels);
        EXPECT_EQ(ctx->pixelWidth(), 0);
        ctx->fillRect(ui::Rect(0, 0, 5, 5));
        EXPECT_EQ(ctx->takeImage(), nullptr);
        EXPECT_EQ(taken->rgbaAtPixel(4, 4), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    }
}

}  // namespace
