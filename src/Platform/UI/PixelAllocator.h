#pragma once
// Storage for picture pixels. A screen-sized buffer is a thousand 4 KB pages, and on a
// fresh mapping every one of them costs the kernel a fault when it is first written: more
// than drawing the pixels. Buffers of a megabyte and more get a mapping of their own that
// starts on a 2 MB boundary and asks for huge pages, so a frame faults a few times
// instead; smaller ones come from the ordinary heap. Kept inline: the web engine module
// links nothing of the program.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace ui {

namespace pixel_memory {

// Under AddressSanitizer every buffer stays on the checked heap: a mapping of our own would
// hide an overrun of the pixels from it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnMappings = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnMappings = false;
#else
constexpr bool kOwnMappings = true;
#endif
#else
constexpr bool kOwnMappings = true;
#endif

// From this size on a buffer is mapped on its own.
constexpr std::size_t kOwnMappingBytes = std::size_t(1) << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

// The length a buffer of `bytes` is mapped with: whole pages, and whole huge pages where
// that adds at most an eighth. A tail of small pages past the last huge page costs as
// much to fault in as the rest of the buffer together (a phone screen's 3.8 MB is 2 MB of
// huge page and 1.8 MB of small ones); rounded up, it takes 4.8% more memory. Where the
// rounding would cost more, the tail stays in small pages. 0 when `bytes` is too large.
inline std::size_t mappedLength(std::size_t bytes) {
    static const std::size_t page = [] {
        const long s = sysconf(_SC_PAGESIZE);
        return s > 0 ? static_cast<std::size_t>(s) : std::size_t(4096);
    }();
    if (bytes > SIZE_MAX - 2 * kHugePage) return 0;
    const std::size_t paged = (bytes + page - 1) / page * page;
    const std::size_t huge = (paged + kHugePage - 1) & ~static_cast<std::size_t>(kHugePage - 1);
    return huge - paged <= paged / 8 ? huge : paged;
}

inline void* mapFresh(std::size_t length) {
    // Mapped with a huge page of slack, then trimmed to start on a huge-page boundary.
    const std::size_t span = length + kHugePage;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t end = aligned + length;
    if (start + span > end) munmap(reinterpret_cast<void*>(end), start + span - end);
    // Whole huge pages only: a tail that mappedLength left past the last boundary stays in
    // small pages. Where huge pages are off this is a plain mapping.
    const std::size_t huge = length & ~static_cast<std::size_t>(kHugePage - 1);
    if (huge > 0) madvise(reinterpret_cast<void*>(aligned), huge, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

// Throws std::bad_alloc when the memory cannot be had, as operator new does.
inline void* allocate(std::size_t bytes) {
    if (!kOwnMappings || bytes < kOwnMappingBytes) return ::operator new(bytes);
    const std::size_t length = mappedLength(bytes);
    if (length < bytes) throw std::bad_alloc();
    return mapFresh(length);
}

// `bytes` as given to allocate.
inline void release(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (!kOwnMappings || bytes < kOwnMappingBytes)
        ::operator delete(p);
    else
        munmap(p, mappedLength(bytes));
}

}  // namespace pixel_memory

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() noexcept = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(pixel_memory::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { pixel_memory::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const noexcept {
        return true;
    }
};

// Where the pixels stay on the ordinary heap anyway (under AddressSanitizer), they are kept
// by the standard allocator: the standard library fills, copies and frees such a vector at
// once, where with an allocator of its own it constructs and destroys each pixel in a call
// of its own, which unoptimised code does not fold away (a sixth of a sanitized suite's time).
using PixelStorage = std::conditional_t<pixel_memory::kOwnMappings, std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>,
                                        std::vector<std::uint32_t>>;

class PixelVector : public PixelStorage {
public:
    using Base = PixelStorage;
    using Base::Base;
    using Base::operator=;
    PixelVector() = default;
    // Pixels made in a plain vector, copied.
    PixelVector(const std::vector<std::uint32_t>& plain) : Base(plain.begin(), plain.end()) {}
};

}  // namespace ui
